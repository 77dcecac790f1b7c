"""Watercolour and pencil on a sheet: washes that pool at their edges and
settle into the grain, and soft graphite lines.

A `Sheet` paints at `WORK` times the picture's resolution on white; the
result is a tint that the page multiplies onto itself, so the paper and its
rules show through the paint as they would through real washes.
"""

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from paintkit import noise

WORK = 2  # painting resolution, relative to the finished picture
DRAW = 8  # drawing resolution of shapes, relative to the finished picture
WHITE = (255, 255, 255)


class Sheet:
    """Paints in the coordinates of a drawing that is shown enlarged by `zoom`
    about its point `origin`, which lands on the sheet's top-left corner."""

    def __init__(self, size, seed, zoom=1.0, origin=(0, 0)):
        self.size = size
        self.work = (size[0] * WORK, size[1] * WORK)
        self.image = Image.new("RGB", self.work, WHITE)
        self.coverage = Image.new("L", self.work, 0)
        self.seed = seed
        self.zoom = zoom
        self.origin = origin

    def _placed(self, points):
        ox, oy = self.origin
        return [((x - ox) * self.zoom * DRAW, (y - oy) * self.zoom * DRAW) for x, y in points]

    def _next_seed(self):
        self.seed += 1
        return self.seed

    def region(self, *outlines, holes=()):
        """Coverage of closed outlines (in picture pixels), minus the holes."""
        canvas = Image.new("L", (self.size[0] * DRAW, self.size[1] * DRAW), 0)
        draw = ImageDraw.Draw(canvas)
        for outline in outlines:
            draw.polygon(self._placed(outline), fill=255)
        for hole in holes:
            draw.polygon(self._placed(hole), fill=0)
        return canvas.resize(self.work, Image.LANCZOS)

    def strokes(self, lines, width):
        """Coverage of open lines `width` picture pixels wide."""
        canvas = Image.new("L", (self.size[0] * DRAW, self.size[1] * DRAW), 0)
        draw = ImageDraw.Draw(canvas)
        for line in lines:
            thickness = max(1, round(width * self.zoom * DRAW))
            draw.line(self._placed(line), fill=255, width=thickness, joint="curve")
        return canvas.resize(self.work, Image.LANCZOS)

    def soften(self, coverage, radius):
        return coverage.filter(ImageFilter.GaussianBlur(radius * self.zoom * WORK))

    def _roughened(self, coverage, wobble):
        """Lets the wet edge wander a little, as a wash never keeps to the line."""
        if wobble <= 0:
            return coverage
        blurred = coverage.filter(ImageFilter.GaussianBlur(wobble * WORK))
        jitter = noise.centred(noise.smooth(self.work, self._next_seed(), 5 * WORK), 0.5)
        wandering = ImageChops.add(blurred, jitter, 1.0, -noise.MID)
        return wandering.point(lambda v: max(0, min(255, (v - 128) * 3 + 128)))

    def wash(self, coverage, colour, density=0.85, wobble=0.8, pooling=0.35, granulation=0.25):
        """A transparent layer of colour: denser along its edges and mottled
        where the pigment settled into the paper."""
        shape = self._roughened(coverage, wobble)
        settle = noise.centred(noise.fractal(self.work, self._next_seed(), [(9, 1.0), (3, 0.6)]), granulation)
        body = ImageChops.multiply(shape, settle.point(lambda v: min(255, v + 64)))
        body = body.point(lambda v: round(v * density))
        rim = ImageChops.subtract(shape, shape.filter(ImageFilter.GaussianBlur(2.5 * WORK)))
        strength = ImageChops.add(body, rim.point(lambda v: round(v * pooling * 2)))
        self._multiply(colour, strength)

    def glaze(self, coverage, colour, density=1.0):
        """A smooth, even layer with no edge effects, for soft shading."""
        self._multiply(colour, coverage.point(lambda v: round(v * density)))

    def opaque(self, coverage, colour, density=1.0):
        """Body colour laid over what is there, for silver and highlights."""
        solid = Image.new("RGB", self.work, colour)
        strength = coverage.point(lambda v: round(v * density))
        self.image = Image.composite(solid, self.image, strength)
        self.coverage = ImageChops.lighter(self.coverage, strength)

    def pencil(self, lines, width=0.7, colour=(86, 80, 92), darkness=0.55):
        self._multiply(colour, self.strokes(lines, width).point(lambda v: round(v * darkness)))

    def _multiply(self, colour, strength):
        pigment, bare = Image.new("RGB", self.work, colour), Image.new("RGB", self.work, WHITE)
        tint = Image.composite(pigment, bare, strength)
        self.image = ImageChops.multiply(self.image, tint)
        self.coverage = ImageChops.lighter(self.coverage, strength)

    def fade(self, keep):
        """Lets the painting give way to bare paper where `keep` is dark."""
        self.image = Image.composite(self.image, Image.new("RGB", self.work, WHITE), keep)
        self.coverage = ImageChops.multiply(self.coverage, keep)

    def finished(self):
        """The painting, and how much paint lies on each pixel of it."""
        return self.image.resize(self.size, Image.LANCZOS), self.coverage.resize(self.size, Image.LANCZOS)
