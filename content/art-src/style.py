"""Shared palette, stroke and text helpers for every Quibbet picture.

All pictures are authored in reference pixels (1 world unit = 100 ref px);
the renderer doubles the size for "@2x" files.
"""

INK = "#3b2a4a"
CREAM = "#fffaf0"
WHITE = "#ffffff"

# Saturated picture colours.
RED = "#e8483f"
ORANGE = "#f59a3a"
YELLOW = "#ffd23f"
GOLD = "#ffc02e"
GREEN = "#5cbf5a"
LEAF = "#8fd16a"
TEAL = "#3fb8b0"
BLUE = "#4a90d9"
SKY = "#8fd0f5"
PURPLE = "#9b6bd1"
PINK = "#f27fa5"
BROWN = "#a0673c"
DARKBROWN = "#6e4528"
TAN = "#e8b27a"
GREY = "#b8b0c0"
NAVY = "#3d4a6b"

# Pastel backgrounds.
PEACH_BG = "#fde8d7"
MINT_BG = "#e3f3e0"
SKY_BG = "#e0eefa"
LAVENDER_BG = "#efe4fa"
BUTTER_BG = "#fff4c9"
ROSE_BG = "#fde4ec"

# The two characters.
TAVI = "#ff9f43"
TAVI_DARK = "#e07b22"
TOMU = "#4fb0e8"
TOMU_DARK = "#2f86c2"

SW = 3.5  # outline width of every shape (ref px)
SW_FINE = 3.0  # outline inside small pictures (card faces)
FONT = "MotoyaLMaru"
# English captions: the rounded face's Latin letters are all one width, which reads like a typewriter; this
# proportional rounded face (content/fonts/latin) sets them instead.
LATIN_FONT = "Quicksand"
LATIN_WEIGHT = "bold"

# The language of the picture being drawn: "ja" for the layouts' own pictures, "en" for their English twins.
LANG = "ja"


def L(ja, en):
    """The caption for the picture being drawn: Japanese, or English for an English twin."""
    return en if LANG == "en" else ja

_ids = [0]


def uid(prefix="id"):
    _ids[0] += 1
    return "%s%d" % (prefix, _ids[0])


def reset_ids():
    _ids[0] = 0


def o(w=SW_FINE, c=INK):
    return ' stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (c, w)


def svg(w, h, body, defs=""):
    d = "<defs>%s</defs>" % defs if defs else ""
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        'width="%g" height="%g" viewBox="0 0 %g %g">%s%s</svg>\n' % (w, h, w, h, d, body)
    )


def union(shapes, fill, w=SW_FINE, extra=""):
    """Outline several overlapping shapes as one silhouette.

    Each shape is an SVG element string without fill/stroke; the first pass
    paints a double-width outline, the second covers the inner half.
    """
    a = "".join(s.replace("/>", ' fill="%s"%s/>' % (fill, o(2 * w)), 1) for s in shapes)
    b = "".join(s.replace("/>", ' fill="%s" %s/>' % (fill, extra), 1) for s in shapes)
    return "<g>%s</g><g>%s</g>" % (a, b)


def text(x, y, s, size, fill=WHITE, ink=INK, edge=None, rim=None, anchor="middle", weight=0.07, ls=0,
         tspans=None):
    """Bold rounded caption: a round-joined ink outline under a fattened fill.

    edge: ink outline width (ref px) outside the glyph; rim: optional white
    halo outside the ink. tspans: list of (char, colour) to colour letters.
    """
    if edge is None:
        edge = max(3.0, size * 0.09)
    fat = size * weight
    face = 'font-family="%s"' % FONT if LANG != "en" else 'font-family="%s" font-weight="%s"' % (
        LATIN_FONT, LATIN_WEIGHT)
    common = 'x="%g" y="%g" %s font-size="%g" text-anchor="%s" letter-spacing="%g"' % (
        x, y, face, size, anchor, ls)

    def content(colour_override=None):
        if tspans is None or colour_override is not None:
            return _esc(s)
        return "".join('<tspan fill="%s" stroke="%s">%s</tspan>' % (c, c, _esc(ch)) for ch, c in tspans)

    out = []
    if rim:
        out.append('<text %s fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round">%s</text>' % (
            common, rim, rim, fat + 2 * edge + 2 * rim_w(size), content(True)))
    out.append('<text %s fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round">%s</text>' % (
        common, ink, ink, fat + 2 * edge, content(True)))
    out.append('<text %s fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round">%s</text>' % (
        common, fill, fill, fat, content()))
    return "".join(out)


def rim_w(size):
    return max(3.0, size * 0.07)


def _esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def rrect(x, y, w, h, r, fill, sw=SW, extra=""):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s %s/>' % (
        x, y, w, h, r, fill, o(sw) if sw else "", extra)


def circle(cx, cy, r, fill, sw=SW_FINE, extra=""):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"%s %s/>' % (cx, cy, r, fill, o(sw) if sw else "", extra)


def ellipse(cx, cy, rx, ry, fill, sw=SW_FINE, extra=""):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"%s %s/>' % (
        cx, cy, rx, ry, fill, o(sw) if sw else "", extra)


def path(d, fill, sw=SW_FINE, extra=""):
    return '<path d="%s" fill="%s"%s %s/>' % (d, fill, o(sw) if sw else "", extra)


def line(x1, y1, x2, y2, w=SW_FINE, c=INK):
    return '<path d="M%g %g L%g %g" fill="none"%s/>' % (x1, y1, x2, y2, o(w, c))


def g(body, tr=""):
    return '<g transform="%s">%s</g>' % (tr, body) if tr else "<g>%s</g>" % body


def shine(cx, cy, rx, ry, rot=-30, op=0.55):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#ffffff" opacity="%g" transform="rotate(%g %g %g)"/>' % (
        cx, cy, rx, ry, op, rot, cx, cy)


def eyes(x1, x2, y, r=3.2):
    """Two dot eyes with a tiny highlight."""
    s = ""
    for x in (x1, x2):
        s += '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (x, y, r, INK)
        s += '<circle cx="%g" cy="%g" r="%g" fill="#fff"/>' % (x - r * 0.35, y - r * 0.4, r * 0.38)
    return s


def smile(cx, cy, w, depth=None, sw=SW_FINE):
    depth = w * 0.45 if depth is None else depth
    return '<path d="M%g %g Q%g %g %g %g" fill="none"%s/>' % (cx - w / 2, cy, cx, cy + depth, cx + w / 2, cy, o(sw))


def cheeks(x1, x2, y, r=4.5, c="#ff8fa3", op=0.7):
    return "".join('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" opacity="%g"/>' % (x, y, r, r * 0.65, c, op)
                   for x in (x1, x2))


def sparkle(cx, cy, r, fill=YELLOW, sw=2.5):
    """Four-pointed twinkle."""
    k = r * 0.28
    d = "M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (
        cx, cy - r, cx + k, cy - k, cx + r, cy, cx + k, cy + k, cx, cy + r, cx - k, cy + k, cx - r, cy,
        cx - k, cy - k, cx, cy - r)
    return path(d, fill, sw)


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    import math
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join("%.2f %.2f" % p for p in pts) + " Z"
