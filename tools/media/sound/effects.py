"""The story's sound effects, each built from the synthesiser's parts.

Every function returns (samples, length in seconds); the length is the one the
story plan asks for, and the sound is shaped to come to rest inside it.
"""

import math

from sound.synth import (bandpass, decay, gain, highpass, lowpass, mix_into, noise, rng, room,
                         samples, shape, silence, tone)


def bell():
    """A festival bell struck once: a bell's inharmonic partials, the high ones dying first."""
    r = rng("bell")
    length = 1.6
    strike = 587.0
    out = silence(length)
    partials = ((0.5, 0.55, 1.5), (1.0, 1.0, 1.35), (1.19, 0.55, 1.0), (1.5, 0.45, 0.9),
                (2.0, 0.5, 0.8), (2.51, 0.25, 0.55), (2.66, 0.2, 0.5), (3.01, 0.18, 0.4),
                (4.1, 0.1, 0.25))
    for ratio, level, ring in partials:
        # each partial is a close pair, so the bell beats slowly as real ones do
        for detune, share in ((1.0, 0.6), (1.0 + 0.0022 * ratio, 0.4)):
            mix_into(out, decay(tone(length, strike * ratio * detune, r.random() * 6.28), ring * 1.1,
                                attack=0.002), 0, level * share)
    clank = decay(bandpass(noise(0.05, r), 3200, q=1.5), 0.04)
    mix_into(out, clank, 0, 0.6)
    return room(out, size=1.2, wet=0.25, tail=0.0), length


def door():
    """A wooden door: the hinge creaks as it swings, then it shuts with a thud and a latch."""
    r = rng("door")
    length = 1.05
    out = silence(length)
    # creak: a rough buzz whose pitch wanders, heard through the resonance of the wood
    creak_len = 0.55
    buzz = []
    p = 0.0
    for i in range(samples(creak_len)):
        t = i / 22050
        f = 190 + 130 * math.sin(2 * math.pi * 1.3 * t) + 40 * r.uniform(-1, 1)
        p += f / 22050
        buzz.append((p % 1.0) * 2 - 1 + 0.3 * r.uniform(-1, 1))
    creak = bandpass(buzz, lambda t: 900 + 500 * math.sin(2 * math.pi * 1.6 * t), q=6)
    creak = shape(creak, [(0, 0), (0.06, 1), (0.3, 0.7), (0.45, 1), (creak_len, 0)])
    mix_into(out, creak, 0.02, 0.9)
    # the slam: a low body thump and a short burst of wood noise
    slam_at = 0.66
    thump = decay(tone(0.35, lambda t: 95 - 40 * t), 0.22, attack=0.002)
    knock = decay(bandpass(noise(0.12, r), 420, q=1.2), 0.09)
    mix_into(out, thump, slam_at, 1.0)
    mix_into(out, knock, slam_at, 1.4)
    latch = decay(bandpass(noise(0.02, r), 4200, q=3), 0.015)
    mix_into(out, latch, slam_at + 0.045, 0.8)
    return room(out, size=0.7, wet=0.35, tail=0.0), length


def steps():
    """Four unhurried footsteps on stone: heel click, sole scuff, a little echo from walls."""
    r = rng("steps")
    length = 1.25
    out = silence(length)
    for k, at in enumerate((0.04, 0.33, 0.62, 0.91)):
        heel = decay(bandpass(noise(0.05, r), 1900 + 300 * (k % 2), q=2.0), 0.035)
        body = decay(tone(0.06, 140 + 15 * k), 0.05, attack=0.001)
        sole = shape(bandpass(noise(0.09, r), 3000, q=0.8), [(0, 0), (0.02, 0.35), (0.09, 0)])
        level = 1.0 - 0.08 * k
        mix_into(out, heel, at, level)
        mix_into(out, body, at, 0.6 * level)
        mix_into(out, sole, at + 0.035, 0.5 * level)
    return room(out, size=0.9, wet=0.45, tail=0.0), length


def shot():
    """One pistol shot: a sharp crack with a deep boom, then its echo off the warehouses."""
    r = rng("shot")
    length = 1.05
    out = silence(length)
    crack = decay(highpass(noise(0.03, r), 1500), 0.012)
    boom = decay(lowpass(noise(0.4, r), 600), 0.25, attack=0.001)
    thump = decay(tone(0.3, lambda t: 120 - 150 * t), 0.2)
    blast = mix_into(mix_into(gain(crack, 1.0), boom, 0, 1.4), thump, 0, 0.8)
    mix_into(out, blast, 0.005)
    for delay, level, cut in ((0.16, 0.32, 1600), (0.34, 0.18, 1100), (0.55, 0.1, 800)):
        mix_into(out, lowpass(blast, cut), delay, level)
    return room(out, size=1.6, wet=0.3, tail=0.0), length


def wind():
    """Night wind: dark filtered noise rising and falling in gusts, with a faint whistle."""
    r = rng("wind")
    length = 2.5
    centre = lambda t: 380 + 220 * math.sin(2 * math.pi * t / 2.2) + 70 * math.sin(7 * t)
    howl = bandpass(bandpass(noise(length, r), centre, q=3.0), centre, q=2.0)
    body = lowpass(noise(length, r), 240, poles=3)
    gusts = [(0, 0), (0.5, 0.6), (1.0, 1.0), (1.5, 0.55), (2.0, 0.85), (length, 0)]
    out = mix_into(gain(shape(howl, gusts), 6.0), shape(body, gusts), 0, 9.0)
    whistle = shape(tone(length, lambda t: 880 + 60 * math.sin(2 * math.pi * 0.7 * t), vibrato=0.004),
                    [(0, 0), (0.9, 0), (1.3, 0.04), (1.9, 0.015), (length, 0)])
    return mix_into(out, whistle, 0, 1.0), length


def clock():
    """A clock ticking (tick, tock, tick, tock) and then striking a single chime."""
    r = rng("clock")
    length = 2.1
    out = silence(length)
    for k, at in enumerate((0.02, 0.27, 0.52, 0.77)):
        pitch = 3400 if k % 2 == 0 else 2600
        tick = decay(bandpass(noise(0.03, r), pitch, q=8), 0.02)
        mix_into(out, tick, at, 1.0)
        mix_into(out, decay(tone(0.02, pitch / 2), 0.015), at, 0.15)
    chime_at = 1.02
    strike = 784.0
    for ratio, level, ring in ((1.0, 1.0, 1.0), (2.0, 0.35, 0.6), (2.76, 0.18, 0.35), (5.4, 0.06, 0.15)):
        mix_into(out, decay(tone(length - chime_at, strike * ratio), ring, attack=0.003), chime_at, level * 0.9)
    return room(out, size=0.8, wet=0.2, tail=0.0), length


def paper():
    """A letter unfolded: a soft swish and little crackles of stiff paper, in two bursts."""
    r = rng("paper")
    length = 0.62
    out = silence(length)
    swish = shape(lowpass(bandpass(noise(length, r), lambda t: 900 + 1800 * t, q=0.8), 3000, poles=2),
                  [(0, 0), (0.08, 0.5), (0.25, 0.25), (0.4, 0.45), (length, 0)])
    mix_into(out, swish, 0, 0.5)
    t = 0.02
    while t < length - 0.08:
        busy = 0.04 < t < 0.22 or 0.33 < t < 0.48
        burst = decay(bandpass(noise(0.02, r), r.uniform(1800, 5000), q=r.uniform(1.5, 4)),
                      r.uniform(0.004, 0.015))
        mix_into(out, burst, t, r.uniform(0.3, 1.0) ** 2 * (1.0 if busy else 0.25))
        t += r.uniform(0.012, 0.03) if busy else r.uniform(0.03, 0.07)
    return out, length


def firework():
    """A rocket whistles up, bursts with a boom, and sparks crackle as they fall."""
    r = rng("firework")
    length = 2.05
    out = silence(length)
    rise = 0.8
    whistle = tone(rise, lambda t: 700 + 2200 * (t / rise) ** 1.3, vibrato=0.01, vib_rate=11)
    hiss = bandpass(noise(rise, r), lambda t: 1500 + 3000 * t / rise, q=1.5)
    climb = mix_into(gain(whistle, 0.5), hiss, 0, 0.5)
    mix_into(out, shape(climb, [(0, 0), (0.1, 0.6), (rise - 0.05, 1.0), (rise, 0)]), 0.0)
    burst_at = rise + 0.04
    boom = decay(lowpass(noise(0.9, r), 380), 0.65, attack=0.002)
    mix_into(out, boom, burst_at, 1.5)
    mix_into(out, decay(tone(0.6, lambda t: 70 - 20 * t), 0.5), burst_at, 0.9)
    t = burst_at + 0.05
    while t < length - 0.1:
        spark = decay(highpass(noise(0.015, r), 2500), 0.006)
        fade = 1.0 - (t - burst_at) / (length - burst_at)
        mix_into(out, spark, t, r.uniform(0.1, 0.5) * fade)
        t += r.uniform(0.008, 0.04)
    return room(out, size=1.5, wet=0.25, tail=0.0), length


def wings():
    """A pigeon taking off: quick wing beats, each a puff of air and a rustle of feathers."""
    r = rng("wings")
    length = 0.82
    out = silence(length)
    at, beat = 0.01, 0.085
    k = 0
    while at < length - 0.12:
        puff = shape(lowpass(noise(0.07, r), 520, poles=3), [(0, 0), (0.012, 1), (0.07, 0)])
        rustle = shape(bandpass(noise(0.06, r), 2400, q=1.2), [(0, 0), (0.01, 1), (0.06, 0)])
        level = 1.0 if k < 5 else 0.85 ** (k - 4)
        mix_into(out, puff, at, 6.0 * level)
        mix_into(out, rustle, at + 0.008, 0.25 * level)
        at += beat * (1.0 + 0.07 * k)
        k += 1
    return out, length


def rain():
    """Rain over the harbour: a steady hiss on roofs and water, dense little drops, and now and
    then a heavier drip from an eave, swelling in and fading away."""
    r = rng("rain")
    length = 3.6
    hiss = bandpass(noise(length, r), lambda t: 2600 + 400 * math.sin(2 * math.pi * t / 1.7), q=0.7)
    body = lowpass(noise(length, r), 700, poles=2)
    out = mix_into(gain(hiss, 0.5), body, 0, 2.2)
    t = 0.0
    while t < length - 0.05:
        drop = decay(bandpass(noise(0.012, r), r.uniform(2500, 6500), q=r.uniform(2, 5)),
                     r.uniform(0.003, 0.009))
        mix_into(out, drop, t, r.uniform(0.05, 0.35))
        t += r.uniform(0.002, 0.012)
    for _ in range(9):
        at = r.uniform(0.3, length - 0.4)
        drip = decay(tone(0.08, lambda u, f=r.uniform(900, 1500): f - 2500 * u), 0.05, attack=0.001)
        mix_into(out, drip, at, r.uniform(0.15, 0.3))
    swell = [(0, 0), (0.6, 1.0), (length - 1.0, 0.9), (length, 0)]
    return room(shape(out, swell), size=1.3, wet=0.3, tail=0.0), length


SOUNDS = {
    "bell": bell,
    "door": door,
    "steps": steps,
    "shot": shot,
    "wind": wind,
    "clock": clock,
    "paper": paper,
    "firework": firework,
    "wings": wings,
    "rain": rain,
}
