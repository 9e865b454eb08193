"""Composites glyphs with Pillow, as an independent account of text drawing.

Usage: pillow_text.py <folder>. Reads <folder>/atlas.rgba (raw RGBA rows, alpha
0 where the atlas is transparent) and <folder>/cases.txt, lines of
"<name> <atlas w> <atlas h> <canvas w> <canvas h> <x> <y> <scale> <limit>
<spacing> <default advance>" followed by one "gx,gy,w,h" or "-" per character.
Each glyph is cut from the atlas, enlarged nearest-neighbour by the scale and
pasted through its own alpha at the pen; columns at or past the limit keep the
canvas as it was. Writes <folder>/<name>.rgb, raw RGB rows of the canvas,
which starts filled with (1, 2, 3).
"""
import sys
from pathlib import Path

from PIL import Image


def main():
    folder = Path(sys.argv[1])
    atlas_bytes = (folder / "atlas.rgba").read_bytes()
    for line in (folder / "cases.txt").read_text().splitlines():
        if not line.strip():
            continue
        fields = line.split()
        name = fields[0]
        aw, ah, cw, ch, x, y, scale, limit, spacing, advance = map(int, fields[1:11])
        atlas = Image.frombytes("RGBA", (aw, ah), atlas_bytes)
        canvas = Image.new("RGBA", (cw, ch), (1, 2, 3, 255))
        before = canvas.copy()
        pen = x
        for glyph in fields[11:]:
            if glyph == "-":
                pen += scale * (spacing + advance)
                continue
            gx, gy, w, h = map(int, glyph.split(","))
            if w > 0 and h > 0:
                piece = atlas.crop((gx, gy, gx + w, gy + h))
                piece = piece.resize((w * scale, h * scale), Image.Resampling.NEAREST)
                canvas.paste(piece, (pen, y), piece)
            pen += scale * (spacing + w)
        if limit < cw:
            right = before.crop((max(limit, 0), 0, cw, ch))
            canvas.paste(right, (max(limit, 0), 0))
        (folder / f"{name}.rgb").write_bytes(canvas.convert("RGB").tobytes())


main()
