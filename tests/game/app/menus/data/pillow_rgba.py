# Every PNG of a folder as Pillow reads it, written beside it as raw RGBA
# bytes with a header line "width height".
import pathlib
import sys

from PIL import Image

for png in pathlib.Path(sys.argv[1]).glob("*.png"):
    image = Image.open(png).convert("RGBA")
    with open(png.with_suffix(".rgba"), "wb") as out:
        out.write(f"{image.width} {image.height}\n".encode())
        out.write(image.tobytes())
