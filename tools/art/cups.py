from common import *

# Shared cup frame (reference px): top edge y=40 spans x 40..360; inner walls (60,40)-(340,40)
# down to (80,520)-(320,520). Every cup keeps its inside edge on that trapezoid.
INNER = ("M60,40 L79.58,510 Q80,520 90,520 L310,520 Q320,520 320.42,510 L340,40")
INNER_CLOSED = INNER + " Z"
FRAME_NOTE = ("cup frame: top edge y=40 x40..360; inner trapezoid (60,40)-(340,40)-(320,520)-(80,520); "
              "draw order cup_back, liquid, pieces, cup body, cup_shine, lid")


def seg_str(seg):
    k = seg[0]
    return k + ",".join(f(v) for v in seg[1:])


def mirror(segs, start=(40, 40)):
    """Right side: the left profile reversed and mirrored about x=200."""
    recs, s = [], start
    for seg in segs:
        e = seg[-2:]
        recs.append((s, seg))
        s = e
    out = []
    for s, seg in reversed(recs):
        k = seg[0]
        if k == "L":
            n = ("L", s[0], s[1])
        elif k == "Q":
            n = ("Q", seg[1], seg[2], s[0], s[1])
        else:
            n = ("C", seg[3], seg[4], seg[1], seg[2], s[0], s[1])
        mx = [n[0]]
        for i, v in enumerate(n[1:]):
            mx.append(400 - v if i % 2 == 0 else v)
        out.append(tuple(mx))
    return out


def outer_d(left):
    return "M40,40 " + " ".join(seg_str(s) for s in left) + " " + " ".join(
        seg_str(s) for s in mirror(left)) + " Z"


def wall_d(left):
    return ("M40,40 " + " ".join(seg_str(s) for s in left) + " " +
            " ".join(seg_str(s) for s in mirror(left)) +
            " L340,40 L320.42,510 Q320,520 310,520 L90,520 Q80,520 79.58,510 L60,40 Z")


PROFILES = {
    "classic": [("L", 62, 526), ("C", 63, 544, 72, 550, 90, 550), ("L", 200, 550)],
    "round": [("L", 60, 500), ("C", 62, 540, 90, 552, 130, 552), ("L", 200, 552)],
    "belly": [("C", 8, 170, 10, 420, 62, 518), ("C", 68, 540, 80, 550, 100, 550), ("L", 200, 550)],
    "mason": [("L", 40, 96), ("C", 40, 116, 26, 118, 26, 140), ("L", 28, 514),
              ("C", 29, 544, 44, 552, 76, 552), ("L", 200, 552)],
    "tulip": [("C", 48, 170, 72, 300, 70, 420), ("C", 69, 500, 62, 544, 96, 550), ("L", 200, 550)],
    "footed": [("C", 42, 70, 54, 100, 58, 130), ("L", 72, 470), ("C", 74, 526, 88, 538, 120, 540),
               ("C", 130, 541, 126, 545, 96, 547), ("C", 56, 549, 50, 551, 52, 553),
               ("C", 54, 557, 70, 557, 90, 557), ("L", 200, 557)],
    "facet": [("L", 61, 532), ("L", 76, 550), ("L", 200, 550)],
    "slim": [("L", 58, 470), ("C", 60, 520, 64, 548, 110, 550), ("L", 200, 550)],
}


def defs_glass(tint="#DFF3FA"):
    return (lin("gw", [(0, "#FFFFFF", 0.75), (0.12, tint, 0.5), (0.5, tint, 0.28),
                       (0.88, tint, 0.5), (1, "#FFFFFF", 0.7)], 0, 0, 1, 0))


def base_body(left, tint="#DFF3FA", line=GLASS_LINE):
    o = outer_d(left)
    parts = [
        path(wall_d(left), "url(#gw)", ' fill-rule="evenodd"'),
        path(INNER_CLOSED, tint, ' opacity="0.1"'),
    ]
    return o, parts


def highlight_stripe():
    # white stripe down the left wall, brightest at the top
    return (path("M47,62 Q48,52 53,54 L70,496 Q70,504 66,500 Z", "url(#hs)") +
            path("M352,80 L336,470", "none", ' stroke="#FFFFFF" stroke-opacity="0.55" '
                 'stroke-width="3" stroke-linecap="round"'))


def rim(line=GLASS_LINE, extra=""):
    ring = ("M40,40 A160,12 0 0 1 360,40 A160,12 0 0 1 40,40 Z "
            "M60,40 A140,9 0 0 0 340,40 A140,9 0 0 0 60,40 Z")
    return (path(ring, "#FFFFFF", ' fill-opacity="0.6" fill-rule="evenodd" stroke="%s" '
                 'stroke-width="1.5"' % line) + extra)


def outlines(o, line=GLASS_LINE):
    return (path(o, "none", ' stroke="%s" stroke-width="2" stroke-linejoin="round"' % line) +
            path(INNER, "none", ' stroke="%s" stroke-opacity="0.45" stroke-width="1.5"' % line) +
            path("M92,532 L308,532", "none", ' stroke="#FFFFFF" stroke-opacity="0.8" '
                 'stroke-width="3" stroke-linecap="round"'))


def cup(idx, left, deco="", top_deco="", tint="#DFF3FA", line=GLASS_LINE, extra_defs="",
        note=""):
    o, parts = base_body(left, tint, line)
    defs = (defs_glass(tint) + '<clipPath id="c"><path d="%s"/></clipPath>' % o +
            lin("hs", [(0, "#FFFFFF", 0.95), (0.6, "#FFFFFF", 0.6), (1, "#FFFFFF", 0.1)]) +
            extra_defs)
    body = "".join(parts)
    body += '<g clip-path="url(#c)">%s%s</g>' % (deco, highlight_stripe())
    body += outlines(o, line) + rim(line) + top_deco
    write("cups/cup_%02d.svg" % idx, svg(400, 560, body, defs, FRAME_NOTE + (note and "; " + note)))


def scatter(fn, seed, n, box=(86, 110, 314, 500), mind=52):
    import random
    r = random.Random(seed)
    pts, tries = [], 0
    while len(pts) < n and tries < 5000:
        tries += 1
        x, y = r.uniform(box[0], box[2]), r.uniform(box[1], box[3])
        if all((x - a) ** 2 + (y - b) ** 2 > mind * mind for a, b, _ in pts):
            pts.append((x, y, r.random()))
    return "".join(fn(x, y, k) for x, y, k in pts)


def make_all():
    P = PROFILES
    # 0 plain classic tumbler
    cup(0, P["classic"], note="plain tumbler")
    # 1 candy stripes (soft diagonal bands)
    st = "".join(path("M%s,0 l60,0 l-200,600 l-60,0 Z" % f(x), "#FF9DB5",
                      ' opacity="0.16"') for x in range(40, 760, 130))
    band = (rect(0, 468, 400, 16, 0, "#FF7A9C", ' opacity="0.35"') +
            rect(0, 488, 400, 6, 0, "#FF7A9C", ' opacity="0.3"'))
    cup(1, P["classic"], st + band, note="candy stripes")
    # 2 polka dots
    dots = scatter(lambda x, y, k: circle(x, y, 9 + 6 * k, "#FFFFFF",
                   ' fill-opacity="0.5" stroke="#7FC8E0" stroke-opacity="0.6" stroke-width="1.5"'),
                   2, 16, mind=58)
    cup(2, P["round"], dots, note="polka dots")
    # 3 mason jar: threaded neck, embossed panel
    thr = "".join(path("M40,%d Q200,%d 360,%d" % (y, y + 12, y), "none",
                       ' stroke="#FFFFFF" stroke-opacity="0.75" stroke-width="4" stroke-linecap="round"') +
                  path("M40,%d Q200,%d 360,%d" % (y + 4, y + 16, y + 4), "none",
                       ' stroke="%s" stroke-opacity="0.5" stroke-width="1.5"' % GLASS_LINE)
                  for y in (58, 74))
    panel = (rect(118, 230, 164, 150, 30, "none", ' stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="3"') +
             rect(120, 232, 164, 150, 30, "none", ' stroke="%s" stroke-opacity="0.35" stroke-width="1.5"' % GLASS_LINE) +
             path(heart_d(200, 305, 44), "#FFFFFF", ' fill-opacity="0.45" stroke="%s" stroke-opacity="0.4" stroke-width="1.5"' % GLASS_LINE) +
             path("M40,112 Q200,126 360,112", "none", ' stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="3"'))
    cup(3, P["mason"], thr + panel, note="mason jar")
    # 4 heart print
    hearts = scatter(lambda x, y, k: path(heart_d(x, y, 30 + 14 * k), "#FFFFFF",
                     ' fill-opacity="0.55" stroke="#FF8FAE" stroke-opacity="0.75" stroke-width="1.5" '
                     'transform="rotate(%s %s %s)"' % (f(-20 + 40 * k), f(x), f(y))), 4, 12, mind=66)
    cup(4, P["classic"], hearts, note="heart print")
    # 5 belly glass with a soft ribbon band
    rib = (path("M0,300 Q200,330 400,300 L400,326 Q200,356 0,326 Z", "#B9A4FF", ' opacity="0.28"') +
           path("M0,306 Q200,336 400,306", "none", ' stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="2"'))
    cup(5, P["belly"], rib, note="belly glass")
    # 6 faceted tumbler: vertical flutes following the taper
    fl = "".join(path("M%s,40 L%s,520" % (f(x), f(200 + (x - 200) * 0.857)), "none",
                      ' stroke="#FFFFFF" stroke-opacity="0.42" stroke-width="2.5"') +
                 path("M%s,40 L%s,520" % (f(x + 5), f(200 + (x + 5 - 200) * 0.857)), "none",
                      ' stroke="%s" stroke-opacity="0.22" stroke-width="1.5"' % GLASS_LINE)
                 for x in range(88, 330, 28))
    cup(6, P["facet"], fl, note="faceted tumbler")
    # 7 tulip glass with tiny stars
    stars = scatter(lambda x, y, k: path(star_pts(x, y, 11 + 7 * k, 0.48), "#FFFFFF",
                    ' fill-opacity="0.6" stroke="#F4B63A" stroke-opacity="0.75" stroke-width="1.5" '
                    'stroke-linejoin="round"'), 7, 14, mind=56)
    cup(7, P["tulip"], stars, note="tulip with stars")
    # 8 footed sundae glass with a wavy line band
    wv = "".join(path("M0,%d " % y + " ".join("q25,%d 50,0" % (14 if i % 2 else -14) for i in range(8)),
                      "none", ' stroke="#6FD3C6" stroke-opacity="0.55" stroke-width="3"') for y in (150, 172))
    cup(8, P["footed"], wv, note="footed sundae glass")
    # 9 frosting drips from the rim
    drip = ("M0,40 L400,40 L400,74 " + " ".join(
        "C%s,%s %s,%s %s,%s" % (f(x + 8), f(74), f(x + 10), f(74 + d), f(x - 4), f(74 + d)) +
        " C%s,%s %s,%s %s,%s" % (f(x - 18), f(74 + d), f(x - 18), f(74), f(x - 26), f(74))
        for x, d in zip(range(380, 0, -40), (30, 52, 22, 60, 34, 46, 26, 56, 38, 30))) + " L0,74 Z")
    dr = path(drip, "#FFB3C8", ' opacity="0.62"') + path(drip, "none",
                                                       ' stroke="#FF8FAE" stroke-opacity="0.6" stroke-width="1.5"')
    sp = "".join(rect(x, y, 10, 4, 2, c, ' transform="rotate(%d %d %d)"' % (a, x, y))
                 for x, y, c, a in ((96, 58, "#FFFFFF", 30), (150, 52, "#7FD6FF", -20),
                                    (210, 60, "#FFF27A", 50), (262, 54, "#FFFFFF", -35),
                                    (312, 60, "#9BE58F", 15), (126, 70, "#FFF27A", -60)))
    cup(9, P["slim"], dr + sp, note="frosting drips")
    # 10 fancy glass: gold rim and foot, diamond facets, sparkles
    gold = lin("gd", [(0, "#FFE58A"), (0.5, "#F7B733"), (1, "#D98E1C")])
    dia = "".join(path("M%s,%s l18,26 l-18,26 l-18,-26 Z" % (f(x), f(y)), "#FFFFFF",
                       ' fill-opacity="0.35" stroke="#E9B949" stroke-opacity="0.75" stroke-width="1.5"')
                  for y, xs in ((160, range(110, 320, 60)), (250, range(140, 300, 60)),
                                (340, range(110, 320, 60)), (430, range(140, 300, 60))) for x in xs)
    trim = (path("M40,40 A160,12 0 0 1 360,40 A160,12 0 0 1 40,40 Z M60,40 A140,9 0 0 0 340,40 "
                 "A140,9 0 0 0 60,40 Z", "url(#gd)", ' fill-rule="evenodd" stroke="#C98A1A" stroke-width="1.5"') +
            path("M64,534 Q200,546 336,534 L338,549 Q200,559 62,549 Z", "url(#gd)",
                 ' stroke="#C98A1A" stroke-width="1.5"') +
            "".join(path(sparkle_d(x, y, r), "#FFFFFF", ' stroke="#F7C531" stroke-width="1"')
                    for x, y, r in ((344, 24, 14), (30, 110, 10), (364, 300, 9))))
    cup(10, [("L", 62, 530), ("L", 62, 548), ("L", 200, 548)], dia, top_deco=trim,
        extra_defs=gold, note="fancy gold glass")


def back_and_shine():
    # back wall: faint inside shading and the far half of the inner rim
    defs = (lin("bw", [(0, "#CFE9F3", 0.3), (1, "#BFE0EE", 0.16)], 0, 0, 0, 1) +
            lin("bs", [(0, "#FFFFFF", 0), (0.5, "#FFFFFF", 0.22), (1, "#FFFFFF", 0)], 0, 0, 1, 0))
    body = (path(INNER_CLOSED, "url(#bw)") +
            path("M110,40 L122,520 L168,520 L160,40 Z", "url(#bs)") +
            ellipse(200, 516, 118, 9, "#A9D3E4", ' opacity="0.45"') +
            path("M60,40 A140,9 0 0 1 340,40", "none",
                 ' stroke="%s" stroke-opacity="0.6" stroke-width="1.5"' % GLASS_LINE))
    write("cups/cup_back.svg", svg(400, 560, body, defs, FRAME_NOTE + "; drawn behind the liquid"))
    # front shine: broad soft glare on the left, thin glints, rim glint
    defs = (lin("s1", [(0, "#FFFFFF", 0.0), (0.35, "#FFFFFF", 0.42), (0.7, "#FFFFFF", 0.18),
                       (1, "#FFFFFF", 0)], 0, 0, 1, 0) +
            lin("s2", [(0, "#FFFFFF", 0.85), (1, "#FFFFFF", 0.05)], 0, 0, 0, 1))
    body = (path("M76,60 L108,60 L124,500 L96,500 Z", "url(#s1)") +
            path("M118,70 L126,70 L138,480 L132,480 Z", "url(#s2)") +
            path("M300,90 L310,90 L296,430 L290,430 Z", "url(#s2)", ' opacity="0.45"') +
            path("M88,46 Q140,54 190,52", "none", ' stroke="#FFFFFF" stroke-opacity="0.9" '
                 'stroke-width="3" stroke-linecap="round"') +
            path(sparkle_d(100, 470, 10), "#FFFFFF", ' opacity="0.7"'))
    write("cups/cup_shine.svg", svg(400, 560, body, defs, FRAME_NOTE + "; drawn above the liquid"))


if __name__ == "__main__":
    make_all()
    back_and_shine()
