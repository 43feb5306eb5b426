"""Shared helpers for the Mixcup art generator (kept outside the repo)."""
import math, os

ART = os.environ.get("MIXCUP_ART", os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../assets/art"))
BROWN = "#5A3E36"
CORAL = "#FF7A59"
GOLD = "#FFC83D"
TEAL = "#2EC4B6"
RED, YELLOW, BLUE = "#E8413C", "#F7C531", "#3A7BE0"
GLASS_LINE = "#8CBFD3"


def hx(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def tohex(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(a, b, t):
    ra, rb = hx(a), hx(b)
    return tohex(*[ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def light(c, t):
    return mix(c, "#FFFFFF", t)


def dark(c, t):
    return mix(c, "#3A2420", t)


def f(v):
    """Compact number formatting."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def svg(w, h, body, defs="", comment=""):
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
           % (f(w), f(h), f(w), f(h))]
    if comment:
        out.append("<!-- %s -->" % comment.replace("--", "-"))
    if defs:
        out.append("<defs>%s</defs>" % defs)
    out.append(body)
    out.append("</svg>\n")
    return "\n".join(out)


def write(rel, text):
    path = os.path.join(ART, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write(text)


def shadow(fid="sh", dy=6, blur=6, op=0.22, color=BROWN):
    return ('<filter id="%s" x="-25%%" y="-25%%" width="150%%" height="150%%" '
            'color-interpolation-filters="sRGB">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="%s"/>'
            '<feOffset dy="%s" result="b"/>'
            '<feFlood flood-color="%s" flood-opacity="%s"/>'
            '<feComposite in2="b" operator="in"/>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
            % (fid, f(blur), f(dy), color, f(op)))


def glow(fid="gl", blur=6):
    return ('<filter id="%s" x="-30%%" y="-80%%" width="160%%" height="260%%" '
            'color-interpolation-filters="sRGB">'
            '<feGaussianBlur in="SourceGraphic" stdDeviation="%s" result="g"/>'
            '<feMerge><feMergeNode in="g"/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
            % (fid, f(blur)))


def lin(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        f(o), c, (' stop-opacity="%s"' % f(a)) if a is not None and a != 1 else "")
        for o, c, *rest in stops for a in [rest[0] if rest else None])
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
        gid, f(x1), f(y1), f(x2), f(y2), s)


def rad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        f(o), c, (' stop-opacity="%s"' % f(a)) if a is not None and a != 1 else "")
        for o, c, *rest in stops for a in [rest[0] if rest else None])
    fxy = ""
    if fx is not None:
        fxy = ' fx="%s" fy="%s"' % (f(fx), f(fy))
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>' % (
        gid, f(cx), f(cy), f(r), fxy, s)


def star_pts(cx, cy, r, inner=0.45, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in pts) + "Z"


def heart_d(cx, cy, s):
    """Heart about s wide centred on (cx, cy)."""
    k = s / 2.0
    p = lambda x, y: "%s,%s" % (f(cx + x * k), f(cy + y * k))
    return ("M%s C%s %s %s C%s %s %s Z" % (
        p(0, 0.85), p(-1.25, 0.05), p(-0.85, -1.05), p(0, -0.4),
        p(0.85, -1.05), p(1.25, 0.05), p(0, 0.85)))


def sparkle_d(cx, cy, r, w=0.18):
    p = lambda x, y: "%s,%s" % (f(cx + x * r), f(cy + y * r))
    return ("M%s Q%s %s Q%s %s Q%s %s Q%s %s Z" % (
        p(0, -1), p(w, -w), p(1, 0), p(w, w), p(0, 1), p(-w, w), p(-1, 0), p(-w, -w), p(0, -1)))


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (f(cx), f(cy), f(r), fill, extra)


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (
        f(cx), f(cy), f(rx), f(ry), fill, extra)


def rect(x, y, w, h, rx, fill, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s/>' % (
        f(x), f(y), f(w), f(h), f(rx), fill, extra)


def path(d, fill, extra=""):
    return '<path d="%s" fill="%s"%s/>' % (d, fill, extra)
