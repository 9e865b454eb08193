# Checks the drawn main-menu frames against Pillow's own scaling and
# compositing, and the darkened list area with numpy. Arguments: the folder
# of the drawn frames, the folder of the exported entries.
import pathlib
import sys

import numpy as np
from PIL import Image

frames = pathlib.Path(sys.argv[1])
entries = pathlib.Path(sys.argv[2])
failures = []


def load(name):
    return np.asarray(Image.open(frames / name).convert("RGB"), dtype=np.int32)


def exported(stem):
    found = sorted(entries.glob(stem + ".*.png"))
    if not found:
        failures.append(f"{stem} was not exported")
        return Image.new("RGBA", (1, 1))
    return Image.open(found[0]).convert("RGBA")


small = Image.open(frames / "main_800x600.png").convert("RGB")
big = load("main_1600x1200.png")
if not np.array_equal(np.asarray(small.resize((1600, 1200), Image.NEAREST), dtype=np.int32), big):
    failures.append("1600x1200 is not 800x600 scaled twice")

wide = load("main_1280x720.png")
if wide[:, :160].any() or wide[:, 1120:].any():
    failures.append("1280x720 has something on its 160-pixel bars")
if not wide[:, 160:1120].any():
    failures.append("1280x720 draws nothing between its bars")

# The main menu without its texts: the background at the corner, the six
# buttons on the staircase, styles alternating.
composite = Image.new("RGBA", (800, 600), (0, 0, 0, 255))
composite.alpha_composite(exported("0M_BKGND_00"), (0, 0))
for i in range(6):
    composite.alpha_composite(exported(f"0M_BUT{i % 2}_00"), (70 + 40 * i, 232 + 52 * i))
plain = load("main_untexted_800x600.png")
want = np.asarray(composite.convert("RGB"), dtype=np.int32)
if not np.array_equal(plain, want):
    diff = np.argwhere((plain != want).any(axis=2))
    failures.append(f"untexted main menu differs from the composite at {len(diff)} pixels, "
                    f"first (y, x) {tuple(diff[0])}")


def darkened(c):
    return (c * 3 // 4) * 3 // 4


for w, h in ((800, 600), (1280, 720)):
    under = load(f"under_{w}x{h}.png")
    over = load(f"list_{w}x{h}.png")
    # The drawing computes in 32-bit floats, where 410 × 1.2 is 492.
    F = np.float32
    f = min(F(w) / F(800), F(h) / F(600))
    g = (F(w) - F(800) * f) / F(2)
    top = (F(h) - F(600) * f) / F(2)
    r0, c0 = int(F(110) * f + top), int(F(50) * f + g)
    r1, c1 = min(h, r0 + int(F(410) * f)), min(w, c0 + int(F(470) * f))
    inside = np.zeros((h, w), dtype=bool)
    inside[r0:r1, c0:c1] = True
    if not np.array_equal(over[inside], darkened(under[inside])):
        failures.append(f"{w}x{h}: the list area is not darkened to floor(floor(c*3/4)*3/4)")
    if not np.array_equal(over[~inside], under[~inside]):
        failures.append(f"{w}x{h}: pixels outside the list area changed")

if failures:
    print("\n".join(failures))
    sys.exit(1)
