#!/usr/bin/python3
# Reads the texts a window shows: a region of a capture is cut out, scaled
# up, turned into dark ink on white and given to Debian's tesseract. Texts
# are compared after folding white space (every run of spaces, tabs and line
# ends becomes one space, none at either end), case for case, so a test
# names the system's exact words and the region it reads.
#
# As a module (python3 with Pillow and numpy):
#   grab(x, y, w, h)                       the display's pixels there ($DISPLAY)
#   read_text(image, box=None)             the text read, white space folded
#   find_text(image, box, expected)        true when the expected words are read
# `image` is a PNG's path or a Pillow image; `box` is (x0, y0, x1, y1) in its
# pixels, x1 and y1 excluded.
#
# As a program:
#   screen_text.py IMAGE X0 Y0 X1 Y1                  prints the text read
#   screen_text.py --expect "TEXT" IMAGE X0 Y0 X1 Y1  exit 0 when TEXT is read,
#                                                     1 when not (prints what was)
# Exit 2 on a usage error or when tesseract is missing.
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageGrab, ImageOps

# What a test installs to have the reader.
PACKAGES = "tesseract-ocr tesseract-ocr-eng python3-pil python3-numpy"


class MissingTool(RuntimeError):
    pass


def fold(text):
    return " ".join(text.split())


def have_tesseract():
    return shutil.which("tesseract") is not None


def grab(x, y, w, h, display=None):
    """The display's pixels of the rectangle at (x, y), w × h, as RGB."""
    shown = display if display is not None else os.environ["DISPLAY"]
    return ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=shown).convert("RGB")


def _opened(image):
    if isinstance(image, Image.Image):
        return image.convert("RGB")
    with Image.open(image) as opened:
        return opened.convert("RGB")


def _cut(image, box):
    if box is None:
        return image
    x0, y0, x1, y1 = (int(v) for v in box)
    x0, y0 = max(x0, 0), max(y0, 0)
    x1, y1 = min(x1, image.width), min(y1, image.height)
    if x1 <= x0 or y1 <= y0:
        raise ValueError(f"the box {tuple(box)} holds no pixel of a {image.width}x{image.height} image")
    return image.crop((x0, y0, x1, y1))


def _separation(values):
    """Otsu's threshold of one channel and how well it splits the channel
    (between-class variance over the whole variance, 0 to 1)."""
    counts = np.bincount(values.ravel(), minlength=256).astype(np.float64)
    total = counts.sum()
    levels = np.arange(256, dtype=np.float64)
    mean = (counts * levels).sum() / total
    variance = (counts * (levels - mean) ** 2).sum() / total
    if variance == 0:
        return 128, 0.0
    below = np.cumsum(counts)
    below_sum = np.cumsum(counts * levels)
    above = total - below
    with np.errstate(divide="ignore", invalid="ignore"):
        between = (mean * below - below_sum) ** 2 / (below * above)
    between = np.nan_to_num(between[:-1], nan=0.0, posinf=0.0)
    t = int(np.argmax(between))
    return t, float(between[t] / (total * variance))


def _as_ink(ink):
    return Image.fromarray(np.where(ink, 0, 255).astype(np.uint8), mode="L")


def _inks(rgb):
    """The colours that are likely a text's ink: the game draws a text in one
    exact colour, which fills much of the region but little of its rim, while
    the ground round the text reaches the rim. The most frequent first."""
    packed = (rgb[:, :, 0].astype(np.int64) << 16) | (rgb[:, :, 1].astype(np.int64) << 8) | rgb[
        :, :, 2
    ]
    rim = np.concatenate([packed[0, :], packed[-1, :], packed[:, 0], packed[:, -1]])
    colours, counts = np.unique(packed, return_counts=True)
    rim_colours, rim_counts = np.unique(rim, return_counts=True)
    on_rim = dict(zip(rim_colours.tolist(), rim_counts.tolist()))
    least = max(8, packed.size // 400)
    found = []
    for colour, count in sorted(zip(colours.tolist(), counts.tolist()), key=lambda c: -c[1]):
        if count < least:
            break
        if on_rim.get(colour, 0) <= 0.04 * rim.size:
            found.append(colour)
    return packed, found[:2]


def _split(image):
    """Black ink on white by the channel (red, green, blue or grey) that best
    splits the region into two classes, cut at Otsu's threshold; the class
    that holds most of the region's rim is the ground."""
    rgb = np.asarray(image, dtype=np.uint8)
    grey = np.asarray(image.convert("L"), dtype=np.uint8)
    channels = [rgb[:, :, 0], rgb[:, :, 1], rgb[:, :, 2], grey]
    best = max(channels, key=lambda c: _separation(c)[1])
    threshold, _ = _separation(best)
    high = best > threshold
    rim = np.concatenate([high[0, :], high[-1, :], high[:, 0], high[:, -1]])
    return _as_ink(~high if rim.mean() >= 0.5 else high)


def _framed(ink, scale):
    if scale != 1:
        ink = ink.resize((ink.width * scale, ink.height * scale), Image.Resampling.NEAREST)
    return ImageOps.expand(ink, border=12, fill=255)


def _prepared(image, box):
    """The region made ready for tesseract in several ways, the likeliest
    first: each ink colour alone, then the best two-class split, scaled 3
    and 4 times (the split also after a smooth scaling)."""
    cut = _cut(image, box)
    packed, inks = _inks(np.asarray(cut, dtype=np.uint8))
    for colour in inks:
        ink = _as_ink(packed == colour)
        yield _framed(ink, 3)
        yield _framed(ink, 4)
    split = _split(cut)
    yield _framed(split, 3)
    yield _framed(split, 4)
    smooth = cut.resize((cut.width * 4, cut.height * 4), Image.Resampling.LANCZOS)
    yield _framed(_split(smooth), 1)


def _tesseract(image, psm):
    if not have_tesseract():
        raise MissingTool(f"tesseract is missing (install {PACKAGES})")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "region.png")
        image.save(path)
        done = subprocess.run(
            ["tesseract", path, "-", "-l", "eng", "--psm", str(psm)],
            env=dict(os.environ, OMP_THREAD_LIMIT="1"),
            capture_output=True,
            text=True,
            check=False,
        )
    if done.returncode != 0:
        raise RuntimeError(f"tesseract failed: {done.stderr.strip()}")
    return fold(done.stdout)


def read_text(image, box=None, psm=6):
    """The text of the region, white space folded, read the likeliest way:
    psm 6 reads a block of lines, 7 a single line."""
    return _tesseract(next(_prepared(_opened(image), box)), psm)


def readings(image, box=None):
    """The region read in every way of _prepared, as one line and as a
    block, each folded, without repeats, one at a time."""
    seen = set()
    for prepared in _prepared(_opened(image), box):
        for psm in (7, 6):
            text = _tesseract(prepared, psm)
            if text not in seen:
                seen.add(text)
                yield text


def find_text(image, box, expected):
    """True when a reading of the region holds the expected words, white
    space folded on both sides."""
    return find_reading(image, box, expected)[0]


def find_reading(image, box, expected):
    """(found, what was read): the first reading that holds the words, else
    every reading joined by " | "."""
    want = fold(expected)
    tried = []
    for text in readings(image, box):
        if want in text:
            return True, text
        tried.append(text)
    return False, " | ".join(tried)


def main(arguments):
    expected = None
    if arguments[:1] == ["--expect"]:
        if len(arguments) < 2:
            return usage()
        expected, arguments = arguments[1], arguments[2:]
    if len(arguments) != 5:
        return usage()
    path = arguments[0]
    try:
        box = tuple(int(v) for v in arguments[1:])
    except ValueError:
        return usage()
    try:
        if expected is None:
            print(read_text(path, box))
            return 0
        found, said = find_reading(path, box, expected)
    except MissingTool as missing:
        print(f"screen_text: {missing}", file=sys.stderr)
        return 2
    print(said)
    if not found:
        print(f"screen_text: {fold(expected)!r} not read in {path} {box}", file=sys.stderr)
    return 0 if found else 1


def usage():
    print(
        "usage: screen_text.py [--expect TEXT] IMAGE X0 Y0 X1 Y1",
        file=sys.stderr,
    )
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
