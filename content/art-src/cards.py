"""The 40 card faces and the card back (100x130 ref each).

Every picture is drawn in a 100x100 box; face() frames it on the card.
Faces are told apart by silhouette first, colour second.
"""
import math

from style import *  # noqa: F401,F403

CARD_W, CARD_H = 100, 130


def frame(inner, fill=CREAM):
    return (rrect(2.5, 2.5, 95, 125, 12, fill, SW) +
            '<rect x="8" y="8" width="84" height="114" rx="8" fill="none" stroke="#eadfcf" stroke-width="2" '
            'stroke-dasharray="0.1 5" stroke-linecap="round"/>' + inner)


def face(n):
    name, fn = FACES[n]
    return frame(g(fn(), "translate(6 21) scale(0.88)"))


# ---- pictures -----------------------------------------------------------

def apple():
    return (path("M50 30 C35 18 12 24 14 50 C16 76 34 92 50 84 C66 92 84 76 86 50 C88 24 65 18 50 30 Z", RED) +
            shine(31, 46, 5, 10, 20) +
            path("M48 31 Q46 19 52 10 L58 12 Q53 20 54 31 Z", DARKBROWN, 2.5) +
            path("M56 22 Q68 6 82 13 Q72 30 56 22 Z", GREEN))


def star():
    return path(star_points(50, 54, 42, 19), YELLOW, 3.5) + shine(40, 40, 4, 8, 30)


def heart():
    return (path("M50 86 C20 66 8 46 16 30 C24 14 44 16 50 32 C56 16 76 14 84 30 C92 46 80 66 50 86 Z", PINK) +
            shine(29, 34, 5, 9, 35))


def _crescent(c1, r1, c2, r2):
    (x1, y1), (x2, y2) = c1, c2
    d = math.hypot(x2 - x1, y2 - y1)
    a = (r1 * r1 - r2 * r2 + d * d) / (2 * d)
    h = math.sqrt(r1 * r1 - a * a)
    mx, my = x1 + a * (x2 - x1) / d, y1 + a * (y2 - y1) / d
    px, py = -(y2 - y1) / d * h, (x2 - x1) / d * h
    p1 = (mx + px, my + py)
    p2 = (mx - px, my - py)
    return "M%.2f %.2f A%g %g 0 1 1 %.2f %.2f A%g %g 0 0 0 %.2f %.2f Z" % (
        p1[0], p1[1], r1, r1, p2[0], p2[1], r2, r2, p1[0], p1[1])


def moon():
    d = _crescent((46, 52), 38, (68, 38), 30)
    return (path(d, "#ffe48a", 3.5) +
            '<path d="M27 58 Q31 63 36 58" fill="none"%s/>' % o(2.8) +
            cheeks(30, 0, 66, 4)[:0] + '<ellipse cx="33" cy="67" rx="4" ry="2.6" fill="#ff8fa3" opacity="0.7"/>')


def sun():
    rays = ""
    for i in range(8):
        a = math.radians(i * 45)
        c, s = math.cos(a), math.sin(a)
        p = [(50 + 44 * c, 50 + 44 * s), (50 + 28 * c - 9 * s, 50 + 28 * s + 9 * c),
             (50 + 28 * c + 9 * s, 50 + 28 * s - 9 * c)]
        rays += path("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (p[0] + p[1] + p[2]), ORANGE, 3)
    return (rays + circle(50, 50, 27, YELLOW, 3.5) + eyes(41, 59, 47, 3.2) + smile(50, 56, 14) +
            cheeks(36, 64, 57, 4))


def fish():
    return (path("M14 50 Q36 22 64 40 L86 24 Q80 50 86 76 L64 60 Q36 78 14 50 Z", BLUE) +
            path("M40 30 Q48 22 58 30", "none", 3) +
            path("M50 38 Q56 50 50 62", "none", 2.5) +
            eyes(30, 30, 46, 4)[:0] + circle(29, 46, 5.5, WHITE, 2.5) + circle(30, 47, 2.6, INK, 0) +
            path("M20 56 Q24 58 28 56", "none", 2.5))


def cat():
    head = "M20 44 L22 12 L42 28 Q50 26 58 28 L78 12 L80 44 Q86 80 50 82 Q14 80 20 44 Z"
    return (path(head, ORANGE) +
            path("M27 22 L28 32 L35 28 Z", PINK, 0) + path("M73 22 L72 32 L65 28 Z", PINK, 0) +
            path("M36 36 L40 44 M50 32 L50 42 M64 36 L60 44", "none", 2.5) +
            eyes(38, 62, 54, 4) +
            path("M46 60 L54 60 L50 65 Z", PINK, 2) +
            '<path d="M50 65 Q45 71 41 67 M50 65 Q55 71 59 67" fill="none"%s/>' % o(2.5) +
            '<path d="M8 58 L28 61 M8 68 L28 66 M92 58 L72 61 M92 68 L72 66" fill="none"%s/>' % o(2.2))


def dog():
    return (ellipse(50, 52, 30, 30, TAN) +
            path("M24 28 Q8 30 10 58 Q12 70 22 66 Q30 50 30 34 Z", DARKBROWN) +
            path("M76 28 Q92 30 90 58 Q88 70 78 66 Q70 50 70 34 Z", DARKBROWN) +
            ellipse(50, 66, 16, 12, "#fff1d6", 0) +
            eyes(39, 61, 48, 4) +
            ellipse(50, 59, 7, 5, INK, 0) +
            path("M50 64 L50 68 M50 68 Q44 73 40 69 M50 68 Q56 73 60 69", "none", 2.5) +
            path("M46 71 Q46 80 50 80 Q54 80 54 71 Z", "#ff7a8a", 2.2))


def house():
    return (rrect(60, 16, 10, 22, 2, BROWN, 3) +
            rrect(22, 46, 56, 40, 3, "#fff1d6", 3) +
            path("M12 50 L50 16 L88 50 Z", RED, 3.5) +
            rrect(43, 62, 16, 24, 4, BROWN, 3) + circle(55, 75, 1.6, INK, 0) +
            rrect(27, 56, 12, 12, 2, SKY, 2.5) + rrect(63, 56, 12, 12, 2, SKY, 2.5))


def tree():
    circles = ['<circle cx="%g" cy="%g" r="%g"/>' % c for c in
               ((50, 28, 20), (32, 44, 18), (68, 44, 18), (50, 52, 20), (38, 58, 12), (62, 58, 12))]
    return (rrect(43, 54, 14, 34, 4, BROWN, 3) + union(circles, GREEN) +
            circle(40, 36, 3.5, "#ff6b6b", 2) + circle(62, 30, 3.5, "#ff6b6b", 2) + circle(58, 54, 3.5, "#ff6b6b", 2) +
            '<path d="M36 88 L64 88" fill="none"%s/>' % o(3))


def car():
    body = "M10 68 L10 54 Q12 46 22 45 L32 44 L40 30 Q42 26 47 26 L66 26 Q71 26 74 31 L81 44 Q90 46 90 55 L90 68 Z"
    return (path(body, RED, 3.5) +
            path("M43 42 L48 31 L56 31 L56 42 Z", SKY, 2.5) + path("M61 42 L61 31 L67 31 L73 42 Z", SKY, 2.5) +
            circle(29, 68, 10, NAVY, 3) + circle(29, 68, 3.5, GREY, 0) +
            circle(71, 68, 10, NAVY, 3) + circle(71, 68, 3.5, GREY, 0) +
            rrect(83, 50, 6, 5, 2, YELLOW, 2))


def boat():
    return (path("M50 14 L50 60", "none", 3.5) +
            path("M54 18 L54 58 L82 58 Z", WHITE, 3) +
            path("M46 26 L46 58 L24 58 Z", YELLOW, 3) +
            path("M50 14 L62 18 L50 22 Z", RED, 2.5) +
            path("M12 62 L88 62 L76 80 L24 80 Z", BROWN, 3.5) +
            '<path d="M8 88 Q16 82 24 88 Q32 94 40 88 Q48 82 56 88 Q64 94 72 88 Q80 82 92 88" fill="none"%s/>'
            % o(3, BLUE))


def flower():
    pet = ""
    for i in range(5):
        a = math.radians(-90 + i * 72)
        pet += circle(50 + 17 * math.cos(a), 40 + 17 * math.sin(a), 13, "#c48ae8", 3)
    return (path("M50 58 Q48 74 50 90", "none", 4, ) + '<path d="M50 58 Q48 74 50 90" fill="none"%s/>' % o(2.5, GREEN) +
            path("M50 78 Q62 64 74 70 Q64 84 50 78 Z", GREEN, 2.8) +
            pet + circle(50, 40, 11, YELLOW, 3) + eyes(46, 54, 39, 1.8)[:0])


def balloon():
    return ('<path d="M50 74 Q42 82 52 88 Q60 94 50 98" fill="none"%s/>' % o(2.5) +
            path("M50 10 C72 10 82 30 78 46 C74 62 60 70 50 72 C40 70 26 62 22 46 C18 30 28 10 50 10 Z", PURPLE, 3.5) +
            path("M45 76 L50 70 L55 76 Z", PURPLE, 2.5) + shine(36, 30, 5, 10, 20))


def umbrella():
    canopy = ("M10 52 Q12 16 50 14 Q88 16 90 52 Q85 46 80 52 Q75 46 70 52 Q60 44 50 52 Q40 44 30 52 "
              "Q25 46 20 52 Q15 46 10 52 Z")
    return ('<path d="M50 46 L50 80 Q50 90 41 90 Q33 90 33 82" fill="none"%s/>' % o(8) +
            '<path d="M50 46 L50 80 Q50 90 41 90 Q33 90 33 82" fill="none"%s/>' % o(3.2, "#e0b07a") +
            path(canopy, TEAL, 3.5) +
            path("M50 14 Q38 30 30 52 M50 14 Q62 30 70 52", "none", 2.5) +
            '<path d="M50 14 L50 7" fill="none"%s/>' % o(4))


def rocket():
    return (path("M40 62 Q50 96 60 62 Z", ORANGE, 3) + path("M45 62 Q50 82 55 62 Z", YELLOW, 0) +
            path("M33 46 L16 68 L34 66 Z", RED, 3) + path("M67 46 L84 68 L66 66 Z", RED, 3) +
            path("M50 8 Q72 26 68 66 L32 66 Q28 26 50 8 Z", "#f3eefc", 3.5) +
            path("M50 8 Q61 17 65 28 L35 28 Q39 17 50 8 Z", RED, 3) +
            circle(50, 44, 8, SKY, 3) + shine(47, 42, 2, 3.5, 30))


def cloud():
    d = ("M20 74 Q6 74 8 60 Q10 48 24 50 Q22 30 42 30 Q54 18 68 32 Q86 30 86 50 Q96 54 92 66 "
         "Q90 74 80 74 Z")
    return (path(d, "#d6ecff", 3.5) + eyes(40, 62, 54, 3.5) + smile(51, 61, 12) + cheeks(34, 68, 62, 4) +
            path("M30 84 Q27 90 30 92 Q33 90 30 84 Z", BLUE, 2) + path("M52 84 Q49 90 52 92 Q55 90 52 84 Z", BLUE, 2) +
            path("M72 84 Q69 90 72 92 Q75 90 72 84 Z", BLUE, 2))


def ice_cream():
    cone = path("M30 52 L50 94 L70 52 Z", "#e9b46a", 3.2)
    waffle = '<path d="M38 58 L56 84 M48 56 L62 70 M62 56 L44 84 M52 56 L38 70" fill="none"%s/>' % o(2, "#b98540")
    scoops = union(['<circle cx="50" cy="50" r="21"/>', '<circle cx="50" cy="28" r="16"/>'], "#f9a8c6")
    top = (ellipse(50, 50, 21, 0.01, "none", 0) +
           '<path d="M30 52 Q36 60 42 53 Q48 61 54 53 Q60 61 70 52" fill="none"%s/>' % o(3))
    mint = path("M29 50 Q31 32 50 32 Q69 32 71 50 Q64 58 58 52 Q52 60 46 52 Q38 60 29 50 Z", "#9fe0c0", 3)
    return (cone + waffle + mint +
            path("M36 30 Q36 14 50 13 Q64 14 64 30 Q58 36 50 33 Q42 37 36 30 Z", "#f9a8c6", 3) +
            circle(54, 10, 5, RED, 2.5) + top[:0] + scoops[:0])


def cake():
    return (rrect(14, 52, 72, 34, 7, "#fff1d6", 3.5) +
            path("M14 60 Q14 50 24 50 L76 50 Q86 50 86 60 Q82 70 77 62 Q72 72 66 62 Q60 72 54 62 Q48 72 42 62 "
                 "Q36 72 30 62 Q24 72 20 62 Q16 70 14 60 Z", PINK, 3) +
            rrect(14, 74, 72, 5, 2, "#f6c48a", 0) +
            rrect(45, 26, 10, 24, 3, SKY, 2.8) +
            path("M50 8 Q58 18 50 22 Q42 18 50 8 Z", ORANGE, 2.5) +
            circle(28, 46, 5, RED, 2.5) + circle(72, 46, 5, RED, 2.5))


def bell():
    return ('<path d="M50 16 L50 8" fill="none"%s/>' % o(4) + circle(50, 8, 4.5, GOLD, 2.5) +
            path("M50 14 Q28 16 28 46 L26 64 Q14 70 16 76 L84 76 Q86 70 74 64 L72 46 Q72 16 50 14 Z", GOLD, 3.5) +
            circle(50, 82, 7, "#e89a20", 3) +
            path("M28 64 L72 64", "none", 2.5) + shine(38, 34, 4, 10, 15))


def key():
    k = (rrect(42, 45, 48, 11, 4, GOLD, 3.2) +
         rrect(68, 53, 8, 16, 2.5, GOLD, 3) + rrect(80, 53, 8, 22, 2.5, GOLD, 3) +
         rrect(42, 45, 30, 11, 4, GOLD, 0) +
         circle(28, 50, 20, GOLD, 3.5) + circle(28, 50, 8, CREAM, 3))
    return g(k, "rotate(-32 50 52) translate(0 4)")


def leaf():
    return (path("M20 82 Q16 38 54 20 Q74 12 86 14 Q88 40 74 62 Q52 88 20 82 Z", LEAF, 3.5) +
            '<path d="M20 82 Q48 56 80 20 M34 66 L34 50 M46 54 L46 38 M58 42 L58 30 M34 66 L52 68 M46 54 L64 56" '
            'fill="none"%s/>' % o(2.5) +
            '<path d="M20 82 L12 92" fill="none"%s/>' % o(3.5))


def mushroom():
    cap = "M10 56 Q10 16 50 14 Q90 16 90 56 Q50 66 10 56 Z"
    return (path("M34 56 Q30 80 36 88 L64 88 Q70 80 66 56 Z", "#fff1d6", 3.2) +
            path(cap, RED, 3.5) +
            circle(32, 36, 6.5, WHITE, 2.5) + circle(56, 26, 5, WHITE, 2.5) + circle(70, 44, 6, WHITE, 2.5) +
            circle(48, 48, 4.5, WHITE, 2.5) +
            eyes(44, 56, 72, 2.6) + smile(50, 78, 6, 3, 2.2))


def _spiral(cx, cy, r0, turns=2.2):
    pts = []
    n = 60
    for i in range(n + 1):
        t = i / n
        a = t * turns * 2 * math.pi
        r = r0 * (1 - t * 0.92)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join("%.2f %.2f" % p for p in pts)


def snail():
    return (path("M10 84 Q8 74 18 72 L22 50 Q22 42 28 42 Q34 42 34 50 L36 70 L84 70 Q92 72 90 84 Z", "#c8e27a", 3.2) +
            '<path d="M24 44 L18 28 M31 44 L34 28" fill="none"%s/>' % o(2.5) +
            circle(18, 27, 3.5, INK, 0) + circle(34, 27, 3.5, INK, 0) +
            circle(60, 48, 25, ORANGE, 3.5) +
            '<path d="%s" fill="none"%s/>' % (_spiral(60, 48, 21), o(3)) +
            smile(26, 58, 6, 3, 2.2))


def bird():
    return ('<path d="M14 86 L88 86" fill="none"%s/>' % o(5, DARKBROWN) +
            path("M74 50 L92 40 L88 62 Z", "#3c7fd0", 3) +
            ellipse(50, 56, 28, 26, SKY, 3.5) +
            ellipse(46, 66, 16, 12, "#e8f6ff", 0) +
            path("M20 48 L8 54 L21 58 Z", ORANGE, 2.8) +
            path("M42 58 Q52 38 74 46 Q72 66 48 70 Z", "#3c7fd0", 3.2) +
            eyes(34, 34, 46, 3.6) +
            '<path d="M42 80 L40 86 M56 80 L58 86" fill="none"%s/>' % o(3, ORANGE))


def turtle():
    return (ellipse(30, 70, 8, 7, "#b4dd7f", 3) + ellipse(70, 70, 8, 7, "#b4dd7f", 3) +
            rrect(76, 50, 12, 12, 5, "#b4dd7f", 3) + circle(88, 46, 11, "#b4dd7f", 3) + eyes(91, 91, 44, 2.4) +
            smile(89, 50, 6, 2.5, 2) +
            path("M12 64 L8 68 L14 68 Z", "#b4dd7f", 2.5) +
            path("M14 66 Q16 26 50 26 Q84 26 86 66 Z", GREEN, 3.5) +
            path("M40 40 L50 34 L60 40 L58 52 L42 52 Z", "#3f9a44", 2.5) +
            path("M24 58 L30 50 L40 52 M60 52 L70 50 L76 58", "none", 2.5) +
            rrect(12, 62, 76, 8, 4, "#7fcf6a", 3))


def cherry():
    return ('<path d="M32 66 Q36 36 58 16 M64 62 Q62 40 58 16" fill="none"%s/>' % o(3.2, DARKBROWN) +
            path("M58 16 Q72 6 84 16 Q72 26 58 16 Z", GREEN, 2.8) +
            circle(31, 70, 16, RED, 3.5) + circle(65, 66, 16, RED, 3.5) +
            shine(25, 64, 3, 6, 30) + shine(59, 60, 3, 6, 30))


def carrot():
    return (path("M46 24 Q36 6 40 4 Q50 10 50 24 Z", GREEN, 2.8) +
            path("M50 24 Q50 4 60 4 Q62 14 54 26 Z", GREEN, 2.8) +
            path("M44 26 Q30 12 26 16 Q30 26 44 30 Z", GREEN, 2.8) +
            path("M32 32 Q50 22 68 32 Q64 62 52 92 Q50 96 48 92 Q36 62 32 32 Z", "#f5832e", 3.5) +
            '<path d="M38 44 L46 44 M56 54 L63 54 M42 66 L49 66 M52 78 L57 78" fill="none"%s/>' % o(2.5))


def banana():
    return (path("M18 22 Q16 70 60 80 Q80 84 90 72 Q92 66 84 66 Q46 70 28 22 Z", YELLOW, 3.5) +
            '<path d="M26 30 Q34 62 70 72" fill="none"%s/>' % o(2.2, "#e0a820") +
            path("M18 22 L16 12 L26 12 L28 22 Z", DARKBROWN, 2.8) +
            circle(88, 70, 2.5, DARKBROWN, 0))


def crown():
    return (path("M14 76 L12 32 L32 52 L50 22 L68 52 L88 32 L86 76 Z", GOLD, 3.5) +
            circle(12, 30, 5, GOLD, 3) + circle(50, 19, 5, GOLD, 3) + circle(88, 30, 5, GOLD, 3) +
            rrect(12, 70, 76, 14, 4, "#f0a020", 3.2) +
            circle(50, 56, 6, RED, 2.5) + circle(30, 64, 4, BLUE, 2.2) + circle(70, 64, 4, BLUE, 2.2))


def teapot():
    return (path("M72 50 Q92 48 88 62 Q84 72 72 70", "none", 8) +
            '<path d="M72 50 Q92 48 88 62 Q84 72 72 70" fill="none"%s/>' % o(3, "#7d8de8") +
            path("M28 56 Q14 52 8 34 Q16 34 22 40 L30 50 Z", "#7d8de8", 3) +
            ellipse(50, 62, 28, 24, "#7d8de8", 3.5) +
            path("M30 42 Q50 32 70 42 Z", "#6575d8", 3) +
            circle(50, 30, 5, YELLOW, 2.8) +
            circle(40, 62, 4, WHITE, 0) + circle(56, 70, 3.5, WHITE, 0) + circle(60, 56, 3, WHITE, 0) +
            rrect(32, 84, 36, 6, 3, "#6575d8", 2.8))


def train():
    return ('<circle cx="26" cy="18" r="7" fill="#eeeeee"%s/>' % o(2.5) +
            '<circle cx="36" cy="10" r="5" fill="#eeeeee"%s/>' % o(2.5) +
            rrect(20, 26, 12, 20, 2, NAVY, 3) +
            rrect(12, 42, 52, 30, 6, BLUE, 3.5) +
            rrect(58, 24, 32, 48, 4, RED, 3.5) + rrect(64, 31, 20, 16, 3, SKY, 2.5) +
            rrect(54, 20, 40, 8, 3, NAVY, 3) +
            path("M12 64 L4 76 L14 76 Z", GREY, 2.5) +
            circle(26, 76, 9, NAVY, 3) + circle(48, 76, 9, NAVY, 3) + circle(76, 76, 11, NAVY, 3) +
            circle(26, 76, 3, GREY, 0) + circle(48, 76, 3, GREY, 0) + circle(76, 76, 3.5, GREY, 0))


def kite():
    tail = '<path d="M50 76 Q40 86 48 92 Q56 96 40 100" fill="none"%s/>' % o(2.5)
    bows = (path("M38 84 L46 88 L38 92 Z", RED, 2.2) + path("M52 88 L44 84 L52 80 Z", RED, 0)[:0] +
            path("M54 92 L46 96 L54 100 Z", YELLOW, 2.2))
    return (tail + bows +
            path("M50 8 L80 40 L50 78 L20 40 Z", YELLOW, 3.5) +
            path("M50 8 L80 40 L50 40 Z", RED, 0) + path("M50 40 L50 78 L20 40 Z", RED, 0) +
            path("M50 8 L80 40 L50 78 L20 40 Z", "none", 3.5) +
            '<path d="M50 8 L50 78 M20 40 L80 40" fill="none"%s/>' % o(2.5))


def butterfly():
    return (path("M50 46 Q34 4 14 16 Q2 30 22 48 Q34 54 50 50 Z", PINK, 3.2) +
            path("M50 46 Q66 4 86 16 Q98 30 78 48 Q66 54 50 50 Z", PINK, 3.2) +
            path("M50 52 Q30 52 22 66 Q20 84 36 80 Q48 74 50 56 Z", "#c48ae8", 3.2) +
            path("M50 52 Q70 52 78 66 Q80 84 64 80 Q52 74 50 56 Z", "#c48ae8", 3.2) +
            circle(28, 28, 5, YELLOW, 2.2) + circle(72, 28, 5, YELLOW, 2.2) +
            circle(34, 68, 4, WHITE, 0) + circle(66, 68, 4, WHITE, 0) +
            ellipse(50, 54, 5, 24, NAVY, 2.5) +
            '<path d="M48 32 Q42 18 36 16 M52 32 Q58 18 64 16" fill="none"%s/>' % o(2.5))


def penguin():
    return (path("M24 48 Q10 64 16 74 Q24 68 28 60 Z", NAVY, 3) + path("M76 48 Q90 64 84 74 Q76 68 72 60 Z", NAVY, 3) +
            ellipse(36, 88, 9, 5, ORANGE, 2.5) + ellipse(64, 88, 9, 5, ORANGE, 2.5) +
            ellipse(50, 52, 28, 36, NAVY, 3.5) +
            path("M50 28 Q34 28 34 44 Q28 62 36 76 Q50 86 64 76 Q72 62 66 44 Q66 28 50 28 Z", WHITE, 0) +
            eyes(43, 57, 40, 3.2) + path("M45 47 L55 47 L50 54 Z", ORANGE, 2.5) + cheeks(38, 62, 50, 3.5))


def duck():
    shapes = ['<ellipse cx="54" cy="66" rx="32" ry="18"/>', '<circle cx="38" cy="38" r="17"/>',
              '<path d="M76 58 L90 42 L88 70 Z"/>']
    return ('<path d="M6 86 Q18 80 30 86 Q42 92 54 86 Q66 80 78 86 Q86 90 94 86" fill="none"%s/>' % o(3, BLUE) +
            union(shapes, YELLOW) +
            path("M24 36 Q10 36 10 42 Q12 48 26 46 Z", ORANGE, 2.8) +
            path("M48 62 Q60 52 74 60 Q66 74 50 70 Z", "#ffe47a", 2.6) +
            eyes(36, 36, 33, 3.2))


def frog():
    return (circle(32, 34, 14, LEAF, 3.5) + circle(68, 34, 14, LEAF, 3.5) +
            ellipse(50, 60, 38, 26, LEAF, 3.5) +
            path("M20 44 Q22 38 30 40 M80 44 Q78 38 70 40", "none", 0)[:0] +
            circle(32, 34, 9, WHITE, 2.5) + circle(68, 34, 9, WHITE, 2.5) +
            circle(34, 35, 4.5, INK, 0) + circle(66, 35, 4.5, INK, 0) +
            '<path d="M30 62 Q50 78 70 62" fill="none"%s/>' % o(3.2) +
            cheeks(24, 76, 62, 5) + circle(44, 52, 1.6, INK, 0) + circle(56, 52, 1.6, INK, 0))


def ball():
    cid = uid("ball")
    clip = '<clipPath id="%s"><circle cx="50" cy="50" r="36"/></clipPath>' % cid
    panels = ""
    bounds = [-90, -38, -12, 12, 38, 90]
    cols = [RED, WHITE, BLUE, WHITE, YELLOW]
    for i, c in enumerate(cols):
        a, b = bounds[i], bounds[i + 1]
        panels += '<path d="M50 12 Q%g 50 50 88 Q%g 50 50 12 Z" fill="%s"/>' % (50 + a, 50 + b, c)
    seams = "".join('<path d="M50 14 Q%g 50 50 86" fill="none"%s/>' % (50 + x, o(2.2)) for x in (-38, -12, 12, 38))
    return ("<defs>%s</defs>" % clip + '<g clip-path="url(#%s)">%s%s</g>' % (cid, panels, seams) +
            circle(50, 50, 36, "none", 3.5) + circle(50, 14, 0.1, "none", 0) + shine(36, 30, 4, 8, 40, 0.6))


def drum():
    return ('<path d="M28 34 L12 8 M72 34 L88 8" fill="none"%s/>' % o(7) +
            '<path d="M28 34 L12 8 M72 34 L88 8" fill="none"%s/>' % o(3, TAN) +
            circle(12, 8, 5, "#fff1d6", 2.5) + circle(88, 8, 5, "#fff1d6", 2.5) +
            path("M16 44 L16 78 Q50 94 84 78 L84 44 Z", RED, 3.5) +
            '<path d="M16 50 L30 80 L44 52 L58 84 L72 52 L84 76" fill="none"%s/>' % o(2.5, WHITE) +
            '<path d="M16 78 Q50 94 84 78" fill="none"%s/>' % o(3.5) +
            ellipse(50, 44, 34, 11, "#fff1d6", 3.5))


def shell():
    edge = "M50 86 L20 72 Q8 50 16 34"
    xs = [(16, 34), (24, 22), (37, 14), (50, 12), (63, 14), (76, 22), (84, 34)]
    d = "M50 86 L18 72 Q6 52 16 34"
    for (x0, y0), (x1, y1) in zip(xs, xs[1:]):
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        d += " Q%.1f %.1f %.1f %.1f" % (mx + (mx - 50) * 0.18, my - 9 + (my - 50) * 0.05, x1, y1)
    d += " Q94 52 82 72 Z"
    ribs = "".join('<path d="M50 84 L%g %g" fill="none"%s/>' % (x, y + 6, o(2.3)) for x, y in xs[1:-1])
    return (path("M40 80 L34 92 L66 92 L60 80 Z", "#f7b49a", 3) + path(d, "#ffb7a0", 3.5) + ribs + edge[:0])


FACES = [
    ("apple", apple), ("star", star), ("heart", heart), ("moon", moon), ("sun", sun),
    ("fish", fish), ("cat", cat), ("dog", dog), ("house", house), ("tree", tree),
    ("car", car), ("boat", boat), ("flower", flower), ("balloon", balloon), ("umbrella", umbrella),
    ("rocket", rocket), ("cloud", cloud), ("icecream", ice_cream), ("cake", cake), ("bell", bell),
    ("key", key), ("leaf", leaf), ("mushroom", mushroom), ("snail", snail), ("bird", bird),
    ("turtle", turtle), ("cherry", cherry), ("carrot", carrot), ("banana", banana), ("crown", crown),
    ("teapot", teapot), ("train", train), ("kite", kite), ("butterfly", butterfly), ("penguin", penguin),
    ("duck", duck), ("frog", frog), ("ball", ball), ("drum", drum), ("shell", shell),
]


def back():
    cid = uid("back")
    dots = ""
    for row in range(-1, 15):
        for col in range(-1, 12):
            x = col * 10 + (5 if row % 2 else 0)
            y = row * 10
            dots += '<circle cx="%g" cy="%g" r="2.6" fill="#8b7cd6"/>' % (x, y)
    inner = ('<clipPath id="%s"><rect x="9" y="9" width="82" height="112" rx="8"/></clipPath>' % cid)
    return ("<defs>%s</defs>" % inner +
            rrect(2.5, 2.5, 95, 125, 12, "#6b5bb5", SW) +
            '<g clip-path="url(#%s)">%s</g>' % (cid, dots) +
            '<rect x="9" y="9" width="82" height="112" rx="8" fill="none" stroke="#ffd23f" stroke-width="3"/>' +
            '<rect x="15" y="15" width="70" height="100" rx="5" fill="none" stroke="#ffd23f" stroke-width="1.6" '
            'stroke-dasharray="0.1 6" stroke-linecap="round"/>')
