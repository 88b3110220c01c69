#!/usr/bin/env python3
"""Draws the application icon: a requisition sheet with an approval mark.

One list of shapes on a 256-unit canvas gives both the SVG and the PNG files (rasterised here
with supersampling, so nothing beyond Python is needed). Run from anywhere; it rewrites
vorta-solicitacao.svg and vorta-solicitacao-<size>.png beside itself.
"""

import math
import os
import struct
import zlib

CANVAS = 256
SIZES = (48, 256)
SUPERSAMPLE = 4
NAME = "vorta-solicitacao"

BLUE = (0x1F, 0x5F, 0x99)
WHITE = (0xFF, 0xFF, 0xFF)
LINE = (0x9F, 0xB3, 0xC8)
GREEN = (0x2E, 0x9E, 0x5B)

# (kind, geometry, colour), painted in order.
SHAPES = [
    ("rect", (16, 16, 240, 240, 40), BLUE),
    ("rect", (64, 36, 192, 220, 12), WHITE),
    ("rect", (84, 72, 172, 84, 4), LINE),
    ("rect", (84, 100, 172, 112, 4), LINE),
    ("rect", (84, 128, 140, 140, 4), LINE),
    ("circle", (184, 184, 50), WHITE),
    ("circle", (184, 184, 42), GREEN),
    ("stroke", ((162, 184), (178, 200), (206, 168), 12), WHITE),
]


def hex_colour(c):
    return "#%02x%02x%02x" % c


def svg():
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
        % (CANVAS, CANVAS, CANVAS, CANVAS)
    ]
    for kind, g, colour in SHAPES:
        fill = hex_colour(colour)
        if kind == "rect":
            x0, y0, x1, y1, r = g
            parts.append(
                '  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
                % (x0, y0, x1 - x0, y1 - y0, r, fill)
            )
        elif kind == "circle":
            cx, cy, r = g
            parts.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, r, fill))
        else:
            *points, width = g
            path = " ".join("%g,%g" % p for p in points)
            parts.append(
                '  <polyline points="%s" fill="none" stroke="%s" stroke-width="%g" '
                'stroke-linecap="round" stroke-linejoin="round"/>' % (path, fill, width)
            )
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def inside_rect(x, y, g):
    x0, y0, x1, y1, r = g
    # Distance from the rectangle shrunk by r, compared with r: rounded corners.
    dx = max(x0 + r - x, 0, x - (x1 - r))
    dy = max(y0 + r - y, 0, y - (y1 - r))
    return dx * dx + dy * dy <= r * r


def inside_circle(x, y, g):
    cx, cy, r = g
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment_distance(x, y, a, b):
    ax, ay = a
    bx, by = b
    vx, vy = bx - ax, by - ay
    t = ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)
    t = min(1.0, max(0.0, t))
    return math.hypot(x - (ax + t * vx), y - (ay + t * vy))


def inside_stroke(x, y, g):
    *points, width = g
    return any(
        segment_distance(x, y, points[i], points[i + 1]) <= width / 2
        for i in range(len(points) - 1)
    )


INSIDE = {"rect": inside_rect, "circle": inside_circle, "stroke": inside_stroke}


def raster(size):
    scale = CANVAS / size
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied RGBA
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) * scale
                    y = (py + (sy + 0.5) / n) * scale
                    colour = None
                    for kind, g, c in SHAPES:
                        if INSIDE[kind](x, y, g):
                            colour = c
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            alpha = acc[3] / (n * n)
            if acc[3]:
                rgb = [round(acc[i] / acc[3]) for i in range(3)]
            else:
                rgb = [0, 0, 0]
            row.extend(rgb + [round(alpha * 255)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size):
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raster(size), 9))
        + chunk(b"IEND", b"")
    )


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, NAME + ".svg"), "w", encoding="utf-8") as f:
        f.write(svg())
    for size in SIZES:
        with open(os.path.join(here, "%s-%d.png" % (NAME, size)), "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main()
