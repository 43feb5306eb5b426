from common import *

TUBE = "#BFD9EE"
TUBE_EDGE = "#7FA7C9"
# pipe.svg 420x620: the tube enters at the top (x=300), bends left and runs down x=150 to the outlet.
PIPE_PATH = "M300,-10 L300,150 C300,250 150,230 150,330 L150,596"
PIPE_NOTE = ("pipe 420x620: tube centre line x=150 below y=330; outlet (nozzle top centre) at (150,606); "
             "roller centres (74,440) and (226,440), r=60; knot centre (150,548)")


def pipe():
    defs = shadow("sh", 5, 5, 0.2) + lin("hs", [(0, "#FFFFFF"), (1, "#FFE9DF")]) + \
        lin("cl", [(0, "#FFA387"), (1, "#F0623F")])
    tube = (path(PIPE_PATH, "none", ' stroke="%s" stroke-width="58"' % TUBE_EDGE) +
            path(PIPE_PATH, "none", ' stroke="%s" stroke-width="54"' % TUBE) +
            path(PIPE_PATH, "none", ' stroke="#D9EAF7" stroke-width="32"') +
            path("M287,-10 L287,148", "none", ' stroke="#FFFFFF" stroke-opacity="0.8" stroke-width="7" '
                 'stroke-linecap="round"') +
            path("M137,340 L137,590", "none", ' stroke="#FFFFFF" stroke-opacity="0.8" stroke-width="7" '
                 'stroke-linecap="round"'))
    rings = "".join(rect(x - 34, y, 68, 14, 7, "url(#cl)", ' stroke="#D9502F" stroke-width="1.5"')
                    for x, y in ((300, 40), (150, 350)))
    housing = (rect(6, 372, 288, 136, 40, "url(#hs)", ' stroke="#F2C7B4" stroke-width="2"') +
               "".join(circle(x, 440, 66, "#F6D7C9") for x in (74, 226)))
    collar = rect(112, 584, 76, 22, 8, "url(#cl)", ' stroke="#D9502F" stroke-width="1.5"')
    body = '<g filter="url(#sh)">%s%s%s%s</g>' % (housing, tube, rings, collar)
    write("machine/pipe.svg", svg(420, 620, body, defs, PIPE_NOTE))


def roller():
    defs = rad("ty", [(0, "#A5ABCB"), (0.85, "#8C93B8"), (1, "#6E7598")], r=0.5) + \
        rad("hb", [(0, "#FFB39C"), (1, CORAL)], r=0.5)
    spokes = "".join(rect(-5, -44, 10, 36, 5, CORAL, ' transform="translate(60 60) rotate(%d)"' % a)
                     for a in range(0, 360, 60))
    body = (circle(60, 60, 58, "url(#ty)") +
            "".join(rect(-3, -58, 6, 10, 2, "#767DA2", ' transform="translate(60 60) rotate(%d)"' % a)
                    for a in range(0, 360, 30)) +
            circle(60, 60, 46, "#FFFFFF", ' stroke="#D7DAEA" stroke-width="2"') + spokes +
            circle(60, 60, 14, "url(#hb)", ' stroke="#D9502F" stroke-width="1.5"') + circle(60, 60, 5, "#FFFFFF"))
    write("machine/roller.svg", svg(120, 120, body, defs, "roller 120x120, turns about its centre (60,60); "
                                                          "no offset shadow so it can spin"))


def knot():
    defs = rad("k", [(0, "#FFD2C4"), (0.6, "#FF9F85"), (1, "#F06A4C")], cx=0.5, cy=0.5, r=0.55, fx=0.4, fy=0.35)
    body = (ellipse(40, 40, 37, 38, "url(#k)", ' stroke="#D9502F" stroke-width="1.5"') +
            ellipse(28, 24, 10, 14, "#FFFFFF", ' opacity="0.7" transform="rotate(20 28 24)"') +
            path("M12,48 Q40,66 68,48", "none", ' stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="3" '
                 'stroke-linecap="round"'))
    write("machine/knot.svg", svg(80, 80, body, defs, "knot bulge centred (40,40), drawn over the tube"))


def nozzle():
    defs = shadow("sh", 4, 4, 0.2) + lin("nz", [(0, "#E9F3FB"), (0.5, "#C6DCEE"), (1, "#9DBCD6")], 0, 0, 1, 0) + \
        lin("cl", [(0, "#FFA387"), (1, "#F0623F")])
    body = ('<g filter="url(#sh)">' +
            path("M26,0 L94,0 L79,82 Q78,88 71,88 L49,88 Q42,88 41,82 Z", "url(#nz)",
                 ' stroke="%s" stroke-width="1.5"' % TUBE_EDGE) +
            rect(40, 84, 40, 12, 5, "url(#cl)", ' stroke="#D9502F" stroke-width="1.5"') +
            ellipse(60, 96, 14, 3.5, "#7A4A3E", ' opacity="0.6"') +
            path("M38,10 L50,80", "none", ' stroke="#FFFFFF" stroke-opacity="0.85" stroke-width="5" '
                 'stroke-linecap="round"') + "</g>")
    write("machine/nozzle.svg", svg(120, 110, body, defs, "nozzle 120x110: attaches with its top centre (60,0) "
                                                          "under the pipe outlet; liquid leaves at (60,98)"))


def stand():
    defs = (shadow("sh", 6, 6, 0.22) + lin("tp", [(0, "#FFF3EA"), (1, "#FFD9C7")]) +
            lin("fr", [(0, "#FF9C80"), (1, "#F2704F")]) + lin("ft", [(0, "#F2704F"), (1, "#D9573A")]))
    body = ('<g filter="url(#sh)">' +
            path("M120,70 L200,70 L214,110 Q216,118 206,118 L114,118 Q104,118 106,110 Z", "url(#ft)") +
            path("M20,40 L20,64 Q20,82 60,84 L260,84 Q300,82 300,64 L300,40 Z", "url(#fr)",
                 ' stroke="#D9573A" stroke-width="1.5"') +
            ellipse(160, 40, 140, 22, "url(#tp)", ' stroke="#F2B49E" stroke-width="1.5"') +
            path("M40,70 Q160,88 280,70", "none", ' stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="3" '
                 'stroke-linecap="round"') +
            path("M56,34 Q100,24 150,22", "none", ' stroke="#FFFFFF" stroke-opacity="0.9" stroke-width="4" '
                 'stroke-linecap="round"') + "</g>")
    write("machine/stand.svg", svg(320, 140, body, defs, "stand 320x140: top plate centre (160,40), "
                                                         "the preview cup's base sits on y=40, x centre 160"))


# mini cup 200x260: top edge y=20 spans x 20..180; inner trapezoid (30,20)-(170,20)-(160,236)-(40,236)
MINI_NOTE = ("mini cup 200x260: top edge y=20 spans x20..180; inner trapezoid (30,20)-(170,20) down to "
             "(40,236)-(160,236); base bottom y=250; liquid and pieces are drawn behind this picture")


def mini_cup():
    inner = "M30,20 L39.8,231 Q40,236 45,236 L155,236 Q160,236 160.2,231 L170,20"
    outer = "M20,20 L31,238 Q32,250 44,250 L156,250 Q168,250 169,238 L180,20 Z"
    wall = ("M20,20 L31,238 Q32,250 44,250 L156,250 Q168,250 169,238 L180,20 L170,20 "
            "L160.2,231 Q160,236 155,236 L45,236 Q40,236 39.8,231 L30,20 Z")
    defs = (lin("gw", [(0, "#FFFFFF", 0.75), (0.12, "#DFF3FA", 0.5), (0.5, "#DFF3FA", 0.28),
                       (0.88, "#DFF3FA", 0.5), (1, "#FFFFFF", 0.7)], 0, 0, 1, 0) +
            lin("hs", [(0, "#FFFFFF", 0.95), (1, "#FFFFFF", 0.15)]))
    body = (path(inner + " Z", "#DFF3FA", ' opacity="0.12"') +
            path(wall, "url(#gw)", ' fill-rule="evenodd"') +
            path("M24,30 L28,30 L36,232 L33,232 Z", "url(#hs)") +
            path("M52,40 L58,40 L66,220 L62,220 Z", "url(#hs)", ' opacity="0.5"') +
            path(outer, "none", ' stroke="%s" stroke-width="2" stroke-linejoin="round"' % GLASS_LINE) +
            path(inner, "none", ' stroke="%s" stroke-opacity="0.45" stroke-width="1.5"' % GLASS_LINE) +
            path("M48,243 L152,243", "none", ' stroke="#FFFFFF" stroke-opacity="0.8" stroke-width="2.5" '
                 'stroke-linecap="round"') +
            path("M20,20 A80,7 0 0 1 180,20 A80,7 0 0 1 20,20 Z M30,20 A70,5 0 0 0 170,20 A70,5 0 0 0 30,20 Z",
                 "#FFFFFF", ' fill-opacity="0.6" fill-rule="evenodd" stroke="%s" stroke-width="1.5"' % GLASS_LINE))
    write("machine/mini_cup.svg", svg(200, 260, body, defs, MINI_NOTE))
    # the preview liquid: white, tinted by the game with the target mix
    water = "M33.6,96 Q67,88 100,96 Q133,104 166.4,96 L160.2,231 Q160,236 155,236 L45,236 Q40,236 39.8,231 Z"
    write("machine/mini_water.svg", svg(200, 260, path(water, "#FFFFFF"),
                                        comment="preview liquid, white so a tint gives the mixed colour; "
                                                "same frame as mini_cup, fills the inner trapezoid from y=96"))


def scan_bar():
    defs = ('<filter id="gl" filterUnits="userSpaceOnUse" x="0" y="0" width="460" height="40">'
            '<feGaussianBlur stdDeviation="5"/></filter>' +
            lin("cg", [(0, TEAL, 0), (0.1, TEAL), (0.9, TEAL), (1, TEAL, 0)], 0, 0, 1, 0) +
            lin("cw", [(0, "#FFFFFF", 0), (0.08, "#FFFFFF"), (0.92, "#FFFFFF"), (1, "#FFFFFF", 0)], 0, 0, 1, 0))
    body = (rect(12, 12, 436, 16, 8, "url(#cg)", ' filter="url(#gl)" opacity="0.9"') +
            rect(16, 15, 428, 10, 5, "url(#cg)") + rect(24, 18, 412, 4, 2, "url(#cw)"))
    write("machine/scan_bar.svg", svg(460, 40, body, defs, "scan bar 460x40, bright line at y=20"))


def plane():
    defs = shadow("sh", 5, 5, 0.18) + lin("tp", [(0, "#FBE3CF"), (1, "#F2C9A8")])
    body = ('<g filter="url(#sh)">' + rect(10, 8, 880, 38, 19, "url(#tp)", ' stroke="#E3AE8A" stroke-width="1.5"') +
            path("M34,16 L866,16", "none", ' stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="4" '
                 'stroke-linecap="round"') + "</g>")
    write("machine/plane.svg", svg(900, 60, body, defs, "spill surface 900x60, top face y=8..46"))


if __name__ == "__main__":
    pipe(); roller(); knot(); nozzle(); stand(); mini_cup(); scan_bar(); plane()
