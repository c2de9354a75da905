#!/usr/bin/env python3
"""Writes the game's sounds to content/sounds/: the short ticks and knocks as 16-bit mono WAV,
the longer sounds as Ogg Vorbis (a tenth of the bytes, which the phone has to download).

Every sound is made here from tones and noise, so the files are ours and can be made again:
    python3 scripts/make_sounds.py [output directory]
The output is the same on every run (the noise comes from a fixed generator, and the encoder is
given a fixed stream number). The Vorbis encoder is Debian's vorbis-tools (oggenc).
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TUNE_RATE = 11025
# Sounds at least this long go as Ogg Vorbis; below it a Vorbis stream's own set-up (about
# 3.5 kB) outweighs what it saves.
VORBIS_FROM_SECONDS = 0.5
# Vorbis quality (0..10): 6 keeps the tones clean, with no audible swirl on the bell's tail.
VORBIS_QUALITY = 6
TWO_PI = 2 * math.pi


class Tone:
    """Starts at `start` Hz, glides to `end` Hz, fades out exponentially at `decay` per second;
    with `overtone` a quieter octave above for a brighter sound."""

    def __init__(self, start, end, seconds, decay, gain, overtone=0.0, starts_at=0.0):
        self.start, self.end, self.seconds = start, end, seconds
        self.decay, self.gain, self.overtone, self.starts_at = decay, gain, overtone, starts_at


def render(tones, noise=0.0, noise_decay=0.0, length=None, rate=RATE):
    global RATE
    saved, RATE = RATE, rate
    try:
        return _render(tones, noise, noise_decay, length)
    finally:
        RATE = saved


def _render(tones, noise, noise_decay, length):
    if length is None:
        length = max(t.starts_at + t.seconds for t in tones)
    out = [0.0] * int(length * RATE)
    for t in tones:
        first = int(t.starts_at * RATE)
        phase = 0.0
        for i in range(int(t.seconds * RATE)):
            if first + i >= len(out):
                break
            s = i / RATE
            hz = t.start + (t.end - t.start) * (s / t.seconds)
            phase += TWO_PI * hz / RATE
            attack = min(1.0, s / 0.004)  # no click at the start
            env = attack * math.exp(-t.decay * s) * (1.0 - s / t.seconds)
            out[first + i] += t.gain * env * (math.sin(phase) + t.overtone * math.sin(2 * phase))
    # A thud's body: noise from a fixed generator.
    state = 0x9E3779B9
    for i in range(len(out)):
        if noise <= 0:
            break
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        white = (state >> 8) / 8388608.0 - 1.0
        out[i] += noise * white * math.exp(-noise_decay * i / RATE)
    return out


def tune():
    """A quiet looping tune: a slow pentatonic pattern over two bass notes, four bars of 1.2 s,
    ending where it starts so the loop has no seam."""
    notes = [523.3, 587.3, 659.3, 784.0, 880.0]
    pattern = [0, 2, 4, 2, 3, 1, 2, 0, 1, 3, 4, 3, 2, 0, 1, 2]
    step = 0.3
    tones = []
    for i, n in enumerate(pattern):
        tones.append(Tone(notes[n], notes[n], 0.5, 5, 0.22, 0.2, i * step))
    bass = [130.8, 130.8, 110.0, 146.8]
    for bar, hz in enumerate(bass):
        tones.append(Tone(hz, hz, 1.2, 1.5, 0.25, 0.1, bar * 1.2))
    # Soft and low: half the rate is enough, and half the download.
    samples = render(tones, length=len(pattern) * step, rate=TUNE_RATE)
    # Notes still ringing at the end are faded out, so the loop joins without a click.
    fade = int(0.04 * TUNE_RATE)
    for i in range(fade):
        samples[-1 - i] *= i / fade
    return samples


def sounds():
    arpeggio = [Tone(n, n, 0.3, 8, 0.2, 0.25, 0.08 * i)
                for i, n in enumerate([523.3, 659.3, 784.0, 1046.5])]
    return {
        # A coin's tick, high and short: it repeats twenty times a second while collecting.
        "piecePicked": render([Tone(1568, 1760, 0.06, 40, 0.25, 0.3)]),
        # Paying: a lower tick that falls a little.
        "piecePaid": render([Tone(1046, 880, 0.07, 35, 0.25, 0.2)]),
        # Unlocked: a rising major arpeggio.
        "spotUnlocked": render(arpeggio),
        # A chair set down: a low knock with some wood in it.
        "chairPlaced": render([Tone(190, 120, 0.12, 30, 0.35)], 0.12, 60),
        # A guest sits: two soft rising notes.
        "guestSeated": render([Tone(659.3, 659.3, 0.1, 15, 0.15),
                               Tone(987.8, 987.8, 0.12, 15, 0.15, 0, 0.08)]),
        # The ceremony: a bell-like chord that rings out.
        "ceremony": render([Tone(523.3, 523.3, 1.6, 2.5, 0.14, 0.4),
                            Tone(659.3, 659.3, 1.6, 2.5, 0.12, 0.4, 0.05),
                            Tone(784.0, 784.0, 1.6, 2.5, 0.12, 0.4, 0.1),
                            Tone(1046.5, 1046.5, 1.4, 3, 0.08, 0.3, 0.15)]),
        "backgroundTune": tune(),
    }


def write_wav(path, samples, rate):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(
            struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples))


def write_vorbis(path, samples, rate):
    if not shutil.which("oggenc"):
        sys.exit("make_sounds: oggenc is missing (Debian's vorbis-tools; scripts/bootstrap.sh dev)")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "sound.wav")
        write_wav(wav, samples, rate)
        subprocess.run(["oggenc", "--quiet", "--quality", str(VORBIS_QUALITY), "--serial", "1",
                        "--output", path, wav], check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "sounds")
    os.makedirs(out, exist_ok=True)
    for name, samples in sounds().items():
        rate = TUNE_RATE if name == "backgroundTune" else RATE
        vorbis = len(samples) >= VORBIS_FROM_SECONDS * rate
        # One file a sound: the other kind, from an earlier run, would be a second asset.
        stale = os.path.join(out, name + (".wav" if vorbis else ".ogg"))
        if os.path.exists(stale):
            os.remove(stale)
        if vorbis:
            write_vorbis(os.path.join(out, name + ".ogg"), samples, rate)
        else:
            write_wav(os.path.join(out, name + ".wav"), samples, rate)


if __name__ == "__main__":
    main()
