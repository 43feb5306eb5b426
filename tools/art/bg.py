from common import *
import math, random


def soft_circles(items, gid="sc"):
    return "".join(circle(x, y, r, "url(#%s)" % gid, ' opacity="%s"' % f(o)) for x, y, r, o in items)


def make():
    # play: warm cream, a few big soft glows and a light scatter of bubbles
    defs = (lin("bg", [(0, "#FFF4E6"), (1, "#FFE3C7")]) +
            rad("sc", [(0, "#FFFFFF", 0.8), (0.6, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)]) +
            rad("pk", [(0, "#FFD6C2", 0.55), (1, "#FFD6C2", 0)]))
    r = random.Random(7)
    bubbles = ""
    for i in range(14):
        x, y, rr = r.uniform(60, 1020), r.uniform(120, 1800), r.uniform(8, 22)
        bubbles += circle(x, y, rr, "none", ' stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="2"')
    body = (rect(0, 0, 1080, 1920, 0, "url(#bg)") +
            soft_circles([(120, 280, 320, 0.9), (1000, 700, 260, 0.7), (860, 1560, 380, 0.6), (140, 1320, 240, 0.5)]) +
            soft_circles([(960, 180, 300, 0.8), (180, 1780, 360, 0.7)], "pk") + bubbles +
            path("M0,1720 C240,1680 420,1760 620,1730 C820,1700 960,1690 1080,1720 L1080,1920 L0,1920 Z", "#FFD9B8",
                 ' opacity="0.45"'))
    write("scene/background_play.svg", svg(1080, 1920, body, defs, "play background"))
    # result: rose, soft rays from the upper middle, a few sparkles
    defs = (lin("bg", [(0, "#FFD1DC"), (1, "#F6A5C0")]) +
            rad("sc", [(0, "#FFFFFF", 0.7), (0.6, "#FFFFFF", 0.3), (1, "#FFFFFF", 0)]) +
            rad("ry", [(0, "#FFFFFF", 0.28), (1, "#FFFFFF", 0)], r=0.5))
    rays = ""
    for i in range(12):
        a0 = math.radians(i * 30)
        a1 = a0 + math.radians(13)
        R = 1300
        rays += "M540,760 L%s,%s L%s,%s Z " % (f(540 + R * math.cos(a0)), f(760 + R * math.sin(a0)),
                                             f(540 + R * math.cos(a1)), f(760 + R * math.sin(a1)))
    r = random.Random(11)
    spk = "".join(path(sparkle_d(r.uniform(60, 1020), r.uniform(100, 1820), r.uniform(10, 22)), "#FFFFFF",
                       ' opacity="%s"' % f(r.uniform(0.35, 0.6))) for i in range(12))
    body = (rect(0, 0, 1080, 1920, 0, "url(#bg)") +
            '<g>' + circle(540, 760, 1300, "url(#ry)") + "</g>" +
            path(rays, "#FFFFFF", ' opacity="0.12"') +
            soft_circles([(140, 240, 300, 0.6), (960, 1500, 360, 0.5), (900, 320, 200, 0.45), (160, 1700, 260, 0.45)]) +
            spk)
    write("scene/background_result.svg", svg(1080, 1920, body, defs, "result background"))


if __name__ == "__main__":
    make()
