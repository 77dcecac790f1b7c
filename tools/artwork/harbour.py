"""The faint night harbour along the foot of the title: roofs, a clock tower,
moored ships, the water and the festival lanterns floating out to sea on it,
and the fireworks over them.

Everything here is returned as coverage masks at picture size; the title
decides the colours and how strongly each layer shows.
"""

import math
import random


from paintkit.canvas import SCALE, mask, at_scale, shrink
from paintkit.curves import bezier

QUAY = 247  # the line where the houses meet the water
WATER_END = 274
# The festival's lanterns leave the quay in front of the town and drift out towards the
# harbour mouth, past the ships, as they come nearer.
STREAM_START = 125
STREAM_DRIFT = 50


def _height_at(x, width):
    """Rooftops rise towards both sides so that the middle stays low and open."""
    side = abs(x - width / 2) / (width / 2)
    return 17 + 34 * side**2.2


def _gable(left, right, top, rng):
    """The front of a canal house's roof: pointed, stepped or bell-shaped."""
    mid = (left + right) / 2
    width = right - left
    kind = rng.choice(("pointed", "stepped", "bell", "pointed", "stepped"))
    if kind == "pointed":
        return [(left - 0.8, top), (mid, top - width * 0.75), (right + 0.8, top)]
    if kind == "stepped":
        step = width / 6
        rise = width * 0.28
        outline = [(left, top)]
        for i in range(3):
            y = top - (i + 1) * rise
            outline += [(left + i * step, y), (left + (i + 1) * step, y)]
        for i in reversed(range(3)):
            y = top - (i + 1) * rise
            outline += [(right - (i + 1) * step, y), (right - i * step, y)]
        return outline + [(right, top)]
    neck = width * 0.22
    shoulder, waist, crown = top - width * 0.3, top - width * 0.35, top - width * 0.9
    left_curve = bezier([(left, shoulder), (mid - neck, waist), (mid - neck, crown)], 8)
    right_curve = bezier([(mid + neck, crown), (mid + neck, waist), (right, shoulder)], 8)
    return [(left, top)] + left_curve + right_curve + [(right, top)]


def _house(draw, rng, left, right, top):
    draw.rectangle(at_scale([(left, top), (right, QUAY)]), fill=255)
    draw.polygon(at_scale(_gable(left, right, top, rng)), fill=255)


def _row_of_houses(fronts, backs, rng, start, end, width_of):
    """Narrow canal houses side by side, alternately in the front and back mask
    so that neighbours of the same height still read as separate houses."""
    x = start
    count = 0
    while x < end:
        width = rng.uniform(8, 12)
        top = QUAY - _height_at(x + width / 2, width_of) * rng.uniform(0.65, 1.05)
        _house(fronts if count % 2 else backs, rng, x, x + width, top)
        x += width + rng.uniform(0.0, 0.8)
        count += 1


def _clock_tower(draw, face):
    """The old quarter's clock tower, its dial left as a pale disc."""
    draw.rectangle(at_scale([(30, 172), (50, QUAY)]), fill=255)
    draw.rectangle(at_scale([(28, 168), (52, 173)]), fill=255)
    draw.polygon(at_scale([(29, 168), (40, 138), (51, 168)]), fill=255)
    draw.line(at_scale([(40, 138), (40, 130)]), fill=255, width=SCALE)
    face.ellipse(at_scale([(34, 178), (46, 190)]), fill=255)


def _ship(draw, centre, length, mast_height):
    """A moored three-master with furled sails, seen broadside."""
    s = SCALE
    half = length / 2
    deck, keel = QUAY - 7, QUAY + 1
    hull = [(centre - half - 4, deck), (centre + half + 2, deck), (centre + half - 3, keel), (centre - half + 2, keel)]
    draw.polygon(at_scale(hull), fill=255)
    for offset, height in ((-0.55, 0.85), (0.0, 1.0), (0.55, 0.9)):
        x = centre + offset * half
        top = QUAY - 7 - mast_height * height
        draw.line(at_scale([(x, QUAY - 7), (x, top)]), fill=255, width=round(1.1 * s))
        for yard in (0.35, 0.62, 0.85):
            y = top + mast_height * height * (1 - yard) * 0.9
            spread = half * 0.42 * yard
            draw.line(at_scale([(x - spread, y), (x + spread, y)]), fill=255, width=round(1.4 * s))
    bow = centre - half - 4
    draw.line(at_scale([(bow, QUAY - 7), (bow - 12, QUAY - 14)]), fill=255, width=s)
    foremast_top = (centre - 0.55 * half, QUAY - 7 - mast_height * 0.85)
    draw.line(at_scale([(bow - 12, QUAY - 14), foremast_top]), fill=160, width=max(1, s // 2))


def skyline(size, seed):
    """The houses (two masks, alternating), the tower, the ships, the dial."""
    rng = random.Random(seed)
    fronts, front = mask(size)
    backs, back = mask(size)
    dial, face = mask(size)
    _row_of_houses(front, back, rng, 54, 196, size[0])
    _row_of_houses(front, back, rng, -4, 30, size[0])
    _clock_tower(back, face)
    _ship(back, 232, 34, 70)
    _ship(back, 276, 26, 54)
    return shrink(fronts, size), shrink(backs, size), shrink(dial, size)


def windows(size, seed):
    """A few lit windows in the houses."""
    rng = random.Random(seed)
    lit, draw = mask(size)
    for _ in range(26):
        x = rng.uniform(58, 194)
        y = rng.uniform(QUAY - 14, QUAY - 4)
        draw.rectangle(at_scale([(x, y), (x + 1.4, y + 2)]), fill=255)
    return shrink(lit, size)


def water(size, seed):
    """Ripples: short pale strokes that thin out towards the viewer."""
    rng = random.Random(seed)
    ripples, draw = mask(size)
    for _ in range(90):
        y = rng.uniform(QUAY + 3, WATER_END - 2)
        x = rng.uniform(-10, size[0])
        length = rng.uniform(6, 22) * (1 + (y - QUAY) / 20)
        draw.line(at_scale([(x, y), (x + length, y)]), fill=255, width=max(1, round(SCALE * 0.6)))
    return shrink(ripples, size)


def reflections(size, lanterns):
    """A short wavering streak on the water under each floating lantern, fading
    and narrowing as it goes down."""
    streaks, draw = mask(size)
    for x, y, height in lanterns:
        start = y + height * 0.55
        length = height * 1.4
        for step in range(int(length)):
            row = start + step + 0.5
            if row > WATER_END - 2:
                break
            wobble = math.sin(row * 1.9 + x) * height * 0.12
            half = height * 0.42 * (1 - step / length)
            draw.line(at_scale([(x + wobble - half, row), (x + wobble + half, row)]), fill=255, width=SCALE)
    return shrink(streaks, size)


def lantern_shapes(size, lanterns):
    """Floating lanterns: paper boxes a little taller than wide under a small
    overhanging lid, each on a raft at the water line, lit from the flame inside
    towards the foot."""
    bodies, draw = mask(size)
    glows, light = mask(size)
    for x, y, height in lanterns:
        half_width = height * 0.36
        top, foot = y - height * 0.5, y + height * 0.5
        lid = height * 0.14
        draw.rectangle(at_scale([(x - half_width, top + lid), (x + half_width, foot)]), fill=255)
        draw.polygon(at_scale([(x - half_width * 1.35, top + lid), (x - half_width * 0.7, top),
                               (x + half_width * 0.7, top), (x + half_width * 1.35, top + lid)]), fill=255)
        draw.rectangle(at_scale([(x - half_width * 1.3, foot - height * 0.08), (x + half_width * 1.3, foot + height * 0.06)]),
                       fill=255)
        light.ellipse(at_scale([(x - half_width * 0.75, y - height * 0.12), (x + half_width * 0.75, foot - height * 0.1)]),
                      fill=255)
    return shrink(bodies, size), shrink(glows, size)


def float_lanterns(seed, count, allowed):
    """Lanterns let go all along the quay, drifting out on the water towards
    the open sea, where `allowed(x, y, height)` says they may go.

    Those near the quay are farther away, so they are smaller and lie closer
    together; the nearer ones spread wide as the stream fans out.
    """
    rng = random.Random(seed)
    near = WATER_END - 5
    placed = []
    while len(placed) < count:
        depth = rng.random() ** 1.6  # 0 at the quay, 1 nearest the viewer
        y = QUAY + 3 + depth * (near - QUAY - 3)
        spread = 55 + 70 * depth
        x = STREAM_START + STREAM_DRIFT * depth + rng.uniform(-spread, spread)
        height = (3.2 + 5.2 * depth) * rng.uniform(0.85, 1.0)
        apart = all(abs(x - px) > 0.8 * (height + ph) + 1 or abs(y - py) > 0.6 * (height + ph)
                    for px, py, ph in placed)
        if apart and allowed(x, y, height):
            placed.append((x, y, height))
    return placed


def _trail_point(centre, radius, angle, reach, along):
    """A point `along` (0 to 1) a firework's trail, drooping as it goes out."""
    cx, cy = centre
    return (cx + math.cos(angle) * reach * along,
            cy + math.sin(angle) * reach * along + radius * 0.15 * along**3)


def fireworks(size, seed, bursts):
    """Faint fireworks over the harbour: for each (x, y, radius), trails from the
    centre that brighten towards a spark at their tip."""
    rng = random.Random(seed)
    sparks, draw = mask(size)
    steps = 6
    for cx, cy, radius in bursts:
        rays = rng.randint(14, 17)
        turn = rng.uniform(0, math.tau)
        for ray in range(rays):
            angle = turn + math.tau * ray / rays + rng.uniform(-0.08, 0.08)
            reach = radius * rng.uniform(0.8, 1.0)
            trail = [_trail_point((cx, cy), radius, angle, reach, 0.3 + 0.11 * step) for step in range(steps + 1)]
            for step in range(steps):
                draw.line(at_scale(trail[step:step + 2]), fill=70 + 25 * step, width=max(1, round(SCALE * 0.45)))
            x, y = _trail_point((cx, cy), radius, angle, reach, 1.0)
            r = 0.55
            draw.ellipse(at_scale([(x - r, y - r), (x + r, y + r)]), fill=255)
    return shrink(sparks, size)


def stars(size, seed, count, bottom):
    rng = random.Random(seed)
    sparks = []
    for _ in range(count):
        sparks.append((rng.uniform(4, size[0] - 4), rng.uniform(3, bottom) ** 1.0, rng.uniform(0.35, 0.9)))
    dots, draw = mask(size)
    for x, y, r in sparks:
        draw.ellipse(at_scale([(x - r, y - r), (x + r, y + r)]), fill=255)
    return shrink(dots, size)


def moon(size, centre, radius):
    """A thin crescent: a disc with an offset disc taken away."""
    crescent, draw = mask(size)
    cx, cy = centre
    draw.ellipse(at_scale([(cx - radius, cy - radius), (cx + radius, cy + radius)]), fill=255)
    shift = radius * 0.45
    lift = shift * 0.4
    draw.ellipse(at_scale([(cx - radius + shift, cy - radius - lift), (cx + radius + shift, cy + radius - lift)]), fill=0)
    return shrink(crescent, size)
