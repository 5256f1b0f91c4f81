#!/usr/bin/python3
"""Draws the application icon's PNG sizes from the same shapes as desktop/ai.tolvane.Tolvane.svg.

Run once when the icon changes: python3 tools/make_desktop_icons.py (needs python3-pil).
"""
from pathlib import Path

from PIL import Image, ImageDraw

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
HERE = Path(__file__).resolve().parent.parent / "desktop" / "icons"
START, END = (0x5E, 0x5C, 0xE6), (0xFF, 0x37, 0x5F)


def draw(side: int) -> Image.Image:
    scale = 4  # drawn large, then reduced, for smooth edges
    big = side * scale
    unit = big / 128.0
    gradient = Image.new("RGBA", (big, big))
    pixels = gradient.load()
    for y in range(big):
        for x in range(big):
            t = (x + y) / (2.0 * (big - 1))
            pixels[x, y] = tuple(round(a + (b - a) * t) for a, b in zip(START, END)) + (255,)
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, big - 1, big - 1), radius=28.8 * unit, fill=255)
    icon = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    icon.paste(gradient, (0, 0), mask)
    pen = ImageDraw.Draw(icon)
    for x, y, w, h in ((34, 30, 60, 15), (56, 30, 16, 68)):
        pen.rounded_rectangle((x * unit, y * unit, (x + w) * unit, (y + h) * unit), radius=3 * unit, fill="white")
    return icon.resize((side, side), Image.LANCZOS)


HERE.mkdir(parents=True, exist_ok=True)
for size in SIZES:
    draw(size).save(HERE / f"ai.tolvane.Tolvane-{size}.png", optimize=True)
