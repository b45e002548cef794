#!/usr/bin/env python3
"""Makes the saw blade's metal picture (content/Resources/Texture/SawMetal.png), laid over the
blade's mesh (game/play/saw_blade_mesh.cpp) with u = 0.5 + x, v = 0.5 + y. The picture is
turned steel: fine lathe rings, the sheen of a spinning disk, the teeth a darker band that
outlines the blade on a light sky, a darker hub with four bolts. 128 pixels square: the blade
is some 35 pixels across on a phone-sized screen. The picture is committed; run this again
only to change it. Uses only the standard library."""
import math
import os
import random
from png_file import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "Resources")

HUB_R, HUB_ROUND = 0.15, 0.022   # the hub, as game/play/saw_blade_mesh.cpp raises it


def metal_picture(size=128):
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
    pixels, size = metal_picture()
    write_png(os.path.join(ROOT, "Texture", "SawMetal.png"), pixels, size, size)


if __name__ == "__main__":
    main()
