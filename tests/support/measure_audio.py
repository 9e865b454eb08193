#!/usr/bin/python3
"""Measures interleaved stereo f32 samples (44 100 Hz) read from standard input.

Prints one line per measure, the left channel's value then the right's:
  rms   root mean square
  peak  frequency in Hz of the strongest FFT bin (Hann window)
  step  largest difference between neighbouring samples (a click shows here)
  zero  index of the first frame whose absolute value exceeds 1e-4, or -1
With --blocks N, also one line "block i L R" of RMS for each block of N frames.
"""
import sys

import numpy as np


def main():
    blocks = 0
    if len(sys.argv) == 3 and sys.argv[1] == "--blocks":
        blocks = int(sys.argv[2])
    data = np.frombuffer(sys.stdin.buffer.read(), dtype="<f4")
    frames = data.reshape(-1, 2).astype(np.float64)
    rate = 44100.0
    out = {"rms": [], "peak": [], "step": [], "zero": []}
    for ch in range(2):
        x = frames[:, ch]
        out["rms"].append(float(np.sqrt(np.mean(x * x))) if len(x) else 0.0)
        if len(x) > 1:
            spectrum = np.abs(np.fft.rfft(x * np.hanning(len(x))))
            out["peak"].append(float(np.argmax(spectrum) * rate / len(x)))
            out["step"].append(float(np.max(np.abs(np.diff(x)))))
        else:
            out["peak"].append(0.0)
            out["step"].append(0.0)
        loud = np.nonzero(np.abs(x) > 1e-4)[0]
        out["zero"].append(int(loud[0]) if len(loud) else -1)
    for key, (left, right) in out.items():
        print(key, left, right)
    if blocks:
        for i in range(len(frames) // blocks):
            block = frames[i * blocks:(i + 1) * blocks]
            rms = np.sqrt(np.mean(block * block, axis=0))
            print("block", i, rms[0], rms[1])


main()
