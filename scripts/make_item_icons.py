#!/usr/bin/env python3
"""Draws the galley's item pictures (small icons and the large information pictures) as PNG files
into content/Sprites/Items and content/Sprites/ItemInfo. Run again after changing the list below;
the catalogue (content/data/ItemCatalogue.json) names the same files."""
import os
import struct
import zlib

# name, category, colour of the item itself
ITEMS = [
    ("Water", "Beverages", (120, 200, 255)),
    ("Tea", "Beverages", (170, 110, 60)),
    ("Coffee", "Beverages", (90, 55, 30)),
    ("Sandwich", "Food", (235, 200, 120)),
    ("Cookies", "Food", (200, 140, 70)),
    ("OrangeJuice", "Beverages", (255, 160, 30)),
    ("Blanket", "Accessories", (200, 60, 80)),
    ("Headphones", "Accessories", (60, 60, 70)),
    ("Pasta", "Food", (250, 220, 90)),
    ("Pillow", "Accessories", (240, 240, 250)),
    ("HotChocolate", "Beverages", (110, 60, 40)),
    ("ChickenMeal", "Food", (220, 150, 90)),
    ("EyeMask", "Accessories", (40, 40, 120)),
    ("MealBox", "Food", (180, 90, 200)),
]
BACKGROUND = {"Food": (255, 190, 120), "Beverages": (140, 190, 255), "Accessories": (200, 160, 240)}


def png(path, w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def painter(category, colour, w, h):
    bg = BACKGROUND[category]
    def inside_round_rect(x, y, x0, y0, x1, y1, r):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    def glyph(u, v):  # u, v in 0..1 over the inner square
        if category == "Beverages":  # a cup with a handle
            cup = 0.25 <= u <= 0.65 and 0.3 <= v <= 0.85
            handle = 0.65 <= u <= 0.8 and 0.4 <= v <= 0.65 and not (0.68 <= u <= 0.76 and 0.46 <= v <= 0.6)
            return cup or handle
        if category == "Food":  # a round plate with a dome
            return (u - 0.5) ** 2 + (v - 0.6) ** 2 <= 0.09 and v <= 0.75 or (0.15 <= u <= 0.85 and 0.72 <= v <= 0.8)
        return inside_round_rect(u, v, 0.2, 0.3, 0.8, 0.75, 0.1)  # accessories: a soft block
    side = min(w, h)
    ox, oy = (w - side) / 2, (h - side) / 2
    def pixel(x, y):
        if not inside_round_rect(x, y, 0, 0, w - 1, h - 1, side * 0.15):
            return (0, 0, 0, 0)
        u, v = (x - ox) / side, (y - oy) / side
        if 0 <= u <= 1 and 0 <= v <= 1 and glyph(u, v):
            return (*colour, 255)
        return (*bg, 255)
    return pixel


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Sprites")
    for name, category, colour in ITEMS:
        png(os.path.join(root, "Items", name + ".png"), 64, 64, painter(category, colour, 64, 64))
        png(os.path.join(root, "ItemInfo", name + ".png"), 125, 195, painter(category, colour, 125, 195))


if __name__ == "__main__":
    main()
