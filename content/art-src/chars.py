"""Tavi (round, long ears, orange) and Tomu (tall bean, hair tuft, blue), 130x150 ref."""
from style import *  # noqa: F401,F403


def _face(cx, cy, gap=15, r=6.5):
    return (eyes(cx - gap, cx + gap, cy, r) +
            path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (cx - 9, cy + 12, cx, cy + 14, cx + 9, cy + 12,
                                                          cx, cy + 28, cx - 9, cy + 12), "#e8485a", 3) +
            path("M%g %g Q%g %g %g %g" % (cx - 5, cy + 22, cx, cy + 18, cx + 5, cy + 22), "#ff9aa8", 0) +
            cheeks(cx - gap - 10, cx + gap + 10, cy + 12, 6.5))


def tavi():
    ears = (g(ellipse(44, 40, 12, 32, TAVI, SW) + ellipse(44, 44, 5.5, 22, "#ffc3c8", 0), "rotate(-14 44 70)") +
            g(ellipse(86, 40, 12, 32, TAVI, SW) + ellipse(86, 44, 5.5, 22, "#ffc3c8", 0), "rotate(14 86 70)"))
    arms = (g(ellipse(18, 82, 9, 15, TAVI, SW), "rotate(40 18 82)") +
            g(ellipse(112, 82, 9, 15, TAVI, SW), "rotate(-40 112 82)"))
    feet = ellipse(46, 140, 15, 8, TAVI_DARK, SW) + ellipse(84, 140, 15, 8, TAVI_DARK, SW)
    body = circle(65, 96, 45, TAVI, SW) + ellipse(65, 116, 27, 20, "#ffe2bd", 0)
    tuft = path("M60 52 Q62 44 66 50 Q70 44 71 53", "none", 3)
    return ears + arms + feet + body + tuft + _face(65, 90) + shine(40, 70, 6, 11, 35, 0.45)


def tomu():
    tuft = (path("M65 34 Q52 8 60 4 Q70 12 68 34 Z", TOMU_DARK, SW) +
            path("M62 36 Q40 18 44 10 Q58 14 66 36 Z", TOMU_DARK, SW) +
            path("M68 36 Q84 14 94 18 Q88 30 70 38 Z", TOMU_DARK, SW))
    arm_up = g(ellipse(114, 60, 8, 17, TOMU, SW), "rotate(-28 114 60)")
    arm_down = g(ellipse(20, 96, 8, 16, TOMU, SW), "rotate(18 20 96)")
    feet = ellipse(48, 141, 14, 7.5, TOMU_DARK, SW) + ellipse(82, 141, 14, 7.5, TOMU_DARK, SW)
    body = (path("M65 30 C96 30 104 56 104 88 C104 124 90 138 65 138 C40 138 26 124 26 88 C26 56 34 30 65 30 Z",
                 TOMU, SW) +
            ellipse(65, 112, 24, 20, "#dff3ff", 0))
    return tuft + arm_up + arm_down + feet + body + _face(65, 76, 14, 6) + shine(42, 56, 5, 11, 25, 0.45)


def place(fn, x, y, h):
    """Character fn drawn with its 130x150 box scaled to height h, top-left at (x, y)."""
    k = h / 150.0
    return g(fn(), "translate(%g %g) scale(%g)" % (x, y, k))


def place_c(fn, cx, cy, h):
    k = h / 150.0
    return g(fn(), "translate(%g %g) scale(%g)" % (cx - 65 * k, cy - 75 * k, k))
