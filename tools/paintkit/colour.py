"""Colour arithmetic: mixing, scaling and ramps of (r, g, b) tuples."""


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c0, c1, t):
    """Colour part way from c0 to c1."""
    return tuple(int(round(lerp(a, b, t))) for a, b in zip(c0, c1))


def darker(colour, t):
    return mix(colour, (0, 0, 0), t)


def lighter(colour, t):
    return mix(colour, (255, 255, 255), t)


def scaled(colour, k):
    return tuple(max(0, min(255, int(round(v * k)))) for v in colour)


def ramp(stops, t):
    """Colour at t on a list of (position, colour) stops sorted by position."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / max(t1 - t0, 1e-9))
    return stops[-1][1]
