from lids import *


def L_(i):
    return Lid(i)


def make():
    out = {}

    def done(L):
        finish_decor(L)
        L.save()

    # 0 clear dome with a straw hole
    L = L_(0); base(L, "#DDF2FA", "dome", 84, band="#CFE6EF", clear=True)
    L.front.append(ellipse(200, 74, 22, 7, "#9CC9DA", ' opacity="0.7"') +
                   path("M176,74 Q200,86 224,74", "none", ' stroke="#FFFFFF" stroke-width="2"'))
    done(L)
    # 1 flat coral with a striped straw
    L = L_(1); base(L, "#FF7A59", "flat", 26); straw(L, 236, 128, 16, "#E8413C"); done(L)
    # 2 pink dome with a red bow
    L = L_(2); base(L, "#FFB3C8", "dome", 74); bow(L, 200, 78, "#E8413C"); done(L)
    # 3 mint dome with a cherry
    L = L_(3); base(L, "#9FE3C8", "dome", 78); cherry(L, 194, 80); done(L)
    # 4 flat sky lid, yellow striped straw
    L = L_(4); base(L, "#7EC8F2", "flat", 24); straw(L, 168, 130, -14, "#F7C531", sid="s4"); done(L)
    # 5 cream dome with a strawberry
    L = L_(5); base(L, "#FFF1D6", "dome", 76, band="#F2CFA0"); strawberry(L, 200, 62); done(L)
    # 6 lemon cap with a lemon slice
    L = L_(6); base(L, "#FFE27A", "cap", 62); citrus(L, 236, 78, 40, "#F7C531", "#FFE45C", "ls"); done(L)
    # 7 orange dome with an orange slice
    L = L_(7); base(L, "#FFB063", "dome", 72); citrus(L, 170, 74, 40, "#FF8C1A", "#FFB347", "os"); done(L)
    # 8 cat
    L = L_(8); base(L, "#F4F0EC", "dome", 88, band="#E4D6CC"); ears(L, 88, "cat", "#F4F0EC"); face(L, 118); done(L)
    # 9 bear
    L = L_(9); base(L, "#C98B5A", "dome", 86); ears(L, 86, "bear", "#C98B5A", "#F2C9A0")
    L.front.append(ellipse(200, 128, 30, 18, "#F2D2B0"))
    face(L, 108, mouth=False, spread=42)
    L.front.append(ellipse(200, 121, 9, 6, INK) + path("M193,130 q7,7 14,0", "none",
                   ' stroke="%s" stroke-width="3" stroke-linecap="round"' % INK)); done(L)
    # 10 bunny
    L = L_(10); base(L, "#FFFFFF", "bubble", 100, band="#FFC9D6"); ears(L, 100, "bunny", "#FFFFFF", deg=50)
    face(L, 112, closed=True); done(L)
    # 11 frog
    L = L_(11); base(L, "#8FD35B", "dome", 70)
    for x in (138, 262):
        L.back.append(circle(x, 88, 30, "#8FD35B", ' stroke="%s" stroke-width="1.5"' % dark("#8FD35B", 0.3)))
        L.front.append(circle(x, 84, 19, "#FFFFFF") + circle(x + 3, 86, 10, INK) + circle(x, 82, 3.5, "#FFFFFF"))
    L.front.append(path("M160,124 Q200,146 240,124", "none", ' stroke="%s" stroke-width="3.5" stroke-linecap="round"'
                        % dark("#8FD35B", 0.55)) + ellipse(126, 126, 12, 7, "#FF8FA3", ' opacity="0.6"') +
                   ellipse(274, 126, 12, 7, "#FF8FA3", ' opacity="0.6"')); done(L)
    # 12 chick
    L = L_(12); base(L, "#FFD84D", "dome", 84)
    L.back.append(path("M196,74 C184,50 196,36 204,48 C206,34 224,38 214,56 C228,50 232,66 206,76 Z", "#FFD84D",
                       ' stroke="%s" stroke-width="1.5"' % dark("#FFD84D", 0.3)))
    face(L, 112, mouth=False, spread=44)
    L.front.append(path("M186,122 L214,122 L200,140 Z", "#FF8C1A", ' stroke="#C8600A" stroke-width="1.5" '
                        'stroke-linejoin="round"')); done(L)
    # 13 panda
    L = L_(13); base(L, "#FFFFFF", "dome", 86, band="#3B3438"); ears(L, 86, "panda", "#2F2A2E")
    L.front.append("".join(ellipse(200 + sx * 42, 114, 20, 15, "#2F2A2E", ' transform="rotate(%d %d 114)"'
                                   % (sx * -25, 200 + sx * 42)) for sx in (-1, 1)))
    L.front.append("".join(circle(200 + sx * 42, 112, 6, "#FFFFFF") for sx in (-1, 1)) +
                   ellipse(200, 130, 8, 5.5, "#2F2A2E") + ellipse(132, 136, 11, 6, "#FF8FA3", ' opacity="0.6"') +
                   ellipse(268, 136, 11, 6, "#FF8FA3", ' opacity="0.6"')); done(L)
    # 14 lavender tier with a heart
    L = L_(14); base(L, "#C7B2F5", "tier", 78); heart_orn(L, 200, 62, 64, "#FF6F91"); done(L)
    # 15 teal tier with a star
    L = L_(15); base(L, "#6FD3C6", "tier", 76); star_orn(L, 200, 62, 38, "#FFD34D"); done(L)
    # 16 pink soft-serve swirl with sprinkles and a cherry
    L = L_(16); base(L, "#FFC2D4", "swirl", 0, band="#F59AB5")
    decor(L, sprinkles(16, (60, 60, 340, 150), 26))
    cherry(L, 200, 50, 16, "c16", stem=20); done(L)
    # 17 whipped cream swirl with chocolate drizzle
    L = L_(17); base(L, "#FFF8EE", "swirl", 0, band="#8A5A3C")
    decor(L, path("M50,132 C90,112 110,140 150,114 C190,92 210,122 250,100 C290,80 310,112 350,126", "none",
                  ' stroke="#7A4A2E" stroke-width="8" stroke-linecap="round"') +
          path("M110,96 C140,84 170,100 200,80 C230,64 260,88 290,96", "none",
               ' stroke="#7A4A2E" stroke-width="6" stroke-linecap="round"'))
    L.front.append(circle(200, 40, 9, "#7A4A2E") + circle(197, 37, 3, "#FFFFFF", ' opacity="0.6"')); done(L)
    # 18 mushroom cap: red with white dots
    L = L_(18); base(L, "#EF4B4B", "dome", 86, band="#FFF1D6")
    decor(L, dots(18, (60, 70, 340, 150), 9, "#FFFFFF", 10, 18, 54)); done(L)
    # 19 blue and white striped dome
    L = L_(19); base(L, "#5B9BF0", "dome", 80)
    decor(L, "".join(path("M%d,160 L%d,60 L%d,60 L%d,160 Z" % (x, x + 30, x + 52, x + 22), "#FFFFFF",
                          ' opacity="0.85"') for x in range(20, 400, 60))); done(L)
    # 20 peach box lid with a flower
    L = L_(20); base(L, "#FFC4A3", "box", 54); flower(L, 200, 72, "#FF8FB0"); done(L)
    # 21 flat lime lid with a green straw and a mint leaf
    L = L_(21); base(L, "#C8EE7A", "flat", 26); straw(L, 240, 130, 10, "#4FB548", sid="s21")
    L.front.append(leaf(170, 124, 40, -150, "#3FA34D") + leaf(176, 124, 34, -110, "#5BBF4A")); done(L)
    # 22 terracotta dome with a sprout
    L = L_(22); base(L, "#E39A6F", "dome", 66)
    L.front.append(path("M200,90 C200,70 202,58 204,44", "none", ' stroke="#3FA34D" stroke-width="5" '
                        'stroke-linecap="round"') + leaf(203, 52, 46, -160, "#5BBF4A") + leaf(203, 50, 46, -20, "#6CC04A"))
    done(L)
    # 23 mint cap with a lollipop knob
    L = L_(23); base(L, "#A8E6CF", "cap", 62)
    L.front.append(rect(196, 46, 8, 50, 4, "#FFFFFF", ' stroke="#D8C8C0" stroke-width="1.5"') +
                   circle(200, 40, 28, "#FF8FB0", ' stroke="#D9577D" stroke-width="1.5"') +
                   path("M" + " L".join("%s,%s" % (f(200 + (2 + t * 0.9) * math.cos(t * 0.35)), f(40 + (2 + t * 0.9) * math.sin(t * 0.35)))
                                        for t in range(0, 24)), "none",
                        ' stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"'))
    done(L)
    # 24 chocolate dome with pink icing drips
    L = L_(24); base(L, "#8A5A3C", "dome", 80)
    drip = ("M0,40 L400,40 L400,110 " + " ".join(
        "C%d,110 %d,%d %d,%d C%d,%d %d,110 %d,110" % (x + 6, x + 8, 110 + d, x - 6, 110 + d, x - 18, 110 + d, x - 20, x - 30)
        for x, d in zip(range(380, 0, -40), (18, 30, 14, 34, 20, 28, 16, 32, 22, 18))) + " L0,110 Z")
    decor(L, path(drip, "#FF9EC0") + sprinkles(24, (80, 70, 320, 104), 14)); done(L)
    # 25 sky tier with a smiling cloud
    L = L_(25); base(L, "#9ED8F7", "tier", 60)
    L.front.append(path("M150,92 a22,22 0 0 1 14,-38 a30,30 0 0 1 56,-8 a24,24 0 0 1 32,28 a18,18 0 0 1 -6,18 Z",
                        "#FFFFFF", ' stroke="#B6D8EC" stroke-width="1.5"'))
    face(L, 72, closed=True, spread=18, mouth=False, blush="#FFB3C1"); done(L)
    # 26 sunny dome
    L = L_(26); base(L, "#FFE08A", "dome", 62)
    rays = "".join(path("M%s,%s L%s,%s L%s,%s Z" % (
        f(200 + 30 * math.cos(math.radians(a - 12))), f(70 + 30 * math.sin(math.radians(a - 12))),
        f(200 + 54 * math.cos(math.radians(a))), f(70 + 54 * math.sin(math.radians(a))),
        f(200 + 30 * math.cos(math.radians(a + 12))), f(70 + 30 * math.sin(math.radians(a + 12)))),
        "#FF9F1C", ' stroke-linejoin="round" stroke="#FF9F1C" stroke-width="4"') for a in range(-180, 1, 30))
    L.back.append(rays); L.front.append(sphere(L, "sun", 200, 70, 28, "#FFB627"))
    L.front.append("".join(ellipse(200 + sx * 10, 68, 4.5, 5.5, INK) + circle(200 + sx * 10 - 1.5, 66, 1.6, "#FFFFFF") +
                           ellipse(200 + sx * 18, 80, 6, 3.5, "#FF7A59", ' opacity="0.6"') for sx in (-1, 1)) +
                   path("M194,80 q6,6 12,0", "none", ' stroke="%s" stroke-width="2.5" stroke-linecap="round"' % INK))
    done(L)
    # 27 flat pink lid with a heart-topped straw
    L = L_(27); base(L, "#FF9EC0", "flat", 24); straw(L, 220, 130, 8, "#FFFFFF", sid="s27", stripe="#FF6F91", length=100)
    heart_orn(L, 234, 34, 46, "#E8413C"); done(L)
    # 28 night dome: moon and stars
    L = L_(28); base(L, "#34407A", "dome", 84)
    decor(L, "".join(path(star_pts(x, y, r, 0.45), "#FFE38A") for x, y, r in
                     ((110, 120, 7), (150, 96, 5), (250, 100, 6), (290, 126, 8), (200, 128, 5), (230, 80, 4))))
    L.front.append(path("M222,34 a30,30 0 1 0 12,46 a24,24 0 1 1 -12,-46 Z", "#FFD34D",
                        ' stroke="#D9A21C" stroke-width="1.5"')); done(L)
    # 29 watermelon bubble
    L = L_(29); base(L, "#FF5E6C", "bubble", 96, band="#4FB548")
    decor(L, dots(29, (80, 72, 320, 140), 9, "#3A2420", 4, 5, 44) +
          path("M40,150 L360,150", "none", ' stroke="#EFFFD8" stroke-width="10"')); done(L)
    # 30 blue dome with floating bubbles
    L = L_(30); base(L, "#4FA3E8", "dome", 72)
    for x, y, r in ((180, 60, 20), (226, 34, 14), (206, 10, 8)):
        L.front.append(circle(x, y, r, "#DFF3FF", ' fill-opacity="0.5" stroke="#FFFFFF" stroke-width="2"') +
                       path("M%s,%s a%s,%s 0 0 1 %s,%s" % (f(x - r * 0.6), f(y - r * 0.1), f(r * 0.6), f(r * 0.6),
                                                         f(r * 0.5), f(-r * 0.5)), "none",
                            ' stroke="#FFFFFF" stroke-width="2.5" stroke-linecap="round"'))
    done(L)
    # 31 purple dome with grapes
    L = L_(31); base(L, "#C9A7EB", "dome", 70)
    L.front.append(leaf(212, 46, 40, -30, "#6CC04A"))
    for i, (x, y) in enumerate(((182, 56), (206, 56), (230, 56), (194, 76), (218, 76), (206, 96))):
        L.front.append(sphere(L, "gr%d" % i, x, y, 14, "#8E44AD"))
    done(L)
    # 32 peach cap with a peach
    L = L_(32); base(L, "#FFD6B8", "cap", 60)
    L.front.append(leaf(204, 40, 34, -30, "#5BBF4A") + sphere(L, "pc", 200, 70, 30, "#FF9E7A") +
                   path("M200,44 Q188,70 204,98", "none", ' stroke="#E0705A" stroke-width="2.5" stroke-opacity="0.7"'))
    done(L)
    # 33 butter dome with an apple
    L = L_(33); base(L, "#FFE9A8", "dome", 66, band="#E9C46A")
    ag = L.rgrad("ap", [(0, "#FF8A80"), (0.6, "#E8313C"), (1, "#A81E22")], cx=0.4, cy=0.4, r=0.65)
    L.front.append(path("M200,56 Q198,42 206,32", "none", ' stroke="#7A4A2E" stroke-width="5" stroke-linecap="round"') +
                   leaf(204, 42, 30, -20, "#5BBF4A") +
                   path("M200,56 C186,44 160,50 162,76 C164,100 184,110 200,102 C216,110 236,100 238,76 "
                        "C240,50 214,44 200,56 Z", ag, ' stroke="#A81E22" stroke-width="1.5"') +
                   ellipse(180, 68, 7, 5, "#FFFFFF", ' opacity="0.8" transform="rotate(-30 180 68)"'))
    done(L)
    # 34 mint gift box lid with ribbon
    L = L_(34); base(L, "#8FE0C8", "box", 56, band="#6FCBB3")
    decor(L, rect(182, 90, 36, 70, 0, "#FF6F91"))
    L.body.append(rect(182, 146, 36, 34, 0, "#FF6F91"))
    bow(L, 200, 96, "#FF6F91", 1.0, "b34"); done(L)
    # 35 flat chocolate lid with two straws
    L = L_(35); base(L, "#9A6A4A", "flat", 24)
    straw(L, 180, 130, -12, "#FFFFFF", sid="s35a", stripe="#3A7BE0"); straw(L, 228, 130, 14, "#FFFFFF", sid="s35b", stripe="#FF7A59")
    done(L)

    # ---- chest lids: gold band, trim, sparkles ----
    sp = [(56, 48, 14), (350, 40, 12), (370, 112, 8), (28, 118, 8)]
    L = L_(36); base(L, "#E0435A", "dome", 82, gold=True); gold_trim(L); gem(L, 200, 62, 1.2, "#FF3B5C"); sparkles(L, sp); done(L)
    L = L_(37); base(L, "#3A6FE0", "dome", 80, gold=True); gold_trim(L); crown(L, 200, 62, 0.9); sparkles(L, sp); done(L)
    L = L_(38); base(L, "#2BAE7A", "tier", 76, gold=True); gold_trim(L)
    L.defs.append(lin("g38", GOLDG)); star_orn(L, 200, 62, 38, "#FFC83D", "g38b"); sparkles(L, sp); done(L)
    L = L_(39); base(L, "#FF9EC0", "swirl", 0, gold=True); gold_trim(L); heart_orn(L, 200, 34, 50, "#FFC83D", "g39")
    decor(L, sprinkles(39, (60, 60, 340, 150), 18, ("#FFE58A", "#FFFFFF", "#F7B733"))); sparkles(L, sp); done(L)
    L = L_(40); base(L, "#9B59D0", "dome", 80, gold=True); gold_trim(L); bow(L, 200, 76, "#FFC83D", 1.05, "g40")
    sparkles(L, sp); done(L)
    L = L_(41); base(L, "#2EC4B6", "bubble", 98, gold=True); gold_trim(L)
    L.front.append(path("M176,74 Q200,92 224,74 L214,62 L186,62 Z", L.grad("g41", GOLDG),
                        ' stroke="#C98A1A" stroke-width="1.5"'))
    L.front.append(sphere(L, "pe", 200, 40, 24, "#F8F4FF")); sparkles(L, sp); done(L)
    L = L_(42); base(L, "#FF7A59", "flat", 26, gold=True); gold_trim(L)
    straw(L, 232, 128, 14, "#FFC83D", sid="s42", stripe="#FFF3C4", gold=True); sparkles(L, sp + [(150, 80, 10)]); done(L)
    L = L_(43); base(L, "#FFFFFF", "dome", 88, gold=True); gold_trim(L)
    ears(L, 88, "cat", "#FFD86A", "#FFF3C4"); face(L, 118, blush="#FFB3C1"); sparkles(L, sp); done(L)
    L = L_(44); base(L, "#2E3A6E", "box", 56, gold=True); gold_trim(L)
    decor(L, rect(182, 90, 36, 70, 0, "#FFC83D"))
    bow(L, 200, 96, "#FFC83D", 1.0, "g44"); sparkles(L, sp); done(L)

    # ---- rare lids ----
    big = [(44, 40, 18), (356, 30, 16), (376, 108, 10), (24, 112, 10), (300, 20, 8), (96, 14, 8)]
    # 45 all-gold dome with a crown
    L = L_(45); base(L, "#FFC83D", "dome", 84, gold=True); gold_trim(L); rare_band(L)
    decor(L, path("M60,140 Q200,108 340,140", "none", ' stroke="#FFF3C4" stroke-width="4" stroke-opacity="0.8"'))
    crown(L, 200, 60, 1.1, "c45"); sparkles(L, big); done(L)
    # 46 rainbow dome with clouds
    L = L_(46); base(L, "#FFFFFF", "dome", 90, gold=True); rare_band(L)
    arcs = "".join(path(dome_d(90 - 13 * i, 44 + 15 * i, 356 - 15 * i), c) for i, c in enumerate(
        ("#FF6F6F", "#FFA94D", "#FFE066", "#8CE99A", "#74C0FC", "#B197FC", "#FFFFFF")))
    decor(L, arcs)
    for cx in (82, 318):
        L.front.append(path("M%d,150 a18,18 0 0 1 6,-32 a22,22 0 0 1 40,0 a18,18 0 0 1 6,32 Z" % (cx - 26),
                            "#FFFFFF", ' stroke="#D6E6F2" stroke-width="1.5"'))
    sparkles(L, big); done(L)
    # 47 galaxy dome with a gold moon
    L = L_(47); base(L, "#4B2C8A", "dome", 88, gold=True); gold_trim(L); rare_band(L)
    decor(L, ellipse(250, 110, 90, 40, "#E05AA8", ' opacity="0.35"') + ellipse(150, 130, 80, 30, "#3AB0E0", ' opacity="0.3"') +
          dots(47, (60, 70, 340, 148), 22, "#FFFFFF", 1.5, 3.2, 20) +
          "".join(path(sparkle_d(x, y, r), "#FFFFFF") for x, y, r in ((120, 100, 8), (270, 86, 7), (210, 130, 6))))
    L.front.append(path("M214,20 a34,34 0 1 0 16,56 a27,27 0 1 1 -16,-56 Z", L.grad("m47", GOLDG),
                        ' stroke="#C98A1A" stroke-width="1.5"'))
    sparkles(L, big); done(L)
    # 48 crystal lid with a big diamond
    L = L_(48); base(L, "#BFE9FF", "dome", 82, gold=True); rare_band(L)
    decor(L, "".join(path("M200,70 L%d,160" % x, "none", ' stroke="#FFFFFF" stroke-width="2" stroke-opacity="0.8"')
                     for x in range(40, 380, 50)) +
          path("M80,130 Q200,100 320,130", "none", ' stroke="#FFFFFF" stroke-width="2" stroke-opacity="0.8"'))
    gem(L, 200, 50, 1.5, "#7FD8FF", "g48"); sparkles(L, big); done(L)
    # 49 unicorn dome: gold horn, rainbow mane
    L = L_(49); base(L, "#FFF4FA", "dome", 90, band="#FFC9E3", gold=True); rare_band(L)
    for x, y, r, c in ((150, 76, 20, "#FF9EC0"), (132, 98, 18, "#B197FC"), (250, 76, 20, "#74C0FC"), (268, 98, 18, "#FFE066"),
                       (176, 64, 16, "#FFA94D"), (224, 64, 16, "#8CE99A")):
        L.front.append(circle(x, y, r, c, ' stroke="#FFFFFF" stroke-width="2"'))
    hg = L.grad("h49", GOLDG, 0, 0, 1, 0)
    L.front.append(path("M186,74 L200,6 L214,74 Z", hg, ' stroke="#C98A1A" stroke-width="1.5" stroke-linejoin="round"') +
                   path("M190,60 L210,52 M193,44 L207,38 M196,28 L204,24", "none",
                        ' stroke="#C98A1A" stroke-width="2" stroke-linecap="round"'))
    face(L, 122, closed=True, blush="#FF9EC0", spread=38)
    sparkles(L, big); done(L)


if __name__ == "__main__":
    make()
