"""A small synthesiser in plain Python: noise, tones, envelopes, filters, a room,
and a writer for 22050 Hz mono 16-bit PCM WAV files.

A sound is a list of floats in -1..1 at RATE samples a second.
"""

import math
import random
import struct
import wave

RATE = 22050
PEAK = 0.84            # leaves head room: no sample comes near full scale
FADE_IN = 0.004        # seconds; long enough to avoid a click, short enough to keep attacks
FADE_OUT = 0.04


def samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * samples(seconds)


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(seconds))]


def tone(seconds, freq, phase=0.0, vibrato=0.0, vib_rate=5.0):
    """A sine; freq may be a number or a function of time (for sweeps)."""
    out = []
    p = phase
    step = 1.0 / RATE
    for i in range(samples(seconds)):
        t = i * step
        f = freq(t) if callable(freq) else freq
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * vib_rate * t)
        p += 2 * math.pi * f * step
        out.append(math.sin(p))
    return out


def decay(x, seconds_to_silence, attack=0.0):
    """Exponential fall to -60 dB after seconds_to_silence, with an optional linear attack."""
    k = math.log(1000.0) / max(seconds_to_silence, 1e-4) / RATE
    a = samples(attack)
    return [v * (min(1.0, i / a) if a else 1.0) * math.exp(-k * i) for i, v in enumerate(x)]


def shape(x, points):
    """Multiply by a piecewise-linear envelope given as (seconds, level) points."""
    out = []
    j = 0
    for i, v in enumerate(x):
        t = i / RATE
        while j < len(points) - 2 and t > points[j + 1][0]:
            j += 1
        (t0, l0), (t1, l1) = points[j], points[j + 1]
        level = l1 if t >= t1 else l0 + (l1 - l0) * max(0.0, t - t0) / max(t1 - t0, 1e-9)
        out.append(v * level)
    return out


def gain(x, g):
    return [v * g for v in x]


def mix_into(dst, src, at_seconds=0.0, level=1.0):
    start = samples(at_seconds)
    need = start + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * level
    return dst


def lowpass(x, cutoff, poles=1):
    """One-pole low-pass stages in series (6 dB per octave each)."""
    a = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
    for _ in range(poles):
        y, out = 0.0, []
        for v in x:
            y += a * (v - y)
            out.append(y)
        x = out
    return x


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [v - w for v, w in zip(x, low)]


def bandpass(x, centre, q=4.0, block=32):
    """A resonant band-pass (RBJ biquad); centre may change with time (a function of t)."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    b0 = b2 = a1 = a2 = 0.0
    for i, v in enumerate(x):
        if i % block == 0:
            f = centre(i / RATE) if callable(centre) else centre
            w = 2 * math.pi * min(f, RATE * 0.45) / RATE
            alpha = math.sin(w) / (2 * q)
            norm = 1 + alpha
            b0, b2 = alpha / norm, -alpha / norm
            a1, a2 = -2 * math.cos(w) / norm, (1 - alpha) / norm
        y = b0 * v + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, y
        out.append(y)
    return out


def room(x, size=1.0, wet=0.3, damping=0.4, tail=0.8):
    """A Schroeder reverberator: four damped combs and two all-passes, added to the dry sound."""
    x = x + [0.0] * samples(tail)
    combs = [int(d * size) for d in (1116, 1188, 1277, 1356)]
    feedback = 0.78
    wet_sum = [0.0] * len(x)
    for d in combs:
        d = max(1, d * RATE // 44100)
        buf = [0.0] * d
        idx, store = 0, 0.0
        for i, v in enumerate(x):
            out = buf[idx]
            store = out * (1 - damping) + store * damping
            buf[idx] = v + store * feedback
            idx = (idx + 1) % d
            wet_sum[i] += out
    for d in (556, 441):
        d = max(1, d * RATE // 44100)
        buf = [0.0] * d
        idx = 0
        for i, v in enumerate(wet_sum):
            b = buf[idx]
            out = -v + b
            buf[idx] = v + b * 0.5
            idx = (idx + 1) % d
            wet_sum[i] = out
    return [d + w * wet / 4 for d, w in zip(x, wet_sum)]


def fit(x, seconds):
    """Cut or pad to an exact length."""
    n = samples(seconds)
    return (x + [0.0] * n)[:n]


def finish(x, seconds):
    """Exact length, normalised to PEAK, faded in and out so it starts and ends in silence."""
    x = fit(x, seconds)
    top = max(abs(v) for v in x) or 1.0
    x = [v * PEAK / top for v in x]
    fi, fo = samples(FADE_IN), samples(FADE_OUT)
    for i in range(fi):
        x[i] *= i / fi
    n = len(x)
    for i in range(fo):
        x[n - 1 - i] *= i / fo
    return x


def write_wav(path, x):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767))) for v in x))


def rng(name):
    seed = 0
    for ch in name:
        seed = seed * 31 + ord(ch)
    return random.Random(seed)
