"""The chest popup's art: the closed and the open chest, the coin pile a chest pays, the glow
behind a reward and the no-key badge."""
from common import *
from bonus import coin_body, key_svg

W, H = 260, 220
WOOD = [(0, "#D98A52"), (0.55, "#B8663A"), (1, "#96502B")]
WOOD_LID = [(0, "#E9A46C"), (0.6, "#C7744A"), (1, "#A95D34")]
GOLD_BAND = [(0, "#FFF0A8"), (0.45, GOLD), (1, "#D9901A")]
INSIDE = "#5E2F1A"
EDGE = ' stroke="#7A3E1F" stroke-width="1.5" stroke-linejoin="round"'
GOLD_EDGE = ' stroke="#C98A1A" stroke-width="1.5" stroke-linejoin="round"'


def chest_defs():
    return (shadow("sh", 5, 5, 0.25) + lin("wd", WOOD) + lin("wl", WOOD_LID) + lin("gb", GOLD_BAND) +
            lin("tl", [(0, "#7FE8DE"), (0.5, TEAL), (1, "#1E9A8F")]) +
            rad("in", [(0, "#FFE9A0", 0.95), (0.5, "#FFC83D", 0.55), (1, "#FFC83D", 0)]))


def body(top):
    """The box under the lid: its top edge at y=top, bottom at 204."""
    h = 204 - top
    return (rect(20, top, 220, h, 18, "url(#wd)", EDGE) +
            # planks
            path("M24,%s L236,%s" % (f(top + h * 0.5), f(top + h * 0.5)), "none",
                 ' stroke="#8A4624" stroke-opacity="0.45" stroke-width="2"') +
            rect(56, top, 22, h, 4, "url(#gb)", GOLD_EDGE) + rect(182, top, 22, h, 4, "url(#gb)", GOLD_EDGE) +
            rect(20, 188, 220, 16, 8, "url(#gb)", GOLD_EDGE))


def lock(cx, cy, shut=True):
    plate = rect(cx - 22, cy - 26, 44, 52, 12, "url(#tl)", ' stroke="#167A71" stroke-width="1.5"')
    hole = (circle(cx, cy - 6, 7, "#17524C") + path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (
        f(cx - 4), f(cy - 4), f(cx + 4), f(cy - 4), f(cx + 6), f(cy + 14), f(cx - 6), f(cy + 14)), "#17524C"))
    shine = path("M%s,%s L%s,%s" % (f(cx - 14), f(cy - 18), f(cx - 14), f(cy + 2)), "none",
                 ' stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="3" stroke-linecap="round"')
    if shut:
        return plate + hole + shine
    # open: the plate hangs below the rim, tipped
    return '<g transform="rotate(14 %s %s)">%s</g>' % (f(cx), f(cy - 26), plate + hole + shine)


def closed():
    lid = ("M20,108 L20,72 Q20,34 62,32 L198,32 Q240,34 240,72 L240,108 Z")
    b = ('<g filter="url(#sh)">' + body(104) +
         path(lid, "url(#wl)", EDGE) +
         path("M56,33 L78,33 L78,108 L56,108 Z M182,33 L204,33 L204,108 L182,108 Z", "url(#gb)", GOLD_EDGE) +
         rect(16, 98, 228, 18, 9, "url(#gb)", GOLD_EDGE) +
         path("M40,70 Q42,46 70,44 L150,44", "none",
              ' stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="7" stroke-linecap="round"') +
         lock(130, 116) + "</g>")
    write("chest/chest_closed.svg", svg(W, H, b, chest_defs(),
                                        "closed chest 260x220: box x20..240 y32..204, lock at (130,116)"))


def opened():
    # Light rises from the opening, behind the lid thrown back and in front of nothing else.
    rays = "".join(path("M130,98 L%s,0 L%s,0 Z" % (f(130 + dx - 16), f(130 + dx + 16)), "#FFE9A0",
                        ' opacity="0.5"') for dx in (-100, -36, 36, 100))
    lid = "M28,78 L42,36 Q44,30 52,30 L208,30 Q216,30 218,36 L232,78 Z"
    b = (rays +
         '<g filter="url(#sh)">' +
         path(lid, "#8E4A26", EDGE) +
         path("M38,74 L50,40 L210,40 L222,74 Z", "#7A3E1F") +
         path("M60,31 L80,31 L72,78 L54,78 Z M180,31 L200,31 L206,78 L188,78 Z", "url(#gb)", GOLD_EDGE) +
         rect(24, 70, 212, 14, 7, "url(#gb)", GOLD_EDGE) +
         "</g>" +
         '<g filter="url(#sh)">' + body(96) +
         path("M26,96 Q130,70 234,96 L234,108 Q130,92 26,108 Z", INSIDE) +
         rect(16, 92, 228, 18, 9, "url(#gb)", GOLD_EDGE) +
         lock(130, 136, shut=False) + "</g>" +
         ellipse(130, 92, 104, 34, "url(#in)") +
         "".join(path(sparkle_d(x, y, r), "#FFFFFF", ' stroke="#F7B733" stroke-width="1.2"') for x, y, r in
                 ((30, 40, 10), (232, 22, 8), (240, 100, 7), (18, 104, 6))))
    write("chest/chest_open.svg", svg(W, H, b, chest_defs(),
                                      "open chest 260x220, same frame as the closed one"))


def coin_pile():
    defs = shadow("sh", 4, 4, 0.22)
    flat = lin("fc", [(0, "#FFE58A"), (0.5, GOLD), (1, "#E0A020")])
    out = ""
    # a heap of coins lying flat, back row first
    heap = [(60, 132), (110, 136), (160, 132), (84, 120), (136, 120), (110, 106)]
    for i, (x, y) in enumerate(heap):
        out += (ellipse(x, y + 6, 34, 12, "#C98A1A") + ellipse(x, y, 34, 12, "url(#fc)", GOLD_EDGE) +
                ellipse(x, y, 22, 7, "none", ' stroke="#FFF0B8" stroke-opacity="0.8" stroke-width="1.5"'))
    d1, c1 = coin_body(70, 70, 34, "c1")
    d2, c2 = coin_body(150, 64, 38, "c2")
    d3, c3 = coin_body(112, 44, 32, "c3")
    spk = "".join(path(sparkle_d(x, y, r), "#FFFFFF", ' stroke="#F7B733" stroke-width="1.5"') for x, y, r in
                  ((28, 40, 12), (196, 26, 10), (198, 112, 8)))
    b = '<g filter="url(#sh)">' + out + c1 + c2 + c3 + "</g>" + spk
    write("chest/coin_pile.svg", svg(220, 170, b, defs + flat + d1 + d2 + d3, "a heap of coins, 220x170"))


def glow():
    defs = rad("gw", [(0, "#FFF6C8", 0.95), (0.45, "#FFD86A", 0.55), (1, "#FFC83D", 0)])
    rays = ""
    import math
    for i in range(10):
        a0 = math.radians(i * 36)
        a1 = a0 + math.radians(14)
        rays += "M150,150 L%s,%s L%s,%s Z " % (f(150 + 150 * math.cos(a0)), f(150 + 150 * math.sin(a0)),
                                              f(150 + 150 * math.cos(a1)), f(150 + 150 * math.sin(a1)))
    b = path(rays, "#FFE9A0", ' opacity="0.35"') + circle(150, 150, 150, "url(#gw)")
    write("chest/glow.svg", svg(300, 300, b, defs, "soft glow behind a reward, 300x300"))


def no_key():
    d, k = key_svg(1)
    b = ('<g filter="url(#sh)">' + circle(60, 60, 50, "#FFFFFF", ' stroke="#E8C9B4" stroke-width="2"') +
         '<g transform="translate(62 58) rotate(-45) scale(1.1)" opacity="0.55">%s</g>' % k +
         circle(60, 60, 40, "none", ' stroke="#D9342B" stroke-width="8"') +
         path("M32,88 L88,32", "none", ' stroke="#D9342B" stroke-width="8" stroke-linecap="round"') + "</g>")
    write("chest/no_key.svg", svg(120, 120, b, shadow("sh", 3, 3, 0.22) + d, "no key left, 120x120"))


if __name__ == "__main__":
    closed()
    opened()
    coin_pile()
    glow()
    no_key()
