#!/usr/bin/python3
"""Writes f32_texts.txt: 32-bit float bit patterns and the text a saved game
holds for each, as an oracle for the engine's float writer.

The digits come from numpy's shortest round-trip formatting of a float32
(Dragon4, independent of the C++ library the engine uses); this script only
lays them out: fixed notation with at least one fractional digit for decimal
exponents -6 to 12, otherwise d.ddde<exp> with no plus sign and no leading
zeros in the exponent; zero as 0.0 and -0.0.

Run with Debian's python3 (numpy from python3-numpy):
    /usr/bin/python3 make_f32_texts.py > f32_texts.txt
"""
import random
import struct

import numpy as np


def layout(bits):
    value = np.frombuffer(struct.pack("<I", bits), dtype=np.float32)[0]
    negative = bool(bits >> 31)
    if value == 0:
        return "-0.0" if negative else "0.0"
    text = np.format_float_scientific(abs(value), unique=True, trim="-")
    mantissa, exponent = text.split("e")
    digits = mantissa.replace(".", "").rstrip("0") or "0"
    e = int(exponent)
    n = len(digits)
    sign = "-" if negative else ""
    if -6 <= e <= 12:
        if n <= e + 1:
            body = digits + "0" * (e + 1 - n) + ".0"
        elif e >= 0:
            body = digits[: e + 1] + "." + digits[e + 1 :]
        else:
            body = "0." + "0" * (-e - 1) + digits
    else:
        body = digits[0] + ("." + digits[1:] if n > 1 else "") + "e" + str(e)
    return sign + body


def bits_of(x):
    return struct.unpack("<I", np.float32(x).tobytes())[0]


def patterns():
    edges = [0.0, -0.0, 1.0, 64.0, 100.0, -2.75, 0.1, 1 / 3, 1234.5678, 123456789.0,
             16777216.0, 16777217.0, 1e12, 1e13, 1e-6, 1.2e-6, 1e-7, 1.5e-7,
             9.999999e12, 9.9999e-7, 3.4028235e38, 1.1754944e-38, 1e-45]
    out = [bits_of(x) for x in edges]
    out += [0x00000001, 0x00000002, 0x007FFFFF, 0x00800000, 0x7F7FFFFF, 0x80000001,
            0xFF7FFFFF, 0x3F800001, 0x3F7FFFFF, 0x4B800000, 0x4B7FFFFF]
    # The neighbours of every power of ten in range, where the layout switches.
    for k in range(-45, 39):
        b = bits_of(float(f"1e{k}"))
        out += [b - 1, b, b + 1] if 0 < b < 0x7F7FFFFF else [b]
    rng = random.Random(20261215)
    while len(out) < 4000:
        b = rng.getrandbits(32)
        if (b >> 23) & 0xFF != 0xFF:  # finite only; non-finite values are null
            out.append(b)
    seen = set()
    return [b for b in out if not (b in seen or seen.add(b))]


if __name__ == "__main__":
    for b in patterns():
        print(f"{b:08x} {layout(b)}")
