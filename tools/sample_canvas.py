"""A small anti-aliased drawing surface for the sample art, in plain Python so that the generators need
nothing beyond the standard library and write the same bytes on every run.

Shapes are signed distance functions (negative inside, in pixels); each pixel centre takes the shape's
coverage clamp(0.5 - d, 0, 1) and is blended over what is there ("over", straight colours kept
premultiplied while drawing). Coordinates are pixels from the top-left corner, y growing down. No
trigonometry is evaluated per pixel: vertices made with sin and cos are rounded first, so that a one-ulp
difference between C libraries cannot change a byte.
"""
import math


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(c1, c2, t):
    """The colour t of the way from c1 to c2 (tuples of 3 or 4 numbers)."""
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def shade(colour, factor):
    """Darker (factor < 1) or lighter (factor > 1, towards white) copy of an RGB colour."""
    r, g, b = colour[:3]
    if factor <= 1:
        return (r * factor, g * factor, b * factor)
    t = min(factor - 1, 1)
    return (r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t)


def grey(colour):
    v = 0.3 * colour[0] + 0.59 * colour[1] + 0.11 * colour[2]
    return (v, v, v)


def point_on_circle(cx, cy, r, degrees):
    """A vertex on a circle (0 degrees up, clockwise), rounded so that every C library agrees."""
    a = math.radians(degrees)
    return (round(cx + r * math.sin(a), 4), round(cy - r * math.cos(a), 4))


# ---- signed distances -------------------------------------------------------------------------------
def sd_box(cx, cy, hx, hy, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hx + radius
        qy = abs(y - cy) - hy + radius
        ox, oy = max(qx, 0.0), max(qy, 0.0)
        return math.sqrt(ox * ox + oy * oy) + min(max(qx, qy), 0.0) - radius
    return d, (cx - hx, cy - hy, cx + hx, cy + hy)


def sd_circle(cx, cy, r):
    def d(x, y):
        return math.sqrt((x - cx) ** 2 + (y - cy) ** 2) - r
    return d, (cx - r, cy - r, cx + r, cy + r)


def sd_ellipse(cx, cy, rx, ry):
    k = min(rx, ry)

    def d(x, y):
        u, v = (x - cx) / rx, (y - cy) / ry
        return (math.sqrt(u * u + v * v) - 1.0) * k
    return d, (cx - rx, cy - ry, cx + rx, cy + ry)


def sd_segment(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9
    half = width / 2.0

    def d(x, y):
        t = clamp(((x - x0) * dx + (y - y0) * dy) / length2)
        px, py = x0 + dx * t - x, y0 + dy * t - y
        return math.sqrt(px * px + py * py) - half
    return d, (min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half)


def sd_polygon(points):
    pts = [(float(x), float(y)) for x, y in points]
    n = len(pts)

    def d(x, y):
        best = 1e18
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            length2 = ex * ex + ey * ey or 1e-9
            t = clamp((wx * ex + wy * ey) / length2)
            px, py = wx - ex * t, wy - ey * t
            dist = px * px + py * py
            if dist < best:
                best = dist
            if (yi > y) != (yj > y) and x < xi + (y - yi) * ex / (ey or 1e-9):
                inside = not inside
            j = i
        s = math.sqrt(best)
        return -s if inside else s
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return d, (min(xs), min(ys), max(xs), max(ys))


def sd_ring(cx, cy, r, width):
    half = width / 2.0

    def d(x, y):
        return abs(math.sqrt((x - cx) ** 2 + (y - cy) ** 2) - r) - half
    return d, (cx - r - half, cy - r - half, cx + r + half, cy + r + half)


def sd_union(*shapes):
    def d(x, y):
        return min(f(x, y) for f, _ in shapes)
    boxes = [b for _, b in shapes]
    return d, (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
               max(b[3] for b in boxes))


def sd_cut(shape, *holes):
    """The shape with the holes taken out."""
    f, box = shape

    def d(x, y):
        v = f(x, y)
        for g, _ in holes:
            v = max(v, -g(x, y))
        return v
    return d, box


def sd_clip(shape, mask):
    """The part of the shape inside the mask."""
    f, box = shape
    g, mbox = mask

    def d(x, y):
        return max(f(x, y), g(x, y))
    return d, (max(box[0], mbox[0]), max(box[1], mbox[1]), min(box[2], mbox[2]), min(box[3], mbox[3]))


def sd_grow(shape, amount):
    """The shape grown by amount pixels (shrunk when negative)."""
    f, box = shape

    def d(x, y):
        return f(x, y) - amount
    a = max(amount, 0)
    return d, (box[0] - a, box[1] - a, box[2] + a, box[3] + a)


def sd_outline(shape, width):
    """A band of that width along the shape's edge, inside it."""
    f, box = shape

    def d(x, y):
        v = f(x, y)
        return max(v, -(v + width))
    return d, box


class VGrad:
    """A vertical gradient through colour stops [(y, (r, g, b)), ...], y in pixels."""

    def __init__(self, *stops):
        self.stops = sorted(stops)

    def at(self, y):
        stops = self.stops
        if y <= stops[0][0]:
            return stops[0][1]
        for (ya, ca), (yb, cb) in zip(stops, stops[1:]):
            if y <= yb:
                return mix(ca, cb, (y - ya) / ((yb - ya) or 1.0))
        return stops[-1][1]


# ---- the surface ------------------------------------------------------------------------------------
class Canvas:
    """Premultiplied channels r, g, b, a in 0..1, one list each, row after row."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        n = width * height
        self.r, self.g, self.b, self.a = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n

    def _run(self, start, end, r, g, b, alpha):
        """Blends a colour over pixels start..end-1 of the flat channel lists at one opacity."""
        if alpha >= 1.0:
            n = end - start
            self.r[start:end] = [r] * n
            self.g[start:end] = [g] * n
            self.b[start:end] = [b] * n
            self.a[start:end] = [1.0] * n
            return
        keep = 1.0 - alpha
        ra, ga, ba = r * alpha, g * alpha, b * alpha
        self.r[start:end] = [ra + v * keep for v in self.r[start:end]]
        self.g[start:end] = [ga + v * keep for v in self.g[start:end]]
        self.b[start:end] = [ba + v * keep for v in self.b[start:end]]
        self.a[start:end] = [alpha + v * keep for v in self.a[start:end]]

    def fill(self, shape, colour, alpha=1.0):
        """Fills a shape; colour is (r, g, b) 0..255, a VGrad, or a function (x, y) -> (r, g, b).

        The distances are 1-Lipschitz, so a pixel at distance d from the edge tells how many of its
        right-hand neighbours are certainly outside or certainly inside; only the pixels near the edge
        are measured one by one."""
        f, box = shape
        x0, y0 = max(int(math.floor(box[0] - 1)), 0), max(int(math.floor(box[1] - 1)), 0)
        x1, y1 = min(int(math.ceil(box[2] + 1)), self.w), min(int(math.ceil(box[3] + 1)), self.h)
        rows = isinstance(colour, VGrad)
        per_pixel = callable(colour) and not rows
        if not rows and not per_pixel:
            r, g, b = colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0
        for y in range(y0, y1):
            cy = y + 0.5
            base = y * self.w
            if rows:
                c = colour.at(cy)
                r, g, b = c[0] / 255.0, c[1] / 255.0, c[2] / 255.0
            x = x0
            while x < x1:
                d = f(x + 0.5, cy)
                if d >= 0.5:
                    x += int(d - 0.5) + 1
                    continue
                if per_pixel:
                    c = colour(x + 0.5, cy)
                    r, g, b = c[0] / 255.0, c[1] / 255.0, c[2] / 255.0
                if d <= -0.5 and not per_pixel:
                    end = min(x + int(-0.5 - d) + 1, x1)
                    self._run(base + x, base + end, r, g, b, alpha)
                    x = end
                    continue
                a = (0.5 - d) * alpha
                i = base + x
                keep = 1.0 - a
                self.r[i] = r * a + self.r[i] * keep
                self.g[i] = g * a + self.g[i] * keep
                self.b[i] = b * a + self.b[i] * keep
                self.a[i] = a + self.a[i] * keep
                x += 1

    def pixels(self, x, y, w, h, colour, alpha=1.0):
        """A hard-edged rectangle of whole pixels (for pixel text)."""
        r, g, b = colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0
        xa, xb = max(x, 0), min(x + w, self.w)
        if xa >= xb:
            return
        for yy in range(max(y, 0), min(y + h, self.h)):
            self._run(yy * self.w + xa, yy * self.w + xb, r, g, b, alpha)

    def rgba(self):
        """Straight 8-bit RGBA rows (a list of bytearrays)."""
        inverse = [255.0 / a if a > 0.0 else 0.0 for a in self.a]

        def straight(channel):
            return bytes([min(255, int(v * k + 0.5)) for v, k in zip(channel, inverse)])
        r, g, b = straight(self.r), straight(self.g), straight(self.b)
        a = bytes([min(255, int(v * 255.0 + 0.5)) for v in self.a])
        rows = []
        w = self.w
        for y in range(self.h):
            row = bytearray(w * 4)
            s = slice(y * w, (y + 1) * w)
            row[0::4], row[1::4], row[2::4], row[3::4] = r[s], g[s], b[s], a[s]
            rows.append(row)
        return rows


# ---- pixel text -------------------------------------------------------------------------------------
# A 5 x 7 pixel font ("#" = ink), for captions and the digits and letters that are part of a picture.
GLYPHS = {
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "b": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "####."],
    "c": [".....", ".....", ".###.", "#....", "#....", "#....", ".###."],
    "d": ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "f": ["..##.", ".#...", "###..", ".#...", ".#...", ".#...", ".#..."],
    "g": [".....", ".####", "#...#", "#...#", ".####", "....#", ".###."],
    "h": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "j": ["...#.", ".....", "..##.", "...#.", "...#.", "#..#.", ".##.."],
    "k": ["#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    "n": [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "p": [".....", "####.", "#...#", "#...#", "####.", "#....", "#...."],
    "q": [".....", ".####", "#...#", "#...#", ".####", "....#", "....#"],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    "t": [".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."],
    "u": [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "w": [".....", ".....", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    "y": [".....", "#...#", "#...#", "#...#", ".####", "....#", ".###."],
    "z": [".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    "_": [".....", ".....", ".....", ".....", ".....", ".....", "#####"],
    "-": [".....", ".....", ".....", ".###.", ".....", ".....", "....."],
    "+": [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."],
    "%": ["##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"],
    "!": ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    "/": [".....", "....#", "...#.", "..#..", ".#...", "#....", "....."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}
GLYPH_W, GLYPH_H, ADVANCE, LINE = 5, 7, 6, 9


def text_width(line, scale=1):
    return (len(line) * ADVANCE - 1) * scale if line else 0


def draw_text(canvas, x, y, line, colour, scale=1, alpha=1.0):
    """Pixel text with its top-left corner at (x, y), each font pixel scale x scale screen pixels."""
    for k, ch in enumerate(line):
        glyph = GLYPHS.get(ch, GLYPHS["?"])
        for gy in range(GLYPH_H):
            for gx in range(GLYPH_W):
                if glyph[gy][gx] == "#":
                    canvas.pixels(x + (k * ADVANCE + gx) * scale, y + gy * scale, scale, scale, colour, alpha)


def draw_text_centred(canvas, cx, cy, line, colour, scale=1, outline=None):
    """Pixel text centred on (cx, cy), with a one-pixel outline when a colour is given."""
    x = int(round(cx - text_width(line, scale) / 2.0))
    y = int(round(cy - GLYPH_H * scale / 2.0))
    if outline is not None:
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, 1), (-1, 1), (1, -1)):
            draw_text(canvas, x + dx, y + dy, line, outline, scale)
    draw_text(canvas, x, y, line, colour, scale)


def text_boxes(line, cx, cy, scale):
    """A line of the pixel font as rounded squares, one per font pixel, centred on (cx, cy)."""
    x0 = cx - text_width(line, scale) / 2.0
    y0 = cy - GLYPH_H * scale / 2.0
    half = scale / 2.0
    boxes = []
    for k, ch in enumerate(line):
        glyph = GLYPHS.get(ch, GLYPHS["?"])
        for gy in range(GLYPH_H):
            for gx in range(GLYPH_W):
                if glyph[gy][gx] == "#":
                    boxes.append(sd_box(x0 + (k * ADVANCE + gx) * scale + half, y0 + gy * scale + half, half + 0.35,
                                        half + 0.35, min(0.8, half)))
    return boxes
