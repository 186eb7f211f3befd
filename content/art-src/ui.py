"""Buttons, digits, panels and small marks."""
import math

from style import *  # noqa: F401,F403
import chars

# Button colours: (face, shade underneath)
C_ORANGE = ("#ffb347", "#e07b22")
C_GREEN = ("#7ccf5c", "#479a37")
C_PINK = ("#f58fb5", "#cf5f8a")
C_BLUE = ("#5fb3ee", "#2f7fc2")
C_GOLD = ("#ffd23f", "#e0a31a")
C_PURPLE = ("#ae86e0", "#7d55b8")
C_TEAL = ("#4fcbc0", "#2c958c")
C_RED = ("#ff7050", "#d2452e")
C_CREAM = ("#fff8e8", "#e7d5b5")


def pill(w, h, col, rx=None, inset=3.0):
    """Raised button plate: face colour over a darker lip, one ink outline."""
    face, dark = col
    x = y = inset
    W, H = w - 2 * inset, h - 2 * inset
    rx = min(H / 2, rx if rx is not None else H / 2)
    lip = max(5.0, H * 0.09)
    cid = uid("pill")
    clip = '<clipPath id="%s"><rect x="%g" y="%g" width="%g" height="%g" rx="%g"/></clipPath>' % (cid, x, y, W, H, rx)
    return ("<defs>%s</defs>" % clip +
            '<g clip-path="url(#%s)">' % cid +
            '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (x, y, W, H, dark) +
            '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>' % (x, y - rx, W, H - lip + rx, rx, face) +
            '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="#fff" opacity="0.35"/>' % (
                x + min(rx, 30) * 0.7, y + 5, W - min(rx, 30) * 1.4, max(6, (H - lip) * 0.22), max(3, (H - lip) * 0.11)) +
            "</g>" +
            '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="none"%s/>' % (x, y, W, H, rx, o(SW + 0.5)))


def round_plate(col, size=104):
    face, dark = col
    c = size / 2.0
    r = c - 4
    lip = 6
    cid = uid("rb")
    return ('<defs><clipPath id="%s"><circle cx="%g" cy="%g" r="%g"/></clipPath></defs>' % (cid, c, c, r) +
            circle(c, c, r, dark, 0) +
            '<g clip-path="url(#%s)"><circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cid, c, c - lip, r, face) +
            '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#fff" opacity="0.35"/></g>' % (c, c - r * 0.62, r * 0.55,
                                                                                            r * 0.2) +
            circle(c, c, r, "none", SW + 0.5))


def mini_card(x, y, w, h, fill=CREAM, sw=2.5):
    return rrect(x, y, w, h, min(w, h) * 0.18, fill, sw)


def mini_back(x, y, w, h, sw=2.5):
    return (rrect(x, y, w, h, min(w, h) * 0.18, "#6b5bb5", sw) +
            rrect(x + w * 0.2, y + h * 0.16, w * 0.6, h * 0.68, min(w, h) * 0.1, "none", 0,
                  'stroke="#ffd23f" stroke-width="%g"' % (sw * 0.7)))


def mode_button(kind):
    w, h = 440, 130
    if kind == 0:
        body = pill(w, h, C_ORANGE, 40)
        grid = ""
        for r in range(2):
            for c in range(4):
                grid += mini_back(30 + c * 27, 30 + r * 34, 22, 28)
        return body + grid + text(290, 86, L("8まい", "8 cards"), L(58, 54))
    if kind == 1:
        body = pill(w, h, C_GREEN, 40)
        grid = ""
        for r in range(4):
            for c in range(4):
                grid += mini_back(34 + c * 24, 15 + r * 23, 19, 20, 2.2)
        return body + grid + text(L(296, 290), 86, L("16まい", "16 cards"), L(58, 50))
    body = pill(w, h, C_PINK, 40)
    return (body + chars.place(chars.tavi, 16, 14, 94) + chars.place(chars.tomu, 84, 14, 94) +
            text(L(298, 300), 84, L("ふたりで", "2 players"), L(52, 48)))


def speaker(cx, cy, s=1.0, fill=WHITE):
    d = "M%g %g L%g %g L%g %g L%g %g L%g %g L%g %g Z" % (
        cx - 26 * s, cy - 10 * s, cx - 14 * s, cy - 10 * s, cx + 2 * s, cy - 24 * s, cx + 2 * s, cy + 24 * s,
        cx - 14 * s, cy + 10 * s, cx - 26 * s, cy + 10 * s)
    waves = ('<path d="M%g %g Q%g %g %g %g M%g %g Q%g %g %g %g" fill="none"%s/>' % (
        cx + 12 * s, cy - 10 * s, cx + 20 * s, cy, cx + 12 * s, cy + 10 * s,
        cx + 19 * s, cy - 19 * s, cx + 33 * s, cy, cx + 19 * s, cy + 19 * s, o(4.5 * s)))
    return path(d, fill, SW) + waves


def note(cx, cy, s=1.0, fill=WHITE):
    return (ellipse(cx - 8 * s, cy + 14 * s, 8 * s, 6 * s, fill, 3, 'transform="rotate(-20 %g %g)"' % (cx - 8 * s, cy + 14 * s)) +
            path("M%g %g L%g %g Q%g %g %g %g" % (cx, cy + 14 * s, cx, cy - 16 * s, cx + 10 * s, cy - 8 * s,
                                               cx + 14 * s, cy + 2 * s), "none", 4))


def trophy(cx, cy, s=1.0):
    k = s
    cup = ("M%g %g L%g %g Q%g %g %g %g Q%g %g %g %g Z" % (
        cx - 22 * k, cy - 24 * k, cx + 22 * k, cy - 24 * k, cx + 22 * k, cy + 8 * k, cx, cy + 10 * k,
        cx - 22 * k, cy + 8 * k, cx - 22 * k, cy - 24 * k))
    handles = ('<path d="M%g %g Q%g %g %g %g M%g %g Q%g %g %g %g" fill="none"%s/>' % (
        cx - 21 * k, cy - 16 * k, cx - 36 * k, cy - 16 * k, cx - 17 * k, cy + 4 * k,
        cx + 21 * k, cy - 16 * k, cx + 36 * k, cy - 16 * k, cx + 17 * k, cy + 4 * k, o(4.5 * k)))
    return (handles + rrect(cx - 5 * k, cy + 8 * k, 10 * k, 12 * k, 2, GOLD, 3) +
            rrect(cx - 16 * k, cy + 19 * k, 32 * k, 9 * k, 3 * k, "#e0a31a", 3) +
            path(cup, GOLD, SW) + path(star_points(cx, cy - 9 * k, 9 * k, 4 * k), WHITE, 0) +
            shine(cx - 12 * k, cy - 12 * k, 3 * k, 7 * k, 10))


def round_button(kind):
    s = 104
    if kind == "sound":
        return round_plate(C_BLUE) + speaker(44, 50, 0.95) + note(80, 36, 0.55)
    if kind == "rank":
        return round_plate(C_GOLD) + trophy(52, 50, 1.1)
    if kind == "howto":
        return round_plate(C_GREEN) + text(52, 74, "?", 66, weight=0.1)
    if kind == "clct":
        return (round_plate(C_PINK) +
                g(mini_back(0, 0, 34, 44, 3), "rotate(-14 52 50) translate(24 26)") +
                g(mini_card(0, 0, 34, 44, CREAM, 3) + path(
                    "M17 34 C7 27 4 20 7 15 C10 10 16 11 17 16 C18 11 24 10 27 15 C30 20 27 27 17 34 Z", PINK, 2.5),
                  "rotate(10 52 50) translate(42 26)"))
    if kind == "applist":
        tiles = ""
        cols = [RED, GOLD, GREEN, BLUE]
        for i, c in enumerate(cols):
            tiles += rrect(28 + (i % 2) * 26, 24 + (i // 2) * 26, 22, 22, 6, c, 3)
        return round_plate(C_PURPLE) + tiles
    if kind == "site":
        return (round_plate(C_TEAL) + rrect(33, 50, 38, 28, 3, "#fff1d6", 3) +
                path("M24 54 L52 28 L80 54 Z", RED, SW) + rrect(46, 60, 12, 18, 3, BROWN, 2.5))
    if kind == "back":
        return (round_plate(C_ORANGE) +
                path("M22 44 L44 24 L44 36 L76 36 Q82 36 82 44 Q82 52 76 52 L44 52 L44 64 Z", WHITE, SW) +
                text(52, 88, L("もどる", "BACK"), 17, edge=2.6))
    raise ValueError(kind)


def sound_off_mark():
    return ('<path d="M18 18 L86 86" fill="none"%s/>' % o(26, WHITE) +
            '<path d="M18 18 L86 86" fill="none"%s/>' % o(19) +
            '<path d="M18 18 L86 86" fill="none"%s/>' % o(12, "#e8333a"))


def share_icon(cx, cy, s=1.0):
    pts = [(cx + 12 * s, cy - 14 * s), (cx - 12 * s, cy), (cx + 12 * s, cy + 14 * s)]
    ln = '<path d="M%g %g L%g %g L%g %g" fill="none"%s/>' % (pts[0] + pts[1] + pts[2] + (o(4),))
    return ln + "".join(circle(x, y, 8 * s, WHITE, 3) for x, y in pts)


def share_button():
    return pill(220, 104, C_BLUE) + share_icon(56, 50) + text(136, 63, L("シェア", "Share"), 34)


def start_button():
    return (pill(360, 130, C_RED) + path("M52 40 L84 60 L52 80 Z", WHITE, SW) +
            text(206, 80, L("スタート", "Start"), L(54, 58)))


def small_text_button(label):
    return pill(220, 96, C_CREAM) + text(110, 58, label, 28, fill=INK, edge=0.01, weight=0.05)


def blank(w, h):
    return pill(w, h, C_GOLD)


# ---- game screen ----------------------------------------------------------

def crct_pair():
    ring = ('<circle cx="150" cy="150" r="104" fill="none" stroke="%s" stroke-width="52"/>' % INK +
            '<circle cx="150" cy="150" r="104" fill="none" stroke="#ff6a3d" stroke-width="42"/>' +
            '<path d="M78 96 A90 90 0 0 1 150 58" fill="none" stroke="#fff" stroke-width="10" '
            'stroke-linecap="round" opacity="0.6"/>')
    return (ring + sparkle(262, 46, 26) + sparkle(36, 254, 20) + sparkle(270, 250, 14, WHITE) +
            sparkle(34, 40, 14, WHITE))


def crct_miss():
    bars = ['<rect x="118" y="22" width="64" height="256" rx="32" transform="rotate(45 150 150)"/>',
            '<rect x="118" y="22" width="64" height="256" rx="32" transform="rotate(-45 150 150)"/>']
    return (union(bars, "#3d8fe0", SW + 1) +
            '<path d="M88 70 L112 94" fill="none" stroke="#fff" stroke-width="9" stroke-linecap="round" '
            'opacity="0.55"/>')


def turn_board(who):
    col = (TAVI, TAVI_DARK) if who == "tavi" else (TOMU, TOMU_DARK)
    fn = chars.tavi if who == "tavi" else chars.tomu
    label = L("タヴィのばん", "Tavi's turn") if who == "tavi" else L("トムのばん", "Tomu's turn")
    face, dark = col
    return (pill(360, 90, (face, dark)) + circle(48, 45, 34, WHITE, SW) +
            chars.place_c(fn, 48, 46, 62) + text(206, 60, label, 38))


def hud_panel(h=150):
    return ('<rect x="3" y="3" width="594" height="%g" rx="32" fill="#7d6bc4" fill-opacity="0.55" '
            'stroke="%s" stroke-width="%g" stroke-opacity="0.85"/>' % (h - 6, INK, SW) +
            '<rect x="12" y="12" width="576" height="%g" rx="24" fill="none" stroke="#ffffff" '
            'stroke-width="3" stroke-opacity="0.9"/>' % (h - 24))


def find_label():
    return (g(mini_back(0, 0, 34, 44, 3), "rotate(-16 35 35) translate(10 14)") +
            g(mini_card(0, 0, 34, 44, CREAM, 3) + path(star_points(17, 23, 11, 5), YELLOW, 2.2),
              "rotate(12 35 35) translate(27 12)"))


def clock_icon():
    return ('<path d="M20 58 L14 65 M50 58 L56 65" fill="none"%s/>' % o(4.5) +
            path("M12 22 A12 12 0 0 1 28 10 Z", RED, 3) + path("M58 22 A12 12 0 0 0 42 10 Z", RED, 3) +
            circle(35, 37, 25, RED, SW) + circle(35, 37, 19, WHITE, 0) +
            '<path d="M35 24 L35 37 L45 42" fill="none"%s/>' % o(4) + circle(35, 37, 2.5, INK, 0))


# ---- digits ---------------------------------------------------------------

RSLT_COLOURS = ["#ff6a3d", "#ff9f2e", "#ffc400", "#5cbf5a", "#3fb8b0", "#4a90d9", "#9b6bd1", "#f27fa5",
                "#ff6a3d", "#3fb8b0"]


def digit(d, w, h, fill, size, base, tilt=0.0, edge=None):
    t = text(w / 2.0, base, str(d), size, fill=fill, edge=edge, weight=0.06)
    return g(t, "rotate(%g %g %g)" % (tilt, w / 2.0, h / 2.0)) if tilt else t


def game_digit(d):
    return digit(d, 40, 56, WHITE, 49, 47, edge=4)


def best_digit(d):
    return digit(d, 32, 44, GOLD, 41, 36, edge=3.4)


def rslt_digit(d):
    return digit(d, 56, 80, RSLT_COLOURS[d], 70, 67, tilt=(-4 if d % 2 else 4), edge=5)
