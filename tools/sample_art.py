"""The sample art: each atlas frame drawn as what it stands for, from its name alone.

Stretchable frames (panels, popup backgrounds, buttons, bars, plates) are bordered panels in one
palette, with no text, their corners and borders inside the outer third of the cell (the insets a
scale-9 sprite uses when a layout gives none). Icons are simple shapes: fortresses by size, dice faces
with pips, soldiers, cards by grade, coins and gems, seat colours, flags, emblems, and portraits as
silhouettes. A frame for which no shape is drawn is a plain tile with its name as a small caption.

    draw(name, size) -> Canvas     # the picture of one frame, size x size pixels
Everything is deterministic: the same name and size always give the same pixels.
"""
import re
import zlib

from sample_canvas import (Canvas, VGrad, clamp, draw_text, draw_text_centred, grey, mix, point_on_circle,
                           sd_box, sd_circle, sd_clip, sd_cut, sd_ellipse, sd_grow, sd_outline, sd_polygon,
                           sd_ring, sd_segment, sd_union, shade, text_boxes, text_width, LINE)

# ---- palette ----------------------------------------------------------------------------------------
SEAT = {1: (222, 56, 38), 2: (36, 126, 214), 3: (238, 188, 30), 4: (58, 170, 80)}  # by colour index + 1
INK = (22, 20, 28)
PANEL_TOP, PANEL_BOTTOM = (58, 68, 100), (30, 36, 58)
GOLD = (222, 184, 96)
GOLD_DEEP = (160, 118, 40)
COIN = (250, 202, 58)
STONE, STONE_DARK, STONE_LIGHT = (164, 160, 150), (104, 100, 94), (204, 200, 190)
WOOD, WOOD_DARK = (150, 98, 52), (96, 60, 30)
SKIN = (240, 200, 164)
WHITE = (250, 250, 246)
RED, GREEN, BLUE, PURPLE = (214, 58, 48), (70, 180, 80), (50, 130, 220), (150, 90, 200)
GRADE = {"c": (176, 116, 70), "b": (170, 178, 190), "a": (236, 190, 60), "s": (170, 100, 230)}
GRADE_BY_NUMBER = {1: (150, 140, 130), 2: (120, 170, 110), 3: (90, 140, 210), 4: (170, 100, 220),
                   5: (236, 180, 50), 6: (230, 110, 60), 7: (220, 60, 90)}
NATION = {"chock": (80, 200, 70), "we": (60, 190, 230), "oh": (214, 64, 64), "nutral": (230, 210, 70),
          "nu": (230, 210, 70)}


def hue(name, s=0.5, v=0.8):
    """A colour of its own for a name (the hue from the name's CRC)."""
    h = (zlib.crc32(name.encode("utf-8")) % 360) / 60.0
    i, f = int(h), h - int(h)
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return (r * 255, g * 255, b * 255)


def pick(name, n):
    return zlib.crc32(name.encode("utf-8")) % n


# ---- shape helpers in cell units (the cell is 64 units whatever its pixel size) ---------------------------
class Pen:
    """Draws on a canvas in units of 1/64 of its width; with a scale below 1 the 64 units shrink to that
    part of the canvas, standing on its bottom edge, centred."""

    def __init__(self, canvas, scale=1.0):
        self.c = canvas
        self.u = canvas.w / 64.0 * scale
        self.ox = (canvas.w - 64 * self.u) / 2.0
        self.oy = canvas.h - 64 * self.u if scale < 1.0 else 0.0

    def _x(self, x):
        return self.ox + x * self.u

    def _y(self, y):
        return self.oy + y * self.u

    def box(self, x0, y0, x1, y1, r=0.0):
        u = self.u
        return sd_box(self._x((x0 + x1) / 2.0), self._y((y0 + y1) / 2.0), (x1 - x0) / 2.0 * u, (y1 - y0) / 2.0 * u,
                      r * u)

    def circle(self, cx, cy, r):
        return sd_circle(self._x(cx), self._y(cy), r * self.u)

    def ellipse(self, cx, cy, rx, ry):
        return sd_ellipse(self._x(cx), self._y(cy), rx * self.u, ry * self.u)

    def seg(self, x0, y0, x1, y1, w):
        return sd_segment(self._x(x0), self._y(y0), self._x(x1), self._y(y1), w * self.u)

    def poly(self, *points):
        return sd_polygon([(self._x(x), self._y(y)) for x, y in points])

    def ring(self, cx, cy, r, w):
        return sd_ring(self._x(cx), self._y(cy), r * self.u, w * self.u)

    def grow(self, shape, amount):
        return sd_grow(shape, amount * self.u)

    def outline(self, shape, w):
        return sd_outline(shape, w * self.u)

    def vgrad(self, *stops):
        return VGrad(*[(self._y(y), c) for y, c in stops])

    def fill(self, shape, colour, alpha=1.0):
        if shape is not None:
            self.c.fill(shape, colour, alpha)

    def stroke_fill(self, shape, fill, edge=INK, w=1.5, alpha=1.0):
        """A shape with a dark edge: the edge colour under the shape grown, then the fill."""
        self.fill(self.grow(shape, w), edge, alpha)
        self.fill(shape, fill, alpha)

    def text(self, cx, cy, line, colour, scale=1, outline=None):
        draw_text_centred(self.c, self._x(cx), self._y(cy), line, colour, max(1, int(round(scale * self.u))),
                          outline)

    def big_text(self, line, cx, cy, scale, fill, edge=INK, w=1.5):
        """Big outlined characters of the pixel font, each font pixel a rounded square (filled one by
        one: the squares overlap, so they join without seams)."""
        boxes = text_boxes(line, self._x(cx), self._y(cy), scale * self.u)
        for b in boxes:
            self.fill(sd_grow(b, w * self.u), edge)
        for b in boxes:
            self.fill(b, fill)

    def star(self, cx, cy, r, points=5, inner=0.45):
        pts = []
        for k in range(points * 2):
            radius = r if k % 2 == 0 else r * inner
            pts.append(point_on_circle(cx, cy, radius, k * 180.0 / points))
        return self.poly(*pts)


# ---- stretchable frames ---------------------------------------------------------------------------
def panel(p, top=PANEL_TOP, bottom=PANEL_BOTTOM, border=GOLD, radius=9, bw=3.0, margin=1.0):
    """A bordered panel filling the cell: dark edge, border band, gradient fill, a light line inside
    the top border. Everything that is not stretched lies within 21 units of the edges."""
    outer = p.box(margin, margin, 64 - margin, 64 - margin, radius)
    p.fill(outer, INK)
    p.fill(p.grow(outer, -1.0), VGrad((0, shade(border, 1.25)), (p.c.h, shade(border, 0.7))))
    inner = p.grow(outer, -1.0 - bw)
    p.fill(inner, p.vgrad((margin + bw, top), (64 - margin - bw, bottom)))
    p.fill(p.outline(inner, 1.0), shade(top, 1.25), 0.5)


def frame_band(p, colour, radius=9, bw=4.0, margin=1.0, glow=False):
    """A border with a transparent middle (card frames, turn highlights)."""
    outer = p.box(margin, margin, 64 - margin, 64 - margin, radius)
    if glow:
        for k, a in ((6, 0.15), (4, 0.3), (2, 0.6)):
            p.fill(p.outline(outer, bw + k), colour, a)
    p.fill(p.outline(outer, bw + 1.0), INK, 0.8)
    p.fill(p.outline(p.grow(outer, -0.5), bw), VGrad((0, shade(colour, 1.3)), (p.c.h, shade(colour, 0.75))))


def button(p, colour, pressed=False, radius=10):
    base = shade(colour, 0.8) if pressed else colour
    outer = p.box(1.5, 3 if pressed else 1.5, 62.5, 62.5, radius)
    if not pressed:
        p.fill(p.box(1.5, 5, 62.5, 63.5, radius), shade(colour, 0.35))
    p.fill(outer, INK)
    body = p.grow(outer, -1.5)
    p.fill(body, p.vgrad((4, shade(base, 1.35)), (30, base), (60, shade(base, 0.6))))
    gloss = sd_clip(p.box(5, 5, 59, 22, radius - 4), body)
    p.fill(gloss, WHITE, 0.18 if pressed else 0.28)


def bar(p, colour, radius=5):
    outer = p.box(0.5, 8, 63.5, 56, radius)
    p.fill(outer, shade(colour, 0.45))
    p.fill(p.grow(outer, -1.5), p.vgrad((10, shade(colour, 1.45)), (30, colour), (54, shade(colour, 0.7))))
    p.fill(sd_clip(p.box(3, 11, 61, 22, 3), outer), WHITE, 0.25)


def plate(p, colour, radius=14):
    """A small name or value plate: a rounded bar across the middle of the cell."""
    outer = p.box(1, 10, 63, 54, radius)
    p.fill(outer, INK)
    p.fill(p.grow(outer, -1.2), p.vgrad((12, shade(colour, 1.3)), (52, shade(colour, 0.65))))
    p.fill(p.outline(p.grow(outer, -1.2), 2.0), GOLD, 0.8)


def stripe(p, colour=WHITE):
    """A plain light bar for the code to tint."""
    p.fill(p.box(0, 0, 64, 64, 0), colour)


# ---- icons ------------------------------------------------------------------------------------------
def tile(p, colour, radius=10):
    outer = p.box(4, 4, 60, 60, radius)
    p.stroke_fill(outer, p.vgrad((4, shade(colour, 1.25)), (60, shade(colour, 0.7))))


def caption(p, name, colour=(72, 78, 96)):
    """The fallback: a plain tile with the frame's name in small letters."""
    tile(p, colour)
    stem = name[:-4] if name.endswith(".png") else name
    words = [w for w in re.split(r"[_\s]+", stem) if w]
    lines, line = [], ""
    width = int(52 * p.u) // 6
    for w in words:
        w = w[:width]
        if line and len(line) + 1 + len(w) > width:
            lines.append(line)
            line = w
        else:
            line = (line + " " + w) if line else w
    if line:
        lines.append(line)
    lines = lines[:max(1, int(50 * p.u) // LINE)]
    top = p.c.h / 2.0 - len(lines) * LINE / 2.0
    for n, text in enumerate(lines):
        draw_text(p.c, int(round(p.c.w / 2.0 - text_width(text) / 2.0)), int(round(top + n * LINE)), text, WHITE)


def coin(p, cx=32, cy=32, r=24, colour=COIN):
    p.stroke_fill(p.circle(cx, cy, r), p.vgrad((cy - r, shade(colour, 1.3)), (cy + r, shade(colour, 0.7))))
    p.fill(p.ring(cx, cy, r * 0.72, r * 0.1), shade(colour, 0.65))
    p.fill(p.star(cx, cy, r * 0.45), shade(colour, 0.7))
    p.fill(p.ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.3, r * 0.16), WHITE, 0.5)


def coins(p, count=3):
    for k in range(count):
        coin(p, 20 + k * 12, 42 - k * 8, 16)


def gem(p, colour=(70, 170, 240)):
    outline = p.poly((14, 22), (24, 10), (40, 10), (50, 22), (32, 56))
    p.stroke_fill(outline, colour)
    p.fill(p.poly((14, 22), (50, 22), (32, 56)), shade(colour, 0.75))
    p.fill(p.poly((24, 10), (32, 22), (40, 10)), shade(colour, 1.4))
    p.fill(p.poly((24, 22), (32, 56), (40, 22)), shade(colour, 1.15))


def jade(p):
    disc = sd_cut(p.circle(32, 32, 24), p.circle(32, 32, 8))
    p.stroke_fill(disc, p.vgrad((8, (140, 220, 160)), (56, (40, 140, 90))))
    p.fill(p.ring(32, 32, 16, 2), (30, 110, 70), 0.6)


def peach(p):
    p.stroke_fill(p.circle(32, 36, 20), p.vgrad((16, (255, 190, 170)), (56, (230, 110, 110))))
    p.fill(p.seg(32, 20, 32, 50, 1.5), (200, 90, 90), 0.6)
    p.stroke_fill(p.ellipse(40, 14, 9, 5), GREEN)


def dumpling(p):
    body = sd_clip(p.ellipse(32, 44, 26, 22), p.box(0, 20, 64, 50))
    p.stroke_fill(body, p.vgrad((22, (252, 246, 230)), (50, (226, 208, 170))))
    for x in (20, 28, 36, 44):
        p.fill(p.seg(x, 30, 32, 22, 1.4), (190, 170, 130))


def bolt(p, colour=(250, 220, 60)):
    p.stroke_fill(p.poly((36, 4), (14, 36), (30, 36), (24, 60), (50, 26), (34, 26), (42, 4)), colour)


def heart(p, cx=32, cy=34, r=22, colour=RED):
    shape = sd_union(p.circle(cx - r * 0.45, cy - r * 0.3, r * 0.52), p.circle(cx + r * 0.45, cy - r * 0.3, r * 0.52),
                     p.poly((cx - r * 0.95, cy - r * 0.1), (cx + r * 0.95, cy - r * 0.1), (cx, cy + r * 0.95)))
    p.stroke_fill(shape, p.vgrad((cy - r, shade(colour, 1.3)), (cy + r, shade(colour, 0.7))))


def crown(p, colour=COIN, cy=34):
    shape = p.poly((10, cy + 14), (10, cy - 8), (21, cy + 2), (32, cy - 14), (43, cy + 2), (54, cy - 8), (54, cy + 14))
    p.stroke_fill(shape, p.vgrad((cy - 14, shade(colour, 1.3)), (cy + 14, shade(colour, 0.75))))
    for x, y in ((10, cy - 8), (32, cy - 14), (54, cy - 8)):
        p.stroke_fill(p.circle(x, y, 3), RED, w=1)


def card(p, colour, face=True):
    outer = p.box(12, 4, 52, 60, 5)
    p.stroke_fill(outer, p.vgrad((4, shade(colour, 1.3)), (60, shade(colour, 0.7))))
    p.fill(p.box(16, 8, 48, 56, 3), (40, 44, 60))
    if face:
        bust(p, 32, 46, 10, shade(colour, 0.9))


def bust(p, cx, base, r, colour, edge=INK):
    """A head-and-shoulders silhouette: head of radius r over shoulders, the shoulders' bottom at base."""
    shoulders = sd_clip(p.ellipse(cx, base, r * 1.9, r * 1.3), p.box(cx - r * 2, base - r * 1.4, cx + r * 2, base))
    head = p.circle(cx, base - r * 2.1, r)
    p.fill(p.grow(sd_union(shoulders, head), 1.2), edge)
    p.fill(shoulders, colour)
    p.fill(head, colour)


def shield(p, colour, cx=32, cy=32, r=26):
    shape = p.poly((cx - r * 0.8, cy - r * 0.85), (cx + r * 0.8, cy - r * 0.85), (cx + r * 0.8, cy),
                   (cx, cy + r), (cx - r * 0.8, cy))
    p.stroke_fill(shape, p.vgrad((cy - r, shade(colour, 1.3)), (cy + r, shade(colour, 0.7))))
    return shape


def sword(p, x0, y0, x1, y1, blade=(220, 226, 236), w=4):
    p.fill(p.seg(x0, y0, x1, y1, w + 2), INK)
    p.fill(p.seg(x0, y0, x1, y1, w), blade)
    # Cross guard and grip near (x1, y1).
    dx, dy = x1 - x0, y1 - y0
    length = (dx * dx + dy * dy) ** 0.5 or 1
    nx, ny = -dy / length, dx / length
    gx, gy = x1 - dx * 0.18, y1 - dy * 0.18
    p.stroke_fill(p.seg(gx - nx * 8, gy - ny * 8, gx + nx * 8, gy + ny * 8, 3), GOLD_DEEP, w=1)
    p.stroke_fill(p.seg(gx, gy, x1, y1, 3.5), WOOD_DARK, w=1)


def book(p, colour=(70, 110, 200)):
    p.stroke_fill(p.poly((8, 16), (32, 22), (32, 56), (8, 50)), p.vgrad((16, shade(colour, 1.2)), (56, colour)))
    p.stroke_fill(p.poly((56, 16), (32, 22), (32, 56), (56, 50)), p.vgrad((16, shade(colour, 1.2)), (56, shade(colour, 0.8))))
    for y in (28, 34, 40):
        p.fill(p.seg(12, y - 4, 28, y, 1.2), WHITE, 0.6)
        p.fill(p.seg(36, y, 52, y - 4, 1.2), WHITE, 0.6)


def scroll(p, colour=(236, 220, 180)):
    p.stroke_fill(p.box(12, 12, 52, 52, 2), colour)
    for y in (12, 52):
        p.stroke_fill(p.box(8, y - 4, 56, y + 4, 4), WOOD)
    for y in (22, 30, 38):
        p.fill(p.seg(18, y, 46, y, 1.5), (120, 100, 70))


def arrow(p, colour, down=True):
    if down:
        shape = p.poly((24, 4), (40, 4), (40, 32), (52, 32), (32, 58), (12, 32), (24, 32))
    else:
        shape = p.poly((24, 60), (40, 60), (40, 32), (52, 32), (32, 6), (12, 32), (24, 32))
    p.stroke_fill(shape, p.vgrad((4, shade(colour, 1.3)), (60, shade(colour, 0.75))), w=2)


def circular_arrows(p, colour=(90, 200, 110)):
    p.stroke_fill(sd_clip(p.ring(32, 32, 18, 6), p.box(0, 0, 64, 30)), colour)
    p.stroke_fill(sd_clip(p.ring(32, 32, 18, 6), p.box(0, 34, 64, 64)), colour)
    p.stroke_fill(p.poly((50, 22), (58, 36), (42, 36)), colour, w=1)
    p.stroke_fill(p.poly((14, 42), (6, 28), (22, 28)), colour, w=1)


def check_mark(p, colour=(90, 210, 90)):
    p.stroke_fill(sd_union(p.seg(12, 34, 26, 48, 7), p.seg(26, 48, 52, 16, 7)), colour, w=2)


def cross_mark(p, colour=RED):
    p.stroke_fill(sd_union(p.seg(14, 14, 50, 50, 7), p.seg(50, 14, 14, 50, 7)), colour, w=2)


def flag(p, colour, wave=0, pole=True, cloth=None):
    """A flag on a pole standing on the cell's bottom."""
    if pole:
        p.stroke_fill(p.box(14, 6, 18, 62, 1.5), WOOD, w=1)
        p.stroke_fill(p.circle(16, 6, 3), GOLD, w=1)
    w = wave % 4
    lift = (0, 2, 0, -2)[w]
    cloth = cloth or p.poly((18, 10), (36, 8 + lift), (54, 10), (54, 34), (36, 32 + lift), (18, 34))
    p.stroke_fill(cloth, p.vgrad((8, shade(colour, 1.25)), (34, shade(colour, 0.75))))
    return cloth


def castle(p, size, roof=RED, stone=STONE, ruined=False):
    """A fortress by size 0 (a lone tower) to 3 (a keep with four towers); size 4 a ruin."""
    base_y = 60

    def tower(cx, top, half, with_roof=True):
        body = p.box(cx - half, top, cx + half, base_y, 0)
        p.stroke_fill(body, p.vgrad((top, shade(stone, 1.15)), (base_y, shade(stone, 0.8))))
        for k in range(-1, 2):
            p.stroke_fill(p.box(cx + k * half * 0.66 - half * 0.2, top - 4, cx + k * half * 0.66 + half * 0.2, top + 1),
                          stone, w=1)
        p.fill(p.box(cx - 1.6, top + 8, cx + 1.6, top + 14, 1.5), INK)
        if with_roof:
            p.stroke_fill(p.poly((cx - half - 2, top - 3), (cx + half + 2, top - 3), (cx, top - half * 2 - 6)),
                          p.vgrad((top - half * 2 - 6, shade(roof, 1.3)), (top, shade(roof, 0.75))))

    if ruined:
        p.stroke_fill(p.poly((10, 60), (12, 40), (20, 36), (24, 44), (30, 38), (34, 46), (44, 34), (52, 42),
                             (54, 60)), p.vgrad((34, stone), (60, shade(stone, 0.7))))
        p.fill(p.seg(20, 52, 44, 48, 1.5), STONE_DARK)
        return
    if size <= 0:
        tower(32, 26, 9)
        return
    if size == 1:
        p.stroke_fill(p.box(10, 40, 54, base_y, 0), p.vgrad((40, shade(stone, 1.1)), (60, shade(stone, 0.8))))
        for x in range(12, 54, 8):
            p.stroke_fill(p.box(x, 36, x + 4, 41, 0), stone, w=1)
        tower(32, 24, 8)
        p.stroke_fill(p.box(27, 48, 37, 60, 4), WOOD_DARK, w=1)
        return
    wall_top = 38 if size == 2 else 36
    p.stroke_fill(p.box(8, wall_top, 56, base_y, 0), p.vgrad((wall_top, shade(stone, 1.1)), (60, shade(stone, 0.8))))
    for x in range(10, 56, 7):
        p.stroke_fill(p.box(x, wall_top - 4, x + 3.5, wall_top + 1, 0), stone, w=1)
    if size == 2:
        tower(14, 28, 6)
        tower(50, 28, 6)
        tower(32, 20, 8)
    else:
        tower(10, 30, 5)
        tower(54, 30, 5)
        tower(22, 22, 6)
        tower(42, 22, 6)
        tower(32, 16, 7)
        p.stroke_fill(p.box(31.3, 0, 32.7, 6, 0), WOOD_DARK, w=0.6)
        p.stroke_fill(p.poly((32.5, 0), (42, 2.5), (32.5, 5)), roof, w=0.8)
    p.stroke_fill(p.box(26, 46, 38, 60, 5), WOOD_DARK, w=1)


def die_face(p, value, body=WHITE, pip=INK, highlighted=False, cx=32, cy=32, half=26):
    outer = p.box(cx - half, cy - half, cx + half, cy + half, half * 0.3)
    if highlighted:
        p.fill(p.grow(outer, 5), (255, 230, 90), 0.5)
        p.fill(p.grow(outer, 2.5), (255, 240, 130), 0.8)
    p.stroke_fill(outer, p.vgrad((cy - half, shade(body, 1.1)), (cy + half, shade(body, 0.8))), w=2)
    q = half * 0.5
    spots = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
             4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
             6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}[value]
    for sx, sy in spots:
        colour = RED if value == 1 and body[0] > 200 and body[1] > 200 else pip
        p.fill(p.circle(cx + sx * q, cy + sy * q, half * (0.2 if value == 1 else 0.14)), colour)


def soldier(p, colour, cx=32, base=60, h=52, frame=0, back=False, helmet=False, spear=True):
    """A foot soldier: spear, helmet, a tunic in the seat's colour; frame 1 steps."""
    k = h / 52.0
    step = 3 * k if frame % 2 else 0
    legs = sd_union(p.seg(cx - 5 * k, base - 16 * k, cx - 6 * k - step, base - 1, 5 * k),
                    p.seg(cx + 5 * k, base - 16 * k, cx + 6 * k + step, base - 1, 5 * k))
    p.stroke_fill(legs, (60, 56, 70), w=1.2)
    body = p.box(cx - 10 * k, base - 36 * k, cx + 10 * k, base - 14 * k, 4 * k)
    p.stroke_fill(body, p.vgrad((base - 36 * k, shade(colour, 1.2)), (base - 14 * k, shade(colour, 0.75))), w=1.2)
    p.fill(p.box(cx - 10 * k, base - 22 * k, cx + 10 * k, base - 19 * k, 0), (70, 50, 30))
    head = p.circle(cx, base - 43 * k, 7.5 * k)
    p.stroke_fill(head, (120, 120, 128) if back else SKIN, w=1.2)
    p.stroke_fill(sd_clip(p.circle(cx, base - 44 * k, 8.5 * k), p.box(0, 0, 64, base - 45 * k)),
                  GOLD if helmet else (150, 150, 160), w=1)
    if helmet:
        p.stroke_fill(p.poly((cx - 2 * k, base - 52 * k), (cx + 2 * k, base - 52 * k), (cx, base - 60 * k)), RED, w=0.8)
    if spear:
        sx = cx + 13 * k
        p.stroke_fill(p.seg(sx, base - 2 * k, sx, base - 52 * k, 2.2 * k), WOOD, w=0.8)
        p.stroke_fill(p.poly((sx - 3 * k, base - 50 * k), (sx + 3 * k, base - 50 * k), (sx, base - 60 * k)),
                      (210, 214, 224), w=0.8)


def horse(p, colour, part):
    """A horse facing right: "a" is its body and hind legs, "b" its neck, head and forelegs."""
    dark = shade(colour, 0.7)
    if part == "a":
        p.stroke_fill(sd_union(p.seg(18, 38, 14, 58, 5), p.seg(26, 40, 26, 58, 5)), dark)
        p.stroke_fill(p.ellipse(34, 34, 24, 12), p.vgrad((22, shade(colour, 1.2)), (46, dark)))
        p.stroke_fill(p.seg(10, 30, 4, 46, 4), shade(colour, 0.5))
    else:
        p.stroke_fill(sd_union(p.seg(20, 40, 22, 58, 5), p.seg(30, 40, 34, 58, 5)), dark)
        p.stroke_fill(p.poly((14, 42), (30, 16), (40, 12), (46, 20), (32, 42)), colour)
        p.stroke_fill(p.ellipse(46, 18, 10, 6), colour)
        p.fill(p.seg(30, 14, 18, 34, 3), shade(colour, 0.45))
        p.fill(p.circle(47, 15, 1.5), INK)


def figure(p, colour, trim, facing, frame=0, base=54, costume=False, body=True):
    """A board figure (a lord on foot) in the seat's colour; facing 0 towards the viewer, 1 away, 2 to
    the side; frame moves the legs; costume draws only the lord's crown and cape."""
    if body:
        p.fill(p.ellipse(32, base, 15, 4.5), INK, 0.35)
        step = (0, 3, 0, -3)[frame % 4]
        legs = sd_union(p.seg(27, base - 14, 27 - step, base - 1, 6), p.seg(37, base - 14, 37 + step, base - 1, 6))
        p.stroke_fill(legs, (54, 50, 62), w=1.2)
        cloak = p.poly((18, base - 10), (23, base - 34), (41, base - 34), (46, base - 10))
        p.stroke_fill(cloak, p.vgrad((base - 34, shade(colour, 1.25)), (base - 10, shade(colour, 0.7))), w=1.4)
        p.fill(p.box(22, base - 22, 42, base - 19, 0), trim)
        head = p.circle(32, base - 41, 9)
        p.stroke_fill(head, SKIN if facing != 1 else shade(trim, 0.8), w=1.4)
        if facing == 0:
            p.fill(p.circle(28.5, base - 42, 1.3), INK)
            p.fill(p.circle(35.5, base - 42, 1.3), INK)
        elif facing == 2:
            p.fill(p.circle(36.5, base - 42, 1.3), INK)
        hair = sd_clip(p.circle(32, base - 43, 10), p.box(0, 0, 64, base - 45))
        p.stroke_fill(hair, trim, w=1)
    if costume:
        p.stroke_fill(p.poly((22, base - 50), (24, base - 58), (28, base - 53), (32, base - 60), (36, base - 53),
                             (40, base - 58), (42, base - 50)), COIN, w=1.2)
        p.fill(p.outline(p.poly((17, base - 8), (22, base - 34), (42, base - 34), (47, base - 8)), 2.5), GOLD, 0.9)


def portrait(p, res, expression=None, full_body=False):
    """A lord's or general's picture: a silhouette over a background of the person's own colour."""
    own = hue(res, 0.45, 0.85)
    if res.startswith("noname"):
        own = (150, 150, 160)
    trim = hue(res + "-trim", 0.6, 0.6)
    tired = expression == "02"
    back = {"01": shade(own, 1.2), "02": grey(own), "04": mix(own, RED, 0.45), "05": mix(own, BLUE, 0.45),
            "06": mix(own, (250, 220, 80), 0.45)}.get(expression, own)
    outer = p.box(2, 2, 62, 62, 9)
    p.stroke_fill(outer, p.vgrad((2, shade(back, 1.25)), (62, shade(back, 0.6))))
    if full_body:
        sword(p, 48, 10, 44, 40)
        figure(p, trim, shade(trim, 1.4), 0, base=60)
        return
    clothes = grey(trim) if tired else trim
    bust(p, 32, 62, 13, clothes)
    face = p.circle(32, 62 - 13 * 2.1, 13)
    p.fill(face, mix(SKIN, (170, 170, 170), 0.5) if tired else SKIN)
    style = pick(res, 3)
    if style == 0:
        hair = sd_clip(p.circle(32, 33, 14), p.box(0, 0, 64, 30))
        p.fill(hair, shade(trim, 0.6))
    elif style == 1:
        helm = sd_clip(p.circle(32, 34, 15), p.box(0, 0, 64, 31))
        p.stroke_fill(helm, (170, 174, 186), w=1)
        p.fill(p.box(30.5, 16, 33.5, 31, 1), (120, 124, 136))
    else:
        p.stroke_fill(p.poly((18, 30), (32, 12), (46, 30)), shade(trim, 0.9), w=1)
    eye_y = 36
    if expression == "02":
        p.fill(p.seg(26, eye_y, 30, eye_y + 1, 1.4), INK)
        p.fill(p.seg(34, eye_y + 1, 38, eye_y, 1.4), INK)
        p.fill(p.seg(28, 44, 36, 44, 1.4), INK)
    else:
        p.fill(p.circle(28, eye_y, 1.6), INK)
        p.fill(p.circle(36, eye_y, 1.6), INK)
        if expression == "01":
            p.fill(sd_clip(p.ring(32, 40, 5, 1.6), p.box(0, 41, 64, 64)), INK)
        elif expression == "04":
            p.fill(p.seg(25, eye_y - 4, 30, eye_y - 2, 1.4), INK)
            p.fill(p.seg(34, eye_y - 2, 39, eye_y - 4, 1.4), INK)
            p.fill(p.seg(28, 45, 36, 45, 1.6), INK)
        elif expression == "05":
            p.fill(sd_clip(p.ring(32, 48, 5, 1.6), p.box(0, 0, 64, 46)), INK)
        elif expression == "06":
            p.fill(p.ring(32, 45, 2.6, 1.5), INK)
        else:
            p.fill(p.seg(29, 44, 35, 44, 1.5), INK)


def face(p, kind):
    """The emoticon faces."""
    p.stroke_fill(p.circle(32, 32, 26), p.vgrad((6, (255, 226, 100)), (58, (240, 170, 40))), w=2)
    eye = lambda x: p.circle(x, 26, 3)
    if kind == "smile":
        p.fill(eye(23), INK)
        p.fill(eye(41), INK)
        p.fill(sd_clip(p.ring(32, 34, 12, 3), p.box(0, 36, 64, 64)), INK)
    elif kind == "cry":
        p.fill(eye(23), INK)
        p.fill(eye(41), INK)
        p.fill(sd_clip(p.ring(32, 50, 10, 3), p.box(0, 0, 64, 46)), INK)
        p.fill(p.ellipse(22, 36, 3, 6), (80, 160, 250))
    elif kind == "plz":
        p.fill(p.circle(23, 26, 5), INK)
        p.fill(p.circle(41, 26, 5), INK)
        p.fill(p.circle(24.5, 24.5, 2), WHITE)
        p.fill(p.circle(42.5, 24.5, 2), WHITE)
        p.fill(p.ellipse(32, 44, 4, 3), INK)
    elif kind == "angry":
        p.fill(p.seg(16, 18, 28, 24, 3), INK)
        p.fill(p.seg(36, 24, 48, 18, 3), INK)
        p.fill(eye(23), INK)
        p.fill(eye(41), INK)
        p.fill(sd_clip(p.ring(32, 50, 10, 3), p.box(0, 0, 64, 46)), INK)
        p.fill(p.circle(32, 32, 26), RED, 0.18)
    else:
        p.fill(p.ring(23, 25, 4, 2), INK)
        p.fill(p.ring(41, 25, 4, 2), INK)
        p.fill(p.ellipse(32, 44, 6, 8), INK)


def weapon(p, n):
    kind = (n - 1) % 8
    if kind == 0:
        sword(p, 48, 10, 16, 54)
    elif kind == 1:
        p.stroke_fill(p.seg(14, 56, 46, 10, 3), WOOD, w=1)
        p.stroke_fill(p.poly((44, 6), (54, 4), (50, 14)), (210, 214, 224), w=1)
    elif kind == 2:
        p.stroke_fill(p.seg(16, 56, 42, 12, 3.5), WOOD, w=1)
        p.stroke_fill(p.poly((36, 8), (54, 12), (50, 30), (40, 22)), (200, 204, 214), w=1)
    elif kind == 3:
        p.stroke_fill(sd_clip(p.ring(40, 32, 24, 3), p.box(0, 0, 36, 64)), WOOD, w=1)
        p.fill(p.seg(22, 14, 22, 50, 1), WHITE)
    elif kind == 4:
        p.stroke_fill(p.seg(18, 54, 42, 18, 4), WOOD, w=1)
        p.stroke_fill(p.circle(44, 16, 9), (120, 120, 130), w=1)
        for a in range(0, 360, 60):
            x, y = point_on_circle(44, 16, 11, a)
            p.fill(p.circle(x, y, 2), (120, 120, 130))
    elif kind == 5:
        sword(p, 16, 10, 48, 54, blade=(236, 230, 200))
    elif kind == 6:
        p.stroke_fill(p.seg(12, 58, 52, 6, 2.5), WOOD, w=1)
        p.stroke_fill(p.poly((48, 4), (56, 2), (52, 12), (46, 10)), (210, 214, 224), w=1)
        p.stroke_fill(p.poly((44, 12), (40, 20), (48, 16)), RED, w=0.8)
    else:
        sword(p, 50, 8, 22, 50, blade=(230, 236, 246), w=6)


def cup_part(p, number, part):
    colour = hue("cup%d" % number, 0.55, 0.8)
    if part == 1:  # the lid
        lid = sd_clip(p.ellipse(32, 50, 28, 34), p.box(0, 0, 64, 50))
        p.stroke_fill(lid, p.vgrad((16, shade(colour, 1.35)), (50, shade(colour, 0.8))))
        p.stroke_fill(p.circle(32, 16, 5), GOLD, w=1)
        p.fill(p.box(6, 46, 58, 52, 2), GOLD)
    elif part == 2:  # the body
        p.stroke_fill(p.poly((6, 6), (58, 6), (50, 58), (14, 58)), p.vgrad((6, shade(colour, 1.2)), (58, shade(colour, 0.65))))
        p.fill(p.box(10, 26, 54, 32, 0), GOLD)
    else:  # the base
        p.stroke_fill(p.ellipse(32, 34, 30, 14), p.vgrad((20, shade(colour, 0.9)), (48, shade(colour, 0.5))))
        p.fill(p.ellipse(32, 30, 22, 7), shade(colour, 0.4))


def gauge_board(p, tutorial=False):
    """The skill gauge: a fan from -30 to +30 degrees around the bottom centre, four zones of 15 degrees
    and the narrow perfect window in each (5.9-9.4 and 20.9-24.4 degrees either side)."""
    cx, cy, r = 32, 63, 60
    zones = [(-30, -15, (200, 80, 60)), (-15, 0, (230, 170, 60)), (0, 15, (230, 170, 60)), (15, 30, (200, 80, 60))]
    if tutorial:
        zones = [(-30, 30, (90, 150, 220))]

    def wedge(a0, a1, radius):
        pts = [(cx, cy)] + [point_on_circle(cx, cy, radius, a0 + (a1 - a0) * k / 6.0) for k in range(7)]
        return p.poly(*pts)
    p.fill(p.grow(wedge(-31, 31, r), 1.5), INK)
    for a0, a1, colour in zones:
        p.fill(wedge(a0, a1, r), colour)
    for a0, a1 in ((-24.4, -20.9), (-9.4, -5.9), (5.9, 9.4), (20.9, 24.4)):
        p.fill(wedge(a0, a1, r), (120, 230, 90))
    p.fill(wedge(-31, 31, r * 0.35), PANEL_BOTTOM)


def needle(p):
    p.stroke_fill(p.poly((30, 63), (34, 63), (33, 8), (32, 4), (31, 8)), (250, 250, 250), w=1.2)
    p.stroke_fill(p.circle(32, 60, 4), GOLD, w=1)


def fortune_mark(p, ending, body):
    """A fortune die's face: a number or a sign on the die's colour."""
    outer = p.box(6, 6, 58, 58, 12)
    p.stroke_fill(outer, p.vgrad((6, shade(body, 1.15)), (58, shade(body, 0.8))), w=2)
    numbers = {"zero": "0", "plusone": "+1", "plustwo": "+2", "plusthree": "+3", "plusfour": "+4",
               "plusfive": "+5", "plussix": "+6", "minusone": "-1"}
    if ending in numbers:
        p.big_text(numbers[ending], 32, 32, 3.6 if len(numbers[ending]) > 1 else 5, WHITE)
    elif ending == "onemore":
        circular_arrows(p)
    elif ending == "lucky":
        for dx, dy in ((-8, -6), (8, -6), (-8, 8), (8, 8)):
            p.stroke_fill(p.circle(32 + dx, 32 + dy, 8), GREEN, w=1)
        p.fill(p.seg(32, 32, 40, 52, 2.5), (40, 120, 50))
    elif ending == "bad":
        p.stroke_fill(p.circle(32, 28, 14), (236, 236, 226))
        p.fill(p.circle(26, 28, 3.5), INK)
        p.fill(p.circle(38, 28, 3.5), INK)
        p.stroke_fill(p.box(26, 38, 38, 48, 2), (236, 236, 226))
    elif ending == "artifice":
        p.stroke_fill(p.box(20, 12, 44, 52, 4), PURPLE)
        p.stroke_fill(p.star(32, 32, 9), COIN, w=1)
    elif ending == "volunteer":
        soldier(p, GREEN, cx=30, base=54, h=40)
        p.big_text("+", 48, 18, 2.4, WHITE)
    elif ending == "poison":
        p.stroke_fill(sd_union(p.circle(32, 38, 12), p.poly((22, 33), (32, 12), (42, 33))), (120, 200, 60))
    else:
        caption(p, ending)


def chest(p, colour):
    p.stroke_fill(p.box(10, 28, 54, 56, 3), p.vgrad((28, WOOD), (56, WOOD_DARK)))
    p.stroke_fill(sd_clip(p.ellipse(32, 30, 22, 14), p.box(0, 0, 64, 30)), shade(colour, 1.0))
    for x in (18, 46):
        p.fill(p.box(x - 2, 18, x + 2, 56, 0), GOLD_DEEP)
    p.stroke_fill(p.box(28, 30, 36, 40, 2), GOLD, w=1)


def stars(p, n):
    """A lord's grade: one big star with the grade's number."""
    colour = COIN if n >= 5 else (200, 206, 220) if n >= 3 else (200, 140, 80)
    p.stroke_fill(p.star(32, 34, 30, inner=0.5), p.vgrad((4, shade(colour, 1.3)), (60, shade(colour, 0.7))), w=2)
    p.big_text(str(n), 32, 35, 3.2, WHITE)


def spinner(p, frame):
    for k in range(8):
        x, y = point_on_circle(32, 32, 20, k * 45)
        age = (frame - k * 18 / 8.0) % 18
        bright = clamp(1 - age / 12.0, 0.2, 1)
        p.fill(p.circle(x, y, 5), mix((80, 80, 90), WHITE, bright))


def badge(p, colour, digit=None, ribbon=False):
    if ribbon:
        p.stroke_fill(p.poly((20, 36), (14, 62), (24, 56), (30, 62), (32, 40)), RED, w=1)
        p.stroke_fill(p.poly((44, 36), (50, 62), (40, 56), (34, 62), (32, 40)), RED, w=1)
    p.stroke_fill(p.circle(32, 28, 22), p.vgrad((6, shade(colour, 1.3)), (50, shade(colour, 0.7))), w=2)
    p.fill(p.ring(32, 28, 17, 1.5), shade(colour, 0.6))
    if digit is not None:
        p.big_text(str(digit), 32, 28, 3.4, WHITE)


def flag_of(p, code):
    cloth = p.box(6, 14, 58, 50, 2)
    p.fill(p.grow(cloth, 1.5), INK)
    if code == "kr":
        p.fill(cloth, WHITE)
        p.fill(sd_clip(p.circle(32, 32, 9), p.box(0, 0, 64, 32)), RED)
        p.fill(sd_clip(p.circle(32, 32, 9), p.box(0, 32, 64, 64)), BLUE)
    elif code == "cn":
        p.fill(cloth, RED)
        p.fill(p.star(18, 24, 6), COIN)
    elif code == "tw":
        p.fill(cloth, RED)
        p.fill(p.box(6, 14, 32, 32, 2), BLUE)
        p.fill(p.circle(19, 23, 4), WHITE)
    elif code == "us":
        p.fill(cloth, WHITE)
        for k in range(0, 7, 2):
            p.fill(sd_clip(p.box(6, 14 + k * 5.2, 58, 14 + (k + 1) * 5.2, 0), cloth), RED)
        p.fill(p.box(6, 14, 30, 32, 2), (40, 60, 140))
    elif code == "gb":
        p.fill(cloth, (30, 50, 130))
        p.fill(sd_clip(sd_union(p.seg(6, 14, 58, 50, 5), p.seg(58, 14, 6, 50, 5)), cloth), WHITE)
        p.fill(p.box(6, 28, 58, 36, 0), WHITE)
        p.fill(p.box(28, 14, 36, 50, 0), WHITE)
        p.fill(p.box(6, 30, 58, 34, 0), RED)
        p.fill(p.box(30, 14, 34, 50, 0), RED)
    elif code == "jp":
        p.fill(cloth, WHITE)
        p.fill(p.circle(32, 32, 10), RED)
    else:
        p.fill(cloth, (150, 150, 160))
        p.big_text("?", 32, 32, 3, WHITE)


def emblem(p, n):
    colour = hue("emblem%d" % n, 0.55, 0.85)
    shape = shield(p, colour)
    for k in range(min(n, 5)):
        p.fill(sd_clip(p.box(8, 14 + k * 8, 56, 17 + k * 8, 0), shape), shade(colour, 0.6))
    p.stroke_fill(p.star(32, 26, 8), COIN if n > 5 else WHITE, w=1)


def cube(p, n):
    colour = {1: (150, 110, 70), 2: (170, 178, 190), 3: (236, 190, 60), 4: (90, 200, 230), 5: (170, 100, 230)}.get(n, GREEN)
    top = p.poly((32, 8), (56, 20), (32, 32), (8, 20))
    left = p.poly((8, 20), (32, 32), (32, 58), (8, 46))
    right = p.poly((56, 20), (32, 32), (32, 58), (56, 46))
    p.fill(p.grow(sd_union(top, left, right), 1.5), INK)
    p.fill(top, shade(colour, 1.35))
    p.fill(left, colour)
    p.fill(right, shade(colour, 0.7))
    p.fill(p.star(32, 20, 5), WHITE, 0.8)


def bowl(p, lit=False):
    colour = (196, 120, 60)
    shape = sd_clip(p.ellipse(32, 50, 28, 40), p.box(0, 0, 64, 52))
    if lit:
        p.fill(p.grow(shape, 4), (255, 230, 120), 0.6)
    p.stroke_fill(shape, p.vgrad((10, shade(colour, 1.3)), (52, shade(colour, 0.7))))
    p.stroke_fill(p.box(4, 50, 60, 56, 3), shade(colour, 0.6))
    p.fill(p.ellipse(22, 26, 5, 10), WHITE, 0.3)


def burst(p, colour=(255, 230, 110)):
    p.fill(p.star(32, 32, 30, points=12, inner=0.55), colour, 0.8)
    p.fill(p.star(32, 32, 18, points=12, inner=0.6), WHITE, 0.8)


def glow(p, colour=(255, 240, 160)):
    for r, a in ((30, 0.12), (24, 0.18), (18, 0.25), (12, 0.35)):
        p.fill(p.circle(32, 32, r), colour, a)


def eye(p, odd=None):
    p.stroke_fill(sd_union(p.seg(6, 32, 32, 16, 0.5), p.seg(32, 16, 58, 32, 0.5), p.seg(58, 32, 32, 48, 0.5),
                           p.seg(32, 48, 6, 32, 0.5), p.poly((6, 32), (32, 16), (58, 32), (32, 48))), WHITE)
    p.fill(p.circle(32, 32, 11), (80, 140, 90))
    p.fill(p.circle(32, 32, 5), INK)
    if odd is not None:
        spots = [(32, 32)] if odd else [(26, 32), (38, 32)]
        p.fill(p.circle(32, 32, 11), WHITE)
        for x, y in spots:
            p.fill(p.circle(x, y, 3.5), RED if odd else BLUE)


def hand_sign(p, n):
    """Rock (1), scissors (2), paper (3)."""
    if n == 1:
        p.stroke_fill(p.poly((12, 40), (16, 20), (30, 12), (48, 16), (54, 34), (44, 52), (22, 54)),
                      p.vgrad((12, STONE_LIGHT), (54, STONE_DARK)), w=2)
    elif n == 2:
        for a in (-20, 20):
            x, y = point_on_circle(32, 52, 40, a)
            p.stroke_fill(p.seg(32, 40, x, y, 7), (220, 226, 236), w=1.5)
        p.stroke_fill(p.ring(24, 50, 7, 4), RED)
        p.stroke_fill(p.ring(40, 50, 7, 4), RED)
    else:
        p.stroke_fill(p.poly((14, 10), (44, 10), (52, 18), (52, 56), (14, 56)), WHITE, w=2)
        p.fill(p.poly((44, 10), (44, 18), (52, 18)), (200, 200, 200))
        for y in (24, 32, 40, 48):
            p.fill(p.seg(20, y, 46, y, 1.2), (140, 140, 150))


ARTIFICE_SYMBOLS = {1: "cross", 2: "wall", 3: "mask", 4: "swirl", 5: "coins", 6: "heart", 7: "hand", 8: "skull",
                    9: "moon", 10: "flag", 11: "up", 12: "swap", 13: "sun", 14: "down", 15: "shield", 16: "drop",
                    17: "soldiers"}


def artifice_card(p, n):
    """A trick card: a purple card with the trick's symbol."""
    outer = p.box(8, 3, 56, 61, 6)
    p.stroke_fill(outer, p.vgrad((3, (130, 80, 190)), (61, (70, 40, 110))), w=1.5)
    p.fill(p.outline(p.grow(outer, -3), 1.5), GOLD, 0.9)
    artifice_symbol(p, ARTIFICE_SYMBOLS.get(n, "star"))


def artifice_symbol(p, kind):
    if kind == "cross":
        cross_mark(p, (240, 240, 240))
    elif kind == "wall":
        for row in range(3):
            for col in range(3):
                off = 5 if row % 2 else 0
                p.stroke_fill(p.box(14 + col * 12 + off - 5, 22 + row * 8, 14 + col * 12 + off + 5, 28 + row * 8, 1),
                              STONE, w=0.8)
    elif kind == "mask":
        p.stroke_fill(p.ellipse(32, 32, 18, 12), WHITE)
        p.fill(p.ellipse(25, 30, 4, 3), INK)
        p.fill(p.ellipse(39, 30, 4, 3), INK)
    elif kind == "swirl":
        for r in (6, 12, 18):
            p.fill(sd_clip(p.ring(32, 32, r, 2.5), p.box(0, 0, 64, 32 + (r % 12))), (120, 220, 250))
    elif kind == "coins":
        coin(p, 26, 38, 10)
        coin(p, 38, 28, 10)
    elif kind == "heart":
        heart(p, 32, 34, 14)
    elif kind == "hand":
        p.stroke_fill(sd_union(p.box(22, 26, 42, 46, 5), *[p.seg(24 + k * 6, 28, 24 + k * 6, 16, 4.5) for k in range(4)]),
                      SKIN)
    elif kind == "skull":
        p.stroke_fill(p.circle(32, 29, 12), (236, 236, 226))
        p.fill(p.circle(27, 29, 3), INK)
        p.fill(p.circle(37, 29, 3), INK)
        p.stroke_fill(p.box(27, 38, 37, 45, 2), (236, 236, 226))
    elif kind == "moon":
        p.stroke_fill(sd_cut(p.circle(32, 32, 14), p.circle(38, 28, 12)), COIN)
    elif kind == "flag":
        p.stroke_fill(p.box(20, 14, 23, 50, 1), WOOD, w=1)
        p.stroke_fill(p.poly((23, 15), (46, 21), (23, 28)), RED)
    elif kind in ("up", "down"):
        p.stroke_fill(p.box(18, 30, 46, 50, 0), STONE)
        p.stroke_fill(p.poly((32, 10), (44, 26), (20, 26)) if kind == "up" else p.poly((32, 28), (44, 14), (20, 14)),
                      GREEN if kind == "up" else RED)
    elif kind == "swap":
        p.stroke_fill(p.poly((16, 24), (30, 16), (30, 21), (46, 21), (46, 27), (30, 27), (30, 32)), (120, 220, 250), w=1)
        p.stroke_fill(p.poly((48, 40), (34, 32), (34, 37), (18, 37), (18, 43), (34, 43), (34, 48)), COIN, w=1)
    elif kind == "sun":
        p.fill(p.star(32, 32, 18, points=10, inner=0.6), COIN)
        p.stroke_fill(p.circle(32, 32, 8), (255, 240, 160), w=1)
    elif kind == "shield":
        shield(p, BLUE, 32, 32, 16)
    elif kind == "drop":
        p.stroke_fill(sd_union(p.circle(32, 36, 10), p.poly((23, 32), (32, 14), (41, 32))), (80, 170, 250))
    elif kind == "soldiers":
        soldier(p, GREEN, cx=24, base=50, h=30, spear=False)
        soldier(p, GREEN, cx=40, base=50, h=30, spear=False)
    else:
        p.stroke_fill(p.star(32, 32, 14), COIN)


SKILLS = {"CASINO_BONUS": "bowl", "DICE_MILITARY": "die", "IGNORE_MISFORTUNE": "shield", "INCREASE_HEALTH_DICE_FORTUNE":
          "heart", "INCREASE_RUNLAP": "loop", "INTEREST_BONUS": "coins", "LAST_INTEREST_BONUS": "coin",
          "MANTOMAN_INFINITE_HEALTH": "heart", "PROPERTY_BONUS": "castle", "RANDOM_PROPERTY": "castle",
          "RECRUITING_BONUS": "soldier", "SIEGE_DAMAGE_BONUS": "sword", "USER_CONFLICTION": "swords"}


def skill(p, name):
    p.stroke_fill(p.circle(32, 32, 28), p.vgrad((4, (120, 90, 180)), (60, (60, 40, 100))), w=1.5)
    p.fill(p.ring(32, 32, 25, 1.5), GOLD)
    kind = SKILLS.get(name, "star")
    if kind == "bowl":
        bowl(p)
    elif kind == "die":
        die_face(p, 5, half=16)
    elif kind == "shield":
        shield(p, BLUE, 32, 32, 18)
    elif kind == "heart":
        heart(p, 32, 34, 16)
    elif kind == "loop":
        circular_arrows(p)
    elif kind == "coins":
        coin(p, 26, 38, 11)
        coin(p, 38, 28, 11)
    elif kind == "coin":
        coin(p, 32, 32, 15)
    elif kind == "castle":
        castle(p, 1)
    elif kind == "soldier":
        soldier(p, GREEN, h=40, base=52)
    elif kind == "sword":
        sword(p, 46, 14, 18, 50)
    else:
        sword(p, 46, 14, 18, 50)
        sword(p, 18, 14, 46, 50)


def siren(p):
    p.stroke_fill(sd_clip(p.ellipse(32, 44, 16, 26), p.box(0, 0, 64, 44)), RED)
    p.stroke_fill(p.box(12, 44, 52, 52, 2), STONE_DARK)
    p.fill(p.ellipse(26, 30, 3, 6), WHITE, 0.6)
    for a in (-60, -30, 0, 30, 60):
        x0, y0 = point_on_circle(32, 30, 20, a)
        x1, y1 = point_on_circle(32, 30, 27, a)
        p.fill(p.seg(x0, y0, x1, y1, 2.5), (255, 220, 90))


def info_mark(p):
    p.stroke_fill(p.circle(32, 32, 24), BLUE, w=2)
    p.fill(p.box(29, 28, 35, 48, 1.5), WHITE)
    p.fill(p.circle(32, 20, 3.5), WHITE)


def clock(p):
    p.stroke_fill(p.circle(32, 32, 26), p.vgrad((6, (70, 80, 110)), (58, (30, 36, 56))), w=2)
    p.fill(p.ring(32, 32, 22, 2.5), GOLD)


def pill(p):
    p.fill(p.grow(p.seg(18, 46, 46, 18, 18), 1.5), INK)
    p.fill(sd_clip(p.seg(18, 46, 46, 18, 18), p.poly((0, 64), (0, 32), (32, 32), (32, 64))), RED)
    p.fill(sd_clip(p.seg(18, 46, 46, 18, 18), p.poly((32, 0), (64, 0), (64, 64), (32, 64), (32, 32), (0, 32), (0, 0))),
           WHITE)
    p.fill(sd_clip(p.seg(18, 46, 46, 18, 18), p.poly((0, 64), (64, 0), (64, 64))), WHITE)


def ginseng(p):
    p.stroke_fill(sd_union(p.seg(32, 22, 30, 54, 7), p.seg(31, 40, 20, 56, 3.5), p.seg(31, 40, 44, 56, 3.5)),
                  (236, 206, 150))
    for a in (-30, 0, 30):
        x, y = point_on_circle(32, 22, 14, a)
        p.stroke_fill(p.ellipse(x, y, 5, 5), GREEN, w=1)


def padlock(p, locked):
    p.stroke_fill(sd_clip(p.ring(32, 28 if locked else 22, 12, 4), p.box(0, 0, 64, 30)), STONE_LIGHT)
    p.stroke_fill(p.box(16, 28, 48, 54, 4), COIN)
    p.fill(p.circle(32, 38, 3.5), INK)
    p.fill(p.box(30.5, 38, 33.5, 47, 1), INK)


def dust(p):
    for x, y, r in ((20, 44, 10), (36, 40, 12), (48, 48, 8)):
        p.fill(p.circle(x, y, r), (220, 210, 190), 0.7)


def flame(p, colour=(250, 140, 40)):
    p.fill(sd_union(p.circle(32, 42, 14), p.poly((18, 40), (32, 4), (46, 40))), colour, 0.9)
    p.fill(sd_union(p.circle(32, 46, 8), p.poly((24, 44), (32, 20), (40, 44))), (255, 230, 110))


def speech_bubble(p):
    outer = p.box(2, 2, 62, 62, 14)
    p.fill(outer, INK)
    p.fill(p.grow(outer, -1.5), p.vgrad((4, (70, 76, 102)), (60, (36, 40, 60))))
    p.fill(p.outline(p.grow(outer, -1.5), 1.5), WHITE, 0.7)


def toll_stick(p, colour=WHITE):
    p.stroke_fill(p.box(26, 2, 38, 62, 3), colour, w=1.5)


def tutorial_point(p):
    p.stroke_fill(p.poly((32, 60), (12, 34), (24, 34), (24, 4), (40, 4), (40, 34), (52, 34)), (255, 230, 90), w=2)


def ball(p):
    p.stroke_fill(p.circle(32, 32, 18), p.vgrad((14, WHITE), (50, (200, 200, 210))))
    p.fill(p.circle(26, 26, 5), WHITE)


def dice_item(p, number, kind):
    body = hue("dice%d" % number, 0.45, 0.95) if number != 1 else WHITE
    die_face(p, 5 if kind == 1 else 6, body=body, half=22)


def lobby_cup(p, number, disabled=False):
    colour = hue("cup%d" % number, 0.55, 0.8) if not disabled else (140, 140, 150)
    p.stroke_fill(p.poly((16, 14), (48, 14), (44, 54), (20, 54)), p.vgrad((14, shade(colour, 1.25)), (54, shade(colour, 0.7))))
    p.fill(p.box(14, 10, 50, 16, 2), GOLD)
    if disabled:
        p.fill(p.seg(12, 56, 52, 10, 4), RED)


def volcano(p):
    p.stroke_fill(p.poly((4, 60), (24, 20), (40, 20), (60, 60)), p.vgrad((20, (120, 80, 60)), (60, (70, 44, 30))))
    p.fill(p.poly((24, 20), (40, 20), (36, 30), (28, 30)), (250, 120, 40))


GOOD_FORTUNES = 6  # the sample "goodfortune" table's rows; the misfortunes follow them


def fortune_card(p, n):
    """A fortune card: gold with a star for good fortune, slate with a storm cloud for misfortune."""
    good = n <= GOOD_FORTUNES
    outer = p.box(10, 4, 54, 60, 6)
    colour = (236, 190, 70) if good else (90, 96, 120)
    p.stroke_fill(outer, p.vgrad((4, shade(colour, 1.25)), (60, shade(colour, 0.7))), w=1.5)
    p.fill(p.outline(p.grow(outer, -3), 1.5), WHITE, 0.7)
    if good:
        p.stroke_fill(p.star(32, 30, 15), WHITE, w=1)
    else:
        p.stroke_fill(sd_union(p.circle(24, 28, 8), p.circle(34, 24, 10), p.circle(42, 30, 7)), (200, 204, 214), w=1)
        p.stroke_fill(p.poly((32, 34), (26, 46), (32, 45), (28, 56), (40, 42), (34, 43), (38, 34)), (250, 220, 60), w=1)
    # The card's number, as pips along its foot.
    count = (n - 1) % GOOD_FORTUNES + 1
    for k in range(count):
        p.fill(p.circle(32 - (count - 1) * 3 + k * 6, 52, 1.8), INK)


# ---- map objects (128-pixel cells of the board's own atlas) ---------------------------------------------
def map_object(p, name):
    m = re.match(r"map_cas_(\d\d)(?:_([abcd]))?\.png$", name)
    if m:
        size = int(m.group(1)) - 1
        roof = SEAT[" abcd".index(m.group(2))] if m.group(2) else (150, 150, 160)
        castle(p, size, roof)
        return True
    m = re.match(r"map_cas_up(?:_([abcd]))?\.png$", name)
    if m:
        roof = SEAT[" abcd".index(m.group(1))] if m.group(1) else (150, 150, 160)
        arrow(p, roof, down=False)
        return True
    if re.match(r"map_cas_(\d\d_effect|effect_)", name):
        glow(p, (255, 220, 120))
        return True
    simple = {"map_arrow.png": lambda: arrow(p, COIN), "map_arrow_bottom.png": lambda: arrow(p, COIN),
              "map_book.png": lambda: book(p), "map_book_int.png": lambda: book(p, (60, 160, 220)),
              "map_book_plus.png": lambda: book(p, (90, 180, 90)), "map_book_str.png": lambda: book(p, (220, 180, 50)),
              "map_box.png": lambda: chest(p, RED), "map_close.png": lambda: cross_mark(p),
              "map_danki.png": lambda: (sword(p, 48, 12, 16, 52), sword(p, 16, 12, 48, 52)),
              "map_danki_click.png": lambda: (glow(p), sword(p, 48, 12, 16, 52), sword(p, 16, 12, 48, 52)),
              "map_dice_count.png": lambda: die_face(p, 3), "map_garden.png": lambda: ginseng(p),
              "map_r_important.png": lambda: p.stroke_fill(p.star(32, 32, 24), COIN),
              "map_volcano_boom.png": lambda: burst(p, (250, 120, 40)),
              "map_volcano_gage.png": lambda: bar(p, (240, 90, 40))}
    if name in simple:
        simple[name]()
        return True
    if name.startswith("map_volcano_fire"):
        flame(p)
        return True
    if name.startswith("map_volcano"):
        volcano(p)
        return True
    shops = {"map_u_01.png": lambda: bowl(p), "map_u_02.png": lambda: book(p), "map_u_03.png": lambda: soldier(p, GREEN),
             "map_u_04.png": lambda: (castle(p, 1), arrow(p, GREEN, down=False)),
             "map_u_05.png": lambda: artifice_symbol(p, "swirl"), "map_u_06.png": lambda: ginseng(p),
             "map_u_07_1.png": lambda: volcano(p)}
    if name in shops:
        # A shop's ground: a round plate with the shop's sign.
        p.stroke_fill(p.ellipse(32, 40, 28, 16), p.vgrad((24, (120, 110, 150)), (56, (60, 54, 80))))
        shops[name]()
        return True
    return False


# ---- the dispatcher ---------------------------------------------------------------------------------
FACING = {"03": 1, "02": 0, "01": 0}  # poses: moving up (away from the viewer), moving down, standing


def envelope(p):
    body = p.box(8, 16, 56, 50, 3)
    p.stroke_fill(body, p.vgrad((16, (250, 246, 232)), (50, (214, 206, 186))), w=2)
    p.fill(sd_clip(p.outline(p.poly((8, 16), (32, 36), (56, 16)), 1.2), body), (120, 110, 96))
    p.fill(sd_clip(p.outline(p.poly((8, 50), (26, 32), (38, 32), (56, 50)), 1.0), body), (150, 140, 120), 0.7)


def gear(p, colour=STONE_LIGHT):
    p.stroke_fill(p.star(32, 32, 27, points=8, inner=0.8), p.vgrad((6, shade(colour, 1.2)), (58, shade(colour, 0.7))),
                  w=2)
    p.fill(p.ring(32, 32, 13, 2), shade(colour, 0.6))
    p.stroke_fill(p.circle(32, 32, 7), (60, 66, 84), w=1.5)


def switch(p, on):
    track = p.box(2, 8, 62, 56, 18)
    p.stroke_fill(track, p.vgrad((8, (110, 210, 110) if on else (150, 152, 160)),
                                 (56, (50, 140, 60) if on else (90, 92, 100))), w=2)
    # The knob lies inside the left or right third, so it keeps its width however the switch is stretched.
    x0 = 45 if on else 6
    p.stroke_fill(p.box(x0, 12, x0 + 13, 52, 6), p.vgrad((12, WHITE), (52, (200, 200, 206))), w=1.5)


def marked_badge(p, colour, mark, scale=3.4):
    badge(p, colour)
    p.big_text(mark, 32, 28, scale, WHITE)


def tag(p, colour, word):
    plate(p, colour, radius=10)
    p.big_text(word, 32, 32, 2.0 if len(word) > 3 else 2.6, WHITE, w=1.0)


def back_arrow(p, colour=WHITE):
    shape = p.poly((6, 32), (30, 8), (30, 22), (58, 22), (58, 42), (30, 42), (30, 56))
    p.stroke_fill(shape, p.vgrad((8, colour), (56, shade(colour, 0.75))), w=2.5)


def draw_into(p, name):
    n = name
    nums = [int(x) for x in re.findall(r"\d+", n)]
    # Stretchable frames first.
    if re.match(r"ingame_wait_(dice_bg|casino)", n):
        # The thought bubble over a piece that waits for its throw (or plays the casino).
        bubble = sd_union(p.circle(32, 28, 24), p.poly((22, 44), (30, 62), (40, 46)))
        p.stroke_fill(bubble, WHITE, w=2)
        if "casino" in n:
            bowl(p)
    elif re.match(r"UI_popup_(notice|alert)_bg|UI_loading_tip_board|ingame_panel_", n):
        panel(p)
    elif re.match(r"UI_popup_result_bg_(win|lose)", n):
        panel(p, border=GOLD if "win" in n else (150, 150, 160))
    elif re.match(r"UI_popup_bg_0(\d)", n):
        colour = SEAT[nums[0]]
        panel(p, top=shade(colour, 0.55), bottom=shade(colour, 0.3), border=shade(colour, 1.3))
    elif re.match(r"UI_popup_info_castle(_style)?_0\d", n):
        colour = SEAT[nums[0]]
        panel(p, top=shade(colour, 0.5), bottom=shade(colour, 0.28), border=GOLD if "style" in n else shade(colour, 1.3))
    elif re.match(r"UI_sin_bg_0\d", n):
        colour = SEAT[nums[0]]
        panel(p, top=shade(colour, 0.6), bottom=shade(colour, 0.35), border=shade(colour, 1.35), radius=4)
    elif re.match(r"UI_sin_battle_board_payer_frame\d", n):
        frame_band(p, SEAT[nums[0]])
    elif re.match(r"UI_popup_info_player_tab_0\d(_t)?", n):
        button(p, SEAT[nums[0]], n.endswith("_t.png"), radius=6)
    elif re.match(r"UI_button_ok_0\d(_t)?", n):
        colour = {1: (70, 160, 80), 2: (50, 120, 200), 3: (200, 70, 50), 4: (220, 150, 40)}[nums[0]]
        button(p, colour, n.endswith("_t.png"))
    elif re.match(r"UI_button_no(_t)?", n):
        button(p, (120, 124, 136), n.endswith("_t.png"))
    elif re.match(r"button_battle_red(_on)?", n):
        button(p, (200, 60, 50), "_on" in n)
    elif re.match(r"button_shop_dice_(\d+)", n):
        # A die's shop button: the die on a button of its colour.
        button(p, hue("dice%d" % nums[0], 0.45, 0.6))
        die_face(p, 5, body=hue("dice%d" % nums[0], 0.45, 0.95) if nums[0] != 1 else WHITE, half=19)
    elif re.match(r"button_shop_\d+", n):
        button(p, hue(n, 0.5, 0.8))
    elif re.match(r"in_button_0\d(_on)?", n):
        colour = SEAT[nums[0]]
        button(p, colour, "_on" in n, radius=16)
    elif re.match(r"in_(condition_btn|end_btn)", n):
        button(p, (70, 90, 150) if "condition" in n else (150, 70, 60))
    elif re.match(r"in_btn_exit", n):
        button(p, (170, 60, 50))
    elif re.match(r"in_btn_autoplay(_on)?", n):
        button(p, (60, 150, 90) if "_on" in n else (90, 96, 110))
    elif re.match(r"dice_btn_(even|odd)(_on)?", n):
        button(p, (50, 120, 210) if "even" in n else (210, 70, 60), "_on" in n)
    elif re.match(r"frame_progress_bar_(yellowgreen|red)", n):
        bar(p, (150, 220, 60) if "yellow" in n else (220, 60, 50))
    elif re.match(r"UI_popup_info_player_gage_0\d", n):
        bar(p, {1: (52, 200, 240), 2: (75, 220, 60), 3: (240, 214, 52), 4: (217, 59, 64)}[nums[0]])
    elif re.match(r"in_panel_bg", n):
        # Tinted with the seat's colour by the code: a light border over a dark middle.
        panel(p, top=(96, 96, 100), bottom=(56, 56, 60), border=(250, 250, 250), radius=8)
    elif re.match(r"in_panel_turn|in_turn_light", n):
        frame_band(p, WHITE, radius=10, bw=3, glow=True)
    elif re.match(r"in_panel_light|in_frame_color", n):
        stripe(p)
    elif re.match(r"in_(guide_bg|autoplay_banner|wait_bg)|dice_(evenodd_bg|board_bg)", n):
        panel(p, radius=12)
    elif re.match(r"in_toll_value_bg|dice_bet_count_bg|UI_game_tag_\d|ingame_vs_nametag_\d", n):
        plate(p, SEAT[nums[0]] if nums and 1 <= nums[0] <= 4 else (60, 70, 100))
    elif re.match(r"in_toll_board", n):
        plate(p, WHITE, radius=6)
    elif re.match(r"in_toll_stick", n):
        toll_stick(p)
    elif re.match(r"in_speech_bubble", n):
        speech_bubble(p)
    elif re.match(r"frame_input_m", n):
        outer = p.box(1, 8, 63, 56, 6)
        p.stroke_fill(outer, (240, 240, 236))
    elif re.match(r"UI_popup_check_box", n):
        p.stroke_fill(p.box(6, 6, 58, 58, 8), (40, 46, 66), edge=GOLD, w=2.5)
    elif re.match(r"card_general_frame|card_frame_\d", n):
        colour = GRADE_BY_NUMBER.get(nums[0], GOLD) if nums and "card_frame" in n else GOLD
        frame_band(p, colour, radius=6, bw=4)
    elif re.match(r"card_general_bg_([cbas])", n):
        colour = GRADE[n[len("card_general_bg_")]]
        panel(p, top=shade(colour, 0.8), bottom=shade(colour, 0.4), border=colour, radius=6)
    elif re.match(r"card_bg_\d", n):
        colour = GRADE_BY_NUMBER.get(nums[0], GOLD)
        panel(p, top=shade(colour, 0.75), bottom=shade(colour, 0.35), border=colour, radius=6)
    elif re.match(r"card_increase_bg|card_change_thumbnail|lobby_book_(title|bot)", n):
        colour = GRADE_BY_NUMBER.get(nums[-1], (90, 100, 130)) if nums else (90, 100, 130)
        panel(p, top=shade(colour, 0.6), bottom=shade(colour, 0.3), border=colour, radius=6)
    # The lobby's and the login's own frames.
    elif re.match(r"button_start_multi(_on|_dis)?\.png", n):
        button(p, (120, 124, 136) if "_dis" in n else (232, 124, 40), "_on" in n, radius=14)
    elif re.match(r"button_navi_buy(_on|_dis)?\.png", n):
        button(p, (120, 124, 136) if "_dis" in n else (60, 170, 70), "_on" in n, radius=12)
        p.big_text("+", 32, 32, 5, WHITE)
    elif re.match(r"button_navi_back(_on)?\.png", n):
        back_arrow(p, shade(GOLD, 0.85) if "_on" in n else WHITE)
    elif re.match(r"lobby_(menu_button|top_button)(_on)?\.png", n):
        button(p, (64, 88, 150) if "menu" in n else (84, 96, 124), "_on" in n)
    elif re.match(r"lobby_tab(_on)?\.png", n):
        button(p, (60, 120, 200) if "_on" in n else (84, 90, 108), radius=8)
    elif re.match(r"lobby_top_bar", n):
        panel(p, top=(64, 72, 96), bottom=(36, 40, 56), border=(120, 128, 150), radius=4, bw=2.0)
    elif re.match(r"lobby_lord_stage", n):
        panel(p, top=(76, 86, 120), bottom=(40, 46, 72), border=GOLD, radius=10)
    elif re.match(r"lobby_card_frame|login_select_frame", n):
        frame_band(p, GOLD if "card" in n else COIN, radius=6, bw=3.5, glow="select" in n)
    elif re.match(r"idle_login_text_bg", n):
        outer = p.box(1, 8, 63, 56, 8)
        p.fill(outer, INK)
        p.fill(p.grow(outer, -1.5), p.vgrad((10, (46, 52, 70)), (54, (28, 32, 46))))
        p.fill(p.outline(p.grow(outer, -1.5), 1.2), (150, 160, 190), 0.8)
    elif re.match(r"lobby_level_badge", n):
        p.stroke_fill(p.star(32, 32, 28, points=8, inner=0.78), p.vgrad((4, (110, 170, 240)), (60, (40, 80, 170))), w=2)
        p.fill(p.ring(32, 32, 17, 1.5), (30, 60, 130))
    elif re.match(r"lobby_alarm", n):
        p.stroke_fill(p.circle(32, 32, 24), p.vgrad((8, shade(RED, 1.3)), (56, shade(RED, 0.75))), edge=WHITE, w=3)
        p.big_text("!", 32, 32, 4, WHITE)
    elif re.match(r"lobby_help", n):
        marked_badge(p, BLUE, "?")
    elif re.match(r"lobby_percent", n):
        marked_badge(p, (220, 120, 40), "%", scale=3.0)
    elif re.match(r"lobby_platform", n):
        badge(p, (70, 160, 110))
        p.fill(p.star(32, 28, 12), WHITE)
    elif re.match(r"lobby_(hot|free)", n):
        tag(p, RED if "hot" in n else GREEN, "HOT" if "hot" in n else "FREE")
    elif re.match(r"lobby_(buff_arrow|promote)", n):
        arrow(p, GREEN if "buff" in n else COIN, down=False)
    elif re.match(r"guide_arrow", n):
        arrow(p, COIN)
    elif re.match(r"setting_language_arrow", n):
        p.stroke_fill(p.poly((12, 20), (52, 20), (32, 46)), WHITE, w=2)
    elif re.match(r"lobby_icon_general", n):
        card(p, (120, 160, 220), face=True)
    elif re.match(r"lobby_icon_lord", n):
        crown(p)
    elif re.match(r"lobby_icon_item", n):
        chest(p, (170, 110, 60))
    elif re.match(r"lobby_lock", n):
        padlock(p, True)
    elif re.match(r"lobby_mail", n):
        envelope(p)
    elif re.match(r"lobby_option", n):
        gear(p)
    elif re.match(r"frame_list_single(_on|_dis)?\.png", n):
        if "_dis" in n:
            panel(p, top=(70, 72, 80), bottom=(44, 46, 52), border=(120, 122, 130), radius=8)
        else:
            panel(p, border=COIN if "_on" in n else GOLD, radius=8,
                  top=(84, 100, 150) if "_on" in n else PANEL_TOP)
    elif re.match(r"single_lobby_icon(_on)?\.png", n):
        if "_on" in n:
            glow(p)
        castle(p, 1)
    elif re.match(r"icon_reward_cach", n):
        gem(p)
    elif re.match(r"frame_util_user_on", n):
        p.stroke_fill(p.circle(32, 32, 16), p.vgrad((16, (130, 230, 120)), (48, (50, 160, 60))), edge=WHITE, w=3)
    elif re.match(r"setting_switch_(on|off)", n):
        switch(p, n.endswith("_on.png"))
    elif re.match(r"setting_icon_(\w+)\.png", n):
        kind = n[len("setting_icon_"):-4]
        colour = {"facebook": (60, 90, 170), "googleplus": (200, 70, 60)}.get(kind, (60, 150, 90))
        badge(p, colour)
        if kind == "facebook":
            bust(p, 32, 44, 9, WHITE)
        elif kind == "googleplus":
            p.fill(p.star(32, 28, 12), WHITE)
        else:
            die_face(p, 5, half=11, cx=32, cy=28)
    # Pictures of people.
    elif re.match(r"UI_char_2_(.+?)(?:_(0\d))?\.png$", n):
        m = re.match(r"UI_char_2_(.+?)(?:_(0\d))?\.png$", n)
        portrait(p, m.group(1), m.group(2))
    elif re.match(r"UI_char_(.+)\.png$", n):
        portrait(p, n[len("UI_char_"):-4])
    elif re.match(r"UI_sin_char_(.+)\.png$", n):
        portrait(p, n[len("UI_sin_char_"):-4], full_body=True)
    elif re.match(r"char_up_(.+)_0([12])\.png", n):
        m = re.match(r"char_up_(.+)_0([12])\.png", n)
        if m.group(2) == "1":
            crown(p, COIN, cy=30)
        else:
            p.fill(p.outline(p.poly((10, 62), (18, 20), (46, 20), (54, 62)), 5), hue(m.group(1) + "-trim", 0.6, 0.75))
    elif re.match(r"ingame_char_(.+?)_color(\d)_(0\d)\.png", n):
        m = re.match(r"ingame_char_(.+?)_color(\d)_(0\d)\.png", n)
        figure(p, SEAT[int(m.group(2))], hue(m.group(1) + "-trim", 0.6, 0.6), FACING[m.group(3)], base=61)
    elif re.match(r"ingame_char_(.+?)_up(_0\d)?\.png", n):
        figure(p, WHITE, WHITE, 0, base=61, costume=True, body=False)
    elif re.match(r"ingame_char_(.+?)\.png", n):
        res = n[len("ingame_char_"):-4]
        figure(p, hue(res, 0.45, 0.85), hue(res + "-trim", 0.6, 0.6), 0, base=61)
    elif re.match(r"in_char_(.+?)_color(\d)_(0\d)_0\d\.png", n):
        # Every frame of a pose is the whole figure: the base frame and the animated frames are drawn
        # over each other.
        m = re.match(r"in_char_(.+?)_color(\d)_(0\d)_0\d\.png", n)
        figure(p, SEAT[int(m.group(2))], hue(m.group(1) + "-trim", 0.6, 0.6), FACING[m.group(3)])
    elif re.match(r"in_char_(.+?)_up_0(\d)_(\d\d)\.png", n):
        figure(p, WHITE, WHITE, 0, costume=True, body=False)
    # Board markers and effects.
    elif re.match(r"frame_util_arrow_ingame_0\d", n):
        arrow(p, SEAT[nums[0]])
    elif re.match(r"ingame_focus_bg_0\d", n):
        p.fill(p.ellipse(32, 40, 28, 12), SEAT[nums[0]], 0.55)
        p.fill(p.ring(32, 40, 24, 2), shade(SEAT[nums[0]], 1.3))
    elif re.match(r"ingame_focus_eff_0\d", n):
        glow(p, shade(SEAT[nums[0]], 1.3))
    elif re.match(r"ingame_focus_fire_0\d", n):
        flame(p, SEAT[nums[0]])
    elif re.match(r"ingame_flag_color(\d)_(\d\d)", n):
        flag(p, SEAT[nums[0]], wave=nums[1])
    elif re.match(r"battle_castle_flag_0\d", n):
        flag(p, SEAT[nums[0]])
    elif re.match(r"in_frame_flag0\d", n):
        frame_band(p, SEAT[nums[0]], radius=3, bw=3)
    elif re.match(r"lobby_deck_load_flag_\d", n):
        flag(p, hue(n, 0.6, 0.85))
    elif re.match(r"UI_ingame_box_icon_\d+", n):
        chest(p, hue(n, 0.6, 0.8))
    elif re.match(r"icon_ingame_castle(_(\d))?\.png", n):
        size = nums[0] - 1 if nums else -1
        if size < 0:
            castle(p, 0, (150, 150, 160), STONE_LIGHT)
        else:
            castle(p, size, (170, 60, 50))
    elif re.match(r"UI_ingame_profile_star_\d", n):
        stars(p, nums[0])
    elif re.match(r"ingame_horse_(up|down)_0\d", n):
        horse(p, (150, 100, 60), "a" if nums[0] == 1 else "b")
    elif re.match(r"ingame_(horse|move)_effect_(up|down)", n):
        dust(p)
    elif re.match(r"UI_cas_0(\d)_([a-e])", n):
        letter = n[len("UI_cas_0N_")]
        size = "abcde".index(letter)
        castle(p, size, SEAT[nums[0]], ruined=size == 4)
    elif re.match(r"UI_sin_horse_\d+_([ab])", n):
        colours = [(140, 90, 50), (60, 50, 46), (230, 226, 216), (170, 120, 70), (110, 70, 40), (200, 170, 120),
                   (90, 90, 96), (180, 80, 50), (40, 36, 40), (240, 220, 170)]
        horse(p, colours[(nums[0] - 1) % len(colours)], n[-5])
    elif re.match(r"UI_sin_battle_soidier(\d)_(\w+)\.png", n):
        m = re.match(r"UI_sin_battle_soidier(\d)_(\w+)\.png", n)
        colour, kind = SEAT[int(m.group(1))], m.group(2)
        if kind == "meng":
            p.stroke_fill(sd_clip(p.circle(32, 17, 9), p.box(0, 0, 64, 16)), GOLD, w=1)
            p.stroke_fill(p.poly((30, 8), (34, 8), (32, 1)), RED, w=0.8)
        elif kind == "back":
            soldier(p, colour, back=True)
        else:
            frame = int(kind) - 1
            soldier(p, colour, frame=frame, spear=frame != 3)
    elif re.match(r"UI_sin_bg_soldier_0(\d)_(meng_)?(\d)", n):
        colour = SEAT[nums[0]]
        frame = nums[-1]
        for k, (cx, base) in enumerate(((18, 50), (46, 50), (32, 62))):
            soldier(p, colour, cx=cx, base=base, h=34, frame=frame + k, helmet="meng" in n)
    elif re.match(r"UI_sin_result_icon_([sabcf])\.png", n):
        letter = n[len("UI_sin_result_icon_")]
        colour = {"s": (170, 100, 230), "a": (236, 190, 60), "b": (170, 178, 190), "c": (176, 116, 70),
                  "f": (120, 120, 130)}[letter]
        badge(p, colour)
        p.big_text(letter.upper(), 32, 28, 3.4, WHITE)
    elif re.match(r"UI_sin_result_icon_\d", n):
        [lambda: crown(p), lambda: cross_mark(p), lambda: shield(p, BLUE), lambda: flag(p, RED)][(nums[0] - 1) % 4]()
    # Dice, cups and numbers.
    elif re.match(r"UI_game_dice(\d\d)_(\d\d)\.png", n):
        body = hue("dice%d" % nums[0], 0.45, 0.95) if nums[0] != 1 else WHITE
        face_n = nums[1]
        die_face(p, (face_n - 1) % 6 + 1, body=body, highlighted=face_n > 6)
    elif re.match(r"UI_game_dice(\d\d)_num_(\w+)\.png", n):
        m = re.match(r"UI_game_dice(\d\d)_num_(\w+)\.png", n)
        body = hue("dice%d" % int(m.group(1)), 0.55, 0.7)
        fortune_mark(p, m.group(2), body)
    elif re.match(r"UI_dice(\d\d)_0([12])", n):
        dice_item(p, nums[0], nums[1])
    elif re.match(r"UI_game_cup(\d+)_0([123])", n):
        cup_part(p, nums[0], nums[1])
    elif re.match(r"UI_game_gage_bg_\d+", n):
        gauge_board(p)
    elif re.match(r"UI_game_gage_tutorial", n):
        gauge_board(p, tutorial=True)
    elif re.match(r"UI_game_gage_\d+", n):
        needle(p)
    elif re.match(r"UI_game_num_(\d)\.png", n):
        p.big_text(str(nums[0]), 32, 32, 7, (255, 236, 120), w=2.5)
    elif re.match(r"UI_game_num_(plus|minus)", n):
        p.big_text("+" if "plus" in n else "-", 32, 32, 7, (255, 236, 120), w=2.5)
    elif re.match(r"in_no_dice", n):
        die_face(p, 1, body=(150, 150, 156), half=22)
        p.fill(p.seg(10, 54, 54, 10, 4), RED)
    elif re.match(r"in_no_cup|lobby_shop_cup_dis", n):
        lobby_cup(p, 0, disabled=True)
    elif re.match(r"lobby_shop_dice_dis", n):
        die_face(p, 1, body=(150, 150, 156), half=22)
        p.fill(p.seg(10, 54, 54, 10, 4), RED)
    elif re.match(r"lobby_shop_cup_\d+", n):
        lobby_cup(p, nums[0])
    elif re.match(r"dice_glow", n):
        glow(p)
    elif re.match(r"dice_(open|perfect)_effect|UI_gamble_bonus_effect", n):
        burst(p)
    elif re.match(r"dice_enchance", n):
        arrow(p, GREEN, down=False)
    elif re.match(r"dice_control", n):
        badge(p, BLUE)
        die_face(p, 6, half=12, cx=32, cy=28)
    elif re.match(r"dice_tutorial_point", n):
        tutorial_point(p)
    # Money, rewards and marks.
    elif re.match(r"icon_navi_coin|icon_reward_coin", n):
        coin(p)
    elif re.match(r"icon_navi_cash|icon_reward_cash", n):
        gem(p)
    elif re.match(r"icon_navi_jade|icon_reward_jade", n):
        jade(p)
    elif re.match(r"icon_navi_peach|icon_reward_peach", n):
        peach(p)
    elif re.match(r"icon_reward_mandu", n):
        dumpling(p)
    elif re.match(r"icon_reward_energy", n):
        bolt(p)
    elif re.match(r"icon_reward_exp", n):
        p.stroke_fill(p.star(32, 32, 28), (90, 200, 240), w=2)
        p.text(32, 34, "EXP", INK)
    elif re.match(r"icon_reward_glaze", n):
        p.stroke_fill(sd_union(p.ellipse(32, 40, 18, 18), p.box(24, 10, 40, 26, 3)), p.vgrad((10, (120, 200, 210)), (58, (40, 110, 140))))
    elif re.match(r"icon_reward_vip", n):
        crown(p)
    elif re.match(r"icon_reward_pill", n):
        pill(p)
    elif re.match(r"icon_reward_flag", n):
        flag(p, RED)
    elif re.match(r"icon_reward_card|icon_reward_general", n):
        card(p, GOLD if "card" in n else (120, 160, 220), face=True)
    elif re.match(r"icon_reward_cube_0\d", n):
        cube(p, nums[0])
    elif re.match(r"icon_vip_0\d+", n):
        badge(p, (236, 190, 60) if nums[0] else (130, 130, 140), digit=nums[0])
    elif re.match(r"icon_label_(\d)", n) or re.match(r"icon_game_(\d)", n):
        colour = {1: (236, 190, 60), 2: (190, 196, 206), 3: (196, 130, 80)}.get(nums[0], (110, 120, 150))
        badge(p, colour, digit=nums[0], ribbon=True)
    elif re.match(r"UI_game_turn_(\d)", n):
        hand_sign(p, nums[0])
    elif re.match(r"fl_(\w+)\.png", n):
        flag_of(p, n[3:-4])
    elif re.match(r"lobby_rank_emblem_\d+", n):
        emblem(p, nums[0])
    elif re.match(r"lobby_rank_no", n):
        p.fill(p.outline(p.poly((11, 10), (53, 10), (53, 32), (32, 58), (11, 32)), 3), (140, 140, 150))
    elif re.match(r"UI_gamble_eye_(odd|even)", n):
        eye(p, odd="odd" in n)
    elif re.match(r"UI_gamble_eye_", n):
        eye(p)
    elif re.match(r"UI_gamble_(5000|9000|27000)", n):
        coins(p, {"5000": 1, "9000": 2, "27000": 3}[re.findall(r"\d+", n)[0]])
    elif re.match(r"UI_gamble_bowl(_on)?|UI_result_casino_bowl(_touch)?", n):
        bowl(p, lit="_on" in n or "_touch" in n)
    elif re.match(r"UI_gamble_ball", n):
        ball(p)
    elif re.match(r"UI_gamble_focus", n):
        arrow(p, COIN)
    elif re.match(r"ingame_vs_weapon(\d)", n):
        hand_sign(p, nums[0])
    elif re.match(r"UI_book_result_icon_(\d)", n):
        [lambda: heart(p), lambda: sword(p, 46, 12, 18, 50), lambda: book(p)][nums[0]]()
    elif re.match(r"UI_popup_check\.png", n):
        check_mark(p)
    # Cards and generals' marks.
    elif re.match(r"card_gen_lv_([cbas])", n):
        letter = n[len("card_gen_lv_")]
        badge(p, GRADE[letter])
        p.big_text(letter.upper(), 32, 28, 3.4, WHITE)
    elif re.match(r"card_gen_na_(\w+)\.png|icon_general_(\w+)\.png", n):
        key = re.match(r"(?:card_gen_na_|icon_general_)(\w+)\.png", n).group(1)
        shape = shield(p, NATION.get(key, GOLD))
        p.fill(sd_clip(p.star(32, 26, 10), shape), WHITE, 0.9)
    elif re.match(r"button_general_(health|power|intel)", n):
        {"health": lambda: heart(p), "power": lambda: sword(p, 46, 12, 18, 50), "intel": lambda: book(p)}[
            re.match(r"button_general_(\w+)\.png", n).group(1)]()
    elif re.match(r"icon_skill_(\w+)\.png", n):
        skill(p, n[len("icon_skill_"):-4])
    elif re.match(r"weapon_\d+", n):
        weapon(p, nums[0])
    elif re.match(r"lobby_load_jin_(lock|unlock)", n):
        padlock(p, "unlock" not in n)
    # The match HUD's own marks.
    elif re.match(r"in_emo_(\w+)\.png", n):
        face(p, n[len("in_emo_"):-4])
    elif re.match(r"in_item_bg", n):
        p.stroke_fill(p.circle(32, 32, 28), p.vgrad((4, (90, 100, 130)), (60, (40, 46, 66))), edge=GOLD, w=2.5)
    elif re.match(r"in_item_ginseng", n):
        ginseng(p)
    elif re.match(r"in_item_manifesto", n):
        scroll(p)
    elif re.match(r"in_item_doublelap", n):
        circular_arrows(p, COIN)
    elif re.match(r"in_artifice_tag", n):
        artifice_card(p, 0)
    elif re.match(r"icon_artifice_(\d+)", n):
        artifice_card(p, nums[0])
    elif re.match(r"in_check_auto", n):
        check_mark(p)
    elif re.match(r"in_speech_onemore", n):
        circular_arrows(p, COIN)
    elif re.match(r"in_speech_inform", n):
        info_mark(p)
    elif re.match(r"in_speech_siren", n):
        siren(p)
    elif re.match(r"in_wait_dice", n):
        die_face(p, 5, half=20)
    elif re.match(r"in_wait_management", n):
        castle(p, 1)
    elif re.match(r"in_wait_battle", n):
        sword(p, 48, 12, 16, 52)
        sword(p, 16, 12, 48, 52)
    elif re.match(r"in_wait_artifice", n):
        artifice_card(p, 0)
    elif re.match(r"in_round_(large|small)|in_countdown_bg", n):
        clock(p)
    elif re.match(r"UI_dice_event_(\d+)", n):
        fortune_card(p, nums[0])
    elif re.match(r"UI_popup_trick_icon_upgradecastle", n):
        castle(p, 1)
        arrow(p, GREEN, down=False)
    elif re.match(r"UI_popup_trick_icon_danki", n):
        artifice_symbol(p, "swirl")
    elif re.match(r"indicator_ani_(\d+)", n):
        spinner(p, nums[0] - 1)
    else:
        caption(p, n)


# The board's objects stand on a cell of 128 x 64 points: drawn at this part of their 128-point frame.
MAP_OBJECT_SCALE = 0.5


def draw(name, size=64):
    canvas = Canvas(size, size)
    if size > 64:
        # A frame of the boards' own atlas: it stands on a board cell.
        pen = Pen(canvas, MAP_OBJECT_SCALE)
        if not (name.startswith("map_") and map_object(pen, name)):
            draw_into(pen, name)
        return canvas
    pen = Pen(canvas)
    draw_into(pen, name)
    return canvas
