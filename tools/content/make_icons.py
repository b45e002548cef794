#!/usr/bin/env python3
"""Makes the application icon in the hicolor sizes (dist/linux/icons/hicolor/NxN/apps/*.png):
a spinning saw blade flying at a red balloon on a sky-blue rounded square. The icons are
committed; run this again only to change them. Uses only the standard library."""
import math
import os
from png_file import write_png

APP_ID = "io.quillo.Quillo"
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "dist", "linux", "icons", "hicolor")


# Signed distances in icon units (the icon spans 0..1); negative inside.
def rounded_square(x, y, inset=0.04, radius=0.2):
    qx = abs(x - 0.5) - (0.5 - inset - radius)
    qy = abs(y - 0.5) - (0.5 - inset - radius)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def saw(x, y, cx=0.36, cy=0.63, r=0.2, teeth=10):
    angle = math.atan2(y - cy, x - cx)
    phase = (angle / (2 * math.pi) * teeth) % 1.0
    return math.hypot(x - cx, y - cy) - (r * (0.82 + 0.18 * phase))


def blend(dst, colour, coverage):
    a = coverage * colour[3] / 255.0
    out_a = a + dst[3] * (1 - a)
    if out_a <= 0:
        return [0, 0, 0, 0]
    rgb = [(colour[i] * a + dst[i] * dst[3] * (1 - a)) / out_a for i in range(3)]
    return rgb + [out_a]


def icon(size):
    px = bytearray(size * size * 4)
    aa = 1.0 / size  # one pixel in icon units: the width of the soft edge
    for j in range(size):
        for i in range(size):
            x, y = (i + 0.5) / size, (j + 0.5) / size

            def cover(d):
                return min(1.0, max(0.0, 0.5 - d / aa))

            c = [0.0, 0.0, 0.0, 0.0]
            sky = (int(120 + 60 * y), int(190 + 40 * y), 250, 255)
            c = blend(c, sky, cover(rounded_square(x, y)))
            c = blend(c, (225, 40, 60, 255), cover(circle(x, y, 0.66, 0.32, 0.17)))
            c = blend(c, (255, 150, 160, 255), cover(circle(x, y, 0.61, 0.26, 0.045)))
            c = blend(c, (225, 40, 60, 255), cover(circle(x, y, 0.66, 0.51, 0.03)))
            c = blend(c, (60, 66, 80, 255), cover(saw(x, y)))
            c = blend(c, (190, 198, 210, 255), cover(saw(x, y) + 0.03))
            c = blend(c, (60, 66, 80, 255), cover(circle(x, y, 0.36, 0.63, 0.045)))
            k = (j * size + i) * 4
            px[k:k + 4] = bytes([int(round(c[0])), int(round(c[1])), int(round(c[2])), int(round(c[3] * 255))])
    return px


def main():
    for size in SIZES:
        path = os.path.join(ROOT, f"{size}x{size}", "apps", APP_ID + ".png")
        write_png(path, icon(size), size, size, channels=4)
        print(path)


if __name__ == "__main__":
    main()
