"""Curves through or along given points, as lists of points to draw."""


def bezier(points, steps=24):
    """Points along a Bezier curve of any degree (de Casteljau)."""
    curve = []
    for step in range(steps + 1):
        t = step / steps
        row = list(points)
        while len(row) > 1:
            row = [(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t) for a, b in zip(row, row[1:])]
        curve.append(row[0])
    return curve


def path(*segments):
    """Joins curves (point lists of two or more points) into one outline."""
    outline = []
    for segment in segments:
        points = bezier(segment) if len(segment) > 2 else list(segment)
        outline.extend(points if not outline else points[1:])
    return outline


def through(points, closed=True, steps=8):
    """A smooth curve through every point (Catmull-Rom), for organic shapes
    such as locks of hair, where only the points that matter are given."""
    count = len(points)
    curve = []
    last = count if closed else count - 1
    for i in range(last):
        p0 = points[(i - 1) % count] if closed or i > 0 else points[0]
        p1, p2 = points[i], points[(i + 1) % count]
        p3 = points[(i + 2) % count] if closed or i + 2 < count else points[-1]
        for step in range(steps):
            t = step / steps
            curve.append(tuple(_catmull_rom(a, b, c, d, t) for a, b, c, d in zip(p0, p1, p2, p3)))
    if not closed:
        curve.append(points[-1])
    return curve


def _catmull_rom(a, b, c, d, t):
    t2, t3 = t * t, t * t * t
    return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3)
