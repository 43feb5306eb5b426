"""Art of the settings popup and the rare offer: switches and their icons, the glow and sparkle
behind a rare reward, and the video glyph. python3 tools/art/popups.py"""
import math
from common import *

W = ' stroke-linecap="round" stroke-linejoin="round"'
GREY = "#CDBFB6"


def setting_icons():
    # Tilt: a phone turned a little, with two arrows around it.
    body = ('<g transform="rotate(-18 50 52)">' + rect(34, 18, 32, 64, 8, CORAL) +
            rect(39, 25, 22, 44, 3, "#FFFFFF") + circle(50, 75, 3, "#FFFFFF") + "</g>" +
            path("M16,40 A38,38 0 0 1 30,18", "none", ' stroke="%s" stroke-width="6"' % CORAL + W) +
            path("M24,14 L31,17 L29,25", "none", ' stroke="%s" stroke-width="6"' % CORAL + W) +
            path("M84,62 A38,38 0 0 1 70,84", "none", ' stroke="%s" stroke-width="6"' % CORAL + W) +
            path("M76,88 L69,85 L71,77", "none", ' stroke="%s" stroke-width="6"' % CORAL + W))
    write("ui/icon_tilt.svg", svg(100, 100, body, "", "coral glyph: tilt"))
    # Sound: a speaker and two waves.
    body = (path("M16,40 L32,40 L52,22 L52,78 L32,60 L16,60 Z", CORAL, W.replace("stroke-linecap", "stroke-linecap")) +
            path("M64,36 A20,20 0 0 1 64,64", "none", ' stroke="%s" stroke-width="7"' % CORAL + W) +
            path("M74,24 A34,34 0 0 1 74,76", "none", ' stroke="%s" stroke-width="7"' % CORAL + W))
    write("ui/icon_sound.svg", svg(100, 100, body, "", "coral glyph: sound"))
    # Vibration: a phone with buzz lines either side.
    body = (rect(34, 16, 32, 68, 8, CORAL) + rect(39, 23, 22, 48, 3, "#FFFFFF") + circle(50, 77, 3, "#FFFFFF") +
            path("M22,34 L16,42 L22,50 L16,58 L22,66", "none", ' stroke="%s" stroke-width="5"' % CORAL + W) +
            path("M78,34 L84,42 L78,50 L84,58 L78,66", "none", ' stroke="%s" stroke-width="5"' % CORAL + W))
    write("ui/icon_vibration.svg", svg(100, 100, body, "", "coral glyph: vibration"))
    # Rate: a gold star with a highlight, for the coral button.
    body = ('<g filter="url(#sh)">' + path(star_pts(50, 52, 42, 0.46), GOLD, ' stroke="#E0A820" stroke-width="2"' + W) +
            path("M36,40 L46,30", "none", ' stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="5"' + W) + "</g>")
    write("ui/icon_star.svg", svg(100, 100, body, shadow("sh", 3, 2, 0.28, "#B0401F"), "gold star"))


def switches():
    # 220x110 pills; the knob shows the state, the word on the free side says it.
    defs = shadow("sh", 4, 4, 0.22) + lin("on", [(0, "#FF9C7E"), (1, "#F0623F")]) + \
        lin("off", [(0, "#E3D7CF"), (1, "#CDBFB6")]) + lin("k", [(0, "#FFFFFF"), (1, "#FFF1EA")])
    knob = lambda cx: (circle(cx, 52, 40, "url(#k)", ' stroke="#E8D2C4" stroke-width="1.5"') +
                       path("M%s,34 A22,22 0 0 1 %s,30" % (f(cx - 22), f(cx + 4)), "none",
                            ' stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"'))
    body = ('<g filter="url(#sh)">' + rect(6, 6, 208, 92, 46, "url(#on)", ' stroke="#E8573A" stroke-width="1.5"') +
            knob(164) + "</g>")
    write("ui/switch_on.svg", svg(220, 110, body, defs, "switch on: pill x6..214 y6..98, knob right at 164"))
    body = ('<g filter="url(#sh)">' + rect(6, 6, 208, 92, 46, "url(#off)", ' stroke="#BBA99E" stroke-width="1.5"') +
            knob(56) + "</g>")
    write("ui/switch_off.svg", svg(220, 110, body, defs, "switch off: pill x6..214 y6..98, knob left at 56"))


def glow_rays():
    # Soft gold rays around a warm centre; turns slowly behind the reward.
    defs = rad("c", [(0, "#FFF6C8", 0.95), (0.35, GOLD, 0.55), (1, GOLD, 0)]) + \
        rad("r", [(0, "#FFFFFF", 0.8), (0.6, "#FFE7A0", 0.35), (1, "#FFE7A0", 0)])
    rays = ""
    n = 12
    for i in range(n):
        a0 = math.radians(i * 360.0 / n - 7)
        a1 = math.radians(i * 360.0 / n + 7)
        p = lambda a, r: "%s,%s" % (f(450 + r * math.cos(a)), f(450 + r * math.sin(a)))
        rays += path("M450,450 L%s L%s Z" % (p(a0, 450), p(a1, 450)), "url(#r)")
    body = rays + circle(450, 450, 330, "url(#c)")
    write("ui/glow_rays.svg", svg(900, 900, body, defs, "rare glow: centre (450,450)"))


def sparkle():
    body = (path(sparkle_d(50, 50, 46, 0.16), "#FFFFFF") + path(sparkle_d(50, 50, 30, 0.2), "#FFE7A0"))
    write("ui/sparkle.svg", svg(100, 100, body, "", "four-point sparkle"))


def video_glyph():
    # The play sign of a video-paid choice: white on the coral button.
    body = ('<g filter="url(#sh)">' + rect(10, 22, 80, 56, 14, "#FFFFFF") +
            path("M42,36 L64,50 L42,64 Z", CORAL, W) + "</g>")
    write("ui/icon_video.svg", svg(100, 100, body, shadow("sh", 3, 2, 0.28, "#B0401F"), "white video glyph"))


if __name__ == "__main__":
    setting_icons(); switches(); glow_rays(); sparkle(); video_glyph()
