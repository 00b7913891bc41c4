#!/usr/bin/env python3
"""Draws every picture KLVR-IE shows: the page banners, the house and sub-house
emblems, the About banner, the category-bar icons and the application icon.

Run: python3 assets/make_assets.py   (needs Pillow and the DejaVu fonts)

Which pictures there are, their names and their sizes come from the editor's tables,
editor/house_pages.json and editor/pictures.json, which the build reads too; this
script holds only how they look.

Every shape is drawn from the coordinates below; nothing is random, so each run
writes the same files.  Shapes are drawn at SS times their size and scaled down,
which smooths their edges; small text is drawn at its final size so that the
font's hinting keeps it sharp.
"""

import json
import math
from dataclasses import dataclass
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps

ASSETS = Path(__file__).resolve().parent
ROOT = ASSETS.parent
PICTURES = ASSETS / "pictures"
ICONS = ASSETS / "icons"
APP = ASSETS / "app"
FONT_DIR = Path("/usr/share/fonts/truetype/dejavu")
SS = 4
BLACK = (0, 0, 0)

# Every picture is drawn in the coordinates of its size on a screen of ordinary density, SCALE times as
# large: 1 for the pictures themselves, 2 for their "@2x" twins that high-density screens show.
SCALE = 1

Color = tuple


# --------------------------------------------------------------------------
# Colours


@dataclass(frozen=True)
class Palette:
    deep: Color    # darkest tone, where a picture meets the black window
    main: Color    # the house colour
    light: Color   # glyphs and lettering
    accent: Color  # trim, rings and small text


ATREIDES = Palette((6, 16, 42), (36, 86, 170), (220, 234, 252), (238, 198, 92))
HARKONNEN = Palette((36, 4, 4), (158, 26, 20), (252, 222, 196), (255, 144, 40))
ORDOS = Palette((4, 30, 18), (30, 122, 66), (224, 246, 206), (228, 228, 76))
SUBHOUSES = Palette((24, 10, 38), (98, 56, 142), (238, 228, 252), (202, 180, 242))
GENERAL = Palette((38, 22, 6), (182, 124, 50), (255, 240, 210), (255, 214, 140))
FREMEN = Palette((40, 22, 6), (164, 100, 38), (252, 228, 176), (124, 192, 255))
IX = Palette((10, 20, 28), (76, 102, 120), (222, 236, 244), (112, 222, 232))
SARDAUKER = Palette((30, 4, 8), (118, 20, 30), (242, 212, 150), (250, 200, 90))
GUILD = Palette((6, 12, 40), (30, 50, 118), (252, 204, 146), (255, 162, 62))
THEILAXU = Palette((20, 22, 6), (98, 104, 38), (232, 240, 192), (192, 232, 112))


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


# --------------------------------------------------------------------------
# Drawing helpers


def scaled(size):
    """A picture's size in pixels at the current scale."""
    return (size[0] * SCALE, size[1] * SCALE)


def font(name, size):
    return ImageFont.truetype(str(FONT_DIR / name), size * SCALE)


SERIF_BOLD = "DejaVuSerifCondensed-Bold.ttf"
SANS_CONDENSED_BOLD = "DejaVuSansCondensed-Bold.ttf"


def vertical_gradient(size, stops, mode="RGB"):
    """An image whose rows run through the (position, colour) stops."""
    width, height = scaled(size)
    image = Image.new(mode, (width, height))
    draw = ImageDraw.Draw(image)
    for y in range(height):
        color = color_at(stops, y / max(1, height - 1))
        draw.line([(0, y), (width, y)], fill=color if mode == "RGB" else color[0])
    return image


def color_at(stops, t):
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0)
    return stops[-1][1]


def horizontal_ramp(size, stops):
    """An L mask whose columns run through the (position, level) stops."""
    width, height = size
    rows = vertical_gradient((height, width), [(p, (v,)) for p, v in stops], mode="L")
    return rows.transpose(Image.Transpose.TRANSPOSE)


def radial_mask(size, inner, outer):
    """L mask of `size` pixels: 255 up to `inner` of the half-diagonal, falling to 0 at `outer`."""
    ramp = Image.radial_gradient("L").resize(size, Image.BILINEAR)
    lut = [255 if v / 255 <= inner else 0 if v / 255 >= outer
           else round(255 * (outer - v / 255) / (outer - inner)) for v in range(256)]
    return ramp.point(lut)


def darken_edges(image, inner=0.55, outer=1.0):
    """Fades the picture towards black away from its centre."""
    return Image.composite(image, Image.new("RGB", image.size, BLACK),
                           radial_mask(image.size, inner, outer))


def fill_mask(base, mask, color):
    base.paste(Image.new("RGB", base.size, color), (0, 0), mask)


def tracked_width(text, face, tracking):
    return (sum(face.getlength(ch) for ch in text) + tracking * SCALE * (len(text) - 1)) / SCALE


def draw_tracked(draw, xy, text, face, fill, tracking):
    x, y = xy[0] * SCALE, xy[1] * SCALE
    for ch in text:
        draw.text((x, y), ch, font=face, fill=fill)
        x += face.getlength(ch) + tracking * SCALE


def lettering(image, xy, text, face, fill, tracking=0, shadow=BLACK, blur=1.5):
    """Text with a soft dark shadow so that it reads on any part of a picture."""
    mask = Image.new("L", image.size)
    draw_tracked(ImageDraw.Draw(mask), (xy[0] + 1, xy[1] + 1), text, face, 255, tracking)
    halo = mask.filter(ImageFilter.GaussianBlur(blur * SCALE))
    fill_mask(image, ImageChops.lighter(halo, mask), shadow)
    draw_tracked(ImageDraw.Draw(image), xy, text, face, fill, tracking)


def text_top(face, text="H"):
    """Offset from a text's draw position to the top of its capitals."""
    return face.getbbox(text)[1] / SCALE


def cap_height(face):
    left, top, right, bottom = face.getbbox("H")
    return (bottom - top) / SCALE


def curved_blade(pen, base, tip, bend, half_width):
    """A blade tapering from base to tip, bowed sideways by `bend`."""
    (bx, by), (tx, ty) = base, tip
    dx, dy = tx - bx, ty - by
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    left, right = [], []
    for i in range(17):
        t = i / 16
        bow = bend * math.sin(math.pi * t)
        cx, cy = bx + dx * t + nx * bow, by + dy * t + ny * bow
        w = half_width * (1 - t) ** 0.8
        left.append((cx + nx * w, cy + ny * w))
        right.append((cx - nx * w, cy - ny * w))
    pen.poly(left + right[::-1])


def arc_end(centre, radius, degrees):
    """Point on a circle at an angle (clockwise from the right, as Pillow's
    arcs count), with the unit tangent pointing clockwise and its normal."""
    a = math.radians(degrees)
    point = (centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a))
    tangent = (-math.sin(a), math.cos(a))
    return point, tangent, (-tangent[1], tangent[0])


def along(point, tangent, normal, u, n):
    return (point[0] + tangent[0] * u + normal[0] * n, point[1] + tangent[1] * u + normal[1] * n)


class Pen:
    """Draws shapes on an SS-times larger L mask, in final-size coordinates."""

    def __init__(self, size):
        self.unit = SS * SCALE
        self.mask = Image.new("L", (size[0] * self.unit, size[1] * self.unit))
        self.draw = ImageDraw.Draw(self.mask)

    def _pts(self, points):
        return [(x * self.unit, y * self.unit) for x, y in points]

    def _box(self, box):
        x0, y0, x1, y1 = box
        return [x0 * self.unit, y0 * self.unit, x1 * self.unit - 1, y1 * self.unit - 1]

    def rect(self, *box, on=True):
        self.draw.rectangle(self._box(box), fill=255 if on else 0)

    def rounded(self, *box, r, on=True):
        self.draw.rounded_rectangle(self._box(box), radius=r * self.unit, fill=255 if on else 0)

    def ellipse(self, *box, on=True):
        self.draw.ellipse(self._box(box), fill=255 if on else 0)

    def circle(self, cx, cy, r, on=True):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, on=on)

    def ring(self, cx, cy, r, width):
        self.circle(cx, cy, r)
        self.circle(cx, cy, r - width, on=False)

    def poly(self, points, on=True):
        self.draw.polygon(self._pts(points), fill=255 if on else 0)

    def line(self, points, width, on=True):
        self.draw.line(self._pts(points), fill=255 if on else 0, width=round(width * self.unit),
                       joint="curve")
        for x, y in (points[0], points[-1]):   # round caps
            self.circle(x, y, width / 2, on=on)

    def arc(self, box, start, end, width, on=True):
        self.draw.arc(self._box(box), start, end, fill=255 if on else 0, width=round(width * self.unit))

    def pieslice(self, box, start, end, on=True):
        self.draw.pieslice(self._box(box), start, end, fill=255 if on else 0)

    def chord(self, box, start, end, on=True):
        self.draw.chord(self._box(box), start, end, fill=255 if on else 0)

    def rotrect(self, cx, cy, length, thickness, degrees, on=True):
        """A bar of the given length and thickness centred on cx, cy, turned
        `degrees` anticlockwise from the horizontal."""
        a = math.radians(-degrees)
        dx, dy = math.cos(a), math.sin(a)
        hl, ht = length / 2, thickness / 2
        self.poly([(cx + dx * sl - dy * st, cy + dy * sl + dx * st)
                   for sl, st in ((-hl, -ht), (hl, -ht), (hl, ht), (-hl, ht))], on=on)

    def star(self, cx, cy, r_out, r_in, points=5, on=True):
        corners = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.pi * i / points - math.pi / 2
            corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.poly(corners, on=on)

    def mirrored(self):
        """Makes the drawing symmetric about its vertical centre line."""
        self.mask = ImageChops.lighter(self.mask, ImageOps.mirror(self.mask))
        self.draw = ImageDraw.Draw(self.mask)

    def final(self):
        size = (self.mask.width // SS, self.mask.height // SS)
        return self.mask.resize(size, Image.LANCZOS)


def stamp(base, pen, color, shadow=BLACK, offset=1):
    """Lays a pen's shape on the picture with a small drop shadow below it."""
    mask = pen.final()
    dropped = ImageChops.offset(mask, offset * SCALE, offset * SCALE).filter(
        ImageFilter.GaussianBlur(0.6 * SCALE))
    fill_mask(base, dropped, shadow)
    fill_mask(base, mask, color)


def save_jpeg(image, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    image.convert("RGB").save(path, "JPEG", quality=90, subsampling=0,
                              optimize=True, progressive=False)


def save_png(image, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    image.save(path, "PNG", optimize=True)


# --------------------------------------------------------------------------
# Pages and their category bars


@dataclass(frozen=True)
class Page:
    letter: str
    caption: str
    banner: str         # picture names
    banner_size: tuple
    emblems: tuple
    palette: Palette
    categories: tuple   # (category caption, ((item caption, icon name), ...))


def read_json(path):
    return json.loads((ROOT / path).read_text(encoding="utf-8"))


HOUSE_PAGES = read_json("editor/house_pages.json")["pages"]
PICTURE_SIZES = read_json("editor/pictures.json")
CATALOG_SIZE = len(read_json("rules/catalog.json")["units"])

PAGE_PALETTES = {"Atreides": ATREIDES, "Harkonnen": HARKONNEN, "Ordos": ORDOS, "Subhouses": SUBHOUSES,
                 "General": GENERAL}

PAGES = tuple(
    Page(row["letter"], row["caption"], row["banner"], tuple(row["bannerSize"]), tuple(row["emblems"]),
         PAGE_PALETTES[row["caption"]],
         tuple((category["caption"], tuple(tuple(item) for item in category["items"]))
               for category in row["categories"]))
    for row in HOUSE_PAGES)

SUBHOUSE_PALETTES = {"Fremen": FREMEN, "Ix": IX, "Sardauker": SARDAUKER, "Guild": GUILD,
                     "Theilaxu": THEILAXU}


def icon_palette(page, category):
    return SUBHOUSE_PALETTES.get(category, page.palette)


# --------------------------------------------------------------------------
# Icon glyphs: white-on-black shapes in a 32 x 22 field (y 0 to 22)


def g_yard(p):
    p.rect(3, 12, 23, 20)
    p.rect(6, 15, 10, 20, on=False)
    p.rect(13, 14, 20, 16.5, on=False)
    p.rect(24.5, 3, 27, 20)
    p.rect(10, 3, 30, 5.5)
    p.rect(13.2, 5.5, 14.4, 9.5)
    p.rect(12, 9.5, 15.6, 11)


def g_windtrap(p):
    p.rect(4, 18, 28, 20.5)
    p.poly([(10.5, 18), (21.5, 18), (19.5, 7), (12.5, 7)])
    p.ellipse(9, 2.5, 23, 9.5)
    p.ellipse(12.5, 4.5, 19.5, 7.5, on=False)
    for y in (10.5, 13.5):
        p.rect(13.5, y, 18.5, y + 1.4, on=False)


def g_refinery(p):
    p.rect(3.5, 8, 13.5, 20)
    p.ellipse(3.5, 5.5, 13.5, 10.5)
    p.rect(3.5, 13, 13.5, 14.4, on=False)
    p.rect(13, 11, 17, 13)
    p.rect(16, 10, 29, 20)
    p.poly([(16, 10), (22.5, 5), (29, 10)])
    p.rect(19, 14, 26, 20, on=False)


def g_barracks(p):
    p.poly([(3, 12.5), (16, 7), (29, 12.5)])
    p.rect(4.5, 12, 27.5, 20)
    p.rect(13.5, 14.5, 18.5, 20, on=False)
    p.rect(7, 14.5, 10.5, 17, on=False)
    p.rect(21.5, 14.5, 25, 17, on=False)
    p.rect(15.2, 1.5, 16.8, 7.5)
    p.poly([(16.8, 1.5), (23, 3.2), (16.8, 5)])


def g_factory(p):
    p.poly([(3, 20), (3, 11), (9, 6.5), (9, 11), (15, 6.5), (15, 11), (21, 6.5), (21, 11),
            (29, 11), (29, 20)])
    p.rect(24, 3, 27, 11)
    p.rect(11, 14.5, 21, 20, on=False)
    p.rect(11, 16.5, 21, 17.3)


def g_outpost(p):
    p.rect(5, 14, 27, 20)
    p.rect(8, 16, 11.5, 18, on=False)
    p.rect(20.5, 16, 24, 18, on=False)
    p.rect(14, 9, 18, 14)
    p.chord((6, -4, 26, 16), 25, 205)
    p.chord((6, -7, 26, 13), 25, 205, on=False)
    p.line([(15, 6), (21.5, 1.5)], 1.2)
    p.circle(21.5, 1.5, 1.6)


def turret_base(p):
    p.poly([(5, 20.5), (27, 20.5), (24, 15.5), (8, 15.5)])


def g_gun_turret(p):
    turret_base(p)
    p.pieslice((9.5, 8.5, 22.5, 22.5), 180, 360)
    p.rotrect(23, 9.5, 13, 2.6, 25)


def g_rocket_turret(p):
    turret_base(p)
    p.rect(14, 11, 18, 16)
    p.rotrect(16, 9.5, 18, 7.5, 25)
    for t in (-5, 0, 5):
        a = math.radians(-25)
        cx, cy = 16 + t * math.cos(a), 9.5 + t * math.sin(a)
        p.circle(cx + 1.2, cy - 0.6, 1.3, on=False)


def g_flame_turret(p):
    turret_base(p)
    p.rect(11, 8.5, 19, 16)
    p.rect(11, 11, 19, 12, on=False)
    p.rect(19, 9.5, 23, 12)
    p.poly([(23, 7), (31, 10.7), (23, 14.5), (25.5, 10.7)])


def g_gas_turret(p):
    turret_base(p)
    p.circle(16, 10, 6.5)
    p.rect(12.5, 8.5, 19.5, 10, on=False)
    p.rect(15, 1.5, 17, 4)
    p.circle(23.5, 4.5, 1.6)
    p.circle(27, 2.5, 1.2)


def g_popup_turret(p):
    p.rect(3, 17, 29, 20.5)
    p.pieslice((10, 10, 22, 24), 180, 360)
    p.rotrect(23, 13, 11, 2.4, 12)
    for x in (5.5, 26.5):
        p.poly([(x - 2.5, 11), (x, 7), (x + 2.5, 11)])
        p.rect(x - 0.8, 11, x + 0.8, 15)


def g_hangar(p):
    p.pieslice((3, 5, 29, 35), 180, 360)
    p.rect(9.5, 12, 22.5, 20, on=False)
    for y in (13.5, 16.5):
        p.rect(9.5, y, 22.5, y + 1)


def g_pad(p):
    p.ellipse(3, 2.5, 29, 20.5)
    p.ellipse(5.5, 5, 26.5, 18, on=False)
    p.rect(11, 7.5, 13.5, 15.5)
    p.rect(18.5, 7.5, 21, 15.5)
    p.rect(11, 10.5, 21, 12.5)


def g_starport(p):
    p.pieslice((3, 8, 29, 32), 180, 360)
    p.poly([(15, 1.5), (17, 1.5), (18.5, 9), (13.5, 9)])
    p.rect(3, 15, 29, 16.2, on=False)
    for x in (8, 13, 19, 24):
        p.rect(x, 17.5, x + 1.5, 20, on=False)


def g_palace(p):
    p.rect(8.5, 10, 23.5, 20)
    p.ellipse(11, 4, 21, 14)
    p.rect(15.3, 1, 16.7, 5)
    for x in (3.5, 24.5):
        p.rect(x, 8, x + 4, 20)
        p.poly([(x - 0.5, 8.5), (x + 2, 3.5), (x + 4.5, 8.5)])
    p.pieslice((13.5, 14, 18.5, 22), 180, 360, on=False)
    p.rect(13.5, 18, 18.5, 20, on=False)


def tracks(p, x0=3, x1=29, y0=14.5, y1=20.5):
    p.rounded(x0, y0, x1, y1, r=3)
    step = (x1 - x0 - 6) / 4
    for i in range(5):
        p.circle(x0 + 3 + i * step, (y0 + y1) / 2, 1.4, on=False)


def tank_hull(p):
    tracks(p)
    p.poly([(4.5, 14.5), (7, 10.5), (25, 10.5), (28, 14.5)])


def g_tank(p):
    tank_hull(p)
    p.rounded(10, 6, 20, 11, r=1.5)
    p.rect(19, 7.4, 30.5, 9.2)


def g_missile_tank(p):
    tank_hull(p)
    p.rect(10, 8, 14, 11)
    p.rotrect(16, 6.5, 15, 5.5, 20)
    p.rotrect(16, 6.5, 15, 0.9, 20, on=False)
    p.poly([(22, 1.8), (26.5, 2), (23.5, 5.5)])


def g_sonic_tank(p):
    tank_hull(p)
    p.rounded(8, 6, 17, 11, r=1.5)
    p.poly([(16, 8.5), (22, 5), (22, 12)])
    for r in (3.5, 6.5):
        p.arc((22 - r, 8.5 - r, 22 + r, 8.5 + r), -50, 50, 1.3)


def g_flame_tank(p):
    tank_hull(p)
    p.rounded(9, 6.5, 18, 11, r=1.5)
    p.circle(7, 7, 2.5)
    p.rect(18, 8, 23, 10)
    p.poly([(23, 5.5), (31, 9), (23, 12.5), (25.5, 9)])


def g_buzzsaw(p):
    tracks(p, 3, 22)
    p.poly([(4, 14.5), (6, 10), (19, 10), (22, 14.5)])
    p.rounded(7, 6, 15, 10.5, r=1.5)
    p.star(25, 12, 6.5, 4.3, points=10)
    p.circle(25, 12, 1.6, on=False)


def g_catapult(p):
    tank_hull(p)
    p.rect(9, 7.5, 15, 11)
    p.rotrect(19, 6, 15, 2, 35)
    p.pieslice((23, -1, 31, 7), 0, 180)


def g_devastator(p):
    tracks(p, 2, 30, 14, 21)
    p.poly([(3, 14), (6, 8.5), (26, 8.5), (29, 14)])
    p.rounded(8, 3.5, 21, 9, r=2)
    p.rect(20, 4.2, 31, 5.8)
    p.rect(20, 6.7, 31, 8.3)
    p.rect(9, 10.5, 24, 12, on=False)


def g_laser_tank(p):
    tank_hull(p)
    p.ellipse(10, 5.5, 19, 11)
    p.rect(18, 7.7, 26, 8.9)
    for x in (27.5, 30.5):
        p.rect(x, 7.7, x + 1.5, 8.9)


def g_kobra(p):
    tank_hull(p)
    p.rounded(6, 7, 15, 11, r=1.5)
    p.rotrect(21, 5.5, 17, 2.2, 22)


def g_deviator(p):
    tank_hull(p)
    p.rect(9, 8, 13, 11)
    p.rotrect(15, 7.5, 11, 4, 30)
    p.circle(22, 3.5, 3.2)
    p.circle(22, 3.5, 1.3, on=False)


def g_walker(p):
    p.rounded(6, 3, 24, 11, r=3)
    p.rect(22, 5.5, 31, 7.5)
    p.rect(9, 5, 14, 7, on=False)
    for x in (8, 18):
        p.poly([(x, 10), (x + 4, 10), (x + 6, 15.5), (x + 2, 20.5), (x - 1, 20.5), (x + 2, 15.5)])


def g_bike(p):
    for cx in (7, 25):
        p.ring(cx, 16, 4.5, 1.8)
    p.poly([(7, 16), (13, 9), (22, 9), (25, 16), (22.5, 16), (20.5, 12), (14, 12), (9, 17.5)])
    p.rounded(12, 6, 19, 9.5, r=1.5)
    p.rect(21, 5, 23, 10)


def g_buggy(p):
    for cx in (7.5, 24.5):
        p.circle(cx, 16.5, 4)
        p.circle(cx, 16.5, 1.5, on=False)
    p.poly([(3, 14), (6, 10), (26, 10), (29.5, 14)])
    p.line([(10, 10), (13, 4.5), (20, 4.5), (22, 10)], 1.6)


def g_apc(p):
    p.poly([(3, 16.5), (5, 7.5), (23, 7.5), (29.5, 12), (29.5, 16.5)])
    p.rect(7.5, 9.5, 11, 12, on=False)
    p.rect(13, 9.5, 16.5, 12, on=False)
    p.rect(18.5, 9.5, 22, 12, on=False)
    for cx in (8, 17, 25):
        p.circle(cx, 17, 3.5)
        p.circle(cx, 17, 1.2, on=False)


def g_repair(p):
    p.poly([(3, 17), (3, 8), (12, 8), (12, 10), (20, 10), (20, 6), (27, 6), (29.5, 11),
            (29.5, 17)])
    p.rect(6, 10, 9.5, 15, on=False)
    p.rect(13.8, 11, 18.2, 16, on=False)
    p.rect(11.5, 12.3, 20.5, 14.7, on=False)
    for cx in (8, 24):
        p.circle(cx, 17.5, 3.5)
        p.circle(cx, 17.5, 1.2, on=False)


def g_harvester(p):
    tracks(p, 5, 30)
    p.rect(12, 5, 29, 14.5)
    p.rect(6, 8, 12.5, 14.5)
    p.rect(7.5, 9.5, 11, 12, on=False)
    p.rect(15, 8, 26, 9.3, on=False)
    p.rect(15, 11, 26, 12.3, on=False)
    p.poly([(0.5, 20.5), (5, 12), (7, 12), (7, 20.5)])


def g_projector(p):
    tank_hull(p)
    p.rect(12, 7.5, 20, 11)
    p.poly([(16, 0.5), (22.5, 7.5), (9.5, 7.5)])
    p.poly([(16, 3), (19.5, 6.5), (12.5, 6.5)], on=False)


def g_niab(p):
    tank_hull(p)
    p.ellipse(8, 2, 22, 11)
    p.ellipse(11, 4.5, 19, 8.5, on=False)
    p.circle(15, 6.5, 1.5)
    p.rect(21, 6.5, 30, 8.3)


def g_leech(p):
    p.ellipse(5, 5, 26, 16)
    p.ellipse(9, 8, 14, 11, on=False)
    p.ellipse(16, 8, 21, 11, on=False)
    for x, lean in ((8, -2.5), (13, -1), (18, 1), (23, 2.5)):
        p.line([(x, 14), (x + lean, 20)], 1.4)
    p.poly([(25, 9), (31, 10.5), (25, 12.5)])


def g_worm(p):
    p.rect(1, 19, 31, 21.5)
    p.arc((3, 5, 29, 37), 185, 300, 5.5)
    mouth, tangent, normal = arc_end((16, 21), 10.25, 300)
    centre = along(mouth, tangent, normal, 2.5, 0)
    p.circle(*centre, 5.5)
    p.circle(*centre, 3.2, on=False)
    for i in range(6):
        a = math.pi * i / 3
        p.circle(centre[0] + 3.2 * math.cos(a), centre[1] + 3.2 * math.sin(a), 0.9)


def g_blob(p):
    p.circle(16, 9, 7)
    for cx, cy, r in ((9.5, 12, 3.5), (22.5, 12, 3.5), (12, 16, 3), (20, 16, 3)):
        p.circle(cx, cy, r)
    for x, bottom in ((10.5, 21), (16, 21.5), (21.5, 20.5)):
        p.line([(x, 16), (x, bottom - 1)], 1.6)
    p.circle(13, 7.5, 1.3, on=False)
    p.circle(19, 7.5, 1.3, on=False)


# Soldier: a figure with one piece of kit.

def soldier_figure(p, head=True):
    if head:
        p.circle(16, 4.5, 3)
    p.poly([(11, 8.5), (21, 8.5), (20, 15), (12, 15)])
    p.poly([(12, 14.5), (15.5, 14.5), (15.2, 21), (12, 21)])
    p.poly([(16.5, 14.5), (20, 14.5), (20, 21), (16.8, 21)])


def kit_rifle(p):
    p.rotrect(17, 12, 16, 1.8, 22)


def kit_long_rifle(p):
    p.rotrect(16.5, 11.5, 25, 1.4, 18)
    p.rotrect(19, 9.4, 5, 1.8, 18)


def kit_heavy_gun(p):
    p.rotrect(19, 12, 15, 4, 10)
    p.rotrect(27, 10.6, 4, 1.8, 10)


def kit_binoculars(p):
    p.rect(17.5, 3, 23, 6)
    p.rect(19.5, 3, 20.3, 6, on=False)


def kit_wrench(p):
    p.rotrect(23, 12, 9, 1.8, 55)
    p.circle(25.8, 7.5, 2.8)
    p.poly([(25.8, 7.5), (29, 5.5), (28, 3.5)], on=False)
    p.circle(26.8, 6, 1.3, on=False)


def kit_shoulder_launcher(p):
    p.rotrect(16, 8.5, 20, 3.4, 8)
    p.rotrect(26, 7, 2.5, 4.6, 8)


def kit_aa_launcher(p):
    p.rotrect(22, 7, 15, 3.2, 62)
    p.poly([(24.5, 0.5), (27.5, 1.5), (26.3, 3.5)])


def kit_flame(p):
    p.rounded(6.5, 8, 10.5, 15, r=1.5)
    p.rotrect(21, 12.5, 8, 1.8, 10)
    p.poly([(24, 10), (31, 11), (24.5, 14.5), (26, 12)])


def kit_mortar(p):
    p.rotrect(10, 7.5, 13, 3.2, -50)


def kit_bomb(p):
    p.circle(24, 14, 4)
    p.line([(25.5, 10.5), (27, 7.5), (29, 7)], 1.0)
    p.circle(29.5, 6.5, 1.0)


def kit_chemical(p):
    p.rounded(6.5, 8, 10.5, 16, r=1.5)
    p.rotrect(21, 12.5, 9, 1.8, 10)
    p.rect(14, 4, 18.5, 5.3, on=False)


def kit_blade(p):
    curved_blade(p, (23, 13), (29, 3), 2, 1.9)
    p.rotrect(23.2, 13.2, 5, 1.4, -30)


def kit_cape(p):
    p.poly([(11, 8.5), (21, 8.5), (26, 21), (6, 21)])
    p.poly([(12, 10), (20, 10), (21, 14.5), (11, 14.5)], on=False)
    soldier_figure(p)


def kit_hood(p):
    p.poly([(11, 8.5), (16, 0.5), (21, 8.5)])
    p.poly([(13.5, 7.5), (16, 3.5), (18.5, 7.5)], on=False)
    p.rotrect(21, 13, 7, 1.6, 0)


def kit_helmet(p):
    p.pieslice((12, 0.8, 20, 8.8), 180, 360)
    p.rect(11, 4, 21, 5.5)
    p.rect(15, -0.5, 17, 2.5)
    p.rotrect(17, 12, 16, 2, 22)


def kit_star(p):
    p.star(16, 11.5, 3.2, 1.4, on=False)


def soldier(*kits, head=True):
    def glyph(p):
        soldier_figure(p, head)
        for kit in kits:
            kit(p)
    return glyph


# Aircraft, seen from above (nose up) or from the side.


def g_ornithopter(p):
    p.ellipse(14, 1, 18, 21)
    for y, span in ((5, 14), (11, 11)):
        p.poly([(16, y), (16 + span, y - 3), (16 + span, y - 1), (16, y + 4.5)])
        p.poly([(16, y), (16 - span, y - 3), (16 - span, y - 1), (16, y + 4.5)])
    p.poly([(16, 17), (19.5, 21), (12.5, 21)])


def g_carryall(p):
    p.rounded(2, 7, 30, 12.5, r=2.5)
    p.rounded(12, 2, 20, 19, r=3)
    for x in (6, 26):
        p.circle(x, 9.75, 2.2, on=False)
        p.circle(x, 9.75, 1.0)
    p.line([(13, 17), (11, 21)], 1.4)
    p.line([(19, 17), (21, 21)], 1.4)


def g_drone(p):
    p.line([(7, 4), (25, 18)], 2)
    p.line([(25, 4), (7, 18)], 2)
    for x, y in ((7, 4), (25, 4), (7, 18), (25, 18)):
        p.ring(x, y, 4, 1.3)
    p.circle(16, 11, 4)
    p.circle(16, 11, 1.5, on=False)


def g_gunship(p):
    p.ellipse(7, 7, 21, 16)
    p.rect(19, 9.5, 29, 12)
    p.rect(27.5, 6, 30, 12)
    p.rect(3, 3.5, 27, 5)
    p.rect(13.2, 4.5, 14.8, 7.5)
    p.rect(6, 19.5, 21, 21)
    p.rect(9, 16, 10.5, 20)
    p.rect(17, 16, 18.5, 20)
    p.ellipse(9, 9, 14, 12.5, on=False)
    p.rect(3, 12.5, 8, 13.5)


def g_adp(p):
    p.rect(3, 17, 29, 20.5)
    p.rect(5, 14.5, 27, 17)
    p.rounded(11, 9, 21, 14.5, r=2)
    p.rotrect(14.5, 6, 11, 1.8, 70)
    p.rotrect(17.5, 6, 11, 1.8, 70)


def g_mine(p):
    p.star(16, 11, 10.5, 5.5, points=8)
    p.circle(16, 11, 6)
    p.circle(16, 11, 2.5, on=False)


def g_eye(p):
    p.chord((5, 3, 27, 24), 200, 340)
    p.chord((5, -3, 27, 18), 20, 160)
    p.circle(16, 10.5, 4, on=False)
    p.circle(16, 10.5, 2.5)
    p.poly([(6, 10.5), (0.5, 5), (1.5, 11.5)])
    p.poly([(26, 10.5), (31.5, 5), (30.5, 11.5)])


# What each item caption looks like: its glyph and its abbreviation.
ICON_LOOK = {
    "Construction yard": (g_yard, "CY"),
    "Windtrap": (g_windtrap, "WT"),
    "Refinery": (g_refinery, "RF"),
    "Barracks": (g_barracks, "BK"),
    "Factory": (g_factory, "FC"),
    "Outpost": (g_outpost, "OP"),
    "Rocket turret": (g_rocket_turret, "RT"),
    "Gun turret": (g_gun_turret, "GT"),
    "Flame turret": (g_flame_turret, "FT"),
    "Gas turret": (g_gas_turret, "GAS"),
    "Popup turret": (g_popup_turret, "PT"),
    "Hangar": (g_hangar, "HG"),
    "Landing pad": (g_pad, "LP"),
    "Helipad": (g_pad, "HP"),
    "Starport": (g_starport, "SP"),
    "Palace": (g_palace, "PL"),
    "Sand bike": (g_bike, "SB"),
    "Mongoose": (g_missile_tank, "MG"),
    "Sonictank": (g_sonic_tank, "ST"),
    "Minotaurus": (g_walker, "MN"),
    "Repair verhicle": (g_repair, "RV"),
    "Assault tank": (g_tank, "AT"),
    "Buzzsaw": (g_buzzsaw, "BZ"),
    "Flame tank": (g_flame_tank, "FTK"),
    "Inkvine catapult": (g_catapult, "IC"),
    "Missile tank": (g_missile_tank, "MT"),
    "Devastator": (g_devastator, "DV"),
    "Dust scout": (g_buggy, "DS"),
    "Laser tank": (g_laser_tank, "LT"),
    "APC": (g_apc, "APC"),
    "Kobra": (g_kobra, "KB"),
    "Deviator": (g_deviator, "DV"),
    "Scout": (soldier(kit_binoculars), "SC"),
    "Light infantry": (soldier(kit_rifle), "LI"),
    "Sniper": (soldier(kit_long_rifle), "SN"),
    "Kindjal infantry": (soldier(kit_heavy_gun), "KI"),
    "Engineer": (soldier(kit_wrench), "EN"),
    "Trooper": (soldier(kit_shoulder_launcher), "TR"),
    "Flame thrower infantry": (soldier(kit_flame), "FI"),
    "Chemical trooper": (soldier(kit_chemical), "CT"),
    "AA trooper": (soldier(kit_aa_launcher), "AA"),
    "Mortar infantry": (soldier(kit_mortar), "MI"),
    "Saboteur": (soldier(kit_bomb), "SB"),
    "Air drone": (g_drone, "AD"),
    "Advanced carryall": (g_carryall, "AC"),
    "Ornithopter": (g_ornithopter, "OR"),
    "Air defense platform": (g_adp, "ADP"),
    "Gunship": (g_gunship, "GS"),
    "Eye in the sky": (g_eye, "EYE"),
    "AA mine": (g_mine, "AM"),
    "Warrior": (soldier(kit_blade), "WR"),
    "Fedaykin": (soldier(kit_cape, kit_blade), "FD"),
    "Projector": (g_projector, "PR"),
    "Infiltrator": (soldier(kit_hood, head=False), "IF"),
    "Imperial sardaukar": (soldier(kit_helmet, head=False), "IS"),
    "Imperial sardaukar elite": (soldier(kit_helmet, kit_star, head=False), "ISE"),
    "Maker": (g_worm, "MK"),
    "NIAB tank": (g_niab, "NT"),
    "Contaminator": (g_blob, "CN"),
    "Leech": (g_leech, "LC"),
    "Harvester": (g_harvester, "HV"),
    "Carryall": (g_carryall, "CA"),
}


ICON = PICTURE_SIZES["barIconSize"]
ICON_BAND = 22   # the abbreviation sits below this line


def make_icon(glyph, abbreviation, palette):
    icon = vertical_gradient((ICON, ICON), [(0, mix(palette.main, palette.light, 0.12)),
                                            (0.65, palette.main), (1, palette.deep)])
    ImageDraw.Draw(icon).rectangle([0, ICON_BAND * SCALE, ICON * SCALE, ICON * SCALE], fill=palette.deep)
    pen = Pen((ICON, ICON))
    glyph(pen)
    pen.rect(0, ICON_BAND, ICON, ICON, on=False)
    stamp(icon, pen, palette.light, shadow=palette.deep)
    face = font(SANS_CONDENSED_BOLD, 9)
    width = tracked_width(abbreviation, face, 0)
    top = ICON_BAND + (ICON - ICON_BAND - cap_height(face)) / 2 - text_top(face)
    ImageDraw.Draw(icon).text((round((ICON - width) / 2 * SCALE), round(top * SCALE)), abbreviation,
                              font=face, fill=palette.accent)
    return rounded_frame(icon, radius=4 * SCALE, rim=SCALE)


def rounded_frame(image, radius, rim):
    """Clips a picture to a rounded tile whose outer `rim` pixels are black;
    outside the tile it is transparent.  Radius and rim count the picture's own pixels."""
    width, height = image.size
    outer = Image.new("L", (width * SS, height * SS))
    ImageDraw.Draw(outer).rounded_rectangle([0, 0, width * SS - 1, height * SS - 1],
                                            radius=radius * SS, fill=255)
    inner = Image.new("L", outer.size)
    ImageDraw.Draw(inner).rounded_rectangle(
        [rim * SS, rim * SS, (width - rim) * SS - 1, (height - rim) * SS - 1],
        radius=(radius - rim) * SS, fill=255)
    framed = Image.composite(image, Image.new("RGB", image.size, BLACK),
                             inner.resize(image.size, Image.LANCZOS))
    framed.putalpha(outer.resize(image.size, Image.LANCZOS))
    return framed


@dataclass(frozen=True)
class IconItem:
    name: str         # the icon's file name without its ending
    page: Page
    glyph: object
    abbreviation: str
    palette: Palette


def icon_items():
    """Every category-bar item, in page order."""
    for page in PAGES:
        for category, items in page.categories:
            for caption, name in items:
                glyph, abbreviation = ICON_LOOK[caption]
                yield IconItem(name, page, glyph, abbreviation, icon_palette(page, category))


def check_icon_items(items):
    """Stops before one icon overwrites another or two on a page look alike."""
    names = [item.name for item in items]
    if len(names) != CATALOG_SIZE:
        raise SystemExit(f"{len(names)} bar items, expected one for each of the {CATALOG_SIZE} units")
    if len(set(names)) != len(names):
        raise SystemExit("two icons share a file name")
    for page in PAGES:
        labels = [item.abbreviation for item in items if item.page is page]
        if len(set(labels)) != len(labels):
            raise SystemExit(f"two icons on the {page.caption} page share a label")


def scaled_name(name):
    """"ascout.png" at scale 1, "ascout@2x.png" at scale 2, as Qt names high-density twins."""
    stem, dot, suffix = name.rpartition(".")
    return name if SCALE == 1 else f"{stem}@{SCALE}x{dot}{suffix}"


def make_icons():
    items = list(icon_items())
    check_icon_items(items)
    for item in items:
        save_png(make_icon(item.glyph, item.abbreviation, item.palette),
                 ICONS / scaled_name(item.name + ".png"))


# --------------------------------------------------------------------------
# Banners


def house_banner(name, palette, size):
    width, height = size
    band = vertical_gradient(size, [(0, palette.deep), (0.45, palette.main),
                                    (0.6, palette.main), (1, palette.deep)])
    stripes = Image.new("L", scaled(size))
    draw = ImageDraw.Draw(stripes)
    for x in range(-height, width, 6):
        draw.line([(x * SCALE, height * SCALE), ((x + height) * SCALE, 0)], fill=28, width=2 * SCALE)
    fill_mask(band, stripes, palette.deep)
    trim = Image.new("L", scaled(size))
    trim_y = (height - 2) * SCALE
    ImageDraw.Draw(trim).line([(0, trim_y), (width * SCALE, trim_y)], fill=200, width=SCALE)
    fill_mask(band, trim, palette.accent)
    fade = horizontal_ramp(size, [(0, 210), (0.04, 255), (0.45, 255), (1, 0)])
    banner = Image.composite(band, Image.new("RGB", scaled(size), BLACK), fade)
    face = font(SERIF_BOLD, 15)
    x = 22
    y = (height - 1 - cap_height(face)) / 2 - text_top(face)
    diamond = Pen(size)
    diamond.poly([(11, height / 2 - 5), (16, height / 2 - 0.5), (11, height / 2 + 4),
                  (6, height / 2 - 0.5)])
    stamp(banner, diamond, palette.accent)
    lettering(banner, (x, round(y)), name.upper(), face, palette.light, tracking=2.5)
    return banner


def dune_scene(size, horizon, sky, sun, dunes):
    """Sky above a horizon, a low sun, and rows of dunes darkening towards the viewer.

    sky: gradient stops top to horizon; sun: (x, radius, colour) or None;
    dunes: (base height as a share of the picture, amplitude, phase, colour),
    back to front.
    """
    width, height = size
    scene = vertical_gradient(size, [(t * horizon, c) for t, c in sky]
                              + [(1, sky[-1][1])])
    if sun:
        x, radius, color = sun
        glow = Pen(size)
        glow.circle(x, height * horizon, radius * 2.6)
        fill_mask(scene, glow.final().filter(ImageFilter.GaussianBlur(radius * SCALE)).point(
            lambda v: v * 0.45), color)
        disc = Pen(size)
        disc.circle(x, height * horizon, radius)
        fill_mask(scene, disc.final(), mix(color, (255, 255, 255), 0.45))
    for base, amplitude, phase, color in dunes:
        pen = Pen(size)
        edge = [(x, height * base - amplitude * dune_profile(x / width, phase))
                for x in range(0, width + 4, 4)]
        pen.poly(edge + [(width, height), (0, height)])
        fill_mask(scene, pen.final(), color)
    return scene


def dune_profile(t, phase):
    """A smooth wavy ridge line between -1 and 1."""
    return (0.65 * math.sin(2 * math.pi * (1.3 * t + phase))
            + 0.35 * math.sin(2 * math.pi * (3.1 * t + 2 * phase)))


def title_block(scene, xy, title, rule_y, subtitle, colors):
    """A large serif title, a thin rule under it and a small spaced-out subtitle.

    title: (text, size, tracking); subtitle: (text, tracking);
    colors: (title, rule, subtitle).
    """
    (x, top), (text, size, tracking), (small_text, small_tracking) = xy, title, subtitle
    title_color, rule_color, small_color = colors
    face = font(SERIF_BOLD, size)
    lettering(scene, (x, top - text_top(face)), text, face, title_color,
              tracking=tracking, blur=size / 12)
    rule = Pen((scene.width // SCALE, scene.height // SCALE))
    rule.rect(x, rule_y, x + tracked_width(text, face, tracking), rule_y + 1.2)
    stamp(scene, rule, rule_color)
    small = font(SANS_CONDENSED_BOLD, 10)
    lettering(scene, (x + 1, rule_y + 5 - text_top(small)), small_text, small, small_color,
              tracking=small_tracking)


def general_banner(size):
    scene = dune_scene(size, 0.62,
                       [(0, (14, 10, 22)), (0.55, (92, 44, 30)), (1, (222, 142, 62))],
                       (300, 9, (255, 198, 96)),
                       [(0.70, 6, 0.10, (150, 92, 40)), (0.82, 7, 0.45, (96, 56, 22)),
                        (0.96, 8, 0.80, (40, 22, 8))])
    scene = darken_edges(scene, 0.62, 1.05)
    title_block(scene, (22, 16), ("GENERAL", 26, 4), 50, ("HARVESTER  \u00b7  CARRYALL", 1.5),
                (GENERAL.light, GENERAL.accent, GENERAL.accent))
    return scene


def about_banner(size):
    scene = dune_scene(size, 0.66,
                       [(0, (6, 6, 18)), (0.6, (40, 26, 52)), (1, (176, 92, 52))],
                       (332, 11, (255, 186, 96)),
                       [(0.74, 6, 0.62, (118, 70, 36)), (0.86, 7, 0.15, (66, 36, 16)),
                        (1.0, 6, 0.40, (0, 0, 0))])
    for x, y, r in ((60, 14, 0.8), (118, 30, 0.6), (200, 10, 0.7), (250, 26, 0.9),
                    (290, 12, 0.6), (352, 20, 0.8), (384, 40, 0.6), (170, 44, 0.5)):
        star = Pen(size)
        star.circle(x, y, r)
        fill_mask(scene, star.final(), (236, 226, 210))
    scene = darken_edges(scene, 0.6, 1.1)
    fade = Image.new("L", scaled(size))
    for row in range(size[1] * SCALE):
        y = row / SCALE
        ImageDraw.Draw(fade).line([(0, row), (size[0] * SCALE, row)],
                                  fill=255 if y < 88 else round(255 * (size[1] - 1 - y) / 26))
    scene = Image.composite(scene, Image.new("RGB", scaled(size), BLACK), fade)
    title_block(scene, (30, 18), ("KLVR-IE", 40, 5), 65, ("KELVAR  -  INI  EDITOR", 2.2),
                ((252, 220, 150), (222, 150, 70), (236, 214, 180)))
    return scene


# --------------------------------------------------------------------------
# Emblems


EMBLEM = PICTURE_SIZES["emblemSize"]


def roundel(palette, centre, radius):
    """A house-coloured disc with an accent ring on black."""
    size = (EMBLEM, EMBLEM)
    cx, cy = centre
    disc = Pen(size)
    disc.circle(cx, cy, radius)
    shading = radial_mask(scaled(size), 0.0, 0.75)
    shading = ImageChops.offset(shading, round(cx - EMBLEM / 2) * SCALE, round(cy - EMBLEM / 2 - 6) * SCALE)
    body = Image.composite(Image.new("RGB", scaled(size), palette.main),
                           Image.new("RGB", scaled(size), palette.deep), shading)
    emblem = Image.new("RGB", scaled(size), BLACK)
    emblem.paste(body, (0, 0), disc.final())
    ring = Pen(size)
    ring.ring(cx, cy, radius, 1.6)
    fill_mask(emblem, ring.final(), palette.accent)
    inner = Pen(size)
    inner.ring(cx, cy, radius - 3.2, 0.7)
    fill_mask(emblem, inner.final(), mix(palette.accent, palette.deep, 0.5))
    return emblem


def hawk(p):
    p.poly([(37.5, 17), (41.5, 24), (40.5, 50), (37.5, 55)])
    p.poly([(36, 30), (12, 16), (11, 22), (17, 28), (12, 30), (19, 36), (15, 38.5), (22, 43),
            (36, 42)])
    p.poly([(37.5, 48), (42, 47), (46, 59), (37.5, 55.5)])
    p.mirrored()
    p.circle(37.5, 24, 1.4, on=False)


def ram(p):
    p.poly([(37.5, 27), (30, 28), (31, 44), (34, 54), (37.5, 58)])
    p.arc((13, 17, 35, 39), 60, 330, 7)
    p.circle(25, 36.5, 3.6)
    p.mirrored()
    p.poly([(31.5, 35), (36, 37), (35, 39.5), (32, 38)], on=False)
    p.poly([(43.5, 35), (39, 37), (40, 39.5), (43, 38)], on=False)
    p.rect(36.8, 46, 38.2, 54, on=False)


SERPENT_BODY = 6.5
SERPENT_UPPER = ((37.5, 29), 11.5, 90, 290)     # centre, outer radius, arc from, to
SERPENT_LOWER = ((37.5, 45.5), 11.5, 270, 510)


def serpent_ends():
    """Where the body's centre line ends at the head and at the tail."""
    r = SERPENT_UPPER[1] - SERPENT_BODY / 2
    head = arc_end(SERPENT_UPPER[0], r, SERPENT_UPPER[3])
    tail = arc_end(SERPENT_LOWER[0], r, SERPENT_LOWER[3])
    return head, tail


def serpent(p):
    for (cx, cy), r, start, end in (SERPENT_UPPER, SERPENT_LOWER):
        p.arc((cx - r, cy - r, cx + r, cy + r), start, end, SERPENT_BODY)
    head, tail = serpent_ends()
    half = SERPENT_BODY / 2
    p.poly([along(*head, -1, half), along(*head, 4, 5), along(*head, 9, 3.5),
            along(*head, 11, 0), along(*head, 9, -3.5), along(*head, 4, -5),
            along(*head, -1, -half)])
    p.circle(*along(*head, 5.5, -2.2), 1.2, on=False)
    p.poly([along(*tail, -1, half), along(*tail, 8, 0), along(*tail, -1, -half)])


def serpent_tongue(p):
    head, _ = serpent_ends()
    fork = along(*head, 15.5, 0)
    p.line([along(*head, 10.5, 0), fork], 0.9)
    p.line([fork, along(*head, 18, 1.8)], 0.8)
    p.line([fork, along(*head, 18, -1.8)], 0.8)


def great_emblem(palette, glyph, trim=None):
    """A house emblem: the glyph in the light tone, its trim in the accent."""
    emblem = roundel(palette, (37.5, 37.5), 35)
    pen = Pen((EMBLEM, EMBLEM))
    glyph(pen)
    stamp(emblem, pen, palette.light, shadow=palette.deep)
    if trim:
        pen = Pen((EMBLEM, EMBLEM))
        trim(pen)
        fill_mask(emblem, pen.final(), palette.accent)
    return emblem


GREAT_EMBLEMS = {
    "emblem-atreides": (ATREIDES, hawk, None),
    "emblem-harkonnen": (HARKONNEN, ram, None),
    "emblem-ordos": (ORDOS, serpent, serpent_tongue),
}


# Sub-house glyphs, drawn in a disc centred at (37.5, 31).

def crysblade(p):
    curved_blade(p, (37.5, 43), (36, 10), 6, 4.8)
    p.rounded(28, 42.5, 47, 46, r=1.5)
    p.rounded(35.3, 45, 39.7, 51.5, r=1)
    p.circle(37.5, 52.5, 2.4)


def gear(p):
    p.star(37.5, 31, 17, 12.5, points=8)
    p.circle(37.5, 31, 13.5)
    p.circle(37.5, 31, 6.5, on=False)
    for i in range(8):
        a = math.pi * i / 4 + math.pi / 8
        p.circle(37.5 + 16 * math.cos(a), 31 + 16 * math.sin(a), 2.4, on=False)


def imperial_star(p):
    p.star(37.5, 32, 18, 7.5)
    p.star(37.5, 32, 7, 3, on=False)


def navigator_eye(p):
    p.chord((16, 19, 59, 61), 215, 325)
    p.chord((16, 1, 59, 43), 35, 145)
    p.circle(37.5, 31, 7.5, on=False)
    p.circle(37.5, 31, 5)
    p.circle(37.5, 31, 1.8, on=False)


def helix(p):
    for phase in (0, math.pi):
        points = [(37.5 + 10 * math.sin(t / 4 + phase), 15 + t) for t in range(0, 33)]
        p.line(points, 3)
    for t in range(2, 33, 5):
        half = 10 * abs(math.sin(t / 4))
        if half > 3:
            p.line([(37.5 - half + 2, 15 + t), (37.5 + half - 2, 15 + t)], 1.3)


SUB_EMBLEMS = {
    "emblem-fremen": ("FREMEN", FREMEN, crysblade),
    "emblem-ix": ("IX", IX, gear),
    "emblem-sardauker": ("SARDAUKER", SARDAUKER, imperial_star),
    "emblem-guild": ("GUILD", GUILD, navigator_eye),
    "emblem-theilaxu": ("THEILAXU", THEILAXU, helix),
}


def sub_emblem(name, palette, glyph):
    emblem = roundel(palette, (37.5, 31), 27.5)
    pen = Pen((EMBLEM, EMBLEM))
    glyph(pen)
    stamp(emblem, pen, palette.light, shadow=palette.deep)
    face = font(SANS_CONDENSED_BOLD, 9)
    tracking = 0.8
    width = tracked_width(name, face, tracking)
    top = 64 - text_top(face)
    draw_tracked(ImageDraw.Draw(emblem), (round((EMBLEM - width) / 2), top), name, face,
                 palette.accent, tracking)
    return emblem


def emblem_picture(name):
    if name in GREAT_EMBLEMS:
        return great_emblem(*GREAT_EMBLEMS[name])
    return sub_emblem(*SUB_EMBLEMS[name])


# --------------------------------------------------------------------------
# Application icon: a light K before a low sun over dunes, on a rounded tile.
# One set of coordinates on a 256 grid feeds both the SVG and the PNGs.

APP_FRAME = (8, 48)      # inset of the black frame, its corner radius
APP_TILE = (16, 40)      # inset of the scene inside the frame, its corner radius
APP_SKY = ((0.0, (14, 14, 34)), (0.5, (64, 34, 58)), (0.8, (222, 130, 60)), (1.0, (222, 130, 60)))
APP_SUN = ((192, 170), 34, (255, 214, 130))
APP_DUNES = (   # colour, then a start point and (control, end) pairs of quadratic curves
    ((176, 108, 48), ((16, 188), (88, 164), (150, 184), (206, 202), (240, 178))),
    ((60, 32, 14), ((16, 212), (96, 192), (172, 218), (214, 232), (240, 210))),
)
APP_K = ((54, 50), (92, 50), (92, 108), (140, 50), (186, 50), (126, 120), (190, 196),
         (142, 196), (92, 134), (92, 196), (54, 196))
APP_K_COLOR = (252, 222, 156)
APP_K_OUTLINE = 6


def hex_color(color):
    return "#%02x%02x%02x" % color


def num(value):
    return f"{value:g}"


def dune_path(chain):
    (x, y), rest = chain[0], chain[1:]
    curves = " ".join(f"Q{num(cx)} {num(cy)} {num(ex)} {num(ey)}"
                      for (cx, cy), (ex, ey) in zip(rest[::2], rest[1::2]))
    bottom, left = 256 - APP_TILE[0], APP_TILE[0]
    return f"M{num(x)} {num(y)} {curves} V{bottom} H{left} Z"


def k_path():
    return "M" + " L".join(f"{num(x)} {num(y)}" for x, y in APP_K) + " Z"


def app_svg():
    frame, frame_r = APP_FRAME
    tile, tile_r = APP_TILE
    stops = "\n".join(f'      <stop offset="{num(t)}" stop-color="{hex_color(c)}"/>'
                      for t, c in APP_SKY)
    dunes = "\n".join(f'    <path d="{dune_path(chain)}" fill="{hex_color(color)}"/>'
                      for color, chain in APP_DUNES)
    (sx, sy), sr, sun = APP_SUN
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>KLVR-IE</title>
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
{stops}
    </linearGradient>
    <clipPath id="tile">
      <rect x="{tile}" y="{tile}" width="{256 - 2 * tile}" height="{256 - 2 * tile}" rx="{tile_r}"/>
    </clipPath>
  </defs>
  <rect x="{frame}" y="{frame}" width="{256 - 2 * frame}" height="{256 - 2 * frame}" rx="{frame_r}" fill="#000000"/>
  <g clip-path="url(#tile)">
    <rect x="{tile}" y="{tile}" width="{256 - 2 * tile}" height="{256 - 2 * tile}" fill="url(#sky)"/>
    <circle cx="{sx}" cy="{sy}" r="{sr}" fill="{hex_color(sun)}"/>
{dunes}
  </g>
  <path d="{k_path()}" fill="#000000" stroke="#000000" stroke-width="{APP_K_OUTLINE}" stroke-linejoin="round"/>
  <path d="{k_path()}" fill="{hex_color(APP_K_COLOR)}"/>
</svg>
"""


def quadratic_chain(chain, steps=24):
    """Samples a start point and (control, end) pairs into a polyline."""
    out = [chain[0]]
    for (x1, y1), (x2, y2) in zip(chain[1::2], chain[2::2]):
        x0, y0 = out[-1]
        for s in range(1, steps + 1):
            t = s / steps
            out.append(((1 - t) ** 2 * x0 + 2 * (1 - t) * t * x1 + t * t * x2,
                        (1 - t) ** 2 * y0 + 2 * (1 - t) * t * y1 + t * t * y2))
    return out


def app_icon_master():
    """The icon at 1024 x 1024 (the 256 grid drawn four times larger)."""
    scale = 4
    frame, frame_r = APP_FRAME
    tile, tile_r = APP_TILE
    side = (256 - 2 * frame) * scale

    def pts(points):   # grid coordinates to the framed picture's pixels
        return [((x - frame) * scale, (y - frame) * scale) for x, y in points]

    inset = (tile - frame) / (256 - 2 * frame)
    sky = [(0, APP_SKY[0][1])] + [(inset + t * (1 - 2 * inset), c) for t, c in APP_SKY]
    scene = vertical_gradient((side, side), sky + [(1, APP_SKY[-1][1])])
    draw = ImageDraw.Draw(scene)
    (sx, sy), sr, sun = APP_SUN
    draw.ellipse(pts([(sx - sr, sy - sr), (sx + sr, sy + sr)]), fill=sun)
    for color, chain in APP_DUNES:
        draw.polygon(pts(quadratic_chain(chain) + [(256 - tile, 256), (tile, 256)]), fill=color)
    draw.line(pts(APP_K + APP_K[:2]), fill=BLACK, width=APP_K_OUTLINE * scale, joint="curve")
    draw.polygon(pts(APP_K), fill=APP_K_COLOR)
    framed = rounded_frame(scene, frame_r * scale, (tile - frame) * scale)
    icon = Image.new("RGBA", (256 * scale, 256 * scale), (0, 0, 0, 0))
    icon.paste(framed, (frame * scale, frame * scale))
    return icon


def make_app_icons():
    APP.mkdir(parents=True, exist_ok=True)
    master = app_icon_master()
    name = PICTURE_SIZES["programIcon"]
    (APP / f"{name}.svg").write_text(app_svg(), encoding="utf-8")
    for n in PICTURE_SIZES["programIconSizes"]:
        save_png(master.resize((n, n), Image.LANCZOS), APP / f"{name}-{n}.png")


# --------------------------------------------------------------------------


def make_pictures():
    for page in PAGES:
        banner = (general_banner(page.banner_size) if page.letter == "G"
                  else house_banner(page.caption, page.palette, page.banner_size))
        save_jpeg(banner, PICTURES / scaled_name(f"{page.banner}.jpg"))
        for name in page.emblems:
            save_jpeg(emblem_picture(name), PICTURES / scaled_name(f"{name}.jpg"))
    about = PICTURE_SIZES["aboutBanner"]
    save_jpeg(about_banner(tuple(PICTURE_SIZES["aboutBannerSize"])), PICTURES / scaled_name(f"{about}.jpg"))


def main():
    global SCALE
    for SCALE in (1, 2):
        make_pictures()
        make_icons()
    SCALE = 1
    make_app_icons()


if __name__ == "__main__":
    main()
