from common import *
import math

LETTERS = {
    "C": ["M186.8,113.2 A52,52 0 1 0 186.8,186.8"],
    "B": ["M118,96 L118,204", "M118,96 L156,96 A27,27 0 0 1 156,150 L118,150",
          "M118,150 L162,150 A27,27 0 0 1 162,204 L118,204"],
    "A": ["M98,206 L150,94 L202,206", "M119,166 L181,166"],
    "S": ["M188,112 C178,92 116,88 114,122 C112,152 188,146 186,180 C184,214 120,214 108,188"],
}

STYLE = {
    # badge colours: top, bottom, edge, letter shade
    "C": ("#C3CDD9", "#8E9BB0", "#6F7C91"),
    "B": ("#8FE3B4", "#3DB274", "#2E8F5C"),
    "A": ("#7FB0F5", BLUE, "#2A5FB5"),
    "S": ("#FFE58A", "#F7B733", "#C98A1A"),
    "SS": ("#FFB3C8", "#FF7A9C", "#D94F75"),
}


def burst(cx, cy, n, r1, r2, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " ".join("%s,%s" % (f(x), f(y)) for x, y in pts) + "Z"


def letter(strokes, shade, w=30, dx=0, sx=1.0):
    t = ' transform="translate(%s 0) translate(150 150) scale(%s 1) translate(-150 -150)"' % (f(dx), f(sx)) if dx or sx != 1 else ""
    W = ' stroke-linecap="round" stroke-linejoin="round" fill="none"'
    sh = "".join('<path d="%s" stroke="%s" stroke-width="%d"%s/>' % (d, shade, w, W) for d in strokes)
    fg = "".join('<path d="%s" stroke="#FFFFFF" stroke-width="%d"%s/>' % (d, w, W) for d in strokes)
    return '<g%s><g transform="translate(0 5)">%s</g>%s</g>' % (t, sh, fg)


def make():
    for rk in ("C", "B", "A", "S", "SS"):
        c1, c2, edge = STYLE[rk]
        defs = shadow("sh", 6, 6, 0.25) + lin("g", [(0, c1), (1, c2)]) + lin("gd", [(0, "#FFF0A8"), (0.5, GOLD), (1, "#D9901A")])
        parts = []
        if rk in ("S", "SS"):
            # ribbon tails behind the badge
            rc = "#FF7A59" if rk == "S" else "#B069DB"
            parts.append(path("M104,196 L76,282 L102,272 L120,290 L146,214 Z", rc, ' stroke="%s" stroke-width="1.5"' % dark(rc, 0.25)))
            parts.append(path("M196,196 L224,282 L198,272 L180,290 L154,214 Z", rc, ' stroke="%s" stroke-width="1.5"' % dark(rc, 0.25)))
        if rk == "C":
            parts.append(circle(150, 146, 118, "url(#g)", ' stroke="%s" stroke-width="2"' % edge))
        elif rk == "B":
            parts.append(path(burst(150, 146, 20, 124, 112), "url(#g)", ' stroke="url(#g)" stroke-width="10" stroke-linejoin="round"'))
        elif rk == "A":
            parts.append(path(burst(150, 146, 12, 128, 104), "url(#g)", ' stroke="url(#g)" stroke-width="16" stroke-linejoin="round"'))
        elif rk == "S":
            parts.append(path(burst(150, 146, 16, 120, 98), "url(#g)", ' stroke="url(#g)" stroke-width="14" stroke-linejoin="round"'))
        else:
            parts.append(path(burst(150, 146, 18, 126, 106), "url(#gd)", ' stroke="url(#gd)" stroke-width="12" stroke-linejoin="round"'))
            parts.append(circle(150, 146, 102, "url(#g)", ' stroke="#FFFFFF" stroke-opacity="0.8" stroke-width="2"'))
        inner = c2 if rk != "C" else "#A4B1C4"
        parts.append(circle(150, 146, 90, dark(inner, 0.06), ' stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="2"'))
        parts.append(path("M74,112 A82,82 0 0 1 150,62", "none", ' stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="8" '
                          'stroke-linecap="round"'))
        body_letters = ""
        if rk == "SS":
            s = LETTERS["S"]
            body_letters = letter(s, edge, 24, -36, 0.66) + letter(s, edge, 24, 36, 0.66)
            body_letters = '<g transform="translate(0 -4)">%s</g>' % body_letters
        else:
            body_letters = '<g transform="translate(0 -4)">%s</g>' % letter(LETTERS[rk], edge, 30)
        extra = ""
        if rk in ("S", "SS"):
            extra = "".join(path(sparkle_d(x, y, r), "#FFFFFF", ' stroke="%s" stroke-width="1.5"' % "#F7B733")
                            for x, y, r in ((40, 40, 16), (262, 52, 12), (272, 226, 10), (28, 200, 9)))
        if rk == "SS":
            extra += path("M116,34 L122,8 L138,22 L150,2 L162,22 L178,8 L184,34 Z", "url(#gd)",
                          ' stroke="#C98A1A" stroke-width="1.5" stroke-linejoin="round"')
        body = '<g filter="url(#sh)">%s%s</g>%s' % ("".join(parts), body_letters, extra)
        write("ranks/rank_%s.svg" % rk, svg(300, 300, body, defs, "rank badge %s with its letter drawn in; badge centre (150,146)" % rk))


if __name__ == "__main__":
    make()
