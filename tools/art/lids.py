from common import *
import math

NOTE = "lid frame: bottom rim y=180 spanning x30..370; sits on the cup with lid y=180 on cup y=40"
GOLDG = [(0, "#FFF0A8"), (0.45, "#FFC83D"), (1, "#D9901A")]
INK = "#4A2F2A"


class Lid:
    def __init__(self, idx):
        self.idx = idx
        self.defs = [shadow("sh", 4, 4, 0.2)]
        self.back = []    # behind the lid body (ears, straw ends)
        self.body = []
        self.front = []   # ornaments on top
        self.top = 150

    def grad(self, gid, stops, *xy):
        self.defs.append(lin(gid, stops, *xy) if xy else lin(gid, stops))
        return "url(#%s)" % gid

    def rgrad(self, gid, stops, **kw):
        self.defs.append(rad(gid, stops, **kw))
        return "url(#%s)" % gid

    def save(self):
        body = '<g filter="url(#sh)">%s%s%s</g>' % ("".join(self.back), "".join(self.body),
                                                    "".join(self.front))
        write("lids/lid_%02d.svg" % self.idx, svg(400, 200, body, "".join(self.defs), NOTE))


# ---------- body shapes (all sit on the band y 148..180) ----------

def dome_d(h, x0=44, x1=356, y=154):
    rx = (x1 - x0) / 2.0
    return "M%s,%s A%s,%s 0 0 1 %s,%s Z" % (f(x0), f(y), f(rx), f(h), f(x1), f(y))


def shape_d(kind, h):
    if kind == "dome":
        return dome_d(h), 154 - h
    if kind == "flat":
        return ("M46,156 L58,%d Q62,%d 76,%d L324,%d Q338,%d 342,%d L354,156 Z" %
                (154 - h + 8, 154 - h, 154 - h, 154 - h, 154 - h, 154 - h + 8)), 154 - h
    if kind == "box":
        t = 154 - h
        return ("M50,156 L50,%d Q50,%d 82,%d L318,%d Q350,%d 350,%d L350,156 Z" %
                (t + 30, t, t, t, t, t + 30)), t
    if kind == "tier":
        t = 154 - h
        return ("M46,156 L52,128 Q54,122 62,122 L338,122 Q346,122 348,128 L354,156 Z " +
                dome_d(122 - t, 92, 308, 124)), t
    if kind == "swirl":
        return ("M44,156 C40,128 62,124 80,124 C70,104 96,96 116,98 C112,78 140,70 160,74 "
                "C168,56 186,50 200,40 C214,50 232,56 240,74 C260,70 288,78 284,98 "
                "C304,96 330,104 320,124 C338,124 360,128 356,156 Z"), 40
    if kind == "bubble":
        return ("M48,156 C40,110 90,%d 200,%d C310,%d 360,110 352,156 Z" %
                (154 - h, 154 - h, 154 - h)), 154 - h + 24
    if kind == "cap":
        return dome_d(h, 56, 344), 154 - h
    raise ValueError(kind)


def base(L, color, kind="dome", h=80, band=None, gold=False, clear=False, gloss=True):
    """Band plus top shape in one colour family; returns (top shape d, top y)."""
    d, top = shape_d(kind, h)
    L.top = top
    c1, c2, c3 = light(color, 0.42), color, dark(color, 0.12)
    if clear:
        fill = L.grad("tg", [(0, "#FFFFFF", 0.75), (1, "#DDF2FA", 0.45)])
    else:
        fill = L.grad("tg", [(0, c1), (0.55, c2), (1, c3)])
    L.body.append(path(d, fill, ' stroke="%s" stroke-width="1.5" stroke-opacity="%s"' %
                       (GLASS_LINE if clear else dark(color, 0.3), "1" if clear else "0.6")))
    L.body.append("<!--decor-->")
    L.defs.append('<clipPath id="tc"><path d="%s"/></clipPath>' % d)
    if gloss:
        L.body.append('<g clip-path="url(#tc)">' + path("M%s,%s Q%s,%s %s,%s" % (f(92), f(146 - (154 - top) * 0.15),
                                                   f(104), f(top + (154 - top) * 0.25 + 4),
                                                   f(170), f(top + 10)),
                           "none", ' stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="9" '
                           'stroke-linecap="round"') + "</g>")
    if kind == "swirl":
        L.body.append('<g clip-path="url(#tc)">%s</g>' % "".join(
            path(dd, "none", ' stroke="%s" stroke-opacity="0.35" stroke-width="3" stroke-linecap="round"'
                 % dark(color, 0.25)) for dd in ("M78,124 Q200,138 322,124", "M114,98 Q200,110 286,98",
                                                 "M158,74 Q200,82 242,74")))
    if gold:
        bfill = L.grad("bandg", GOLDG)
        bline = "#C98A1A"
    else:
        bc = band or dark(color, 0.2)
        bfill = L.grad("bandg", [(0, light(bc, 0.25)), (1, dark(bc, 0.1))])
        bline = dark(bc, 0.3)
    L.body.append(rect(30, 146, 340, 34, 14, bfill,
                       ' stroke="%s" stroke-width="1.5" stroke-opacity="0.7"' % bline))
    L.body.append(path("M44,152 L356,152", "none", ' stroke="#FFFFFF" stroke-opacity="0.55" '
                       'stroke-width="3" stroke-linecap="round"'))
    L.shape = d
    return d, top


def decor(L, content):
    """Pattern clipped to the top shape (inserted under the gloss)."""
    i = L.body.index("<!--decor-->")
    L.body[i] = '<g clip-path="url(#tc)">%s</g>' % content


def finish_decor(L):
    if "<!--decor-->" in L.body:
        L.body.remove("<!--decor-->")


# ---------- ornaments ----------

def sphere(L, gid, cx, cy, r, color, hl=True):
    g = L.rgrad(gid, [(0, light(color, 0.55)), (0.55, color), (1, dark(color, 0.25))],
                cx=0.38, cy=0.34, r=0.7)
    s = circle(cx, cy, r, g)
    if hl:
        s += ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.28, r * 0.18, "#FFFFFF",
                     ' opacity="0.85" transform="rotate(-30 %s %s)"' % (f(cx - r * 0.35), f(cy - r * 0.4)))
    return s


def leaf(cx, cy, size, ang, color="#5BBF4A"):
    return path("M0,0 C%s,%s %s,%s %s,0 C%s,%s %s,%s 0,0 Z" % (
        f(size * 0.3), f(-size * 0.45), f(size * 0.8), f(-size * 0.4), f(size),
        f(size * 0.8), f(size * 0.35), f(size * 0.3), f(size * 0.4)), color,
        ' transform="translate(%s %s) rotate(%s)"' % (f(cx), f(cy), f(ang))) + \
        path("M0,0 L%s,0" % f(size * 0.85), "none",
             ' stroke="%s" stroke-width="1.5" stroke-linecap="round" transform="translate(%s %s) rotate(%s)"'
             % (dark(color, 0.25), f(cx), f(cy), f(ang)))


def straw(L, x, y, ang, color, length=128, sid="st", stripe="#FFFFFF", gold=False):
    L.body.append(ellipse(x, y + 2, 18, 6, dark("#886A5E", 0.2), ' opacity="0.55"'))
    w = 22
    L.defs.append('<clipPath id="%s"><rect x="%s" y="%s" width="%s" height="%s" rx="6"/></clipPath>'
                  % (sid, f(-w / 2), f(-length), f(w), f(length)))
    fill = L.grad(sid + "g", GOLDG, 0, 0, 1, 0) if gold else color
    bands = "".join(path("M-20,%s l40,-16 l0,12 l-40,16 Z" % f(-length + k), stripe,
                         ' opacity="0.9"') for k in range(6, int(length) + 20, 26))
    L.front.append('<g transform="translate(%s %s) rotate(%s)">' % (f(x), f(y), f(ang)) +
                   rect(-w / 2, -length, w, length, 6, fill) +
                   '<g clip-path="url(#%s)">%s</g>' % (sid, bands) +
                   rect(-w / 2, -length, 7, length, 3, "#FFFFFF", ' opacity="0.35"') +
                   rect(-w / 2, -length, w, length, 6, "none",
                        ' stroke="%s" stroke-width="1.5" stroke-opacity="0.6"' % dark(color, 0.3)) +
                   "</g>")


def bow(L, cx, cy, color, s=1.0, gid="bw"):
    g = L.grad(gid, [(0, light(color, 0.35)), (1, dark(color, 0.1))])
    st = ' stroke="%s" stroke-width="1.5" stroke-linejoin="round"' % dark(color, 0.3)
    k = lambda v: f(v * s)
    loop = "M0,0 C%s,%s %s,%s %s,%s C%s,%s %s,%s 0,0 Z" % (
        k(-18), k(-40), k(-66), k(-44), k(-62), k(-6), k(-60), k(26), k(-20), k(16))
    tail = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % (k(-6), k(4), k(-34), k(46), k(-18), k(40), k(-2), k(10))
    inner = "M%s,%s C%s,%s %s,%s %s,%s" % (k(-10), k(-4), k(-26), k(-26), k(-44), k(-26), k(-46), k(-10))
    one = (path(tail, dark(color, 0.05), st) + path(loop, g, st) +
           path(inner, "none", ' stroke="%s" stroke-width="2" stroke-opacity="0.5" stroke-linecap="round"'
                % dark(color, 0.3)))
    L.front.append('<g transform="translate(%s %s)">%s<g transform="scale(-1 1)">%s</g>%s</g>' % (
        f(cx), f(cy), one, one, circle(0, 2, 13 * s, g, st)))


def cherry(L, cx, cy, r=22, gid="ch", stem=40):
    k = stem / 40.0
    L.front.append(path("M%s,%s C%s,%s %s,%s %s,%s" % (f(cx + 2), f(cy - r + 4), f(cx + 4), f(cy - r - 20 * k),
                                                      f(cx + 18), f(cy - r - 34 * k), f(cx + 30), f(cy - r - stem)),
                        "none", ' stroke="#6B8E23" stroke-width="4" stroke-linecap="round"'))
    L.front.append(leaf(cx + 28, cy - r - stem + 2, 30 * min(1, k + 0.3), -10, "#6CC04A"))
    L.front.append(sphere(L, gid, cx, cy, r, "#E8313C"))


def strawberry(L, cx, cy):
    g = L.rgrad("sb", [(0, "#FF8A80"), (0.6, "#F0403C"), (1, "#C02028")], cx=0.4, cy=0.35, r=0.75)
    d = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(cx), f(cy + 36), f(cx - 40), f(cy + 18), f(cx - 44), f(cy - 22), f(cx - 18), f(cy - 24),
        f(cx - 6), f(cy - 26), f(cx + 6), f(cy - 26), f(cx + 18), f(cy - 24),
        f(cx + 44), f(cy - 22), f(cx + 40), f(cy + 18), f(cx), f(cy + 36)))
    seeds = "".join(ellipse(cx + dx, cy + dy, 2.2, 3.5, "#FFE68A") for dx, dy in
                    ((-20, -8), (0, -12), (20, -8), (-26, 8), (-8, 4), (10, 4), (26, 8), (-12, 20),
                     (6, 20), (0, 30)))
    top = "".join(leaf(cx, cy - 22, 24, a, "#4FB548") for a in (-160, -120, -60, -20))
    L.front.append(path(d, g, ' stroke="#B02030" stroke-width="1.5"') + seeds + top +
                   ellipse(cx - 16, cy - 6, 6, 10, "#FFFFFF", ' opacity="0.5" transform="rotate(20 %s %s)"'
                           % (f(cx - 16), f(cy - 6))))


def citrus(L, cx, cy, r, rind, flesh, gid):
    g = L.rgrad(gid, [(0, light(flesh, 0.5)), (1, flesh)])
    seg = ""
    for i in range(8):
        a0, a1 = math.radians(i * 45 + 5), math.radians(i * 45 + 40)
        rr = r * 0.78
        seg += path("M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" % (
            f(cx + 4 * math.cos((a0 + a1) / 2)), f(cy + 4 * math.sin((a0 + a1) / 2)),
            f(cx + rr * math.cos(a0)), f(cy + rr * math.sin(a0)), f(rr), f(rr),
            f(cx + rr * math.cos(a1)), f(cy + rr * math.sin(a1))), g, ' stroke-linejoin="round"')
    L.front.append(circle(cx, cy, r, rind, ' stroke="%s" stroke-width="1.5"' % dark(rind, 0.3)) +
                   circle(cx, cy, r * 0.88, "#FFFBEA") + seg +
                   path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(cx - r * 0.7), f(cy - r * 0.55), f(r * 0.9), f(r * 0.9),
                                                     f(cx + r * 0.1), f(cy - r * 0.9)), "none",
                        ' stroke="#FFFFFF" stroke-width="4" stroke-opacity="0.7" stroke-linecap="round"'))


def face(L, y, eyes=INK, blush="#FF8FA3", spread=40, closed=False, mouth=True):
    s = ""
    for sx in (-1, 1):
        x = 200 + sx * spread
        if closed:
            s += path("M%s,%s Q%s,%s %s,%s" % (f(x - 9), f(y), f(x), f(y + 8), f(x + 9), f(y)), "none",
                      ' stroke="%s" stroke-width="3.5" stroke-linecap="round"' % eyes)
        else:
            s += ellipse(x, y, 7, 8.5, eyes) + circle(x - 2.5, y - 3, 2.6, "#FFFFFF")
        s += ellipse(200 + sx * (spread + 26), y + 12, 12, 7, blush, ' opacity="0.65"')
    if mouth:
        s += path("M%s,%s q7,8 14,0 q7,8 14,0" % (f(186), f(y + 10)), "none",
                  ' stroke="%s" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"' % eyes)
    L.front.append(s)


def on_dome(h, deg, x0=44, x1=356, y=154):
    rx = (x1 - x0) / 2.0
    a = math.radians(deg)
    return 200 + rx * math.cos(a), y - h * math.sin(a)


def ears(L, h, kind, color, inner="#FFB3C1", deg=52):
    out = ""
    for sx in (-1, 1):
        x, y = on_dome(h, deg if sx > 0 else 180 - deg)
        rot = sx * 28
        st = ' stroke="%s" stroke-width="1.5"' % dark(color, 0.3)
        if kind == "cat":
            e = path("M-34,16 Q-10,-58 4,-60 Q14,-56 30,16 Z", color, st) + \
                path("M-20,10 Q-6,-40 3,-42 Q10,-38 18,10 Z", inner)
        elif kind == "bear":
            e = circle(0, -14, 30, color, st) + circle(0, -14, 17, inner)
        elif kind == "bunny":
            e = ellipse(0, -38, 18, 42, color, st) + ellipse(0, -36, 9, 30, inner)
            rot = sx * 14
        elif kind == "panda":
            e = circle(0, -12, 28, "#2F2A2E")
        out += '<g transform="translate(%s %s) rotate(%s)">%s</g>' % (f(x), f(y + 8), f(rot), e)
    L.back.append(out)


def sparkles(L, pts, gold="#F7B733"):
    L.front.append("".join(path(sparkle_d(x, y, r), "#FFFFFF", ' stroke="%s" stroke-width="1.5" '
                                'stroke-linejoin="round"' % gold) for x, y, r in pts))


def star_orn(L, cx, cy, r, color, gid="so"):
    g = L.grad(gid, [(0, light(color, 0.45)), (1, dark(color, 0.1))])
    L.front.append(path(star_pts(cx, cy, r, 0.5), g, ' stroke="%s" stroke-width="2" stroke-linejoin="round"'
                        % dark(color, 0.3)) +
                   path(star_pts(cx - 4, cy - 5, r * 0.35, 0.5), "#FFFFFF", ' opacity="0.5"'))


def heart_orn(L, cx, cy, s, color, gid="ho"):
    g = L.grad(gid, [(0, light(color, 0.45)), (1, dark(color, 0.1))])
    L.front.append(path(heart_d(cx, cy, s), g, ' stroke="%s" stroke-width="2"' % dark(color, 0.3)) +
                   ellipse(cx - s * 0.22, cy - s * 0.12, s * 0.1, s * 0.07, "#FFFFFF",
                           ' opacity="0.8" transform="rotate(-35 %s %s)"' % (f(cx - s * 0.22), f(cy - s * 0.12))))


def crown(L, cx, cy, s=1.0, gid="cr"):
    g = L.grad(gid, GOLDG)
    k = lambda v: f(v * s)
    d = "M%s,%s L%s,%s L%s,%s L0,%s L%s,%s L%s,%s L%s,%s Z" % (
        k(-44), k(20), k(-50), k(-24), k(-22), k(-2), k(-34), k(22), k(-2), k(50), k(-24), k(44), k(20))
    pts = "".join(circle(x * s, y * s, 7 * s, g, ' stroke="#C98A1A" stroke-width="1.5"')
                  for x, y in ((-50, -28), (0, -40), (50, -28)))
    gems = (circle(0, 8 * s, 8 * s, "#E8413C", ' stroke="#9C1F1A" stroke-width="1"') +
            circle(-26 * s, 10 * s, 5 * s, "#3A7BE0") + circle(26 * s, 10 * s, 5 * s, "#2EC4B6"))
    L.front.append('<g transform="translate(%s %s)">%s%s%s%s</g>' % (
        f(cx), f(cy), pts, path(d, g, ' stroke="#C98A1A" stroke-width="1.5" stroke-linejoin="round"'),
        rect(-44 * s, 14 * s, 88 * s, 8 * s, 3, "#F7B733", ' stroke="#C98A1A" stroke-width="1"'), gems))


def gem(L, cx, cy, s, color, gid="gm"):
    k = lambda x, y: "%s,%s" % (f(cx + x * s), f(cy + y * s))
    g = L.grad(gid, [(0, light(color, 0.5)), (1, dark(color, 0.15))])
    L.front.append(path("M%s L%s L%s L%s L%s Z" % (k(-30, -8), k(-16, -26), k(16, -26), k(30, -8), k(0, 30)),
                        g, ' stroke="%s" stroke-width="1.5" stroke-linejoin="round"' % dark(color, 0.35)) +
                   path("M%s L%s L%s L%s M%s L%s L%s" % (k(-30, -8), k(30, -8), k(0, 30), k(-30, -8),
                                                      k(-16, -26), k(-8, -8), k(0, 30)), "none",
                        ' stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="1.5" stroke-linejoin="round"') +
                   path("M%s L%s L%s Z" % (k(-16, -26), k(-8, -8), k(-24, -8)), "#FFFFFF", ' opacity="0.5"'))


def flower(L, cx, cy, petal, center="#FFD34D"):
    ps = "".join(ellipse(cx + 20 * math.cos(math.radians(a)), cy + 20 * math.sin(math.radians(a)), 16, 12, petal,
                         ' stroke="%s" stroke-width="1.5" transform="rotate(%d %s %s)"' % (
                             dark(petal, 0.25), a, f(cx + 20 * math.cos(math.radians(a))),
                             f(cy + 20 * math.sin(math.radians(a)))))
                 for a in range(-90, 270, 72))
    L.front.append(leaf(cx + 4, cy + 26, 34, 20, "#5BBF4A") + ps + circle(cx, cy, 12, center,
                   ' stroke="%s" stroke-width="1.5"' % dark(center, 0.3)) + circle(cx - 4, cy - 4, 3.5, "#FFFFFF",
                                                                                   ' opacity="0.7"'))


def sprinkles(seed, box, n, colors=("#FF6F91", "#FFD34D", "#4FC3F7", "#9BE58F", "#FFFFFF", "#B39DDB")):
    import random
    r = random.Random(seed)
    s = ""
    for i in range(n):
        x, y = r.uniform(box[0], box[2]), r.uniform(box[1], box[3])
        s += rect(x, y, 14, 5, 2.5, colors[i % len(colors)], ' transform="rotate(%d %s %s)"' % (
            r.uniform(0, 180), f(x), f(y)))
    return s


def dots(seed, box, n, color, rmin=7, rmax=14, mind=38):
    import random
    r = random.Random(seed)
    pts = []
    t = 0
    while len(pts) < n and t < 4000:
        t += 1
        x, y, rr = r.uniform(box[0], box[2]), r.uniform(box[1], box[3]), r.uniform(rmin, rmax)
        if all((x - a) ** 2 + (y - b) ** 2 > mind ** 2 for a, b, _ in pts):
            pts.append((x, y, rr))
    return "".join(circle(x, y, rr, color) for x, y, rr in pts)


def gold_trim(L):
    """Chest lids: gold lines and rivets on the band."""
    L.body.append(path("M34,149 L366,149 M34,177 L366,177", "none",
                       ' stroke="#FFD25E" stroke-width="2" stroke-linecap="round"'))
    L.body.append("".join(circle(x, 163, 4.5, "#FFD86A", ' stroke="#C98A1A" stroke-width="1"')
                          for x in range(58, 360, 48)))


def rare_band(L):
    L.body.append("".join(
        circle(x, 163, 6, c, ' stroke="#9A6A10" stroke-width="1"') + circle(x - 2, 161, 2, "#FFFFFF", ' opacity="0.8"')
        for x, c in zip(range(62, 360, 46), ("#E8413C", "#3A7BE0", "#2EC4B6", "#B069DB", "#E8413C", "#3A7BE0",
                                            "#2EC4B6"))))
