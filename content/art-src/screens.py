"""Logo, backgrounds, result boards, how-to pages, collection, alert and web-view pieces."""
import math

from style import *  # noqa: F401,F403
import cards
import chars
import ui

LOGO_COLOURS = ["#ff6a3d", "#ffb020", "#5cbf5a", "#4a90d9", "#9b6bd1"]

# Digit places on the result boards, board-local ref px from the top-left
# corner (x to the right, y down). ASSETS.md repeats them in world units.
SOLO_TIME_UNITS = (420, 133)  # centre of the units digit (rslt digits, 56 apart)
SOLO_TIME_STEP = 56
SOLO_BEST_UNITS = (410, 285)  # best digits, 34 apart
SOLO_BEST_STEP = 34
VS_TAVI_UNITS = (146, 290)  # game digits, 40 apart; tens at units - 40
VS_TOMU_UNITS = (426, 290)
VS_STEP = 40


def logo(cx=240, top=0, k=1.0):
    kana = "クイベット"
    if L(False, True):
        # The name alone, large, in the kana's colours.
        name = "Quibbet"
        cols = LOGO_COLOURS + LOGO_COLOURS[:2]
        body = text(240, 138, name, 104, rim=WHITE, tspans=list(zip(name, cols)), ls=0)
    else:
        body = text(240, 112, kana, 92, rim=WHITE, tspans=list(zip(kana, LOGO_COLOURS)), ls=-2)
        body += text(240, 182, "Quibbet", 50, fill=WHITE, rim=WHITE, ink="#6b5bb5", edge=5)
    body += sparkle(28, 44, 16) + sparkle(458, 36, 12, WHITE) + sparkle(452, 150, 14)
    return g(body, "translate(%g %g) scale(%g) translate(-240 0)" % (cx, top, k)) if (cx, top, k) != (240, 0, 1.0) \
        else body


def ribbon(w, h, col, label, size, fill=WHITE):
    face, dark = col
    m = 40
    y0, y1 = h * 0.2, h * 0.8
    tails = (path("M%g %g L%g %g L%g %g L%g %g L%g %g Z" % (
        m, y0 + 12, 4, y0 + 12, 22, (y0 + y1) / 2 + 12, 4, y1 + 12, m, y1 + 12), dark, SW) +
             path("M%g %g L%g %g L%g %g L%g %g L%g %g Z" % (
                 w - m, y0 + 12, w - 4, y0 + 12, w - 22, (y0 + y1) / 2 + 12, w - 4, y1 + 12, w - m, y1 + 12),
                 dark, SW))
    band = path("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (
        m - 10, y0, w / 2, y0 - 16, w - m + 10, y0, w - m + 10, y1, w / 2, y1 - 16, m - 10, y1), face, SW)
    return tails + band + text(w / 2, (y0 + y1) / 2 + size * 0.3, label, size, fill=fill)


def panel(w, h, fill=CREAM, r=32):
    return (rrect(3, 3, w - 6, h - 6, r, fill, SW + 0.5) +
            '<rect x="14" y="14" width="%g" height="%g" rx="%g" fill="none" stroke="#eadfcf" stroke-width="3" '
            'stroke-dasharray="0.1 9" stroke-linecap="round"/>' % (w - 28, h - 28, r - 10))


def slot_box(cx, cy, n, step, h):
    w = n * step + 16
    return rrect(cx - w / 2, cy - h / 2 - 4, w, h + 8, 14, "#f3ebff", 0)


def label_pill(x, cy, w, txt, col, size=30):
    face, dark = col
    return rrect(x, cy - 24, w, 48, 24, face, SW) + text(x + w / 2, cy + size * 0.36, txt, size)


def board_solo():
    tu, tv = SOLO_TIME_UNITS
    bu, bv = SOLO_BEST_UNITS
    return (panel(560, 380) +
            rrect(tu - 3.5 * SOLO_TIME_STEP - 12, tv - 50, 4 * SOLO_TIME_STEP + 24, 100, 20, "#fff1f7", 0) +
            rrect(bu - 3.5 * SOLO_BEST_STEP - 12, bv - 32, 4 * SOLO_BEST_STEP + 24, 64, 16, "#fff6d6", 0) +
            label_pill(28, tv, 140, L("タイム", "Time"), ui.C_RED) +
            label_pill(28, bv, 140, L("ベスト", "Best"), ui.C_GOLD) +
            text(500, tv + 32, L("びょう", "sec"), 22, fill=INK, edge=0.01, weight=0.04) +
            text(488, bv + 14, L("びょう", "sec"), 20, fill=INK, edge=0.01, weight=0.04) +
            '<path d="M40 210 L520 210" fill="none" stroke="#eadfcf" stroke-width="4" stroke-linecap="round" '
            'stroke-dasharray="0.1 12"/>')


def board_vs():
    out = panel(560, 380)
    for fn, (u, v), col in ((chars.tavi, VS_TAVI_UNITS, TAVI), (chars.tomu, VS_TOMU_UNITS, TOMU)):
        cx = u - 6
        out += circle(cx, 120, 78, "#ffffff", 0) + circle(cx, 120, 70, col, 0, 'opacity="0.25"')
        out += chars.place_c(fn, cx, 118, 140)
        out += rrect(cx - 62, v - 40, 124, 80, 20, "#f3ebff", 0)
        out += text(cx + 76, v + 34, "まい", 20, fill=INK, edge=0.01, weight=0.04)[:0]
    out += sparkle(280, 110, 22) + sparkle(262, 170, 10, WHITE) + sparkle(300, 62, 9, WHITE)
    return out


def newrec():
    return (ui.pill(200, 90, ui.C_RED) + sparkle(22, 20, 16) + sparkle(182, 70, 14) +
            text(100, 55, L("しんきろく！", "New record!"), L(24, 25)))


def sharing():
    return ('<rect x="3" y="3" width="214" height="64" rx="32" fill="#ffffff" fill-opacity="0.92"%s/>' % o(SW) +
            ui.share_icon(34, 35, 0.7)[:0] +
            text(110, 44, L("シェアちゅう…", "Sharing…"), 26, fill=INK, edge=0.01, weight=0.05))


def head_solo():
    return ribbon(480, 130, ui.C_RED, L("クリア！", "Clear!"), 62) + sparkle(240, 14, 13, WHITE)[:0]


def head_vs():
    return (ribbon(480, 130, ui.C_PURPLE, L("けっか", "Result"), L(58, 54)) +
            chars.place_c(chars.tavi, 70, 70, 104) + chars.place_c(chars.tomu, 410, 70, 104))


# ---- how-to -------------------------------------------------------------

def card_at(inner_svg, x, y, k=1.0, rot=0):
    return g(inner_svg, "translate(%g %g) rotate(%g 50 65) scale(%g)" % (x, y, rot, k))


def hand(x, y, k=1.0):
    """A pointing hand, fingertip at (x, y)."""
    d = ("M0 0 Q-7 0 -7 8 L-7 44 Q-16 36 -24 40 Q-30 46 -24 54 L-6 78 Q2 88 16 88 L34 88 Q50 88 52 70 "
         "L54 44 Q54 36 46 36 Q42 36 40 40 Q40 30 32 30 Q27 30 25 34 Q24 26 16 26 Q11 26 8 30 L8 8 Q8 0 0 0 Z")
    return g(path(d, "#ffe0c4", SW) + '<path d="M25 36 L25 52 M40 42 L40 54" fill="none"%s/>' % o(2.5),
             "translate(%g %g) scale(%g)" % (x, y, k))


def caption(lines, y0=630, size=40):
    out = ""
    for i, s in enumerate(lines):
        out += text(280, y0 + i * (size + 18), s, size, fill=INK, edge=0.01, weight=0.06)
    return out


def howto(n):
    base = panel(560, 760) + rrect(24, 24, 512, 512, 26, "#e8f5ff" if n != 1 else "#fff0f4", 0)
    if n == 0:
        body = (card_at(cards.face(0), 70, 150, 1.6, -6) + card_at(cards.back(), 330, 150, 1.6, 6) +
                ui.text(150, 130, "1", 44, fill=WHITE, ink=INK) + ui.text(410, 130, "2", 44) +
                '<path d="M384 258 L372 240 M414 250 L414 228 M444 258 L456 240" fill="none"%s/>' % o(5, "#ff6a3d") +
                hand(412, 300, 1.6))
        return base + body + caption(L(["カードを2まい", "めくろう"], ["Turn over", "two cards"]), 612)
    if n == 1:
        body = (g(ui.crct_pair(), "translate(280 150) scale(0.74) translate(-150 -150)") +
                card_at(cards.face(0), 66, 300, 1.3, -5) + card_at(cards.face(0), 364, 300, 1.3, 5) +
                rrect(250, 356, 60, 14, 7, WHITE, SW) + rrect(250, 384, 60, 14, 7, WHITE, SW))
        return base + body + caption(L(["おなじえなら", "ペア！"], ["Same picture?", "It's a pair!"]), 612)
    grid = ""
    faces = [0, 1, 2, 4, 0, 1, 2, 4]
    order = [0, 2, 1, 3, 3, 0, 2, 1]
    for i in range(8):
        grid += card_at(cards.face(faces[order[i]]), 48 + (i % 4) * 122, 46 + (i // 4) * 160, 1.0, 0)
    body = (grid + rrect(24, 24, 512, 512, 26, "#ffffff", 0, 'opacity="0.35"') +
            g(ui.trophy(0, 0, 1.0), "translate(280 408) scale(2.6)") +
            chars.place_c(chars.tavi, 96, 440, 170) + chars.place_c(chars.tomu, 464, 440, 170) +
            sparkle(200, 345, 16) + sparkle(360, 350, 12, WHITE))
    return base + body + caption(L(["ぜんぶそろえたらクリア！", "ふたりでもあそべるよ"],
                                   ["Match them all to clear!", "Two can play, too!"]), 612, 36)


# ---- collection, alerts, web ------------------------------------------------

def placeholder():
    return ('<rect x="2.5" y="2.5" width="95" height="125" rx="12" fill="#efe8f6" stroke="#a89cbc" '
            'stroke-width="3.5" stroke-dasharray="9 6" stroke-linecap="round"/>' +
            text(50, 86, "?", 56, fill="#ffffff", ink="#b9aacd", edge=4))


def dot(on):
    if on:
        return circle(14, 14, 11, GOLD, 3) + shine(11, 10, 2.5, 3.5, -30)
    return circle(14, 14, 9, "#ffffff", 3, 'stroke-opacity="0.6"')


def clct_title():
    return ribbon(400, 90, ui.C_TEAL, L("カードずかん", "My cards"), L(34, 38))


def alert_panel(h):
    return panel(560, h)


def topbar():
    return ('<rect x="0" y="0" width="640" height="110" fill="#8fd0f5"/>' +
            '<rect x="0" y="0" width="640" height="34" fill="#ffffff" opacity="0.25"/>' +
            "".join(circle(20 + i * 40, 110, 9, "#ffffff", 0, 'opacity="0.5"') for i in range(17)) +
            '<path d="M0 106 L640 106" fill="none" stroke="%s" stroke-width="8"/>' % INK)


def close_btn():
    return (ui.round_plate(ui.C_RED, 96) +
            '<path d="M32 32 L64 64 M64 32 L32 64" fill="none"%s/>' % o(16) +
            '<path d="M32 32 L64 64 M64 32 L32 64" fill="none"%s/>' % o(9, WHITE))


def spinner():
    out = ""
    cols = LOGO_COLOURS + ["#f27fa5", "#3fb8b0", "#ffd23f"]
    for i in range(8):
        a = math.radians(-90 + i * 45)
        r = 5.5 + i * 0.55
        out += circle(40 + 27 * math.cos(a), 40 + 27 * math.sin(a), r, cols[i], 2.5,
                      'opacity="%g"' % (0.4 + 0.6 * i / 7))
    return out


def icon():
    return ('<rect width="256" height="256" fill="#cdeeff"/>' +
            '<circle cx="128" cy="128" r="118" fill="#ffffff" opacity="0.5"/>' +
            '<path d="M0 210 Q64 180 128 200 Q192 220 256 196 L256 256 L0 256 Z" fill="#a6df8a"/>' +
            card_at(cards.back(), 36, 22, 0.82, -14) + card_at(cards.face(2), 136, 18, 0.82, 12) +
            chars.place_c(chars.tavi, 78, 180, 130) + chars.place_c(chars.tomu, 182, 172, 142))


# ---- full-screen backgrounds ------------------------------------------------
# 640x1600 (the title 900x1600): the 9:16 view is the centre 640x1136 from y=232. The extra height covers
# screens up to 1:2.5; the title's extra width lets it shrink on short screens and still fill the width.

BG_W, BG_H = 640, 1600
TITLE_W = 900
SOFT = "#b9a7c9"  # outline colour of background shapes: softer than ink, so cards stand out


def soft_o(w=3):
    return o(w, SOFT)


def polka(col, r, step, op, ox=0, oy=0, w=BG_W):
    out = ""
    for row in range(int(BG_H / step) + 2):
        for c in range(int(w / step) + 2):
            x = c * step + (step / 2 if row % 2 else 0) + ox
            y = row * step + oy
            out += '<circle cx="%g" cy="%g" r="%g" fill="%s" opacity="%g"/>' % (x, y, r, col, op)
    return out


def fill(col, w=BG_W):
    return '<rect width="%d" height="%d" fill="%s"/>' % (w, BG_H, col)


def bg_game(n):
    if n == 0:
        return fill("#e3f3e0") + polka("#ffffff", 14, 80, 0.55) + polka("#c9e8c2", 5, 80, 0.9, 40, 40)
    if n == 1:
        out = fill("#e0eefa")
        for x, y, k in ((90, 280, 1.0), (520, 430, 0.8), (140, 720, 0.7), (500, 960, 1.1), (120, 1220, 0.9),
                        (560, 1400, 0.7), (330, 1480, 0.8), (340, 140, 0.8), (150, 40, 0.7), (470, 1580, 0.9)):
            out += g('<path d="M-60 20 Q-80 20 -78 0 Q-74 -18 -50 -14 Q-44 -44 -10 -40 Q14 -60 38 -34 Q70 -36 70 -8 '
                     'Q86 0 80 14 Q76 22 62 20 Z" fill="#ffffff" opacity="0.85"%s/>' % soft_o(3),
                     "translate(%g %g) scale(%g)" % (x, y, k))
        return out
    if n == 2:
        out = fill("#fde8d7")
        for i in range(-6, 18):
            x = i * 110
            out += '<path d="M%g 0 L%g 0 L%g %d L%g %d Z" fill="#ffffff" opacity="0.35"/>' % (
                x, x + 50, x + 50 - 570, BG_H, x - 570, BG_H)
        return out + polka("#f7cdb4", 4, 110, 0.8, 30, 20)
    out = fill("#efe4fa")
    pts = [(60, 190), (250, 300), (520, 220), (120, 500), (560, 620), (330, 740), (70, 900), (480, 1000),
           (260, 1120), (580, 1230), (90, 1330), (400, 1420), (200, 1490), (360, 500), (600, 860), (30, 1150),
           (180, 60), (450, 110), (300, 1560), (560, 1540)]
    for i, (x, y) in enumerate(pts):
        r = 10 + (i * 7) % 14
        out += path(star_points(x, y, r, r * 0.48), "#ffffff", 0, 'opacity="0.8"')
    return out + polka("#dccaf2", 4, 90, 0.8)


def hills(y, col1, col2, w=BG_W):
    k = w / 640.0
    return ('<path d="M0 %g Q%g %g %g %g Q%g %g %g %g L%g %d L0 %d Z" fill="%s"%s/>' % (
        y, 160 * k, y - 70, 330 * k, y - 10, 500 * k, y + 40, w, y - 40, w, BG_H, BG_H, col1, soft_o(4)) +
            '<path d="M0 %g Q%g %g %g %g Q%g %g %g %g L%g %d L0 %d Z" fill="%s"%s/>' % (
                y + 90, 200 * k, y + 30, 380 * k, y + 100, 540 * k, y + 160, w, y + 90, w, BG_H, BG_H, col2,
                soft_o(4)))


def flowers(spots):
    out = ""
    for i, (x, y) in enumerate(spots):
        c = [PINK, "#ffffff", GOLD, "#c48ae8"][i % 4]
        for k in range(5):
            a = math.radians(k * 72 - 90)
            out += circle(x + 7 * math.cos(a), y + 7 * math.sin(a), 6, c, 2)
        out += circle(x, y, 4.5, YELLOW if c != GOLD else "#ff9f43", 2)
    return out


def cloud_shape(x, y, k, op=1.0):
    return g('<path d="M-60 20 Q-80 20 -78 0 Q-74 -18 -50 -14 Q-44 -44 -10 -40 Q14 -60 38 -34 Q70 -36 70 -8 '
             'Q86 0 80 14 Q76 22 62 20 Z" fill="#ffffff" opacity="%g"%s/>' % (op, soft_o(3)),
             "translate(%g %g) scale(%g)" % (x, y, k))


def bg_title():
    # Drawn on the 640 column of the old 640x1400 picture, moved to the middle of the wider, taller one.
    dx, dy = (TITLE_W - 640) / 2, 100
    rays = ""
    for i in range(12):
        a0 = math.radians(i * 30)
        a1 = math.radians(i * 30 + 14)
        R = 1400
        rays += '<path d="M320 420 L%g %g L%g %g Z" fill="#ffffff" opacity="0.22"/>' % (
            320 + R * math.cos(a0), 420 + R * math.sin(a0), 320 + R * math.cos(a1), 420 + R * math.sin(a1))
    floaters = (card_at(cards.face(1), 30, 170, 0.7, -16) + card_at(cards.back(), 540, 190, 0.7, 14) +
                card_at(cards.face(2), 560, 560, 0.6, 10) + card_at(cards.face(0), 14, 560, 0.6, -10))
    sky = (rays + cloud_shape(110, 110, 1.0) + cloud_shape(520, 90, 0.8) + cloud_shape(560, 720, 0.7) +
           cloud_shape(80, 760, 0.6) + cloud_shape(-70, 330, 0.8) + cloud_shape(720, 420, 0.9) +
           cloud_shape(330, -40, 0.9) + floaters + logo(320, 290, 1.22))
    ground = (chars.place_c(chars.tavi, 200, 790, 250) + chars.place_c(chars.tomu, 440, 775, 280) +
              flowers([(60, 1010), (580, 1000), (130, 1160), (520, 1180), (300, 1290), (40, 1330), (600, 1340),
                       (-80, 1100), (720, 1120), (-60, 1420), (700, 1440), (250, 1440), (460, 1400)]))
    return ('<rect width="%d" height="%d" fill="#bfe6fb"/>' % (TITLE_W, BG_H) +
            g(sky, "translate(%g %g)" % (dx, dy)) + hills(880 + dy, "#a6df8a", "#8fd16a", TITLE_W) +
            g(ground, "translate(%g %g)" % (dx, dy)))


def bg_start():
    out = fill("#fff4c9") + polka("#ffffff", 16, 96, 0.6)
    out += polka("#ffe08a", 5, 96, 0.8, 48, 48)
    scallop = "".join(circle(20 + i * 40, 0, 28, "#ffd9a8", 0) for i in range(17))
    band = 220  # the bands' inner edges stay where the 9:16 view's edges meet them
    out += g(scallop, "translate(0 %d)" % band) + '<rect width="640" height="%d" fill="#ffd9a8"/>' % band
    out += g(scallop, "translate(0 %d)" % (BG_H - band)) + \
        '<rect y="%d" width="640" height="%d" fill="#ffd9a8"/>' % (BG_H - band, band)
    return out


CLCT = [("#fde4ec", "#f7bfd2"), ("#e0eefa", "#b5d6f2"), ("#e3f3e0", "#bfe3b6"), ("#efe4fa", "#d3c0f0")]


def bg_clct(n):
    bgc, accent = CLCT[n]
    out = fill(bgc)
    out += polka(accent, 5, 70, 0.7)
    out += ('<rect x="22" y="254" width="596" height="1092" rx="36" fill="#ffffff" opacity="0.55" '
            'stroke="%s" stroke-width="5" stroke-dasharray="0.1 14" stroke-linecap="round"/>' % accent)
    return out


# Pictures with words: each has an English twin under images/en/, which the game shows on a device whose
# system language is not Japanese.
WORDED = ["images/ui/btn_mode0@2x.png", "images/ui/btn_mode1@2x.png", "images/ui/btn_mode2@2x.png",
          "images/ui/btn_back@2x.png", "images/ui/btn_share@2x.png", "images/ui/btn_start@2x.png",
          "images/ui/btn_privacy@2x.png", "images/ui/btn_contact@2x.png", "images/ui/logo@2x.png",
          "images/bg/title.png", "images/game/turn_tavi@2x.png", "images/game/turn_tomu@2x.png",
          "images/result/head_solo@2x.png", "images/result/head_vs@2x.png", "images/result/board_solo@2x.png",
          "images/result/newrec@2x.png", "images/result/sharing@2x.png", "images/howto/page_0@2x.png",
          "images/howto/page_1@2x.png", "images/howto/page_2@2x.png", "images/clct/title@2x.png"]


def english(items_with_bodies):
    """The English twins of the pictures in WORDED, drawn by the same code with English captions."""
    import style
    out = []
    style.LANG = "en"
    try:
        for rel, w, h, body in items_with_bodies:
            if rel in WORDED:
                reset_ids()
                out.append(("images/en/" + rel[len("images/"):], w, h, svg(w, h, body())))
    finally:
        style.LANG = "ja"
    return out


def items():
    it = []
    bodies = []

    def add(rel, w, h, body):
        reset_ids()
        it.append((rel, w, h, svg(w, h, body())))
        bodies.append((rel, w, h, body))

    add("images/chara/tavi@2x.png", 130, 150, chars.tavi)
    add("images/chara/tomu@2x.png", 130, 150, chars.tomu)
    for d in range(10):
        add("images/nums/game_%d@2x.png" % d, 40, 56, lambda d=d: ui.game_digit(d))
        add("images/nums/best_%d@2x.png" % d, 32, 44, lambda d=d: ui.best_digit(d))
        add("images/nums/rslt_%d@2x.png" % d, 56, 80, lambda d=d: ui.rslt_digit(d))
    for m in range(3):
        add("images/ui/btn_mode%d@2x.png" % m, 440, 130, lambda m=m: ui.mode_button(m))
    for k in ("sound", "rank", "howto", "clct", "applist", "site", "back"):
        add("images/ui/btn_%s@2x.png" % k, 104, 104, lambda k=k: ui.round_button(k))
    add("images/ui/sound_off_mark@2x.png", 104, 104, ui.sound_off_mark)
    add("images/ui/btn_share@2x.png", 220, 104, ui.share_button)
    add("images/ui/btn_start@2x.png", 360, 130, ui.start_button)
    add("images/ui/btn_privacy@2x.png", 220, 96, lambda: ui.small_text_button(L("プライバシー", "Privacy")))
    add("images/ui/btn_contact@2x.png", 220, 96, lambda: ui.small_text_button(L("おといあわせ", "Contact")))
    add("images/ui/btn_blank@2x.png", 240, 96, lambda: ui.blank(240, 96))
    add("images/ui/btn_blank_small@2x.png", 180, 88, lambda: ui.blank(180, 88))
    add("images/ui/logo@2x.png", 480, 200, logo)
    for n in range(4):
        add("images/bg/game_%d.png" % n, BG_W, BG_H, lambda n=n: bg_game(n))
        add("images/bg/clct_%d.png" % n, BG_W, BG_H, lambda n=n: bg_clct(n))
    add("images/bg/title.png", TITLE_W, BG_H, bg_title)
    add("images/bg/start.png", BG_W, BG_H, bg_start)
    add("images/game/crct_pair@2x.png", 300, 300, ui.crct_pair)
    add("images/game/crct_miss@2x.png", 300, 300, ui.crct_miss)
    add("images/game/turn_tavi@2x.png", 360, 90, lambda: ui.turn_board("tavi"))
    add("images/game/turn_tomu@2x.png", 360, 90, lambda: ui.turn_board("tomu"))
    add("images/game/hud_panel@2x.png", 600, 150, ui.hud_panel)
    # The game's bottom bar: just taller than its buttons, so the board keeps the height.
    add("images/game/hud_bar@2x.png", 600, 96, lambda: ui.hud_panel(96))
    add("images/game/find_label@2x.png", 70, 70, ui.find_label)
    add("images/game/clock_icon@2x.png", 70, 70, ui.clock_icon)
    add("images/result/head_solo@2x.png", 480, 130, head_solo)
    add("images/result/head_vs@2x.png", 480, 130, head_vs)
    add("images/result/board_solo@2x.png", 560, 380, board_solo)
    add("images/result/board_vs@2x.png", 560, 380, board_vs)
    add("images/result/newrec@2x.png", 200, 90, newrec)
    add("images/result/sharing@2x.png", 220, 70, sharing)
    for n in range(3):
        add("images/howto/page_%d@2x.png" % n, 560, 760, lambda n=n: howto(n))
    add("images/clct/placeholder@2x.png", 100, 130, placeholder)
    add("images/clct/dot_on@2x.png", 28, 28, lambda: dot(True))
    add("images/clct/dot_off@2x.png", 28, 28, lambda: dot(False))
    add("images/clct/title@2x.png", 400, 90, clct_title)
    add("images/alert/panel@2x.png", 560, 420, lambda: alert_panel(420))
    add("images/alert/panel_tall@2x.png", 560, 640, lambda: alert_panel(640))
    add("images/web/topbar@2x.png", 640, 110, topbar)
    add("images/web/close@2x.png", 96, 96, close_btn)
    add("images/web/spinner@2x.png", 80, 80, spinner)
    add("images/icon/quibbet.png", 256, 256, icon)
    missing = [rel for rel in WORDED if rel not in {b[0] for b in bodies}]
    if missing:
        raise ValueError("no picture for %s" % missing)
    return it + english(bodies)
