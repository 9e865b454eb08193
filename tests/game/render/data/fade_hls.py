# Lightness scaled in python's own HLS model: one "colour percent" pair per
# input line, the faded colour per output line, all hexadecimal 0RGB.
import colorsys
import sys

for line in sys.stdin:
    colour, percent = line.split()
    c = int(colour, 16)
    r, g, b = ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    l = min(l * int(percent) / 100.0, 1.0)
    out = [int(v * 255.0) for v in colorsys.hls_to_rgb(h, l, s)]
    print("%06x" % ((out[0] << 16) | (out[1] << 8) | out[2]))
