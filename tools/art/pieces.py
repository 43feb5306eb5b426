from common import *

PEARLS = {
    "white": ("#FFFFFF", "#F3EADF", "#CDB9A5", "#A8917C"),
    "black": ("#7A6666", "#3A2A2A", "#1A1111", "#0A0606"),
    "pink": ("#FFE0EA", "#FF9EC0", "#E0608C", "#B8416B"),
    "red": ("#FF9C96", "#E8413C", "#B0221E", "#7E1512"),
}


def pearl(name, c):
    defs = rad("g", [(0, c[0]), (0.45, c[1]), (0.85, c[2]), (1, c[3])], cx=0.5, cy=0.5, r=0.55, fx=0.36, fy=0.3)
    body = (circle(32, 32, 27, "url(#g)", ' stroke="%s" stroke-width="1.5" stroke-opacity="0.6"' % c[3]) +
            ellipse(23, 21, 8, 5.5, "#FFFFFF", ' opacity="0.9" transform="rotate(-35 23 21)"') +
            circle(34, 16, 2.2, "#FFFFFF", ' opacity="0.7"') +
            path("M38,53 A22,22 0 0 0 53,38", "none", ' stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="2.5" '
                 'stroke-linecap="round"'))
    write("pieces/pearl_%s.svg" % name, svg(64, 64, body, defs, "pearl: circle r=27 at (32,32)"))


CUBE_FRONT = "M8,24 Q8,20 12,20 L40,20 Q44,20 44,24 L44,52 Q44,56 40,56 L12,56 Q8,56 8,52 Z"
CUBE_TOP = "M10,20 L20,10 Q22,8 25,8 L53,8 Q56,8 54,10 L44,20 Z"
CUBE_SIDE = "M44,22 L54,11 Q56,9 56,13 L56,42 Q56,45 54,47 L44,56 Z"
CUBE_SIL = ("M8,24 Q8,20 10,20 L20,10 Q22,8 25,8 L53,8 Q56,8 56,13 L56,42 Q56,45 54,47 L44,56 "
            "L12,56 Q8,56 8,52 Z")


def cube(fn, top, front, side, edge, op=0.86, note="", extra=""):
    defs = lin("fr", [(0, light(front, 0.25)), (1, front)])
    body = (path(CUBE_SIL, edge, ' opacity="%s"' % f(min(1, op + 0.05) if op >= 0.9 else op * 0.55)) +
            path(CUBE_FRONT, "url(#fr)", ' opacity="%s"' % f(op)) +
            path(CUBE_TOP, top, ' opacity="%s"' % f(op)) +
            path(CUBE_SIDE, side, ' opacity="%s"' % f(op)) + extra +
            path(CUBE_SIL, "none", ' stroke="%s" stroke-width="1.5" stroke-linejoin="round"' % dark(edge, 0.2)))
    write("pieces/%s.svg" % fn, svg(64, 64, body, defs, note or "cube: silhouette x8..56 y8..56, centre (32,32)"))


def jelly(name, c):
    hl = (rect(12, 24, 10, 20, 5, "#FFFFFF", ' opacity="0.45"') + circle(17, 49, 2.5, "#FFFFFF", ' opacity="0.5"') +
          path("M13,20 L22,11 L50,11", "none", ' stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="2" '
               'stroke-linecap="round" stroke-linejoin="round"') +
          circle(30, 38, 5, light(c, 0.3), ' opacity="0.5"'))
    cube("jelly_%s" % name, light(c, 0.35), c, dark(c, 0.18), dark(c, 0.1), 0.7, extra=hl)


def make():
    for n, c in PEARLS.items():
        pearl(n, c)
    jelly("brown", "#A86A3D")
    jelly("green", "#63C44A")
    # ice: pale faceted cube with glints
    ice_x = (path("M8,20 L26,38 L44,20 M26,38 L26,56", "none", ' stroke="#FFFFFF" stroke-opacity="0.75" '
                  'stroke-width="1.5"') +
             path("M44,20 L56,30", "none", ' stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="1.5"') +
             path("M12,24 L22,34 L12,44 Z", "#FFFFFF", ' opacity="0.55"') +
             path(sparkle_d(46, 16, 7), "#FFFFFF"))
    cube("ice", "#F0FBFF", "#CDEEFC", "#A6DBF4", "#8EC9E8", 0.9, extra=ice_x)
    # pudding: custard cube with a creamy top
    pud_x = (rect(12, 24, 8, 18, 4, "#FFFFFF", ' opacity="0.5"') +
             path("M10,22 Q18,26 26,22 Q34,26 44,22", "none", ' stroke="#FFF6C8" stroke-width="2.5" '
                  'stroke-linecap="round"'))
    cube("pudding", "#FFF0A0", "#FFD84D", "#EDB92C", "#E0A820", 1, extra=pud_x)
    # cheese foam blob
    foam = ("M14,44 C6,44 4,34 11,30 C8,22 16,14 24,18 C27,9 40,9 43,18 C52,16 59,24 54,32 "
            "C61,37 57,48 48,47 C44,54 34,55 30,49 C24,54 14,52 14,44 Z")
    defs = lin("g", [(0, "#FFFDF2"), (0.6, "#FFF1C7"), (1, "#EFD28C")])
    body = (path(foam, "url(#g)", ' stroke="#D9B86A" stroke-width="1.5" stroke-linejoin="round"') +
            circle(22, 26, 5, "#FFFFFF", ' opacity="0.9"') + circle(36, 22, 3, "#FFFFFF", ' opacity="0.8"') +
            circle(44, 36, 3.5, "#FFFFFF", ' opacity="0.6"') + circle(28, 40, 2.5, "#FFFFFF", ' opacity="0.6"') +
            circle(18, 40, 2, "#EBCB80", ' opacity="0.8"') + circle(40, 44, 2, "#EBCB80", ' opacity="0.8"'))
    write("pieces/cheese.svg", svg(64, 64, body, defs, "foam blob about x4..60 y10..55"))
    # caramel drizzle blob
    blob = ("M12,30 C10,18 24,10 34,13 C46,10 58,20 54,32 C58,40 52,50 42,48 C40,56 32,60 28,52 "
            "C20,54 10,46 14,40 C10,37 10,33 12,30 Z")
    defs = rad("g", [(0, "#FFD98A"), (0.5, "#F2AE3C"), (1, "#BF6E16")], cx=0.45, cy=0.45, r=0.6, fx=0.35, fy=0.3)
    body = (path(blob, "url(#g)", ' stroke="#A85E12" stroke-width="1.5" stroke-linejoin="round"') +
            path("M20,26 C22,19 30,16 36,18", "none", ' stroke="#FFFFFF" stroke-opacity="0.85" stroke-width="4" '
                 'stroke-linecap="round"') +
            path("M22,36 C30,30 38,40 46,32", "none", ' stroke="#FFE3A8" stroke-opacity="0.7" stroke-width="3" '
                 'stroke-linecap="round"') +
            circle(42, 40, 2.5, "#FFFFFF", ' opacity="0.7"'))
    write("pieces/caramel.svg", svg(64, 64, body, defs, "drizzle blob about x10..58 y10..58"))
    # companion drips (40x40)
    drop = "M20,5 C24,12 32,17 32,25 A12,12 0 0 1 8,25 C8,17 16,12 20,5 Z"
    for name, c, e in (("caramel", "#F2AE3C", "#A85E12"), ("pudding", "#FFD84D", "#D9A21C")):
        defs = rad("g", [(0, light(c, 0.5)), (0.6, c), (1, dark(c, 0.15))], cx=0.45, cy=0.6, r=0.6, fx=0.35, fy=0.5)
        body = (path(drop, "url(#g)", ' stroke="%s" stroke-width="1.5" stroke-linejoin="round"' % e) +
                ellipse(15, 24, 3, 5, "#FFFFFF", ' opacity="0.8" transform="rotate(20 15 24)"'))
        write("pieces/drip_%s.svg" % name, svg(40, 40, body, defs, "drop about x8..32 y5..37"))
    foam = "M10,28 C4,28 4,20 9,18 C8,11 16,8 20,12 C24,6 33,9 32,16 C37,18 37,27 31,28 C28,34 14,34 10,28 Z"
    defs = lin("g", [(0, "#FFFDF2"), (0.6, "#FFF1C7"), (1, "#EFD28C")])
    body = (path(foam, "url(#g)", ' stroke="#D9B86A" stroke-width="1.5" stroke-linejoin="round"') +
            circle(16, 17, 3.5, "#FFFFFF", ' opacity="0.9"') + circle(26, 22, 2, "#FFFFFF", ' opacity="0.7"'))
    write("pieces/drip_cheese.svg", svg(40, 40, body, defs, "small foam blob about x5..37 y8..33"))


if __name__ == "__main__":
    make()
