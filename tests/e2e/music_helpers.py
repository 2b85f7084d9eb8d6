"""Listening to the program: the disk audio device's output (44100 Hz,
16-bit stereo) examined for the pitches of the music activities' tunes."""
import math
import os
import struct
import time

import trovik_e2e as e

RATE = 44100


def audio_size(s):
    try:
        return os.path.getsize(s.audio_file)
    except FileNotFoundError:
        return 0


def recent_samples(s, seconds=0.2, since=None):
    """The mono samples of the last seconds of sound (from byte since on)."""
    frames = int(RATE * seconds)
    with open(s.audio_file, "rb") as f:
        f.seek(0, os.SEEK_END)
        end = f.tell() // 4 * 4
        start = max(0, end - frames * 4)
        if since is not None:
            start = max(start, since // 4 * 4)
        f.seek(start)
        data = f.read(end - start)
    count = len(data) // 4
    values = struct.unpack("<%dh" % (count * 2), data[:count * 4])
    return [(values[2 * i] + values[2 * i + 1]) / 2.0 for i in range(count)]


def strength(samples, frequency):
    """The Goertzel power of one frequency, relative to the samples' own."""
    if not samples:
        return 0.0
    k = 2.0 * math.cos(2.0 * math.pi * frequency / RATE)
    a = b = 0.0
    for x in samples:
        a, b = x + k * a - b, a
    power = a * a + b * b - k * a * b
    energy = sum(x * x for x in samples) or 1.0
    return power / (energy * len(samples) / 2.0)


def loudest_pitch(samples, pitches):
    """The index of the strongest of the pitches and its relative strength."""
    scores = [strength(samples, p) for p in pitches]
    best = max(range(len(pitches)), key=lambda i: scores[i])
    return best, scores[best]


def listen_for(s, pitches, what, timeout=5.0, threshold=0.3):
    """Waits until one of the pitches sounds clearly; gives its index."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        if not s.running():
            raise e.Failure("the program ended while listening for %s" % what)
        samples = recent_samples(s, 0.15)
        if samples and max(abs(x) for x in samples) > 500:
            best, score = loudest_pitch(samples, pitches)
            if score > threshold:
                return best
        time.sleep(0.05)
    raise e.Failure("heard none of the pitches of %s" % what)


def samples_between(s, start, end):
    with open(s.audio_file, "rb") as f:
        f.seek(start)
        data = f.read(end - start)
    count = len(data) // 4
    values = struct.unpack("<%dh" % (count * 2), data[:count * 4])
    return [(values[2 * i] + values[2 * i + 1]) / 2.0 for i in range(count)]


def listen_to_tune(s, pitches, since, until, timeout=30.0):
    """The pitches heard from the byte since of the sound on, in order (one
    entry per run of the same pitch, silences left out), until until()
    holds and the sound so far is heard; indices into pitches."""
    window, hop = int(RATE * 0.05) * 4, int(RATE * 0.05) * 4
    heard, run, last = [], 0, None
    at = since // 4 * 4
    deadline = time.time() + timeout
    finished = False
    while True:
        if time.time() > deadline:
            raise e.Failure("the tune did not end")
        if not finished and until():
            finished, end = True, audio_size(s)
        available = audio_size(s) if not finished else end
        if at + window > available:
            if finished:
                return heard
            time.sleep(0.05)
            continue
        samples = samples_between(s, at, at + window)
        at += hop
        label = None
        if max(abs(x) for x in samples) > 500:
            best, score = loudest_pitch(samples, pitches)
            if score > 0.3:
                label = best
        run = run + 1 if label == last else 1
        last = label
        if label is not None and run == 3 and (not heard or heard[-1] != label):
            heard.append(label)


def collapsed(sequence):
    out = []
    for x in sequence:
        if not out or out[-1] != x:
            out.append(x)
    return out
