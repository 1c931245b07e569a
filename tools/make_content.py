#!/usr/bin/env python3
"""Makes the game's pictures, the texture alias table and the fonts.

    python3 tools/make_content.py            write everything under Resources/, then check it
    python3 tools/make_content.py --check    regenerate in memory and compare with the files
    python3 tools/make_content.py --list     print the alias table (alias, file, size, grid) only
    python3 tools/make_content.py --contact /tmp/contact.png
                                              also write one review picture of every texture

Everything is drawn from code (tools/pixelkit.py paints, tools/player_rig.py poses the player)
with fixed random seeds, so regenerating gives the same bytes. The style: flat shapes with a
dark outline in the ink's near-black violet, a night palette (deep blue sky, a pale moon), warm
peaches. One pixel is one world unit of the 1080-high view; pictures are drawn at the size they
are meant to show at. The alias table and the grids of the sheets are in ASSETS below and in
tools/README.md.
"""

import argparse
import hashlib
import json
import math
import multiprocessing
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pixelkit import (  # noqa: E402
    Canvas,
    circle,
    decode_png_size,
    ellipse,
    grow,
    halfplane,
    heightfield,
    intersect,
    polygon,
    rect,
    segment,
    smooth_union,
    star,
    stroke,
    subtract,
    tiling_value_noise,
    union,
)
import player_rig as rig  # noqa: E402
from player_rig import INK_BODY, INK_LINE, INK_SHINE, LINE  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEXTURES = os.path.join(ROOT, "Resources", "Assets", "Textures")
FONTS = os.path.join(ROOT, "Resources", "Assets", "Fonts")
ALIAS_FILE = os.path.join(ROOT, "Resources", "Data", "SceneData", "Textures.json")
TEXTURE_BUDGET = 2 * 1024 * 1024  # bytes for the whole textures folder
BLEEDING = {}  # alias -> cells found touching their edges by the last build

# ---------------------------------------------------------------------------------------------
# Palette
# ---------------------------------------------------------------------------------------------

SKY_TOP = (10, 14, 42)
SKY_BOTTOM = (38, 51, 110)
STONE = (91, 95, 154)
STONE_DARK = (68, 70, 124)
STONE_LIGHT = (126, 132, 192)
MORTAR = (54, 54, 100)
MOSS = (79, 154, 140)
MOSS_LIGHT = (127, 201, 176)
MOSS_DARK = (52, 112, 110)
WOOD = (168, 110, 78)
WOOD_DARK = (122, 74, 54)
WOOD_LIGHT = (199, 142, 100)
METAL = (214, 218, 238)
METAL_SHADE = (150, 156, 192)
METAL_DARK = (88, 92, 132)
PEACH = (255, 169, 122)
PEACH_LIGHT = (255, 206, 162)
PEACH_BLUSH = (240, 112, 98)
PEACH_CLEFT = (214, 110, 92)
LEAF = (95, 176, 106)
LEAF_DARK = (58, 128, 78)
STEM = (107, 68, 47)
MOON = (244, 236, 208)
MOON_SHADE = (220, 210, 180)
MOON_DARK = (44, 54, 104)
GOLD = (255, 210, 120)
GOLD_DARK = (214, 150, 72)
CREAM = (250, 238, 218)
GUI_FILL = (75, 63, 138)
GUI_LIGHT = (96, 84, 168)
GUI_SHADOW = (56, 46, 108)
GUI_HI = (150, 138, 222)
PANEL = (29, 27, 64, 238)
PANEL_LINE = (141, 124, 214)
PALE = (222, 226, 255)
WHITE = (255, 255, 255)

OUT = 2.5  # outline width of the world's props, pixels


# ---------------------------------------------------------------------------------------------
# Plain textures: default, noise, fade, cursor, glows
# ---------------------------------------------------------------------------------------------


def make_easy():
    """The default texture: plain opaque white, so a sprite's colour shows as it is."""
    return Canvas(8, 8, WHITE)


def make_noise():
    """A 64 x 64 tile that wraps at its edges: red, green and blue hold three independent
    smooth noises (each a sum of lattices of 4, 8 and 16 cells per tile), alpha is opaque."""
    size = 64
    cv = Canvas(size, size, (0, 0, 0))
    chans = []
    for c in range(3):
        rng = random.Random(1600 + c)
        total = [0.0] * (size * size)
        for period, weight in ((4, 0.5), (8, 0.3), (16, 0.2)):
            layer = tiling_value_noise(size, period, rng)
            for k in range(size * size):
                total[k] += layer[k] * weight
        lo, hi = min(total), max(total)
        chans.append([(v - lo) / (hi - lo) for v in total])
    for k in range(size * size):
        cv.px[4 * k] = chans[0][k]
        cv.px[4 * k + 1] = chans[1][k]
        cv.px[4 * k + 2] = chans[2][k]
        cv.px[4 * k + 3] = 1.0
    return cv


def make_screen_fade():
    """Opaque black: the fade objects colour it through their sprite colour."""
    return Canvas(4, 4, (0, 0, 0))


def make_cursor():
    """The mouse pointer, 33 x 51, its tip on the top-left pixel (the hot spot)."""
    cv = Canvas(33, 51)
    arrow = polygon([(2.2, 2.2), (2.2, 39.0), (10.8, 31.2), (17.2, 46.5), (23.6, 43.6),
                     (17.3, 29.3), (28.4, 29.3)])
    cv.paint(arrow, (255, 220, 192), 2.0, LINE)
    cv.paint(intersect(arrow, polygon([(2.2, 2.2), (28.4, 29.3), (17.3, 29.3), (23.6, 43.6),
                                       (17.2, 46.5), (12.0, 34.0)])), PEACH, 0.0, None)
    cv.paint(segment(5.0, 8.0, 5.0, 30.0, 1.0), WHITE, 0.0, None, 0.8)
    return cv


def radial(cv, cx, cy, radius, color, power, strength=1.0):
    def fn(x, y):
        r = math.hypot(x - cx, y - cy) / radius
        if r >= 1.0:
            return (0, 0, 0, 0)
        return (color[0], color[1], color[2], 255 * strength * (1.0 - r) ** power)

    cv.field(fn, (cx - radius, cy - radius, cx + radius, cy + radius))


def make_end_glow():
    """The glow that swells around the player at the goal: warm white fading to nothing."""
    cv = Canvas(256, 256)
    radial(cv, 128, 128, 128, (255, 244, 226), 2.0)
    radial(cv, 128, 128, 60, (255, 255, 255), 1.5, 0.6)
    return cv


def make_particle():
    cv = Canvas(32, 32)
    radial(cv, 16, 16, 15.5, WHITE, 1.6)
    return cv


def make_sparkle():
    cv = Canvas(32, 32)
    radial(cv, 16, 16, 12, WHITE, 2.0, 0.5)
    cv.paint(star(16, 16, 15.0, 2.6, 4, -math.pi / 2), WHITE, 0.0, None)
    return cv


def make_ink_drop():
    cv = Canvas(32, 32)
    drop = smooth_union(3.0, circle(16, 20.5, 8.5), polygon([(16, 3.5), (10.0, 16), (22.0, 16)]))
    cv.paint(drop, INK_BODY, 2.0, INK_LINE)
    cv.paint(ellipse(12.5, 18.5, 2.0, 3.2, 0.4), INK_SHINE, 0.0, None)
    return cv


# ---------------------------------------------------------------------------------------------
# Level pieces: stone blocks, slopes, walls, platforms
# ---------------------------------------------------------------------------------------------


def bricks(cv, clip, x0, y0, x1, y1, bw, bh, rng):
    """Mortar lines of a brick bond inside `clip`, between y0 and y1."""
    y = y0
    row = 0
    while y < y1 - 2:
        cv.paint(intersect(segment(x0, y, x1, y, 0.9), clip), MORTAR, 0.0, None)
        yy = min(y + bh, y1)
        x = x0 + (bw * 0.5 if row % 2 else 0.0) + rng.random() * 6 - 3
        while x < x1:
            if x > x0 + 4:
                cv.paint(intersect(segment(x, y, x, yy, 0.9), clip), MORTAR, 0.0, None)
            # A lighter chip at the top-left of some bricks.
            if rng.random() < 0.45:
                cx = x + 5 + rng.random() * max(1.0, bw - 14)
                cv.paint(intersect(ellipse(cx, y + 4.5, 3.0 + rng.random() * 3, 1.2, 0), clip),
                         STONE_LIGHT, 0.0, None, 0.8)
            x += bw
        y += bh
        row += 1


def moss_top(cv, body, x0, x1, top, depth, rng, drips=True):
    """A wavy band of moss along the top of a block, with drips hanging from it."""
    phase = rng.random() * 6.28
    width = x1 - x0

    def edge(x):
        return top + depth + 2.0 * math.sin((x - x0) / width * 6.283 * max(1, round(width / 48))
                                           + phase)

    band = subtract(body, heightfield(edge, x0 - 10, x1 + 10, 1e4))
    parts = [band]
    if drips:
        n = max(1, int(width / 40))
        for i in range(n):
            dx = x0 + width * (i + 0.2 + 0.6 * rng.random()) / n
            dl = 3 + rng.random() * 6
            parts.append(intersect(segment(dx, edge(dx), dx, edge(dx) + dl, 2.6, 1.8), body))
    moss = union(*parts)
    cv.paint(moss, MOSS, 1.6, LINE)
    cv.paint(intersect(body, halfplane(0, 1, top + 3.5)), MOSS_LIGHT, 0.0, None)


def stone_block(w, h, seed, moss_depth=12, bw=48, bh=24, radius=8, moss=True):
    """A block of night-blue stone with a mossy top, made to fill its quad edge to edge (the
    outline lies inside the picture) so that the picture matches the collider of the same
    size."""
    rng = random.Random(seed)
    cv = Canvas(w, h)
    body = rect(OUT, OUT, w - OUT, h - OUT, radius)
    cv.paint(body, STONE, OUT, LINE)
    inner = grow(body, -0.8)
    top = OUT + (moss_depth if moss else 0)
    bricks(cv, inner, OUT, top + bh * 0.55, w - OUT, h - OUT, bw, bh, rng)
    cv.paint(intersect(body, subtract(halfplane(0, -1, -(h - OUT - max(4, h * 0.12))),
                                      halfplane(0, -1, -h))), STONE_DARK, 0.0, None)
    if moss:
        moss_top(cv, body, OUT, w - OUT, OUT, moss_depth, rng)
    return cv


def make_wall():
    """A tall pillar of stone, 64 x 512: for walls to slide down and run along."""
    rng = random.Random(41)
    w, h = 64, 512
    cv = Canvas(w, h)
    body = rect(OUT, OUT, w - OUT, h - OUT, 6)
    cv.paint(body, STONE, OUT, LINE)
    inner = grow(body, -0.8)
    # Stacked stones, two per course, joints alternating.
    y = 22.0
    row = 0
    while y < h - 8:
        cv.paint(intersect(segment(0, y, w, y, 0.9), inner), MORTAR, 0.0, None)
        jx = 32 + (10 if row % 2 else -10) + rng.random() * 4 - 2
        cv.paint(intersect(segment(jx, y, jx, y + 40, 0.9), inner), MORTAR, 0.0, None)
        if rng.random() < 0.6:
            cv.paint(intersect(ellipse(10 + rng.random() * 40, y + 6, 4, 1.3), inner), STONE_LIGHT,
                     0.0, None, 0.8)
        y += 40
        row += 1
    # Light down the left edge, shade down the right edge.
    cv.paint(intersect(body, halfplane(1, 0, OUT + 5)), STONE_LIGHT, 0.0, None, 0.7)
    cv.paint(intersect(body, halfplane(-1, 0, -(w - OUT - 6))), STONE_DARK, 0.0, None)
    moss_top(cv, body, OUT, w - OUT, OUT, 10, rng)
    # A vine hanging down the face.
    pts = [(44 + 5 * math.sin(i * 0.7), 12 + i * 16) for i in range(9)]
    cv.paint(stroke(pts, 2.0, 1.2), MOSS_DARK, 1.2, LINE)
    for i in range(1, 8):
        x, y = pts[i]
        side = 1 if i % 2 else -1
        cv.paint(ellipse(x + side * 4.0, y, 3.6, 2.0, side * 0.5), MOSS, 1.2, LINE)
    return cv


def make_slope(w, h, seed):
    """A ramp rising to the right, filling the lower-right triangle of the picture; its
    surface runs from the bottom-left corner to the top-right corner. Mirror it for a ramp
    rising to the left."""
    rng = random.Random(seed)
    cv = Canvas(w, h)
    ax, ay = OUT + 1.5, h - OUT
    bx, by = w - OUT, OUT + 1.0
    tri = polygon([(ax, ay), (bx, by), (bx, h - OUT), ], 0.0)
    cv.paint(tri, STONE, OUT, LINE)
    inner = grow(tri, -0.8)
    bricks(cv, inner, OUT, 24, w - OUT, h - OUT, 48, 24, rng)
    cv.paint(intersect(tri, halfplane(0, -1, -(h - OUT - max(4, h * 0.08)))), STONE_DARK, 0.0,
             None)
    # Moss along the surface.
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length  # points into the ramp (down and right)
    c0 = nx * ax + ny * ay
    depth = 11.0

    parts = [intersect(tri, halfplane(nx, ny, c0 + depth))]
    n = int(length / 40)
    for i in range(n):
        t = (i + 0.3 + 0.4 * rng.random()) / n
        px, py = ax + dx * t + nx * depth, ay + dy * t + ny * depth
        dl = 3 + rng.random() * 5
        parts.append(intersect(segment(px, py - 2, px, py + dl, 2.5, 1.7), tri))
    cv.paint(union(*parts), MOSS, 1.6, LINE)
    cv.paint(intersect(tri, halfplane(nx, ny, c0 + 3.5)), MOSS_LIGHT, 0.0, None)
    return cv


def make_moving_platform():
    """A wooden plank on iron brackets with a warm lamp in the middle: the platform that
    moves."""
    w, h = 192, 48
    cv = Canvas(w, h)
    plank = rect(OUT, OUT, w - OUT, h - OUT, 10)
    cv.paint(plank, WOOD, OUT, LINE)
    cv.paint(intersect(plank, halfplane(0, 1, OUT + 7)), WOOD_LIGHT, 0.0, None)
    cv.paint(intersect(plank, halfplane(0, -1, -(h - OUT - 7))), WOOD_DARK, 0.0, None)
    rng = random.Random(7)
    for y in (17.0, 28.0):
        pts = [(8 + i * 22, y + rng.random() * 2 - 1) for i in range(9)]
        cv.paint(intersect(stroke(pts, 0.8), grow(plank, -3)), WOOD_DARK, 0.0, None)
    for bx in (28.0, w - 28.0):
        cv.paint(rect(bx - 9, OUT, bx + 9, h - OUT, 3), METAL_SHADE, 2.0, LINE)
        for by in (12.0, h - 12.0):
            cv.paint(circle(bx, by, 2.4), METAL, 1.2, LINE)
    cv.paint(circle(w / 2, h / 2, 9.0), GOLD_DARK, 2.0, LINE)
    cv.paint(circle(w / 2, h / 2, 6.0), GOLD, 0.0, None)
    cv.paint(circle(w / 2 - 2, h / 2 - 2, 2.2), CREAM, 0.0, None)
    return cv


def make_crumbling():
    """Pale sandstone, cracked and chipped: a platform that falls apart when stood on."""
    w, h = 128, 48
    cv = Canvas(w, h)
    sand, sand_dark, sand_light = (190, 160, 170), (150, 122, 140), (222, 198, 204)
    body = polygon([(OUT, 8), (10, OUT), (58, OUT), (64, 6), (72, OUT), (w - 10, OUT),
                    (w - OUT, 9), (w - OUT, h - 12), (w - 8, h - OUT), (80, h - OUT),
                    (74, h - 7), (66, h - OUT), (10, h - OUT), (OUT, h - 10)], 0.0)
    cv.paint(body, sand, OUT, LINE)
    cv.paint(intersect(body, halfplane(0, 1, 10)), sand_light, 0.0, None)
    cv.paint(intersect(body, halfplane(0, -1, -(h - 9))), sand_dark, 0.0, None)
    for pts in ([(64, 6), (60, 16), (67, 26), (62, 36), (66, h - 6)],
                [(22, OUT), (26, 12), (20, 20)],
                [(100, h - OUT), (96, 36), (104, 28), (99, 20)],
                [(38, 30), (46, 34), (44, 42)]):
        cv.paint(intersect(stroke(pts, 1.0), grow(body, 1)), LINE, 0.0, None)
    for x, y in ((34, 18), (86, 14), (112, 34)):
        cv.paint(circle(x, y, 2.0), sand_dark, 0.0, None)
    return cv


# ---------------------------------------------------------------------------------------------
# Props: peach, spring, spikes, ink, checkpoint, goal, cave exit, dummy
# ---------------------------------------------------------------------------------------------


def peach_shapes(cx, cy, r):
    """The peach body: two overlapping discs leave a soft cleft at the top."""
    d = r * 0.18
    return union(circle(cx - d, cy, r), circle(cx + d, cy, r))


def draw_peach(cv, cx, cy, r, outline=OUT, leaf=True, palette=None):
    body_c, light_c, blush_c, cleft_c = palette or (PEACH, PEACH_LIGHT, PEACH_BLUSH, PEACH_CLEFT)
    s = r / 22.0
    body = peach_shapes(cx, cy, r)
    if leaf:
        stem = segment(cx, cy - r * 0.92, cx + 2 * s, cy - r * 1.3, 2.0 * s, 1.6 * s)
        cv.paint(stem, STEM, outline * 0.8, LINE)
        lf = ellipse(cx + 10 * s, cy - r * 1.2, 9 * s, 4.3 * s, -0.45)
        cv.paint(lf, LEAF, outline * 0.8, LINE)
        cv.paint(intersect(segment(cx + 2 * s, cy - r * 1.02, cx + 17 * s, cy - r * 1.42, 0.7 * s),
                           lf), LEAF_DARK, 0.0, None)
    cv.paint(body, body_c, outline, LINE)
    cv.paint(intersect(body, circle(cx + r * 0.55, cy + r * 0.45, r * 0.95)), blush_c, 0.0, None)
    cv.paint(intersect(stroke([(cx, cy - r * 0.85), (cx - 2.5 * s, cy - r * 0.3),
                               (cx - 1.5 * s, cy + r * 0.35)], 1.1 * s, 0.5 * s), body), cleft_c,
             0.0, None)
    cv.paint(ellipse(cx - r * 0.45, cy - r * 0.3, r * 0.24, r * 0.34, 0.5), light_c, 0.0, None)
    cv.paint(circle(cx - r * 0.5, cy - r * 0.48, r * 0.08 + 0.4), WHITE, 0.0, None, 0.9)


def make_peach():
    """The collectible peach, 64 x 64 (drawn at about 40 to 64 units)."""
    cv = Canvas(64, 64)
    draw_peach(cv, 32, 37, 21.5)
    return cv


def make_spring():
    """A bouncy night mushroom: the spring that throws the player up. Its cap top is the
    bouncing surface."""
    cv = Canvas(64, 64)
    stem = rect(23, 34, 41, 62, 6)
    cv.paint(stem, CREAM, OUT, LINE)
    cv.paint(intersect(stem, halfplane(-1, 0, -36)), (220, 204, 190), 0.0, None)
    cap = intersect(ellipse(32, 36, 29, 26), halfplane(0, 1, 37))
    cv.paint(cap, (255, 122, 146), OUT, LINE)
    cv.paint(intersect(cap, halfplane(0, -1, -30)), (214, 86, 118), 0.0, None)
    for x, y, r in ((20, 24, 4.0), (33, 17, 4.6), (45, 26, 3.6), (28, 31, 2.4)):
        cv.paint(intersect(circle(x, y, r), cap), CREAM, 0.0, None)
    cv.paint(ellipse(24, 17, 4, 2, -0.5), WHITE, 0.0, None, 0.7)
    return cv


def make_spikes():
    """Four steel spikes on a strip, 128 x 32, points up: mirror or turn the object for
    other sides."""
    w, h = 128, 32
    cv = Canvas(w, h)
    cv.paint(rect(OUT, 24, w - OUT, h - OUT, 2), METAL_DARK, OUT, LINE)
    for k in range(4):
        x0 = k * 32
        spike = polygon([(x0 + 4.5, 26.0), (x0 + 16, 4.0), (x0 + 27.5, 26.0)], 1.0)
        cv.paint(spike, METAL, 2.0, LINE)
        cv.paint(intersect(spike, halfplane(-1, 0, -(x0 + 16.5))), METAL_SHADE, 0.0, None)
        cv.paint(segment(x0 + 13.5, 12, x0 + 11, 20, 0.8), WHITE, 0.0, None, 0.9)
    return cv


def make_ink_splotch():
    """A patch of ink (it grows and kills): a glossy blob with flecks around it."""
    cv = Canvas(128, 128)
    blob = smooth_union(12.0, circle(64, 68, 33), circle(40, 50, 17), circle(90, 54, 15),
                        circle(86, 92, 17), circle(42, 92, 15), circle(64, 32, 11),
                        circle(20, 70, 7), circle(108, 74, 7))
    cv.paint(blob, INK_BODY, 3.0, INK_LINE)
    for x, y, r in ((16, 36, 5.0), (112, 30, 4.0), (108, 108, 5.5), (18, 108, 4.0), (66, 116, 3.5)):
        cv.paint(circle(x, y, r), INK_BODY, 2.5, INK_LINE)
    cv.paint(ellipse(48, 50, 10, 4.5, -0.7), INK_SHINE, 0.0, None)
    cv.paint(circle(60, 40, 3.0), INK_SHINE, 0.0, None)
    cv.paint(circle(15, 35, 1.5), INK_SHINE, 0.0, None)
    return cv


def make_ink_wave():
    """The top of the rising ink, 512 x 256, wrapping left to right: a wavy glossy crest over
    a body of ink that fills the rest of the picture."""
    w, h = 512, 256

    def top(x):
        t = x / w * 2 * math.pi
        return 40 + 9 * math.sin(2 * t) + 5 * math.sin(5 * t + 1.3) + 2.5 * math.sin(11 * t + 0.4)

    cv = Canvas(w, h)
    body = heightfield(top, -8, w + 8, h + 8)
    cv.paint(body, INK_BODY, 3.0, INK_LINE)
    crest = subtract(heightfield(lambda x: top(x) + 3, -8, w + 8, h + 8),
                     heightfield(lambda x: top(x) + 8, -8, w + 8, h + 8))
    cv.paint(crest, INK_SHINE, 0.0, None, 0.85)
    deep = heightfield(lambda x: 150 + 6 * math.sin(x / w * 2 * math.pi * 3), -8, w + 8, h + 8)
    cv.paint(deep, (30, 16, 44), 0.0, None)
    rng = random.Random(23)
    for _ in range(26):
        x = rng.random() * w
        y = top(x) + 20 + rng.random() * (h - top(x) - 30)
        r = 1.5 + rng.random() * 4
        if x - r < 2 or x + r > w - 2:
            continue
        cv.paint(subtract(circle(x, y, r), circle(x, y, r - 1.0)), INK_SHINE, 0.0, None, 0.7)
    return cv


def make_checkpoint():
    """A moon lantern on a post with a pennant, 64 x 128, standing on the bottom edge. A reached
    checkpoint is drawn in one flat colour, so the shape alone must still read: the pennant, the
    ring on the roof and the see-through window with its crescent are parts of the outline."""
    cv = Canvas(64, 128)
    cv.paint(rect(29, 44, 35, 116, 2), WOOD, 2.0, LINE)
    cv.paint(rect(14, 112, 50, 126, 4), STONE, OUT, LINE)
    cv.paint(rect(14, 120, 50, 126, 3), STONE_DARK, 0.0, None)
    # The pennant flies from the post below the lantern.
    pennant = polygon([(36, 52), (58, 59), (36, 66)], 1.0)
    cv.paint(pennant, PEACH_BLUSH, 2.0, LINE)
    cv.paint(intersect(pennant, halfplane(0, -1, -60)), PEACH_CLEFT, 0.0, None)
    cv.paint(rect(20, 40, 44, 48, 3), METAL_DARK, 2.0, LINE)
    # The roof, with a ring to hang it by.
    cv.paint(polygon([(17, 16), (47, 16), (32, 7)], 1.5), METAL_DARK, 2.0, LINE)
    cv.paint(subtract(circle(32, 5, 3.6), circle(32, 5, 1.7)), METAL_DARK, 1.2, LINE)
    # The frame round a window of half-clear glass, and the crescent hanging in it.
    window = rect(24, 19, 40, 38, 2)
    cv.paint(subtract(rect(20, 15, 44, 42, 4), window), METAL_DARK, 2.0, LINE)
    cv.paint(window, (255, 236, 182), 0.0, None, 0.45)
    radial(cv, 32, 28, 11, WHITE, 1.5, 0.5)
    moon = subtract(circle(31, 28.5, 6.5), circle(34.5, 26, 5.5))
    cv.paint(moon, GOLD, 1.0, GOLD_DARK)
    return cv


def make_goal():
    """The moon gate at the end of a level, 128 x 128: a golden ring round a bright swirl."""
    cv = Canvas(128, 128)
    radial(cv, 64, 64, 64, (255, 230, 190), 2.0, 0.6)

    def swirl(x, y):
        r = math.hypot(x - 64, y - 64) / 44.0
        a = math.atan2(y - 64, x - 64)
        band = 0.5 + 0.5 * math.sin(a * 3 + r * 9)
        c = rig.PALE if band > 0.5 else (170, 190, 255)
        return (c[0], c[1], c[2], 255 * (0.75 + 0.25 * (1 - r)))

    disc = circle(64, 64, 44)
    cv.paint(disc, swirl, 0.0, None)
    radial(cv, 64, 64, 28, WHITE, 1.2, 0.9)
    ring = subtract(circle(64, 64, 56), circle(64, 64, 44))
    cv.paint(ring, GOLD, 3.0, LINE)
    cv.paint(intersect(ring, halfplane(0, -1, -66)), GOLD_DARK, 0.0, None)
    cv.paint(subtract(circle(64, 64, 44), circle(64, 64, 41)), LINE, 0.0, None)
    for a in range(8):
        t = a * math.pi / 4 + math.pi / 8
        cv.paint(circle(64 + 50 * math.cos(t), 64 + 50 * math.sin(t), 2.2), CREAM, 1.2, LINE)
    return cv


def make_cave_exit():
    """A stone arch with a dark opening and warm light inside, 128 x 128, on the bottom
    edge: the way out of a cave."""
    cv = Canvas(128, 128)
    arch = union(rect(OUT + 2, 56, 128 - OUT - 2, 128 - OUT, 4), circle(64, 62, 58))
    arch = intersect(arch, halfplane(0, 1, 128 - OUT))
    cv.paint(arch, STONE, OUT, LINE)
    hole = union(rect(32, 60, 96, 130, 0), circle(64, 62, 32))
    cv.paint(hole, (18, 12, 32), 2.0, LINE)
    radial(cv, 64, 122, 34, (255, 176, 112), 1.5, 0.55)
    # Arch stones: joints pointing at the centre of the opening.
    for k in range(9):
        a = math.pi + k * math.pi / 8
        x0, y0 = 64 + 34 * math.cos(a), 62 + 34 * math.sin(a)
        x1, y1 = 64 + 56 * math.cos(a), 62 + 56 * math.sin(a)
        cv.paint(intersect(segment(x0, y0, x1, y1, 0.9), grow(arch, -1)), MORTAR, 0.0, None)
    for y in (80.0, 100.0):
        for x0, x1 in ((OUT + 2, 30), (98, 128 - OUT - 2)):
            cv.paint(intersect(segment(x0, y, x1, y, 0.9), grow(arch, -1)), MORTAR, 0.0, None)
    rng = random.Random(5)
    moss = intersect(intersect(arch, subtract(circle(64, 62, 66), circle(64, 72, 62))),
                     halfplane(0, 1, 40))
    cv.paint(moss, MOSS, 1.6, LINE)
    for k in range(5):
        x = 30 + k * 17 + rng.random() * 6
        cv.paint(intersect(segment(x, 6, x, 14 + rng.random() * 5, 2.4, 1.6), arch), MOSS, 1.2,
                 LINE)
    return cv


def make_branch():
    """A mossy branch with a few leaves, 256 x 48: the walkable top is its upper edge, and it
    swings about its left end, where it meets the tree."""
    w, h = 256, 48
    cv = Canvas(w, h)
    limb = polygon([(OUT, 10), (w - 24, 14), (w - OUT, 20), (w - 26, 30), (OUT, 40)], 4.0)
    cv.paint(limb, WOOD, OUT, LINE)
    cv.paint(intersect(limb, halfplane(0, -1, -31)), WOOD_DARK, 0.0, None)
    cv.paint(intersect(limb, halfplane(0, 1, 15)), MOSS, 0.0, None)
    rng = random.Random(41)
    for k in range(5):
        x = 30 + k * 44 + rng.random() * 8
        pts = [(x, 22 + rng.random() * 4), (x + 14, 24 + rng.random() * 4)]
        cv.paint(intersect(stroke(pts, 0.8), grow(limb, -3)), WOOD_DARK, 0.0, None)
    for x, y, a in ((70, 36, 0.5), (150, 38, -0.4), (210, 34, 0.3)):
        lf = ellipse(x, y, 9, 4.5, a)
        cv.paint(lf, LEAF, 1.6, LINE)
    return cv


def make_rock():
    """A round boulder with moss on top, 128 x 96: it fills its picture to the edges, so a
    collider of the same size fits it."""
    w, h = 128, 96
    cv = Canvas(w, h)
    body = rect(OUT, OUT, w - OUT, h - OUT, 30)
    cv.paint(body, STONE, OUT, LINE)
    cv.paint(intersect(body, halfplane(0, -1, -(h - 26))), STONE_DARK, 0.0, None)
    cv.paint(intersect(body, ellipse(40, 34, 26, 16, -0.3)), STONE_LIGHT, 0.0, None)
    cv.paint(intersect(body, halfplane(0, 1, 13)), MOSS, 0.0, None)
    cv.paint(intersect(body, halfplane(0, 1, 7)), MOSS_LIGHT, 0.0, None)
    for pts in ([(80, 40), (88, 52), (84, 64)], [(30, 60), (40, 66)]):
        cv.paint(intersect(stroke(pts, 1.0), grow(body, -4)), LINE, 0.0, None)
    return cv


def make_trunk():
    """A broken-off tree trunk, 96 x 192, standing on its bottom edge; its cut top is the
    walkable side."""
    w, h = 96, 192
    cv = Canvas(w, h)
    body = union(rect(12, 14, w - 12, h - OUT, 8), rect(OUT, h - 22, w - OUT, h - OUT, 6))
    cv.paint(body, WOOD_DARK, OUT, LINE)
    cv.paint(intersect(body, halfplane(1, 0, 40)), WOOD, 0.0, None)
    rng = random.Random(43)
    for k in range(6):
        x = 22 + k * 10 + rng.random() * 4
        pts = [(x, 30 + rng.random() * 10), (x + rng.random() * 4 - 2, h - 30 - rng.random() * 20)]
        cv.paint(intersect(stroke(pts, 0.9), grow(body, -3)), LINE, 0.0, None, 0.6)
    top = ellipse(w / 2, 16, w / 2 - 12, 10)
    cv.paint(top, WOOD_LIGHT, OUT, LINE)
    cv.paint(ellipse(w / 2, 16, 18, 5), WOOD, 1.2, WOOD_DARK)
    cv.paint(intersect(intersect(body, halfplane(0, -1, -26)), halfplane(0, 1, 34)), MOSS, 0.0, None)
    return cv


def make_dummy():
    """A straw practice dummy on a post, 64 x 128; it swings about its base."""
    cv = Canvas(64, 128)
    straw, straw_dark = (222, 190, 128), (186, 150, 96)
    cv.paint(rect(29, 78, 35, 120, 2), WOOD, 2.0, LINE)
    cv.paint(rect(12, 116, 52, 126, 4), WOOD_DARK, OUT, LINE)
    body = ellipse(32, 64, 18, 24)
    cv.paint(body, straw, OUT, LINE)
    cv.paint(intersect(body, circle(40, 72, 20)), straw_dark, 0.0, None)
    head = circle(32, 26, 13)
    cv.paint(head, straw, OUT, LINE)
    cv.paint(intersect(head, circle(37, 31, 12)), straw_dark, 0.0, None)
    cv.paint(rect(22, 39, 42, 44, 2), WOOD_DARK, 1.6, LINE)
    for r, c in ((9.5, (255, 118, 96)), (6.3, CREAM), (3.0, (255, 118, 96))):
        cv.paint(circle(32, 64, r), c, 1.4 if r > 9 else 0.0, LINE)
    for x in (27.0, 37.0):
        cv.paint(union(segment(x - 2, 23, x + 2, 27, 0.8), segment(x - 2, 27, x + 2, 23, 0.8)),
                 LINE, 0.0, None)
    cv.paint(stroke([(26, 32), (29, 33), (32, 32), (35, 33), (38, 32)], 0.7), LINE, 0.0, None)
    for y in (52.0, 78.0):
        cv.paint(intersect(segment(10, y, 54, y + 2, 0.8), body), straw_dark, 0.0, None)
    return cv


# ---------------------------------------------------------------------------------------------
# Sky, hills, clouds, moons
# ---------------------------------------------------------------------------------------------


def make_sky():
    """The night sky behind every scene, 960 x 540 (drawn stretched over the view): deep blue
    at the top, lighter near the horizon, with stars. The glinting stars keep to the sides, clear
    of the middle band where the menu's title and buttons and the rising credits stand, so none of
    them peeks out round a line of text or a button's edge."""
    w, h = 960, 540
    cv = Canvas(w, h)

    def grad(x, y):
        t = y / h
        c = SKY_TOP if t < 0 else tuple(a + (b - a) * (t ** 1.4) for a, b in zip(SKY_TOP,
                                                                                 SKY_BOTTOM))
        return (c[0], c[1], c[2], 255)

    cv.field(grad)
    rng = random.Random(77)
    for _ in range(170):
        x, y = rng.random() * w, rng.random() * h * 0.85
        r = 0.5 + rng.random() ** 3 * 1.3
        a = 0.35 + 0.65 * rng.random() * (1 - y / h)
        cv.paint(circle(x, y, r), (236, 238, 255), 0.0, None, a)
    band = (w * 0.27, w * 0.73)  # the middle, kept clear of glinting stars
    sides = (band[0] - 20) + (w - 20 - band[1])
    for _ in range(12):
        x, y = 20 + rng.random() * sides, 20 + rng.random() * h * 0.6
        if x > band[0]:
            x += band[1] - band[0]
        s = 4 + rng.random() * 4
        radial(cv, x, y, s * 1.6, WHITE, 2.0, 0.25)
        cv.paint(star(x, y, s, s * 0.2, 4, -math.pi / 2), (240, 242, 255), 0.0, None, 0.9)
    return cv


def make_sky_high():
    """The night above the sky picture, 960 x 540: the colour of the sky's top edge all over, with
    stars, so that a view rising past the top of the sky shows no edge."""
    w, h = 960, 540
    cv = Canvas(w, h, SKY_TOP)
    rng = random.Random(78)
    for _ in range(150):
        x, y = rng.random() * w, rng.random() * h
        r = 0.5 + rng.random() ** 3 * 1.3
        a = 0.35 + 0.65 * rng.random()
        cv.paint(circle(x, y, r), (236, 238, 255), 0.0, None, a)
    for _ in range(10):
        x, y = 20 + rng.random() * (w - 40), 20 + rng.random() * (h - 40)
        s = 4 + rng.random() * 4
        radial(cv, x, y, s * 1.6, WHITE, 2.0, 0.25)
        cv.paint(star(x, y, s, s * 0.2, 4, -math.pi / 2), (240, 242, 255), 0.0, None, 0.9)
    return cv


def make_hills():
    """Far hills with pines, 1024 x 256, wrapping left to right: a silhouette for the
    bottom of the background."""
    w, h = 1024, 256
    cv = Canvas(w, h)

    def back(x):
        t = x / w * 2 * math.pi
        return 118 + 26 * math.sin(2 * t + 0.5) + 12 * math.sin(5 * t + 2.0)

    def front(x):
        t = x / w * 2 * math.pi
        return 176 + 20 * math.sin(3 * t + 1.0) + 8 * math.sin(7 * t)

    cv.paint(heightfield(back, -8, w + 8, h + 8), (32, 40, 88), 2.0, (62, 76, 146))
    rng = random.Random(9)
    trees = []
    for _ in range(22):
        x = rng.random() * w
        s = 14 + rng.random() * 14
        trees.append((x, s))
    parts = [heightfield(front, -8, w + 8, h + 8)]
    for x, s in trees:
        for xx in (x - w, x, x + w):
            if -40 < xx < w + 40:
                base = front(xx % w) + 6
                parts.append(polygon([(xx - s * 0.55, base - s * 0.2), (xx, base - s * 2.2),
                                      (xx + s * 0.55, base - s * 0.2)], 1.0))
                parts.append(polygon([(xx - s * 0.75, base + 4), (xx, base - s * 1.4),
                                      (xx + s * 0.75, base + 4)], 1.0))
    cv.outlined([(p, (20, 24, 58)) for p in parts], 2.0, (46, 56, 110))
    return cv


def make_cloud():
    """A night cloud, 256 x 128, flat underneath."""
    cv = Canvas(256, 128)
    body = intersect(smooth_union(14.0, circle(70, 78, 34), circle(118, 58, 44),
                                  circle(170, 72, 36), circle(206, 88, 22), circle(40, 92, 18)),
                     halfplane(0, 1, 108))
    cv.paint(body, (60, 68, 132, 235), 2.5, (34, 38, 84, 235))
    lit = subtract(body, smooth_union(14.0, circle(74, 86, 34), circle(122, 67, 44),
                                      circle(174, 80, 36), circle(210, 96, 22),
                                      circle(44, 100, 18)))
    cv.paint(lit, (92, 102, 170), 0.0, None)
    return cv


def make_moon(phase):
    """Moon0 to Moon3, 256 x 256, for the credits: the more peaches, the fuller the moon.
    0 a thin crescent, 1 a half moon, 2 a gibbous moon, 3 a full peach-gold moon."""
    cv = Canvas(256, 256)
    cx, cy, r = 128.0, 128.0, 96.0
    halo = [(200, 214, 255), (210, 220, 255), (230, 230, 255), (255, 214, 160)][phase]
    strength = [0.3, 0.36, 0.42, 0.75][phase]

    def glow(x, y):
        t = (math.hypot(x - cx, y - cy) - r) / (127.5 - r)
        t = 0.0 if t < 0 else t
        if t >= 1.0:
            return (0, 0, 0, 0)
        return (halo[0], halo[1], halo[2], 255 * strength * (1 - t) ** 2)

    cv.field(glow)
    disc = circle(cx, cy, r)
    cv.paint(disc, MOON_DARK, 3.0, LINE)
    if phase == 0:
        lit = subtract(disc, circle(cx - 30, cy - 8, r))
    elif phase == 1:
        lit = intersect(disc, halfplane(-1, 0, -cx))
    elif phase == 2:
        lit = intersect(disc, union(halfplane(-1, 0, -cx), ellipse(cx, cy, r * 0.55, r)))
    else:
        lit = disc
    base, shade = (MOON, MOON_SHADE) if phase < 3 else ((255, 214, 160), (248, 176, 124))
    cv.paint(lit, base, 0.0, None)
    cv.paint(intersect(lit, circle(cx + 40, cy + 44, r * 0.95)), shade, 0.0, None)
    for x, y, rr in ((150, 84, 13), (176, 140, 9), (120, 170, 15), (100, 110, 8), (190, 104, 6),
                     (146, 196, 7), (70, 150, 10)):
        crater = intersect(circle(x, y, rr), lit)
        cv.paint(crater, shade if phase < 3 else (240, 160, 116), 0.0, None)
        cv.paint(intersect(subtract(circle(x, y, rr), circle(x + 2, y + 2, rr)), lit),
                 WHITE if phase < 3 else (255, 236, 200), 0.0, None, 0.6)
    if phase == 3:
        # The full moon is a peach: a cleft, a blush, a leaf.
        cv.paint(intersect(disc, circle(cx + 70, cy + 70, 90)), (244, 140, 110), 0.0, None, 0.55)
        cv.paint(intersect(stroke([(cx, cy - r), (cx - 10, cy - 30), (cx - 6, cy + 20)], 3.0, 1.0),
                           disc), PEACH_CLEFT, 0.0, None)
        cv.paint(ellipse(cx + 30, cy - r - 6, 26, 11, -0.45), LEAF, 3.0, LINE)
        cv.paint(segment(cx + 8, cy - r + 2, cx + 52, cy - r - 16, 1.5), LEAF_DARK, 0.0, None)
    return cv


# ---------------------------------------------------------------------------------------------
# Logos
# ---------------------------------------------------------------------------------------------


def make_logo(cursed):
    """The team's emblem, 512 x 512: a round night badge with the moon, a peach and the ink.
    The cursed one (rarely shown instead) has a red moon-eye, a rotten grinning peach and ink
    running over the rim."""
    cv = Canvas(512, 512)
    cx, cy = 256.0, 256.0
    ring_c = (150, 40, 66) if cursed else GOLD
    ring_dark = (96, 20, 44) if cursed else GOLD_DARK
    top_c, bot_c = ((34, 6, 22), (78, 16, 44)) if cursed else ((16, 22, 62), (48, 62, 128))

    outer = circle(cx, cy, 236)
    cv.paint(outer, ring_c, 6.0, LINE)
    cv.paint(intersect(outer, circle(cx + 30, cy + 40, 236)), ring_dark, 0.0, None)
    inner = circle(cx, cy, 212)

    def night(x, y):
        t = (y - 44) / 424.0
        t = 0 if t < 0 else (1 if t > 1 else t)
        return tuple(a + (b - a) * t for a, b in zip(top_c, bot_c)) + (255,)

    cv.paint(inner, night, 5.0, LINE)
    rng = random.Random(13 if not cursed else 66)
    for _ in range(40):
        x, y = 60 + rng.random() * 392, 60 + rng.random() * 220
        cv.paint(intersect(circle(x, y, 1.0 + rng.random() * 1.6), inner),
                 (255, 200, 200) if cursed else (236, 238, 255), 0.0, None, 0.9)
    for x, y, s in ((140, 120, 12), (392, 280, 9), (200, 80, 8)):
        cv.paint(star(x, y, s, s * 0.25, 4, -math.pi / 2), (255, 220, 220) if cursed else WHITE,
                 0.0, None)

    # The moon: a crescent, or an eye.
    if cursed:
        eye = circle(330, 160, 66)
        cv.paint(eye, (236, 70, 60), 5.0, LINE)
        cv.paint(intersect(eye, circle(350, 180, 64)), (190, 36, 44), 0.0, None)
        cv.paint(ellipse(322, 164, 12, 40), (24, 6, 12), 0.0, None)
        cv.paint(ellipse(306, 132, 9, 6, -0.5), (255, 190, 170), 0.0, None)
        for a in (0.3, 1.2, 2.0, 4.4, 5.3):
            x0, y0 = 330 + 66 * math.cos(a), 160 + 66 * math.sin(a)
            x1, y1 = 330 + 40 * math.cos(a + 0.2), 160 + 40 * math.sin(a + 0.2)
            cv.paint(intersect(segment(x0, y0, x1, y1, 1.4, 0.6), eye), (120, 10, 24), 0.0, None)
    else:
        moon = subtract(circle(330, 160, 66), circle(358, 136, 58))
        cv.paint(moon, MOON, 5.0, LINE)
        cv.paint(intersect(moon, circle(300, 210, 50)), MOON_SHADE, 0.0, None)

    # The ink along the bottom of the badge.
    def wave(x):
        return 372 + 12 * math.sin(x / 512 * 2 * math.pi * 3 + 0.6) + 6 * math.sin(x / 40.0)

    ink = intersect(heightfield(wave, 0, 512, 520), grow(inner, 2))
    if cursed:
        drips = [segment(x, 420, x, 420 + length, 7, 5) for x, length in
                 ((140, 70), (196, 40), (262, 84), (330, 56), (372, 36))]
        heads = [circle(x, 420 + length, 8.5) for x, length in
                 ((140, 70), (196, 40), (262, 84), (330, 56), (372, 36))]
        ink = smooth_union(10.0, ink, *drips, *heads)
    cv.paint(ink, INK_BODY, 5.0, INK_LINE)
    cv.paint(intersect(subtract(heightfield(lambda x: wave(x) + 5, 0, 512, 520),
                                heightfield(lambda x: wave(x) + 12, 0, 512, 520)), inner),
             INK_SHINE, 0.0, None)

    # The peach sitting in the ink.
    if cursed:
        rotten = ((128, 70, 138), (160, 104, 170), (92, 44, 104), (70, 30, 80))
        draw_peach(cv, 228, 318, 92, 5.0, True, rotten)
        for x in (198.0, 262.0):
            cv.paint(ellipse(x, 300, 13, 17), (24, 6, 20), 0.0, None)
            cv.paint(circle(x + 2, 304, 6), (255, 230, 90), 0.0, None)
        grin = polygon([(182, 350), (200, 366), (214, 352), (228, 370), (242, 352), (256, 366),
                        (276, 348), (262, 384), (196, 384)], 1.0)
        cv.paint(grin, (24, 6, 20), 0.0, None)
        # Cracks across the rim.
        for pts in ([(60, 150), (80, 170), (70, 196), (92, 214)],
                    [(430, 360), (410, 372), (418, 398)],
                    [(250, 20), (262, 44), (250, 62)]):
            cv.paint(stroke(pts, 2.4, 1.0), LINE, 0.0, None)
    else:
        draw_peach(cv, 228, 318, 92, 5.0, True)
    return cv


# ---------------------------------------------------------------------------------------------
# GUI
# ---------------------------------------------------------------------------------------------


def make_button():
    """A menu button, 384 x 96 (4 : 1); its label is a text drawn over it."""
    w, h = 384, 96
    cv = Canvas(w, h)
    body = rect(3, 3, w - 3, h - 3, 26)
    cv.paint(body, GUI_FILL, 3.0, LINE)
    cv.paint(intersect(body, halfplane(0, 1, h / 2)), GUI_LIGHT, 0.0, None)
    cv.paint(intersect(body, halfplane(0, -1, -(h - 17))), GUI_SHADOW, 0.0, None)
    cv.paint(segment(34, 15, w - 34, 15, 2.6), GUI_HI, 0.0, None, 0.9)
    for x in (30.0, w - 30.0):
        cv.paint(polygon([(x, h / 2 - 9), (x + 8, h / 2), (x, h / 2 + 9), (x - 8, h / 2)], 1.0),
                 PEACH, 2.0, LINE)
    return cv


def make_slider_track():
    """The groove a volume slider's knob runs along, 512 x 32."""
    w, h = 512, 32
    cv = Canvas(w, h)
    groove = rect(5, 9, w - 5, h - 9, 7)
    cv.paint(groove, (24, 20, 48), 2.5, LINE)
    cv.paint(intersect(groove, halfplane(0, -1, -18)), (54, 46, 100), 0.0, None)
    for k in range(5):
        x = 16 + k * (w - 32) / 4
        cv.paint(circle(x, 16, 2.0), GUI_HI, 0.0, None)
    return cv


def make_slider_knob():
    """The knob of a slider, 64 x 64."""
    cv = Canvas(64, 64)
    knob = circle(32, 32, 26)
    cv.paint(knob, PEACH, 3.0, LINE)
    cv.paint(intersect(knob, circle(40, 40, 26)), PEACH_BLUSH, 0.0, None, 0.6)
    cv.paint(subtract(circle(32, 32, 14.5), circle(32, 32, 11.5)), PEACH_CLEFT, 0.0, None)
    cv.paint(ellipse(23, 22, 7, 4.5, -0.7), PEACH_LIGHT, 0.0, None)
    return cv


def make_panel(w, h):
    """A dark rounded panel with a lilac inner border and gold stars in the corners, for the
    pause, settings, win and credits screens."""
    cv = Canvas(w, h)
    body = rect(4, 4, w - 4, h - 4, 40)
    cv.paint(body, PANEL, 4.0, LINE)
    cv.paint(subtract(rect(20, 20, w - 20, h - 20, 28), rect(23, 23, w - 23, h - 23, 25)),
             PANEL_LINE, 0.0, None)
    for x, y in ((44, 44), (w - 44, 44), (44, h - 44), (w - 44, h - 44)):
        cv.paint(star(x, y, 10, 2.6, 4, -math.pi / 2), GOLD, 1.6, LINE)
    return cv


# ---------------------------------------------------------------------------------------------
# The table of every texture: alias, file, painter, grid (rows, columns)
# ---------------------------------------------------------------------------------------------


def player_sheet(name):
    return lambda: rig.sheet(rig.player_sheets()[name])


def player_still():
    return rig.sheet([lambda cv: rig.draw_player(cv, rig.idle_frames()[0])])


ASSETS = [
    # alias, file, painter, rows, columns
    ("_Default", "easy.png", make_easy, 1, 1),
    ("Noise16", "noise16.png", make_noise, 1, 1),
    ("Cursor", "Cursor_StandIn_001.png", make_cursor, 1, 1),
    # The player: a still picture for archetypes and scenes, and one sheet per animation.
    ("Player", "player.png", player_still, 1, 1),
    ("PlayerIdle", "player_idle.png", player_sheet("idle"), 1, 4),
    ("PlayerRun", "player_run.png", player_sheet("run"), 1, 8),
    ("PlayerJump", "player_jump.png", player_sheet("jump"), 1, 4),
    ("PlayerJumpApex", "player_jump_apex.png", player_sheet("jump_apex"), 1, 2),
    ("PlayerFall", "player_fall.png", player_sheet("fall"), 1, 2),
    ("PlayerWallRun", "player_wall_run.png", player_sheet("wall_run"), 1, 6),
    ("PlayerWallSlide", "player_wall_slide.png", player_sheet("wall_slide"), 1, 2),
    ("PlayerDash", "player_dash.png", player_sheet("dash"), 1, 4),
    ("PlayerDeath", "player_death.png", player_sheet("death"), 1, 8),
    ("PlayerSpin", "player_spin.png", player_sheet("spin"), 1, 8),
    ("PlayerFight", "player_fight.png", player_sheet("fight"), 1, 6),
    ("PlayerSleeping", "player_sleeping.png", player_sheet("sleeping"), 1, 4),
    ("Poof", "poof.png", player_sheet("poof"), 1, 6),
    # Level pieces.
    ("Platform", "platform.png", lambda: stone_block(256, 64, 1), 1, 1),
    ("PlatformSmall", "platform_small.png",
     lambda: stone_block(128, 32, 2, moss_depth=8, bw=32, bh=14, radius=6), 1, 1),
    ("PlatformLong", "platform_long.png", lambda: stone_block(512, 64, 3), 1, 1),
    ("Ground", "ground.png", lambda: stone_block(512, 256, 4, moss_depth=18, bw=64, bh=32), 1, 1),
    ("Wall", "wall.png", make_wall, 1, 1),
    ("Slope", "slope.png", lambda: make_slope(256, 128, 31), 1, 1),
    ("SlopeSteep", "slope_steep.png", lambda: make_slope(128, 128, 32), 1, 1),
    ("PlatformMoving", "platform_moving.png", make_moving_platform, 1, 1),
    ("PlatformCrumbling", "platform_crumbling.png", make_crumbling, 1, 1),
    # Props.
    ("Spring", "spring.png", make_spring, 1, 1),
    ("Peach", "peach.png", make_peach, 1, 1),
    ("Spikes", "spikes.png", make_spikes, 1, 1),
    ("InkSplotch", "ink_splotch.png", make_ink_splotch, 1, 1),
    ("InkWave", "ink_wave.png", make_ink_wave, 1, 1),
    ("InkDrop", "ink_drop.png", make_ink_drop, 1, 1),
    ("Checkpoint", "checkpoint.png", make_checkpoint, 1, 1),
    ("Goal", "goal.png", make_goal, 1, 1),
    ("CaveExit", "cave_exit.png", make_cave_exit, 1, 1),
    ("Dummy", "dummy.png", make_dummy, 1, 1),
    ("Branch", "branch.png", make_branch, 1, 1),
    ("Rock", "rock.png", make_rock, 1, 1),
    ("Trunk", "trunk.png", make_trunk, 1, 1),
    # Logos and moons.
    ("TeamLogo", "team_logo.png", lambda: make_logo(False), 1, 1),
    ("CursedLogo", "cursed_logo.png", lambda: make_logo(True), 1, 1),
    ("Moon0", "moon0.png", lambda: make_moon(0), 1, 1),
    ("Moon1", "moon1.png", lambda: make_moon(1), 1, 1),
    ("Moon2", "moon2.png", lambda: make_moon(2), 1, 1),
    ("Moon3", "moon3.png", lambda: make_moon(3), 1, 1),
    # Backgrounds and effects.
    ("Sky", "sky.png", make_sky, 1, 1),
    ("SkyHigh", "sky_high.png", make_sky_high, 1, 1),
    ("Hills", "hills.png", make_hills, 1, 1),
    ("Cloud", "cloud.png", make_cloud, 1, 1),
    ("ScreenFade", "screen_fade.png", make_screen_fade, 1, 1),
    ("EndGlow", "end_glow.png", make_end_glow, 1, 1),
    ("Particle", "particle.png", make_particle, 1, 1),
    ("Sparkle", "sparkle.png", make_sparkle, 1, 1),
    # GUI.
    ("Button", "button.png", make_button, 1, 1),
    ("SliderTrack", "slider_track.png", make_slider_track, 1, 1),
    ("SliderKnob", "slider_knob.png", make_slider_knob, 1, 1),
    ("Panel", "panel.png", lambda: make_panel(512, 512), 1, 1),
    ("PanelWide", "panel_wide.png", lambda: make_panel(1024, 512), 1, 1),
]

# Fonts: file shipped -> Debian font it is an unchanged copy of.
FONT_SOURCES = {
    "Velmora-Regular.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "ABeeZee-Regular.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
}
FONT_LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"
FONT_README = """The fonts in this folder are unchanged copies of DejaVu fonts from Debian's
fonts-dejavu-core package, shipped under the file names the game looks up:

  Velmora-Regular.ttf   DejaVu Sans Bold   (the game's font)
  ABeeZee-Regular.ttf   DejaVu Sans        (the editor's font)

Their licence (Bitstream Vera licence, DejaVu changes in the public domain) is in
LICENSE-DejaVu.txt. Made by tools/make_content.py.
"""


# ---------------------------------------------------------------------------------------------
# Building, writing, checking
# ---------------------------------------------------------------------------------------------


def alias_table_text():
    """The alias table in the form the engine reads and writes: one member "TextureAliases",
    an array of {"key", "value"} objects in ascending (byte) order of the alias, indented by
    four spaces."""
    entries = sorted(((a, f) for a, f, _, _, _ in ASSETS), key=lambda e: e[0].encode())
    doc = {"TextureAliases": [{"key": a, "value": f} for a, f in entries]}
    # No line end after the closing brace: the engine's own archive writes none either.
    return json.dumps(doc, indent=4)


def bleeding_cells(cv, rows, cols):
    """Cells of a sheet whose left, right or top edge is not transparent: with linear
    filtering such an edge would pull in a sliver of the neighbouring cell. (The bottom edge
    may be covered: the figures stand on it, and the sheets are one row high.)"""
    if rows * cols == 1:
        return []
    cw, ch = cv.w // cols, cv.h // rows
    bad = []
    for f in range(rows * cols):
        x0, y0 = (f % cols) * cw, (f // cols) * ch
        edge = [(x0, y) for y in range(y0, y0 + ch)]
        edge += [(x0 + cw - 1, y) for y in range(y0, y0 + ch)]
        edge += [(x, y0) for x in range(x0, x0 + cw)]
        if max(cv.px[(y * cv.w + x) * 4 + 3] for x, y in edge) > 2.0 / 255:
            bad.append(f)
    return bad


def _paint_one(job):
    index, keep = job
    _, _, painter, rows, cols = ASSETS[index]
    cv = painter()
    return cv.png(), (cv if keep else (cv.w, cv.h)), bleeding_cells(cv, rows, cols)


def build_all(keep_canvases=False):
    """Every output file as (path, bytes), and per alias its canvas (or only its size).
    The pictures are painted in parallel processes; each is painted alone from fixed numbers,
    so the result does not depend on how the work is shared out."""
    jobs = [(i, keep_canvases) for i in range(len(ASSETS))]
    try:
        ctx = multiprocessing.get_context("fork")
        with ctx.Pool(min(len(jobs), os.cpu_count() or 1)) as pool:
            results = pool.map(_paint_one, jobs, chunksize=1)
    except (ValueError, OSError):
        results = [_paint_one(j) for j in jobs]
    files = []
    canvases = {}
    global BLEEDING
    BLEEDING = {}
    for (alias, name, _, _, _), (blob, cv, bleeding) in zip(ASSETS, results):
        files.append((os.path.join(TEXTURES, name), blob))
        canvases[alias] = cv
        if bleeding:
            BLEEDING[alias] = bleeding
    files.append((ALIAS_FILE, alias_table_text().encode()))
    for name, src in FONT_SOURCES.items():
        with open(src, "rb") as f:
            files.append((os.path.join(FONTS, name), f.read()))
    with open(FONT_LICENCE, "rb") as f:
        files.append((os.path.join(FONTS, "LICENSE-DejaVu.txt"), f.read()))
    files.append((os.path.join(FONTS, "README.txt"), FONT_README.encode()))
    return files, canvases


def verify(files):
    """Checks on what was made: every alias names a file that exists and is a PNG whose size
    divides into its grid, every picture has an alias, the folder keeps to its budget."""
    problems = []
    aliases = [a for a, _, _, _, _ in ASSETS]
    if len(set(aliases)) != len(aliases):
        problems.append("an alias is listed twice")
    names = [n for _, n, _, _, _ in ASSETS]
    if len(set(names)) != len(names):
        problems.append("a file has two aliases (sheets must not share a file)")
    table = json.loads(open(ALIAS_FILE).read())["TextureAliases"]
    if not any(e["key"] == "_Default" and e["value"] == "easy.png" for e in table):
        problems.append('"_Default" does not map to "easy.png"')
    grids = {n: (r, c) for _, n, _, r, c in ASSETS}
    for e in table:
        path = os.path.join(TEXTURES, e["value"])
        if not os.path.isfile(path):
            problems.append("alias %s: missing file %s" % (e["key"], path))
            continue
        w, h = decode_png_size(open(path, "rb").read())
        r, c = grids.get(e["value"], (1, 1))
        if w % c or h % r:
            problems.append("%s: %d x %d does not divide into %d x %d cells" % (e["value"], w, h,
                                                                                 r, c))
    # The alias table in tools/README.md must say what the generator makes.
    readme = os.path.join(ROOT, "tools", "README.md")
    rows = {}
    for line in open(readme, encoding="utf-8"):
        cols = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cols) == 4 and cols[0].startswith("`") and cols[1].endswith(".png"):
            rows[cols[0].strip("`")] = tuple(cols[1:])
    for alias, name, _, r, c in ASSETS:
        w, h = decode_png_size(dict(files)[os.path.join(TEXTURES, name)])
        want = (name, "%dx%d" % (w, h), "%dx%d" % (r, c))
        if rows.get(alias) != want:
            problems.append("tools/README.md lists %s as %s, made %s" % (alias, rows.get(alias),
                                                                        want))
    for alias in sorted(set(rows) - set(aliases)):
        problems.append("tools/README.md lists an alias that is not made: " + alias)
    for alias, cells in sorted(BLEEDING.items()):
        problems.append("%s: cells %s touch their left, right or top edge" % (alias, cells))
    for name in sorted(os.listdir(TEXTURES)):
        if name not in grids:
            problems.append("file without an alias: " + name)
    total = sum(os.path.getsize(os.path.join(TEXTURES, n)) for n in os.listdir(TEXTURES))
    if total > TEXTURE_BUDGET:
        problems.append("textures folder is %d bytes, over the budget of %d" % (total,
                                                                               TEXTURE_BUDGET))
    return problems, total


def write(files):
    for path, blob in files:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(blob)
        os.replace(tmp, path)


def check(files):
    bad = []
    for path, blob in files:
        if not os.path.isfile(path):
            bad.append("missing: " + os.path.relpath(path, ROOT))
        elif open(path, "rb").read() != blob:
            bad.append("differs: " + os.path.relpath(path, ROOT))
    return bad


def contact_sheet(canvases, path):
    """One picture of every texture on a dark checkerboard, small ones enlarged."""
    items = []
    for alias, _, _, _, _ in ASSETS:
        cv = canvases[alias]
        scale = 3 if max(cv.w, cv.h) <= 64 else (2 if max(cv.w, cv.h) <= 128 else 1)
        shrink = 2 if max(cv.w, cv.h) > 512 else 1
        items.append((cv, scale, shrink))
    width = 1800
    x = y = 8
    row_h = 0
    places = []
    for cv, scale, shrink in items:
        w = cv.w * scale // shrink
        h = cv.h * scale // shrink
        if x + w > width - 8:
            x = 8
            y += row_h + 12
            row_h = 0
        places.append((x, y))
        x += w + 12
        row_h = max(row_h, h)
    height = y + row_h + 8
    sheet = Canvas(width, height)
    for j in range(height):
        for i in range(width):
            k = (j * width + i) * 4
            v = 0.22 if ((i // 16) + (j // 16)) % 2 else 0.28
            sheet.px[k : k + 4] = [v * 0.8, v * 0.85, v, 1.0]
    for (cv, scale, shrink), (ox, oy) in zip(items, places):
        for j in range(cv.h * scale // shrink):
            for i in range(cv.w * scale // shrink):
                s = ((j * shrink // scale) * cv.w + (i * shrink // scale)) * 4
                a = cv.px[s + 3]
                if a <= 0:
                    continue
                d = ((oy + j) * width + ox + i) * 4
                ia = 1.0 - min(a, 1.0)
                for c in range(4):
                    sheet.px[d + c] = cv.px[s + c] + sheet.px[d + c] * ia
    with open(path, "wb") as f:
        f.write(sheet.png())


def print_table(canvases):
    print("%-18s %-26s %-10s %-9s %s" % ("alias", "file", "size", "rows x", "cell"))
    print("%-18s %-26s %-10s %-9s %s" % ("", "", "", "columns", ""))
    for alias, name, _, rows, cols in ASSETS:
        w, h = canvases[alias] if isinstance(canvases[alias], tuple) else (canvases[alias].w,
                                                                           canvases[alias].h)
        print("%-18s %-26s %-10s %-9s %s" % (alias, name, "%dx%d" % (w, h), "%dx%d" % (rows, cols),
                                             "%dx%d" % (w // cols, h // rows)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--check", action="store_true",
                    help="regenerate in memory and compare with the files on disk")
    ap.add_argument("--list", action="store_true", help="print the alias table")
    ap.add_argument("--contact", metavar="PNG", help="also write a review picture")
    args = ap.parse_args()

    files, canvases = build_all(keep_canvases=bool(args.contact))
    if args.list:
        print_table(canvases)
        return 0
    if args.check:
        bad = check(files)
        for b in bad:
            print(b)
        if bad:
            print("make_content: the committed content is not what the generator makes")
            return 1
        print("make_content: %d files match" % len(files))
    else:
        write(files)
        # Regenerating must give the same bytes: build a second time and compare.
        again, _ = build_all()
        digest = lambda fs: hashlib.sha256(b"".join(p.encode() + b for p, b in fs)).hexdigest()
        if digest(again) != digest(files):
            print("make_content: two runs made different bytes")
            return 1
        print("make_content: wrote %d files" % len(files))
    problems, total = verify(files)
    for p in problems:
        print("problem: " + p)
    if problems:
        return 1
    print("make_content: %d aliases, textures %.0f KiB" % (len(ASSETS), total / 1024.0))
    if args.contact:
        contact_sheet(canvases, args.contact)
        print("make_content: review picture " + args.contact)
    return 0


if __name__ == "__main__":
    sys.exit(main())
