"""A small painter for icons: shapes given in a unit square (0..1), drawn
oversampled and shrunk to the icon size, so every size comes from one design.
"""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

OVERSAMPLE = 8


class IconCanvas:
    def __init__(self, size):
        self.size = size
        self.side = size * OVERSAMPLE
        self.image = Image.new("RGBA", (self.side, self.side), (0, 0, 0, 0))

    def at(self, *points):
        """Unit coordinates to canvas pixels."""
        return [(x * self.side, y * self.side) for x, y in points]

    def box(self, left, top, right, bottom):
        return [left * self.side, top * self.side, right * self.side, bottom * self.side]

    def pixels(self, length):
        return max(1, round(length * self.side))

    def shape(self, sketch):
        """A coverage mask drawn by `sketch(draw)`."""
        coverage = Image.new("L", self.image.size, 0)
        sketch(ImageDraw.Draw(coverage))
        return coverage

    def rounded(self, box, radius, outline_width=0):
        """A rounded rectangle, filled, or only its outline if a width is given."""
        corners, rounding = self.box(*box), self.pixels(radius)
        if outline_width:
            width = self.pixels(outline_width)
            return self.shape(lambda d: d.rounded_rectangle(corners, rounding, outline=255, width=width))
        return self.shape(lambda d: d.rounded_rectangle(corners, rounding, fill=255))

    def ellipse(self, box, outline_width=0):
        corners = self.box(*box)
        if outline_width:
            return self.shape(lambda d: d.ellipse(corners, outline=255, width=self.pixels(outline_width)))
        return self.shape(lambda d: d.ellipse(corners, fill=255))

    def dots(self, spots):
        """Small discs, each given as (x, y, radius)."""
        discs = [self.box(x - r, y - r, x + r, y + r) for x, y, r in spots]
        return self.shape(lambda d: [d.ellipse(disc, fill=255) for disc in discs])

    def polygon(self, points, outline_width=0):
        corners = self.at(*points)
        if outline_width:
            return self.shape(lambda d: d.polygon(corners, fill=0, outline=255, width=self.pixels(outline_width)))
        return self.shape(lambda d: d.polygon(corners, fill=255))

    def lines(self, polylines, width):
        thickness = self.pixels(width)
        return self.shape(lambda d: [d.line(self.at(*line), fill=255, width=thickness) for line in polylines])

    def paint(self, coverage, fill, opacity=1.0):
        """Lays a colour, or a picture of canvas size, through a coverage mask."""
        colours = fill if isinstance(fill, Image.Image) else Image.new("RGB", self.image.size, fill)
        layer = colours.convert("RGBA")
        alpha = coverage if opacity >= 1.0 else coverage.point(lambda v: round(v * opacity))
        layer.putalpha(alpha)
        self.image.alpha_composite(layer)

    def glow(self, coverage, radius, fill, opacity):
        halo = coverage.filter(ImageFilter.GaussianBlur(radius * self.side))
        self.paint(halo, fill, opacity)

    def vertical(self, top_colour, bottom_colour, top=0.0, bottom=1.0):
        """A top-to-bottom blend between two colours over the unit span given."""
        ramp = Image.new("RGB", (1, self.side))
        for y in range(self.side):
            t = min(1.0, max(0.0, (y / self.side - top) / (bottom - top)))
            ramp.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top_colour, bottom_colour)))
        return ramp.resize(self.image.size)

    def radial(self, centre, radius, inner, outer):
        """A blend from `inner` at `centre` to `outer` at `radius` (unit lengths)."""
        step = OVERSAMPLE
        small = Image.new("RGB", (self.size, self.size))
        for y in range(self.size):
            for x in range(self.size):
                dx = (x + 0.5) / self.size - centre[0]
                dy = (y + 0.5) / self.size - centre[1]
                t = min(1.0, math.hypot(dx, dy) / radius)
                small.putpixel((x, y), tuple(round(a + (b - a) * t) for a, b in zip(inner, outer)))
        return small.resize((self.size * step, self.size * step), Image.BILINEAR)

    def without(self, coverage, hole):
        return ImageChops.subtract(coverage, hole)

    def finished(self):
        return self.image.resize((self.size, self.size), Image.LANCZOS)
