#!/usr/bin/env python3
"""Draws the sample promotion pictures in assets/remote/pictures/.

House ads and more-games tiles for the maker's (made-up) other apps: a
gradient, a few shapes and a title in a blocky 5x7 letter set, written as
PNG with nothing but zlib. Run it again after changing a picture here;
the PNGs are committed.
"""
import os
import struct
import zlib

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.px[i:i + 4] = bytes(c)

    def gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = [round(top[k] + (bottom[k] - top[k]) * t) for k in range(3)] + [255]
            row = bytes(c) * self.w
            self.px[y * self.w * 4:(y + 1) * self.w * 4] = row

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def triangle(self, a, b, c, col):
        xs, ys = [p[0] for p in (a, b, c)], [p[1] for p in (a, b, c)]

        def side(p, q, r):
            return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])

        for y in range(min(ys), max(ys) + 1):
            for x in range(min(xs), max(xs) + 1):
                d1, d2, d3 = side(a, b, (x, y)), side(b, c, (x, y)), side(c, a, (x, y))
                if (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0):
                    self.put(x, y, col)

    def text(self, s, cx, y, scale, c, shadow=(0, 0, 0, 160)):
        width = len(s) * 6 * scale - scale
        x0 = cx - width // 2
        for dx, dy, col in ((scale // 2 + 1, scale // 2 + 1, shadow), (0, 0, c)):
            for n, ch in enumerate(s):
                for row, bits in enumerate(FONT[ch]):
                    for col_i, bit in enumerate(bits):
                        if bit == "1":
                            x = x0 + n * 6 * scale + col_i * scale + dx
                            self.rect(x, y + row * scale + dy, x + scale, y + (row + 1) * scale + dy, col)

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 4:(y + 1) * self.w * 4]) for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


def sky_racer(w, h):
    c = Canvas(w, h)
    c.gradient((40, 120, 220), (250, 190, 120))
    c.disc(w * 3 // 4, h // 3, h // 6, (255, 235, 160, 255))
    c.rect(0, h * 4 // 5, w, h, (60, 90, 60, 255))
    # a plane: body, wings, tail
    cx, cy = w // 3, h // 2
    c.rect(cx - w // 8, cy - h // 40, cx + w // 8, cy + h // 40, (230, 230, 235, 255))
    c.triangle((cx - w // 30, cy), (cx + w // 30, cy), (cx - w // 16, cy + h // 5), (200, 40, 40, 255))
    c.triangle((cx - w // 30, cy), (cx + w // 30, cy), (cx - w // 16, cy - h // 5), (200, 40, 40, 255))
    c.triangle((cx - w // 8, cy), (cx - w // 10, cy), (cx - w // 7, cy - h // 10), (200, 40, 40, 255))
    c.text("SKY RACER", w // 2, h // 12, max(2, h // 45), (255, 255, 255, 255))
    c.text("PLAY NOW!", w // 2, h * 4 // 5 + h // 30, max(2, h // 70), (255, 230, 90, 255))
    return c


def deep_dive(w, h):
    c = Canvas(w, h)
    c.gradient((20, 160, 190), (5, 20, 60))
    for i, (x, y, r) in enumerate(((w // 5, h // 2, h // 30), (w // 4, h // 3, h // 45), (w * 2 // 3, h * 2 // 3, h // 25))):
        c.disc(x, y, r, (190, 240, 255, 255))
    # a submarine
    cx, cy = w // 2, h * 3 // 5
    c.disc(cx - w // 8, cy, h // 10, (240, 200, 40, 255))
    c.disc(cx + w // 8, cy, h // 10, (240, 200, 40, 255))
    c.rect(cx - w // 8, cy - h // 10, cx + w // 8, cy + h // 10, (240, 200, 40, 255))
    c.rect(cx - w // 40, cy - h // 5, cx + w // 25, cy - h // 12, (220, 170, 30, 255))
    c.disc(cx, cy, h // 30, (40, 80, 120, 255))
    c.text("DEEP DIVE", w // 2, h // 12, max(2, h // 45), (255, 255, 255, 255))
    return c


def tile(title, top, bottom, shape):
    c = Canvas(256, 256)
    c.gradient(top, bottom)
    if shape == "tank":
        c.rect(56, 150, 200, 190, (70, 80, 50, 255))
        c.rect(90, 120, 170, 152, (90, 100, 60, 255))
        c.rect(165, 130, 230, 140, (90, 100, 60, 255))
        for x in range(70, 200, 26):
            c.disc(x, 192, 12, (40, 40, 40, 255))
    elif shape == "star":
        c.triangle((128, 60), (98, 150), (158, 150), (255, 220, 60, 255))
        c.triangle((60, 110), (196, 110), (128, 170), (255, 220, 60, 255))
        c.triangle((128, 140), (80, 200), (100, 120), (255, 220, 60, 255))
        c.triangle((128, 140), (176, 200), (156, 120), (255, 220, 60, 255))
    else:
        c.disc(128, 140, 60, (255, 255, 255, 255))
        c.disc(128, 140, 40, (220, 50, 50, 255))
        c.disc(128, 140, 20, (255, 255, 255, 255))
    c.text(title, 128, 20, 4, (255, 255, 255, 255))
    return c


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "assets", "remote", "pictures")
    os.makedirs(out, exist_ok=True)
    sky_racer(800, 450).png(os.path.join(out, "houseads_skyracer.png"))
    deep_dive(800, 450).png(os.path.join(out, "houseads_deepdive.png"))
    tile("TANKS", (120, 140, 90), (50, 60, 40), "tank").png(os.path.join(out, "moregames_tanks.png"))
    tile("STARS", (60, 40, 120), (20, 10, 50), "star").png(os.path.join(out, "moregames_stars.png"))
    tile("TARGET", (200, 200, 210), (90, 90, 110), "target").png(os.path.join(out, "moregames_target.png"))


if __name__ == "__main__":
    main()
