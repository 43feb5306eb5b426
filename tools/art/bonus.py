from common import *


def coin_body(cx, cy, r, gid="cg"):
    defs = (lin(gid, [(0, "#FFE58A"), (0.5, GOLD), (1, "#E0A020")]) +
            lin(gid + "i", [(0, "#F2B52C"), (1, "#FFD86A")]))
    b = (circle(cx, cy, r, "url(#%s)" % gid, ' stroke="#C98A1A" stroke-width="1.5"') +
         circle(cx, cy, r * 0.76, "url(#%si)" % gid, ' stroke="#FFF0B8" stroke-opacity="0.8" stroke-width="1.5"') +
         path(star_pts(cx, cy + r * 0.02, r * 0.46, 0.5), "#FFF3C4", ' stroke="#D9A21C" stroke-width="1.5" '
              'stroke-linejoin="round"') +
         path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(cx - r * 0.72), f(cy - r * 0.2), f(r * 0.75), f(r * 0.75),
                                           f(cx - r * 0.1), f(cy - r * 0.74)), "none",
              ' stroke="#FFFFFF" stroke-opacity="0.85" stroke-width="%s" stroke-linecap="round"' % f(r * 0.1)))
    return defs, b


KEY_D = ("M-14,-30 a16,16 0 1 1 0.01,0 Z")


def key_body(s, gid="kg"):
    """Key centred on (0,0), about 76 long at s=1, lying at -45 degrees."""
    defs = lin(gid, [(0, "#7FE8DE"), (0.5, TEAL), (1, "#1E9A8F")])
    st = ' stroke="#167A71" stroke-width="1.5" stroke-linejoin="round"'
    b = ('<g transform="scale(%s) rotate(-45)">' % f(s) +
         path("M-6,-6 L30,-6 L30,4 L24,4 L24,14 L16,14 L16,4 L10,4 L10,10 L2,10 L2,6 L-6,6 Z",
              "url(#%s)" % gid, st) +
         circle(-20, 0, 18, "url(#%s)" % gid, st) + circle(-20, 0, 7, "#FFFFFF", ' fill-opacity="0.0" ' + st[1:]) +
         "</g>")
    # punch the bow hole with a cream disc outline instead of a mask: keep it simple
    return defs, b


def key_svg(s):
    defs = lin("kg", [(0, "#7FE8DE"), (0.5, TEAL), (1, "#1E9A8F")])
    st = ' stroke="#167A71" stroke-width="%s" stroke-linejoin="round"' % f(1.5 / s)
    g = ("M-6,-6 L30,-6 Q32,-6 32,-4 L32,4 L26,4 L26,14 L18,14 L18,4 L12,4 L12,11 L4,11 L4,6 L-6,6 Z "
         "M-20,-18 A18,18 0 1 0 -19.99,-18 Z M-20,-7 A7,7 0 1 1 -20.01,-7 Z")
    b = (path(g, "url(#kg)", ' fill-rule="evenodd"' + st) +
         path("M-33,-6 A14,14 0 0 1 -24,-15", "none", ' stroke="#FFFFFF" stroke-opacity="0.8" stroke-width="3.5" '
              'stroke-linecap="round"') +
         path("M2,-2.5 L26,-2.5", "none", ' stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="2.5" '
              'stroke-linecap="round"'))
    return defs, b


def make():
    d, b = coin_body(48, 45, 40)
    write("bonus/coin.svg", svg(96, 96, '<g filter="url(#sh)">%s</g>' % b, shadow("sh", 3, 3, 0.22) + d,
                                "coin: disc r=40 at (48,45)"))
    d, b = key_svg(1)
    write("bonus/key.svg", svg(96, 96, '<g filter="url(#sh)"><g transform="translate(50 47) rotate(-45) scale(1.22)">%s</g></g>'
                               % b, shadow("sh", 3, 3, 0.22) + d, "key centred near (48,46)"))
    # bubble
    defs = (rad("bb", [(0, "#FFFFFF", 0.02), (0.7, "#EAF7FF", 0.12), (0.92, "#FFFFFF", 0.4), (1, "#FFFFFF", 0.65)],
                r=0.5) +
            lin("rb", [(0, "#FFB3D1", 0.5), (0.5, "#B3E5FF", 0.4), (1, "#C7FFD8", 0.5)], 0, 0, 1, 1))
    body = (circle(80, 80, 74, "url(#bb)") +
            circle(80, 80, 72, "none", ' stroke="url(#rb)" stroke-width="4"') +
            circle(80, 80, 74, "none", ' stroke="#FFFFFF" stroke-opacity="0.85" stroke-width="2"') +
            path("M34,62 A50,50 0 0 1 70,28", "none", ' stroke="#FFFFFF" stroke-opacity="0.9" stroke-width="7" '
                 'stroke-linecap="round"') +
            circle(84, 24, 4, "#FFFFFF", ' opacity="0.9"') +
            path("M122,118 A52,52 0 0 1 104,132", "none", ' stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="4" '
                 'stroke-linecap="round"'))
    write("bonus/bubble.svg", svg(160, 160, body, defs, "bubble 160x160, circle r=74 at (80,80); "
                                                        "a 96x96 coin or key sits in its centre"))
    # key slots
    d, b = key_svg(1)
    slot_bg = (circle(32, 32, 28, "#FFF8F2", ' stroke="#E8C9B4" stroke-width="2"') +
               path("M12,30 A20,20 0 0 1 30,12", "none", ' stroke="#E8C9B4" stroke-opacity="0.5" stroke-width="3" '
                    'stroke-linecap="round"'))
    ghost = ('<g transform="translate(33 32) rotate(-45) scale(0.62)">' +
             path("M-6,-6 L30,-6 Q32,-6 32,-4 L32,4 L26,4 L26,14 L18,14 L18,4 L12,4 L12,11 L4,11 L4,6 L-6,6 Z "
                  "M-20,-18 A18,18 0 1 0 -19.99,-18 Z M-20,-7 A7,7 0 1 1 -20.01,-7 Z", "#E2C5B2",
                  ' fill-rule="evenodd"') + "</g>")
    write("bonus/key_slot_empty.svg", svg(64, 64, slot_bg + ghost, "", "key holder slot, empty"))
    full_bg = circle(32, 32, 28, "#D9F6F2", ' stroke="%s" stroke-width="2"' % TEAL)
    write("bonus/key_slot_full.svg", svg(64, 64, full_bg + '<g transform="translate(33 32) rotate(-45) scale(0.62)">%s</g>' % b,
                                         d, "key holder slot, holding a key"))


if __name__ == "__main__":
    make()
