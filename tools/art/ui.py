from common import *
from bonus import coin_body, key_svg

CORAL_G = [(0, "#FF9C7E"), (0.55, CORAL), (1, "#F0623F")]
WHITE_G = [(0, "#FFFFFF"), (1, "#FFF1EA")]


def round_buttons():
    defs = shadow("sh", 5, 5, 0.25) + lin("g", CORAL_G)
    body = ('<g filter="url(#sh)">' + circle(90, 86, 78, "url(#g)", ' stroke="#E8573A" stroke-width="1.5"') +
            path("M36,64 A58,58 0 0 1 110,22", "none", ' stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="8" '
                 'stroke-linecap="round"') + "</g>")
    write("ui/button_round.svg", svg(180, 180, body, defs, "round button: disc r=78 at (90,86)"))
    defs = shadow("sh", 5, 5, 0.22) + lin("g", WHITE_G)
    body = ('<g filter="url(#sh)">' + circle(90, 86, 78, "#FFE1D6") +
            circle(90, 86, 77, "none", ' stroke="%s" stroke-width="2"' % CORAL) +
            circle(90, 86, 71, "url(#g)") +
            path("M38,64 A55,55 0 0 1 108,25", "none", ' stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"') +
            "</g>")
    write("ui/button_round_white.svg", svg(180, 180, body, defs, "round button: disc r=78 at (90,86)"))


def rect_buttons():
    # nine-slice: corner radius 34 inside a 48 px margin, shadow in the bottom margin
    defs = shadow("sh", 5, 5, 0.25) + lin("g", CORAL_G)
    body = ('<g filter="url(#sh)">' + rect(8, 6, 404, 118, 34, "url(#g)", ' stroke="#E8573A" stroke-width="1.5"') +
            path("M44,20 L376,20", "none", ' stroke="#FFFFFF" stroke-opacity="0.4" stroke-width="6" '
                 'stroke-linecap="round"') + "</g>")
    write("ui/button_primary.svg", svg(420, 140, body, defs, "nine-slice: 48 px corners; face x8..412 y6..124"))
    defs = shadow("sh", 5, 5, 0.2) + lin("g", WHITE_G)
    body = ('<g filter="url(#sh)">' + rect(8, 6, 404, 118, 34, "#FFE1D6") +
            rect(9, 7, 402, 116, 33, "none", ' stroke="%s" stroke-width="2"' % CORAL) +
            rect(14, 12, 392, 106, 28, "url(#g)") +
            path("M44,22 L376,22", "none", ' stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"') + "</g>")
    write("ui/button_secondary.svg", svg(420, 140, body, defs, "nine-slice: 48 px corners; face x8..412 y6..124"))


def panel():
    defs = shadow("sh", 6, 6, 0.2) + lin("g", [(0, "#FFFFFF"), (1, "#FFF6EE")])
    body = ('<g filter="url(#sh)">' + rect(12, 10, 876, 1068, 36, "url(#g)", ' stroke="#F3D9C4" stroke-width="2"') +
            "</g>" + rect(24, 22, 852, 1044, 26, "none", ' stroke="#FBE9DC" stroke-width="2"'))
    write("ui/panel.svg", svg(900, 1100, body, defs, "nine-slice: 48 px corners; face x12..888 y10..1078"))


def glyph_shadow():
    return shadow("sh", 3, 2, 0.28, "#B0401F")


def icons():
    W = ' stroke-linecap="round" stroke-linejoin="round"'
    # check (white, for the coral round button)
    body = '<g filter="url(#sh)">' + path("M24,52 L42,70 L78,32", "none", ' stroke="#FFFFFF" stroke-width="16"' + W) + "</g>"
    write("ui/icon_check.svg", svg(100, 100, body, glyph_shadow(), "white glyph for button_round"))
    # trash (white)
    body = ('<g filter="url(#sh)">' +
            rect(20, 24, 60, 10, 5, "#FFFFFF") + rect(40, 16, 20, 10, 4, "#FFFFFF") +
            path("M26,38 L74,38 L70,84 Q69,88 65,88 L35,88 Q31,88 30,84 Z", "#FFFFFF") +
            path("M40,48 L41,78 M50,48 L50,78 M60,48 L59,78", "none", ' stroke="%s" stroke-width="4"' % CORAL + W) +
            "</g>")
    write("ui/icon_trash.svg", svg(100, 100, body, glyph_shadow(), "white glyph for button_round"))
    # tip: a tipping cup pouring out (white)
    body = ('<g filter="url(#sh)"><g transform="rotate(-40 50 54)">' +
            path("M30,24 L70,24 L64,84 Q63,88 59,88 L41,88 Q37,88 36,84 Z", "none",
                 ' stroke="#FFFFFF" stroke-width="7"' + W) +
            path("M36,56 L64,56 L62,80 L38,80 Z", "#FFFFFF") + "</g>" +
            path("M18,58 C14,66 14,72 18,76 C22,72 22,66 18,58 Z", "#FFFFFF") +
            path("M28,72 C25,78 25,82 28,85 C31,82 31,78 28,72 Z", "#FFFFFF") + "</g>")
    write("ui/icon_tip.svg", svg(100, 100, body, glyph_shadow(), "white glyph for button_round"))
    # settings gear (coral, for the white round button)
    import math
    teeth = ""
    for i in range(8):
        teeth += rect(-9, -42, 18, 18, 4, CORAL, ' transform="translate(50 50) rotate(%d)"' % (i * 45))
    body = (teeth + circle(50, 50, 28, CORAL) + circle(50, 50, 12, "#FFFFFF") +
            path("M30,40 A22,22 0 0 1 42,28", "none", ' stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="4"' + W))
    write("ui/icon_settings.svg", svg(100, 100, body, "", "coral glyph for button_round_white"))
    # shop (decoration): a bag with a star
    body = (path("M36,38 L36,30 A14,14 0 0 1 64,30 L64,38", "none", ' stroke="%s" stroke-width="6"' % BROWN + W) +
            path("M20,36 L80,36 L76,84 Q75,90 69,90 L31,90 Q25,90 24,84 Z", CORAL) +
            path("M24,36 L76,36 L75,46 L25,46 Z", "#FFFFFF", ' opacity="0.3"') +
            path(star_pts(50, 64, 16, 0.5), "#FFFFFF", ' stroke="#FFFFFF" stroke-width="2" stroke-linejoin="round"') +
            circle(36, 40, 3.5, BROWN) + circle(64, 40, 3.5, BROWN))
    write("ui/icon_shop.svg", svg(100, 100, body, "", "coral glyph for button_round_white"))
    # no ads: a screen with a play mark, struck through
    body = (rect(16, 26, 68, 48, 10, "none", ' stroke="%s" stroke-width="7"' % BROWN) +
            path("M44,38 L60,50 L44,62 Z", BROWN, ' stroke="%s" stroke-width="3" stroke-linejoin="round"' % BROWN) +
            circle(50, 50, 40, "none", ' stroke="%s" stroke-width="8"' % RED) +
            path("M22,22 L78,78", "none", ' stroke="%s" stroke-width="8"' % RED + W))
    write("ui/icon_noads.svg", svg(100, 100, body, "", "glyph for button_round_white"))
    # small coin and key (HUD counters)
    d, b = coin_body(28, 27, 24)
    write("ui/icon_coin_small.svg", svg(56, 56, '<g filter="url(#sh)">%s</g>' % b, shadow("sh", 2, 2, 0.22) + d))
    d, b = key_svg(1)
    write("ui/icon_key_small.svg", svg(56, 56, '<g filter="url(#sh)"><g transform="translate(29 28) rotate(-45) scale(0.72)">%s</g></g>'
                                       % b, shadow("sh", 2, 2, 0.22) + d))
    # tick / cross (bar rows)
    body = (circle(32, 32, 28, "url(#g)", ' stroke="#2E9E63" stroke-width="1.5"') +
            path("M18,33 L28,43 L46,22", "none", ' stroke="#FFFFFF" stroke-width="8"' + W))
    write("ui/tick.svg", svg(64, 64, body, lin("g", [(0, "#7FDBA6"), (1, "#3DB274")])))
    body = (circle(32, 32, 28, "url(#g)", ' stroke="#C8322E" stroke-width="1.5"') +
            path("M22,22 L42,42 M42,22 L22,42", "none", ' stroke="#FFFFFF" stroke-width="8"' + W))
    write("ui/cross.svg", svg(64, 64, body, lin("g", [(0, "#FF8A80"), (1, "#E8413C")])))
    # pour drops
    for name, c in (("red", RED), ("yellow", YELLOW), ("blue", BLUE)):
        defs = lin("g", [(0, light(c, 0.3)), (1, dark(c, 0.08))])
        body = (path("M50,8 C60,26 80,42 80,62 A30,30 0 0 1 20,62 C20,42 40,26 50,8 Z", "url(#g)",
                     ' stroke="#FFFFFF" stroke-width="2"') +
                path("M34,60 A17,17 0 0 0 44,78", "none", ' stroke="#FFFFFF" stroke-opacity="0.85" stroke-width="6" '
                     'stroke-linecap="round"') + circle(36, 48, 3.5, "#FFFFFF", ' opacity="0.8"'))
        write("ui/pour_%s.svg" % name, svg(100, 100, body, defs, "drop icon shown on a pour button"))


def stamp():
    import math
    n = 16
    pts = []
    for i in range(n * 2):
        a = math.radians(i * 180.0 / n - 90)
        r = 190 if i % 2 == 0 else 172
        pts.append((210 + r * math.cos(a), 206 + r * math.sin(a)))
    d = "M" + " ".join("%s,%s" % (f(x), f(y)) for x, y in pts) + "Z"
    defs = shadow("sh", 6, 6, 0.25) + lin("g", CORAL_G) + lin("w", [(0, "#FFFFFF"), (1, "#FFF3EA")])
    body = ('<g filter="url(#sh)">' + path(d, "url(#g)", ' stroke="url(#g)" stroke-width="24" stroke-linejoin="round"') +
            circle(210, 206, 150, "url(#w)") +
            circle(210, 206, 136, "none", ' stroke="%s" stroke-width="2" stroke-dasharray="10 8" stroke-opacity="0.6"' % CORAL) +
            path("M100,150 A120,120 0 0 1 190,88", "none", ' stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"') +
            "</g>")
    write("ui/stamp.svg", svg(420, 420, body, defs, "rank stamp badge: plain centre disc r=150 at (210,206) for the text"))


def bars():
    defs = lin("g", [(0, "#EBD3C2"), (1, "#F7E6DA")])
    body = (rect(2, 2, 696, 44, 22, "url(#g)", ' stroke="#E2C3AE" stroke-width="1.5"') +
            path("M22,9 L678,9", "none", ' stroke="#D9B9A3" stroke-opacity="0.5" stroke-width="3" stroke-linecap="round"'))
    write("ui/bar_bg.svg", svg(700, 48, body, defs, "nine-slice: 24 px caps; inside x2..698 y2..46"))
    defs = lin("g", [(0, "#FFB199"), (0.5, CORAL), (1, "#F0623F")])
    body = (rect(6, 6, 688, 36, 18, "url(#g)") +
            path("M22,14 L678,14", "none", ' stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="5" stroke-linecap="round"'))
    write("ui/bar_fill.svg", svg(700, 48, body, defs, "same frame as bar_bg; fill x6..694 y6..42, nine-slice 24 px caps"))
    defs = lin("g", [(0, "#FFFFFF"), (0.5, "#F2F2F2"), (1, "#D6D6D6")])
    body = (rect(6, 6, 688, 36, 18, "url(#g)") +
            path("M22,14 L678,14", "none", ' stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="5" stroke-linecap="round"'))
    write("ui/bar_fill_tint.svg", svg(700, 48, body, defs, "bar_fill in white, tinted by the game; nine-slice 24 px caps"))
    write("ui/line_guide.svg", svg(12, 400, rect(2, 0, 8, 400, 4, "#FFFFFF"),
                                   comment="white guide line, tinted by the game; fill runs along its height"))


if __name__ == "__main__":
    round_buttons(); rect_buttons(); panel(); icons(); stamp(); bars()
