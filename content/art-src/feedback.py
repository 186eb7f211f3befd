"""Pictures that answer a child's taps: found-pair marks, the clear's sparkles, the winner's crown and the
page arrows, which must not look like the back button."""
from style import *  # noqa: F401,F403


def found_check():
    """Round green badge with a white tick, pinned to a found card's corner."""
    return (circle(22, 22, 19, "#4cc26a", 3) +
            path("M12 22 L19 29 L32 14", "none", 0,
                 'stroke="%s" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"' % INK) +
            path("M12 22 L19 29 L32 14", "none", 0,
                 'stroke="#fff" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"') +
            shine(14, 12, 3, 5, -30))


def found_glow():
    """A soft golden halo, a little larger than a card, drawn behind a found card."""
    gid = uid("glow")
    defs = ('<defs><radialGradient id="%s" cx="50%%" cy="50%%" r="55%%">'
            '<stop offset="60%%" stop-color="#ffe066" stop-opacity="0.95"/>'
            '<stop offset="100%%" stop-color="#ffe066" stop-opacity="0"/></radialGradient></defs>' % gid)
    return defs + '<rect x="0" y="0" width="116" height="146" rx="26" fill="url(#%s)"/>' % gid


def sparkle_fx():
    return sparkle(30, 30, 27, YELLOW, 3) + sparkle(30, 30, 11, WHITE, 0)


def crown():
    d = "M10 62 L6 20 L28 40 L45 8 L62 40 L84 20 L80 62 Z"
    return (path(d, GOLD, SW) + rrect(9, 58, 72, 10, 4, "#e0a31a", 3) +
            circle(45, 8, 6, RED, 3) + circle(6, 20, 5, RED, 3) + circle(84, 20, 5, RED, 3) +
            circle(45, 44, 6, "#5fb3ee", 2.5) + shine(30, 36, 3, 6, -20))


def win_glow():
    """Rays behind the winning side."""
    gid = uid("rays")
    defs = ('<defs><radialGradient id="%s" cx="50%%" cy="50%%" r="50%%">'
            '<stop offset="0%%" stop-color="#fff3a8" stop-opacity="1"/>'
            '<stop offset="70%%" stop-color="#ffd23f" stop-opacity="0.7"/>'
            '<stop offset="100%%" stop-color="#ffd23f" stop-opacity="0"/></radialGradient></defs>' % gid)
    rays = ""
    import math
    for i in range(12):
        a0 = math.radians(i * 30 - 6)
        a1 = math.radians(i * 30 + 6)
        rays += "M100 100 L%g %g L%g %g Z " % (100 + 98 * math.cos(a0), 100 + 98 * math.sin(a0),
                                               100 + 98 * math.cos(a1), 100 + 98 * math.sin(a1))
    return (defs + '<circle cx="100" cy="100" r="98" fill="url(#%s)"/>' % gid +
            '<path d="%s" fill="#fff" opacity="0.45"/>' % rays)


def page_arrow(kind):
    """A fat blue arrow head without a plate: clearly not the round back button beside it."""
    d = "M12 52 L72 10 Q88 0 88 18 L88 84 Q88 102 72 94 Z"
    body = (path(d, "#2f7fc2", 0, 'transform="translate(0 5)"') + path(d, "#5fb3ee", SW) +
            path("M28 48 L68 20", "none", 0, 'stroke="#fff" stroke-width="6" stroke-linecap="round" '
                 'opacity="0.5"'))
    if kind == "next":
        body = g(body, "translate(104 0) scale(-1 1)")
    return body


def items():
    it = []

    def add(rel, w, h, body):
        reset_ids()
        it.append((rel, w, h, svg(w, h, body())))

    add("images/game/found_check@2x.png", 44, 44, found_check)
    add("images/game/found_glow@2x.png", 116, 146, found_glow)
    add("images/game/sparkle_fx@2x.png", 60, 60, sparkle_fx)
    add("images/result/crown@2x.png", 90, 72, crown)
    add("images/result/win_glow@2x.png", 200, 200, win_glow)
    add("images/ui/btn_page_prev@2x.png", 104, 104, lambda: page_arrow("prev"))
    add("images/ui/btn_page_next@2x.png", 104, 104, lambda: page_arrow("next"))
    return it
