#!/usr/bin/env python3
"""Writes the demo patient's voice sample, tools/messaging/hello.wav: two seconds of a synthetic
voice (a gliding pitch through three vowel-like resonances, with pauses) as 8 kHz mono 16-bit PCM,
the form the app records. The demo patient turns it into AMR before sending it.

    python3 tools/messaging/make_voice_sample.py tools/messaging/hello.wav
"""
import math
import struct
import sys
import wave

RATE = 8000
SECONDS = 2.0
# Syllables: start, end, pitch at start and end (Hz), formants (Hz).
SYLLABLES = [
    (0.10, 0.55, 180, 220, (700, 1200, 2600)),
    (0.70, 1.15, 210, 170, (300, 2300, 3000)),
    (1.30, 1.85, 200, 140, (500, 900, 2400)),
]


def voice(t, start, end, f0a, f0b, formants):
    span = end - start
    u = (t - start) / span
    envelope = math.sin(math.pi * u) ** 0.6
    f0 = f0a + (f0b - f0a) * u
    phase = 2 * math.pi * (f0a * (t - start) + (f0b - f0a) * (t - start) ** 2 / (2 * span))
    value = 0.0
    harmonic = 1
    while harmonic * f0 < RATE / 2 - 200:
        freq = harmonic * f0
        gain = sum(1.0 / (1.0 + ((freq - f) / 90.0) ** 2) for f in formants) / harmonic ** 0.5
        value += gain * math.sin(harmonic * phase)
        harmonic += 1
    return envelope * value


def main(path):
    samples = []
    for i in range(int(RATE * SECONDS)):
        t = i / RATE
        value = 0.0
        for syllable in SYLLABLES:
            if syllable[0] <= t < syllable[1]:
                value = voice(t, *syllable)
        samples.append(value)
    peak = max(abs(s) for s in samples) or 1.0
    frames = b''.join(struct.pack('<h', int(s / peak * 32767 * 0.7)) for s in samples)
    with wave.open(path, 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'tools/messaging/hello.wav')
