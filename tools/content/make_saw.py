#!/usr/bin/env python3
"""Makes the saw blade: its mesh (content/Resources/Mesh/SawBlade.mesh) and its metal picture
(content/Resources/Texture/SawMetal.png). The blade is a disk of diameter 1 in the xy plane,
0.1 thick, with 12 rounded teeth, a rounded rim and a raised hub; every edge has smooth normals,
so the scene light rolls over it. The picture is turned steel: fine lathe rings, the sheen of a
spinning disk, teeth a darker band that outlines the blade on a light sky, a darker hub with four bolts. Both are committed; run this again only to change
them. Uses only the standard library."""
import json
import math
import os
import random
from png_file import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "Resources")

TEETH, PER_TOOTH = 12, 8            # outline samples: 96 around
R_TIP, R_ROOT = 0.5, 0.36
HALF = 0.05                         # half the thickness
ROUND = 0.035                       # radius of the rounded rim
ROUND_STEPS = 3                     # rings over each quarter of a round
FACE_R = 0.30                       # the flat face runs in to this circle...
HUB_R, HUB_ROUND = 0.15, 0.022   # ...then the hub rises in a quarter round


def outline():
    n = TEETH * PER_TOOTH
    radii = []
    for i in range(n):
        u = (i % PER_TOOTH) / PER_TOOTH
        rise = u / 0.72 if u < 0.72 else (1 - u) / 0.28  # a long back, a steep front
        radii.append(R_ROOT + (R_TIP - R_ROOT) * rise)
    for _ in range(3):  # rounds the tips and the gullets
        radii = [0.25 * radii[i - 1] + 0.5 * radii[i] + 0.25 * radii[(i + 1) % n] for i in range(n)]
    pts = [(math.cos(2 * math.pi * i / n) * r, math.sin(2 * math.pi * i / n) * r) for i, r in enumerate(radii)]
    normals = []
    for i in range(n):  # outward, from the neighbours: smooth around the outline
        (ax, ay), (bx, by) = pts[i - 1], pts[(i + 1) % n]
        tx, ty = bx - ax, by - ay
        nx, ny = ty, -tx
        length = math.hypot(nx, ny)
        normals.append((nx / length, ny / length))
    return pts, normals


class Mesh:
    def __init__(self):
        self.p, self.n, self.uv, self.idx = [], [], [], []

    def vertex(self, x, y, z, nx, ny, nz):
        length = math.sqrt(nx * nx + ny * ny + nz * nz)
        self.p += [x, y, z]
        self.n += [nx / length, ny / length, nz / length]
        self.uv += [0.5 + x, 0.5 + y]
        return len(self.p) // 3 - 1

    def ring_strip(self, a, b, count):
        """Quads between two rings of count vertices starting at a and b, closed around."""
        for i in range(count):
            j = (i + 1) % count
            self.idx += [a + i, b + i, b + j, a + i, b + j, a + j]

    def fan(self, centre, ring, count):
        for i in range(count):
            self.idx += [centre, ring + i, ring + (i + 1) % count]


def blade():
    pts, nrm = outline()
    n = len(pts)
    m = Mesh()
    rings = []
    # The rim: a half round from the front face (z = -HALF, facing the camera) over the edge
    # to the back face.
    for k in range(2 * ROUND_STEPS + 1):
        phi = -math.pi / 2 + math.pi * k / (2 * ROUND_STEPS)  # -90 deg: front, +90: back
        side = max(0.0, HALF - ROUND)
        start = len(m.p) // 3
        for (px, py), (nx, ny) in zip(pts, nrm):
            cx, cy = px - nx * ROUND, py - ny * ROUND
            z = math.sin(phi) * ROUND + (side if phi > 0 else -side)
            m.vertex(cx + nx * ROUND * math.cos(phi), cy + ny * ROUND * math.cos(phi), z,
                     nx * math.cos(phi), ny * math.cos(phi), math.sin(phi))
        rings.append(start)
    for a, b in zip(rings, rings[1:]):
        m.ring_strip(a, b, n)
    # The faces: from the rim's inner edge to the face circle, then the hub on the front.
    for z, rim in ((-HALF, rings[0]), (HALF, rings[-1])):
        start = len(m.p) // 3
        for i in range(n):
            a = 2 * math.pi * i / n
            m.vertex(math.cos(a) * FACE_R, math.sin(a) * FACE_R, z, 0, 0, math.copysign(1, z))
        flat_rim = len(m.p) // 3
        for i in range(n):  # the rim's inner edge again, with the face's normal
            x, y = m.p[3 * (rim + i)], m.p[3 * (rim + i) + 1]
            m.vertex(x, y, z, 0, 0, math.copysign(1, z))
        m.ring_strip(flat_rim, start, n)
        inner = start
        if z > 0:  # the back: a plain disk
            m.fan(m.vertex(0, 0, z, 0, 0, 1), inner, n)
            continue
        # The hub on the front: the face out to the hub's foot, then a quarter round up to its
        # top (the normal turns from the side to the camera).
        prev = inner
        for k in range(ROUND_STEPS + 1):
            t = math.pi / 2 * k / ROUND_STEPS
            r, lift = HUB_R + HUB_ROUND * math.cos(t), HUB_ROUND * math.sin(t)
            ring = len(m.p) // 3
            for i in range(n):
                a = 2 * math.pi * i / n
                m.vertex(math.cos(a) * r, math.sin(a) * r, z - lift,
                         math.cos(a) * math.cos(t), math.sin(a) * math.cos(t), -math.sin(t))
            m.ring_strip(ring, prev, n)
            prev = ring
        m.fan(m.vertex(0, 0, z - HUB_ROUND, 0, 0, -1), prev, n)
    return m


def metal_picture(size=256):
    rnd = random.Random(7)
    ring_noise = [rnd.uniform(-1, 1) for _ in range(size)]
    px = bytearray(size * size * 3)
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5) / size - 0.5, 0.5 - (y + 0.5) / size
            r, a = math.hypot(u, v), math.atan2(v, u)
            ring = ring_noise[min(size - 1, int(r * 2 * size))]
            sheen = 0.5 + 0.5 * math.cos(2 * (a - 2.35))  # bright towards upper left and lower right
            value = 0.5 + 0.05 * ring + 0.42 * sheen ** 4
            if r > 0.41:  # the teeth, a darker blued band: the blade's outline on a light sky
                value *= 0.7
            tint = (0.96, 0.98, 1.03)
            if r < HUB_R + HUB_ROUND * 0.5:  # the hub: darker, with four bolts and the axle
                value = 0.36 + 0.03 * ring + 0.3 * sheen ** 3
                for k in range(4):
                    bx, by = math.cos(k * math.pi / 2 + 0.4) * 0.1, math.sin(k * math.pi / 2 + 0.4) * 0.1
                    if math.hypot(u - bx, v - by) < 0.022:
                        value = 0.86 if (u - bx) + (v - by) > 0 else 0.3
                if r < 0.035:
                    value = 0.18
            c = [max(0, min(255, int(255 * value * t))) for t in tint]
            i = (y * size + x) * 3
            px[i:i + 3] = bytes(c)
    return px, size


def main():
    m = blade()
    path = os.path.join(ROOT, "Mesh", "SawBlade.mesh")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    rounded = lambda values: [round(v, 5) for v in values]
    with open(path, "w") as f:
        json.dump({"positions": rounded(m.p), "normals": rounded(m.n), "uvs": rounded(m.uv), "indices": m.idx},
                  f, separators=(",", ":"))
    pixels, size = metal_picture()
    write_png(os.path.join(ROOT, "Texture", "SawMetal.png"), pixels, size, size)


if __name__ == "__main__":
    main()
