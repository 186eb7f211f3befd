"""The list of every picture file: (path under content/, ref width, ref height, SVG text)."""
from style import svg, reset_ids
import cards


def card_items():
    out = []
    for n, (name, _) in enumerate(cards.FACES):
        reset_ids()
        out.append(("Cards/%02d_%s@2x.png" % (n, name), 100, 130, svg(100, 130, cards.face(n))))
    reset_ids()
    out.append(("images/card/back@2x.png", 100, 130, svg(100, 130, cards.back())))
    return out


def all_items():
    items = card_items()
    import screens
    import feedback
    return items + screens.items() + feedback.items()
