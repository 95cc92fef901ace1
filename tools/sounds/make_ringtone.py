#!/usr/bin/env python3
"""Writes the invitation's ringing sound, Resources/sounds/recording5.wav: two seconds of a soft
two-tone ring (four bursts, then a pause) as 16-bit mono PCM at 16 kHz, made to loop without a click.

    python3 tools/sounds/make_ringtone.py Resources/sounds/recording5.wav
"""
import math
import struct
import sys
import wave

RATE = 16000
SECONDS = 2.0
BURSTS = [(0.00, 0.18), (0.24, 0.42), (0.60, 0.78), (0.84, 1.02)]
TONES = (784.0, 1046.5)  # G5 and C6
FADE = 0.012


def sample(t):
    for start, end in BURSTS:
        if start <= t < end:
            envelope = min(1.0, (t - start) / FADE, (end - t) / FADE)
            tone = TONES[0] if BURSTS.index((start, end)) % 2 == 0 else TONES[1]
            value = 0.55 * math.sin(2 * math.pi * tone * t) + 0.15 * math.sin(4 * math.pi * tone * t)
            return envelope * value
    return 0.0


def main(path):
    frames = bytearray()
    for i in range(int(RATE * SECONDS)):
        frames += struct.pack('<h', int(sample(i / RATE) * 32767 * 0.8))
    with wave.open(path, 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'Resources/sounds/recording5.wav')
