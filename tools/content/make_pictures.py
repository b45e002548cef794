#!/usr/bin/env python3
"""Makes the packaged pictures: 36 little houses (content/Resources/LobbyPicture/house1..36.png)
and the fallback picture (content/Resources/Default/6666667.png). The pictures are committed;
run this again only to change them. Uses only the standard library."""
import colorsys
import os
from png_file import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "Resources")
SIZE = 192


def rgb(h, s, v):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, s, v)
    return int(r * 255), int(g * 255), int(b * 255)


def house(index):
    w = h = SIZE
    px = [0] * (w * h * 3)
    hue = (index * 0.137) % 1.0
    sky_top, sky_bottom = rgb(0.58, 0.35, 0.98), rgb(0.55, 0.15, 1.0)
    wall, roof = rgb(hue, 0.35, 0.95), rgb(hue + 0.5, 0.65, 0.75)
    door, window, grass = rgb(hue + 0.1, 0.6, 0.45), rgb(0.14, 0.3, 1.0), rgb(0.3, 0.55, 0.75)
    roof_kind = index % 3
    for y in range(h):
        for x in range(w):
            t = y / h
            c = tuple(int(a + (b - a) * t) for a, b in zip(sky_top, sky_bottom))
            if y > h * 0.78:
                c = grass
            body = 0.25 * w < x < 0.75 * w and 0.45 * h < y <= 0.78 * h
            peak = 0.18 * h
            if roof_kind == 0:  # pointed roof
                in_roof = peak < y <= 0.45 * h and abs(x - w / 2) < (y - peak) / (0.27 * h) * 0.3 * w
            elif roof_kind == 1:  # flat roof with a rim
                in_roof = 0.38 * h < y <= 0.45 * h and 0.2 * w < x < 0.8 * w
            else:  # round roof
                in_roof = ((x - w / 2) ** 2 / (0.27 * w) ** 2 + (y - 0.45 * h) ** 2 / (0.2 * h) ** 2) < 1 and y <= 0.45 * h
            if body:
                c = wall
                if 0.44 * w < x < 0.56 * w and y > 0.6 * h:
                    c = door
                for wx in (0.31, 0.6):
                    if wx * w < x < (wx + 0.09) * w and 0.5 * h < y < 0.58 * h:
                        c = window
            if in_roof:
                c = roof
            i = (y * w + x) * 3
            px[i:i + 3] = c
    return px


def fallback():
    w = h = SIZE
    px = [0] * (w * h * 3)
    for y in range(h):
        for x in range(w):
            checker = ((x // 24) + (y // 24)) % 2
            c = (236, 236, 242) if checker else (214, 216, 228)
            i = (y * w + x) * 3
            px[i:i + 3] = c
    return px


def main():
    for index in range(1, 37):
        write_png(os.path.join(ROOT, "LobbyPicture", f"house{index}.png"), house(index), SIZE, SIZE)
    write_png(os.path.join(ROOT, "Default", "6666667.png"), fallback(), SIZE, SIZE)


if __name__ == "__main__":
    main()
