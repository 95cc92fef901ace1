#!/usr/bin/env python3
"""Writes the new-message sound, Resources/sounds/newMessage.wav: a short rising two-note chime
(0.35 s) as 16-bit mono PCM at 16 kHz.

    python3 tools/sounds/make_message_sound.py Resources/sounds/newMessage.wav
"""
import math
import struct
import sys
import wave

RATE = 16000
NOTES = [(0.00, 0.16, 1318.5), (0.14, 0.35, 1760.0)]  # E6, then A6


def sample(t):
    value = 0.0
    for start, end, freq in NOTES:
        if start <= t < end:
            attack = min(1.0, (t - start) / 0.005)
            decay = math.exp(-(t - start) * 14.0)
            release = min(1.0, (end - t) / 0.01)
            value += 0.5 * attack * decay * release * math.sin(2 * math.pi * freq * (t - start))
    return value


def main(path):
    frames = bytearray()
    for i in range(int(RATE * NOTES[-1][1])):
        frames += struct.pack('<h', int(max(-1.0, min(1.0, sample(i / RATE))) * 32767 * 0.8))
    with wave.open(path, 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'Resources/sounds/newMessage.wav')
