"""The player character and its poses.

The player is a small hooded night walker: a pale cloak with a pointed nightcap hood ending in a
peach pom-pom, a warm scarf whose tail shows the motion, short dark legs and boots. Every cell is
64 x 64 pixels (one pixel is one world unit at the game's 1080-high view). The figure faces right
(the game mirrors it for the left), stands centred on x = 32 with its boots on the bottom edge
and is about 28 pixels wide, so that a 32 x 64 collider centred on the cell fits it; in the wall
poses the wall is on the right, touched at about x = 48 (the side of that collider).

A pose is a dictionary of a few numbers (see BASE); `draw_player` turns it into shapes.
"""

import math

from pixelkit import (
    Canvas,
    circle,
    ellipse,
    intersect,
    rbox,
    rect,
    segment,
    smooth_union,
    star,
    stroke,
    subtract,
    union,
)

# ---------------------------------------------------------------------------------------------
# Palette of the character (shared with the rest of the content through make_content.py)
# ---------------------------------------------------------------------------------------------

LINE = (28, 18, 38)  # the outline: the ink's near-black violet
CLOAK = (238, 232, 250)
CLOAK_SHADE = (196, 186, 226)
FACE = (255, 226, 204)
SCARF = (255, 138, 92)
SCARF_DARK = (222, 98, 70)
LEGS = (92, 76, 140)
LEGS_BACK = (72, 58, 115)
BOOTS = (128, 74, 60)
POM = (255, 168, 122)
BLUSH = (255, 128, 150, 140)
EYE = (28, 18, 38)
SHINE = (255, 255, 255)
INK_BODY = (42, 24, 60)
INK_LINE = (14, 8, 22)
INK_SHINE = (98, 66, 136)
PALE = (222, 226, 255)
GOLD = (255, 210, 120)

OUT = 2.0  # outline width of the character, pixels

BASE = dict(
    hip=(32.0, 47.2),  # pelvis, cell pixels
    lean=0.0,  # forward tilt of the upper body, radians (positive leans right)
    sx=1.0,  # body width factor
    sy=1.0,  # body height factor (squash and stretch)
    view=0.8,  # head turn: 0 front, pi/2 right profile, pi back
    head=(0.0, 0.0),  # extra head offset
    foot_b=(-3.5, 12.2),  # feet, relative to the hip (12.2 puts the boots on the ground)
    foot_f=(3.5, 12.2),
    toe_b=0.0,  # boot angles, radians (positive turns the toe down)
    toe_f=0.0,
    hand_b=(-2.0, 8.0),  # hands, relative to their shoulders
    hand_f=(2.5, 8.0),
    eyes="open",  # open, wide, closed, happy, x, squint, up, none
    mouth=None,  # None, "o", "open", "smile"
    tail=(2.75, 2.3, 1.95),  # directions of the scarf tail's three pieces (0 right, pi/2 down)
    tip=(3.35, 2.2),  # directions of the hood tip's two pieces
    tail_front=False,  # draw the scarf tail in front of the body (back views)
    alpha=1.0,
)


def pose(**kw):
    p = dict(BASE)
    for k, v in kw.items():
        if k not in p:
            raise KeyError("unknown pose key " + k)
        p[k] = v
    return p


def _dir(a):
    return (math.cos(a), math.sin(a))


def _add(a, b, k=1.0):
    return (a[0] + b[0] * k, a[1] + b[1] * k)


def _joint(a, b, length, bend):
    """Middle joint of a two-piece limb of pieces `length` long from a to b; `bend` +1 puts the
    joint on the left of the direction a->b (screen space, y down), -1 on the right."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    d = math.hypot(dx, dy)
    m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    if d < 1e-6 or d >= 2 * length:
        return m
    h = math.sqrt(length * length - (d / 2) ** 2)
    nx, ny = dy / d, -dx / d
    return (m[0] + nx * h * bend, m[1] + ny * h * bend)


class Figure:
    """Paints the figure's parts: outlined ones and flat ones (no outline)."""

    def __init__(self, cv, alpha):
        self.cv = cv
        self.alpha = alpha

    def part(self, s, col, outline=OUT, line=LINE):
        self.cv.paint(s, col, outline, line, self.alpha)

    def flat(self, s, col):
        self.cv.paint(s, col, 0.0, None, self.alpha)


def draw_player(cv, p):
    """Paint the figure in pose p onto the 64 x 64 canvas cv."""
    fig = Figure(cv, p["alpha"])
    hip = p["hip"]
    lean = p["lean"]
    sx, sy = p["sx"], p["sy"]
    view = p["view"]
    up = (math.sin(lean), -math.cos(lean))
    side = (math.cos(lean), math.sin(lean))

    def along(d, s=0.0):
        return (hip[0] + up[0] * d * sy + side[0] * s, hip[1] + up[1] * d * sy + side[1] * s)

    torso_c = along(7.5)
    neck = along(15.0)
    head_c = _add(along(25.5), p["head"])
    spread = 1.5 + 4.5 * abs(math.cos(view))
    shoulder_b = along(12.5, -spread)
    shoulder_f = along(12.5, spread)
    hip_b = along(0.0, -3.0)
    hip_f = along(0.0, 3.0)
    sv = math.sin(view)
    cv_ = math.cos(view)

    def tail_shape():
        knot = _add(neck, side, -6.5 * sv)
        pts = [knot]
        for a, length in zip(p["tail"], (6.5, 6.0, 5.5)):
            pts.append(_add(pts[-1], _dir(a), length))
        body = stroke(pts, 3.1, 2.0)
        end = pts[-1]
        # A forked end: two short flaps.
        a = p["tail"][-1]
        f1 = segment(end[0], end[1], *_add(end, _dir(a + 0.5), 3.2), 1.9, 1.2)
        f2 = segment(end[0], end[1], *_add(end, _dir(a - 0.5), 3.2), 1.9, 1.2)
        return union(body, f1, f2)

    def draw_tail():
        fig.part(tail_shape(), SCARF_DARK)

    # Scarf tail behind the body.
    if not p["tail_front"]:
        draw_tail()

    # Back arm.
    def arm(shoulder, hand_rel, col):
        hand = _add(shoulder, hand_rel)
        elbow = _joint(shoulder, hand, 5.2, 1.0 if hand_rel[0] >= 0 else -1.0)
        fig.part(union(segment(*shoulder, *elbow, 2.9, 2.7), segment(*elbow, *hand, 2.7, 2.5)), col)
        fig.part(circle(hand[0], hand[1], 3.0), FACE)

    arm(shoulder_b, p["hand_b"], CLOAK_SHADE)

    # Hood tip with its pom-pom, behind the head.
    base = (head_c[0] - 5.5 * sv * math.cos(lean) + 9.0 * math.sin(lean) * 0.3,
            head_c[1] - 7.8)
    m1 = _add(base, _dir(p["tip"][0]), 7.0)
    m2 = _add(m1, _dir(p["tip"][1]), 6.0)
    fig.part(union(segment(*base, *m1, 5.2, 3.4), segment(*m1, *m2, 3.4, 2.1)), CLOAK)
    fig.part(circle(m2[0], m2[1], 3.5), POM)

    # Legs and boots.
    def leg(hp, foot_rel, toe, col):
        foot = _add(hip, foot_rel)
        knee = _joint(hp, foot, 6.7, -1.0)
        fig.part(union(segment(*hp, *knee, 3.2, 3.0), segment(*knee, *foot, 3.0, 2.8)), col)
        fc = _add(foot, _dir(toe), 1.3)
        fig.part(ellipse(fc[0], fc[1], 3.9, 2.7, toe), BOOTS)

    leg(hip_b, p["foot_b"], p["toe_b"], LEGS_BACK)
    leg(hip_f, p["foot_f"], p["toe_f"], LEGS)

    # A raised front arm goes behind the head, so that the hand never hides the face.
    raised = p["hand_f"][1] < -4.0
    if raised:
        arm(shoulder_f, p["hand_f"], CLOAK)

    # Torso with a shaded back.
    torso = ellipse(torso_c[0], torso_c[1], 10.2 * sx, 10.6 * sy, lean)
    fig.part(torso, CLOAK)
    shade_shift = (3.2 * sv * side[0] + 2.0 * up[0] * 0.5, 3.2 * sv * side[1] - 2.0)
    lit = ellipse(torso_c[0] + shade_shift[0], torso_c[1] + shade_shift[1], 10.2 * sx, 10.6 * sy,
                  lean)
    fig.flat(subtract(torso, lit), CLOAK_SHADE)

    # Head (the hood) with a shaded back.
    R = 12.3
    head = circle(head_c[0], head_c[1], R)
    fig.part(head, CLOAK)
    lit_h = circle(head_c[0] + 3.0 * sv, head_c[1] - 1.5, R)
    fig.flat(subtract(head, lit_h), CLOAK_SHADE)

    # Face opening, eyes, blush, mouth: only while the face looks at us.
    if cv_ > -0.25 and p["eyes"] != "none":
        fcx = head_c[0] + 6.0 * sv
        fcy = head_c[1] + 1.6
        frx = 7.6 * (0.45 + 0.55 * max(cv_, 0.0)) + 0.6
        face = intersect(ellipse(fcx, fcy, frx, 7.0), circle(head_c[0], head_c[1], R - 2.4))
        fig.part(face, FACE, 1.4, LINE)
        for k in (-1, 1):
            e = view + k * 0.38
            if math.cos(e) < 0.12:
                continue
            ex = head_c[0] + 8.6 * math.sin(e) * 0.9
            ey = head_c[1] + 1.0
            w = 1.55 * (0.3 + 0.7 * math.cos(e))
            draw_eye(fig, p["eyes"], ex, ey, w)
            if p["eyes"] not in ("x",):
                fig.flat(circle(ex + 0.3 * sv, ey + 4.3, 1.7), BLUSH)
        if p["mouth"]:
            mx = fcx + 1.2 * sv
            my = fcy + 4.6
            if p["mouth"] == "o":
                fig.flat(ellipse(mx, my, 1.3, 1.6), EYE)
            elif p["mouth"] == "open":
                fig.flat(ellipse(mx, my, 2.0, 2.3), EYE)
                fig.flat(ellipse(mx, my + 1.2, 1.2, 0.9), (230, 110, 120))
            else:
                fig.flat(stroke([(mx - 1.6, my - 0.4), (mx, my + 0.8), (mx + 1.6, my - 0.4)], 0.6),
                         EYE)

    # Scarf band at the neck.
    fig.part(rbox(neck[0], neck[1] + 0.6, 10.6 * sx, 3.0, 3.0, lean), SCARF)
    fig.flat(rbox(neck[0], neck[1] + 2.0, 9.0 * sx, 0.9, 0.9, lean), SCARF_DARK)

    if p["tail_front"]:
        draw_tail()

    if not raised:
        arm(shoulder_f, p["hand_f"], CLOAK)


def draw_eye(fig, style, x, y, w):
    if style in ("open", "up", "down", "wide"):
        if style == "up":
            y -= 1.4
        if style == "down":
            y += 1.0
        rx, ry = (w * 1.25, 3.0) if style == "wide" else (w, 2.4)
        fig.flat(ellipse(x, y, rx, ry), EYE)
        if rx > 0.9:
            fig.flat(circle(x + rx * 0.3, y - ry * 0.4, 0.55 if style != "wide" else 0.8), SHINE)
    elif style == "closed":
        fig.flat(stroke([(x - 1.9, y + 0.2), (x, y + 1.3), (x + 1.9, y + 0.2)], 0.7), EYE)
    elif style == "happy":
        fig.flat(stroke([(x - 1.9, y + 1.0), (x, y - 0.8), (x + 1.9, y + 1.0)], 0.7), EYE)
    elif style == "x":
        fig.flat(union(segment(x - 1.7, y - 1.7, x + 1.7, y + 1.7, 0.65),
                       segment(x - 1.7, y + 1.7, x + 1.7, y - 1.7, 0.65)), EYE)
    elif style == "squint":
        fig.flat(stroke([(x - 1.8, y - 0.6), (x + 1.8, y + 0.3)], 0.75), EYE)


# ---------------------------------------------------------------------------------------------
# Extras drawn with some poses
# ---------------------------------------------------------------------------------------------


def speed_lines(cv, lines, col=PALE, alpha=0.85):
    for x0, y, length in lines:
        cv.paint(segment(x0, y, x0 + length, y, 1.1, 0.6), col, 0.0, None, alpha)


def zee(cv, x, y, h, alpha=1.0):
    """A sleeping 'z'."""
    s = stroke([(x - h, y - h), (x + h, y - h), (x - h, y + h), (x + h, y + h)], max(0.9, h * 0.28))
    cv.paint(s, PALE, 1.4, LINE, alpha)


def impact_star(cv, x, y, r):
    cv.paint(star(x, y, r, r * 0.45, 5, -math.pi / 2 + 0.3, 0.6), GOLD, 1.6, LINE)
    cv.paint(star(x, y, r * 0.5, r * 0.22, 5, -math.pi / 2 + 0.3), (255, 245, 215), 0.0, None)


def ink_mass(cv, level, x0, x1, puddle_rx, drips=(), bumps=None):
    """Ink rising over the figure from the ground: a wavy column from `level` down, a puddle."""
    parts = [rect(x0, level, x1, 66.0), ellipse(32.0, 61.0, puddle_rx, 4.6)]
    n = 5 if bumps is None else bumps
    for i in range(n):
        bx = x0 + (x1 - x0) * (i + 0.5) / n
        parts.append(circle(bx, level + (1.5 if i % 2 else -0.5), (x1 - x0) / n * 0.62))
    for dx, dy, r in drips:
        parts.append(circle(dx, dy, r))
    shape = smooth_union(4.0, *parts)
    cv.paint(shape, INK_BODY, 1.8, INK_LINE)
    cv.paint(intersect(segment(x0 + 3, level + 3, x0 + 3, min(level + 14, 60), 1.2), shape),
             INK_SHINE, 0.0, None, 0.9)


# ---------------------------------------------------------------------------------------------
# The animations: a list of poses (or drawing functions) per sheet
# ---------------------------------------------------------------------------------------------

TAU = math.pi * 2


GROUND = 59.4  # boot centre height of a figure standing on the bottom edge


def idle_frames():
    out = []
    breathe = [(1.0, 1.0), (1.015, 0.982), (1.03, 0.965)]
    tails = [(2.75, 2.3, 1.95), (2.78, 2.36, 2.02), (2.8, 2.42, 2.1)]
    for (sx, sy), tail in zip(breathe, tails):
        drop = (1 - sy) * 10
        out.append(pose(sx=sx, sy=sy, tail=tail, hand_b=(-2.0, 8.0 - drop),
                        hand_f=(2.5, 8.0 - drop)))
    blink = dict(out[1])
    blink["eyes"] = "closed"
    out.append(blink)
    return out


def run_frames():
    out = []
    for i in range(8):
        ph = TAU * i / 8
        s = math.sin(ph)
        hip_y = 47.2 + 0.9 - 1.6 * math.cos(2 * ph)

        def foot(phase):
            lift = 5.5 * max(0.0, math.cos(phase))
            return (7.5 * math.sin(phase), GROUND - hip_y - lift)

        def toe(phase):
            return 0.45 * max(0.0, math.cos(phase)) - 0.15 * max(0.0, -math.sin(phase))

        tail = tuple(math.pi + 0.05 - 0.12 * k + 0.28 * math.sin(2 * ph - k * 1.2)
                     for k in range(3))
        out.append(pose(hip=(31.0, hip_y), lean=0.2, view=0.85,
                        foot_f=foot(ph), foot_b=foot(ph + math.pi),
                        toe_f=toe(ph), toe_b=toe(ph + math.pi),
                        hand_f=(-6.0 * s + 2.0, 6.0 - 1.2 * abs(s)),
                        hand_b=(6.0 * s + 1.0, 6.0 - 1.2 * abs(s)),
                        tail=tail, tip=(math.pi + 0.05, math.pi + 0.2 * math.sin(2 * ph))))
    return out


def jump_frames():
    return [
        # Crouch before the take-off.
        pose(hip=(32.0, 50.7), sx=1.1, sy=0.86, lean=0.12, foot_b=(-4.5, GROUND - 50.7),
             foot_f=(4.5, GROUND - 50.7), hand_b=(-5.0, 5.0), hand_f=(-3.0, 6.0),
             tail=(2.3, 1.95, 1.7), tip=(3.3, 2.0)),
        # Launch: stretched, toes pointed, arms up.
        pose(hip=(32.0, 45.5), sx=0.9, sy=1.1, foot_b=(-1.5, 14.0), foot_f=(2.0, 13.6), toe_b=0.9,
             toe_f=0.9, hand_b=(-8.0, -8.0), hand_f=(8.0, -9.0), tail=(1.9, 1.8, 1.7),
             tip=(2.0, 1.8), eyes="up"),
        # Rising, one knee up.
        pose(hip=(32.0, 44.5), sx=0.95, sy=1.06, foot_b=(-2.5, 13.2), foot_f=(5.0, 7.5), toe_b=1.0,
             toe_f=0.3, hand_b=(-8.0, -6.0), hand_f=(8.0, -7.0), tail=(2.0, 1.9, 2.2),
             tip=(2.1, 2.3), eyes="up"),
        # Rising, relaxing.
        pose(hip=(32.0, 44.5), foot_b=(-3.0, 11.5), foot_f=(4.0, 9.5), toe_b=0.6, toe_f=0.3,
             hand_b=(-5.0, 1.0), hand_f=(6.0, -2.0), tail=(2.4, 2.6, 2.8), tip=(2.6, 2.9)),
    ]


def jump_apex_frames():
    return [
        pose(hip=(32.0, 44.5), foot_b=(-3.0, 9.5), foot_f=(3.5, 9.0), toe_b=0.3, toe_f=0.3,
             hand_b=(-9.0, -1.0), hand_f=(9.0, -2.0), eyes="wide", tail=(3.3, 3.7, 4.0),
             tip=(3.3, 3.75)),
        pose(hip=(32.0, 44.8), foot_b=(-3.2, 9.7), foot_f=(3.7, 9.2), toe_b=0.35, toe_f=0.3,
             hand_b=(-9.5, -0.5), hand_f=(9.5, -1.5), eyes="wide", tail=(3.2, 3.5, 3.9),
             tip=(3.25, 3.6)),
    ]


def fall_frames():
    return [
        pose(hip=(32.0, 46.0), foot_b=(-3.0, 12.0), foot_f=(4.0, 11.0), toe_b=0.6, toe_f=0.6,
             hand_b=(-10.0, -7.0), hand_f=(10.0, -8.0), eyes="wide", mouth="o",
             tail=(4.2, 4.5, 4.4), tip=(3.3, 3.8)),
        pose(hip=(32.0, 46.0), foot_b=(-3.5, 11.6), foot_f=(4.3, 11.4), toe_b=0.7, toe_f=0.5,
             hand_b=(-10.5, -6.0), hand_f=(10.0, -9.0), eyes="wide", mouth="o",
             tail=(4.0, 4.6, 4.2), tip=(3.25, 3.9)),
    ]


def wall_run_frames():
    """Running up a wall on the right: boots and hands push against it in turn."""
    out = []
    for i in range(6):
        ph = TAU * i / 6

        def foot(phase):
            s, c = math.sin(phase), math.cos(phase)
            x = 12.5 if c < 0 else 12.5 - 6.5 * c
            return (x, 3.0 - 7.0 * s - 2.0 * max(0.0, c))

        def toe(phase):
            return -1.35 if math.cos(phase) < 0 else -0.6

        def hand(phase):
            s, c = math.sin(phase), math.cos(phase)
            x = 10.5 if c < 0 else 10.5 - 4.0 * c
            return (x, -1.0 + 5.0 * s)

        out.append(pose(hip=(31.5, 45.0), lean=-0.05, view=1.15, eyes="up",
                        foot_f=foot(ph), foot_b=foot(ph + math.pi), toe_f=toe(ph),
                        toe_b=toe(ph + math.pi), hand_f=hand(ph + math.pi), hand_b=hand(ph),
                        tail=tuple(1.75 + 0.18 * math.sin(ph * 2 + k) for k in range(3)),
                        tip=(1.9 + 0.1 * math.sin(ph * 2), 1.7)))
    return out


def wall_slide_frames():
    """Sliding down a wall on the right, hands and boots braking on it."""
    return [
        pose(hip=(33.0, 45.0), lean=0.08, view=1.1, eyes="squint", hand_f=(10.0, -6.0),
             hand_b=(8.5, -2.0), foot_f=(11.5, 7.0), foot_b=(8.5, 11.5), toe_f=-1.2, toe_b=-0.9,
             sx=0.97, tail=(4.3, 4.6, 4.4), tip=(3.3, 3.8)),
        pose(hip=(33.0, 45.5), lean=0.08, view=1.1, eyes="squint", hand_f=(10.0, -6.0),
             hand_b=(8.5, -2.2), foot_f=(11.5, 7.2), foot_b=(8.5, 11.3), toe_f=-1.2, toe_b=-0.9,
             sx=0.97, tail=(4.1, 4.5, 4.7), tip=(3.25, 3.9)),
    ]


WALL_SLIDE_STREAKS = [
    [(47.5, 14.0, 5.0), (46.0, 8.0, 4.0)],
    [(47.5, 17.0, 5.0), (46.0, 11.0, 4.0)],
]


def dash_frames():
    lines = [
        [(4.0, 30.0, 10.0), (7.0, 40.0, 9.0), (3.5, 48.0, 8.0)],
        [(3.0, 27.0, 12.0), (5.0, 37.0, 11.0), (3.0, 46.0, 10.0)],
        [(3.5, 31.0, 11.0), (3.0, 41.0, 12.0), (4.5, 50.0, 8.0)],
    ]
    out = [
        (pose(hip=(31.0, 48.0), lean=-0.15, sx=1.08, sy=0.92, foot_b=(-5.0, GROUND - 48.0),
              foot_f=(5.0, GROUND - 48.0), hand_b=(-6.0, 4.0), hand_f=(-4.0, 5.0), eyes="squint",
              tail=(2.6, 2.4, 2.2), tip=(3.3, 2.4)), [])
    ]
    for i in range(3):
        out.append((pose(hip=(30.0, 44.0), lean=0.68, view=0.9, foot_b=(-12.5, 6.5),
                         foot_f=(-7.0, 10.5), toe_b=1.2, toe_f=0.9, hand_b=(-9.0, 3.0),
                         hand_f=(9.0, -1.0), eyes="squint",
                         tail=tuple(math.pi + 0.02 + 0.1 * math.sin(i * 2.1 + k * 1.4)
                                    for k in range(3)),
                         tip=(math.pi - 0.1, math.pi + 0.08 * (i - 1))), lines[i]))
    return out


def fight_frames():
    return [
        # Guard.
        pose(hip=(31.0, 47.4), lean=-0.05, foot_b=(-6.0, 12.0), foot_f=(6.0, 12.0),
             hand_f=(4.0, 3.0), hand_b=(6.0, 1.0), eyes="squint"),
        # Wind-up.
        pose(hip=(30.0, 47.8), lean=-0.18, foot_b=(-6.0, 11.6), foot_f=(7.0, 11.6),
             hand_f=(-6.0, 2.0), hand_b=(5.0, -1.0), eyes="squint", tail=(2.5, 2.2, 1.9)),
        # Punch, and the punch landing (the star is added to that cell).
        pose(hip=(33.0, 47.6), lean=0.28, foot_b=(-10.0, 11.8), foot_f=(7.0, 11.8), toe_b=0.2,
             hand_f=(15.5, -3.0), hand_b=(-8.0, 3.0), eyes="squint", mouth="open",
             tail=(3.1, 3.0, 2.9), tip=(3.2, 3.0)),
        pose(hip=(33.0, 47.6), lean=0.28, foot_b=(-10.0, 11.8), foot_f=(7.0, 11.8), toe_b=0.2,
             hand_f=(15.5, -3.0), hand_b=(-8.0, 3.0), eyes="squint", mouth="open",
             tail=(3.05, 2.95, 2.75), tip=(3.2, 2.9)),
        # Recover, and back at rest.
        pose(hip=(32.0, 47.5), lean=0.1, foot_b=(-7.0, 11.9), foot_f=(6.0, 11.9),
             hand_f=(8.0, -1.0), hand_b=(-3.0, 4.0), eyes="squint", tail=(2.9, 2.6, 2.3)),
        pose(hip=(31.5, 47.3), lean=0.0, foot_b=(-5.0, 12.1), foot_f=(5.0, 12.1),
             hand_f=(2.0, 5.0), hand_b=(-1.0, 6.0)),
    ]


def spin_views():
    """Eight turns of a pirouette, front view first, turning to the right."""
    out = []
    for i in range(8):
        th = TAU * i / 8
        s, c = math.sin(th), math.cos(th)
        # The scarf and the hood tip fly out sideways, away from where the figure faces.
        away = -s if abs(s) > 0.2 else (0.6 if i < 4 else -0.6)
        ta = math.atan2(-0.35, away)
        turn = 1 if away < 0 else -1
        tail = (ta, ta - 0.1 * turn, ta - 0.25 * turn)
        tip_a = math.atan2(-0.15, -s * 1.2 if abs(s) > 0.2 else (-0.5 if i < 4 else 0.5))
        arm = 10.0 * (0.6 + 0.4 * abs(c))
        out.append(pose(view=th, eyes="happy" if c > -0.25 else "none",
                        mouth="smile" if c > 0.5 else None, foot_f=(2.0, 7.5), toe_f=0.3,
                        foot_b=(0.0, 12.2), hand_b=(-arm, -3.0), hand_f=(arm, -3.5), tail=tail,
                        tip=(tip_a, tip_a - 0.5 * (1 if tip_a > -math.pi / 2 else -1))))
    return out


def sleeping_frames():
    """Sitting asleep, breathing; the z's rise through the four cells."""
    out = []
    for i, sy in enumerate((1.0, 0.975, 0.955, 0.975)):
        out.append((pose(hip=(26.0, 56.4), lean=0.36, sy=sy, head=(1.0, 2.0), view=0.7,
                         eyes="closed", tip=(-0.7, 0.9), foot_f=(12.5, 3.0), foot_b=(10.0, 3.2),
                         toe_f=-0.2, toe_b=-0.2, hand_f=(4.0, 4.0), hand_b=(2.0, 5.0),
                         tail=(2.6, 2.0, 1.7)), i / 4.0))
    return out


def draw_sleeping(cv, p, t):
    draw_player(cv, p)
    for k in range(3):
        s = k + t
        if s > 2.3:
            continue
        a = 1.0 if s < 1.6 else 1.0 - (s - 1.6) / 0.8
        zee(cv, 46.0 + s * 4.2, 21.0 - s * 5.8, 2.2 + s * 0.8, a)


def death_cells():
    """Eight cells of death: hit, jolt, then the ink swallows the figure; the last cell (a
    puddle with crossed eyes and the pom-pom) is held while the death text fades in."""
    cells = []

    def figure(p, ink=None):
        def draw(cv):
            draw_player(cv, p)
            if ink:
                ink_mass(cv, **ink)
        return draw

    cells.append(figure(pose(hip=(32.0, 46.0), sx=1.1, sy=0.9, foot_b=(-3.5, 13.4),
                             foot_f=(3.5, 13.4), hand_b=(-7.0, -9.0),
                             hand_f=(7.0, -10.0), eyes="wide", mouth="o", view=0.5,
                             tail=(4.0, 4.3, 4.6), tip=(3.3, 3.8))))
    cells.append(figure(pose(hip=(32.0, 44.5), foot_b=(-6.0, 11.0), foot_f=(6.0, 11.0),
                             toe_b=0.5, toe_f=0.5, hand_b=(-9.0, -6.0), hand_f=(9.0, -7.0),
                             eyes="x", mouth="open", view=0.4, tail=(4.4, 4.0, 3.7),
                             tip=(3.2, 3.5))))
    cells.append(figure(pose(hip=(32.0, 47.2), eyes="x", mouth="o", view=0.4,
                             hand_b=(-5.0, -5.0), hand_f=(5.0, -6.0), tail=(2.4, 2.0, 1.8)),
                        dict(level=53.0, x0=20.0, x1=44.0, puddle_rx=15.0,
                             drips=((24.0, 47.0, 2.2),))))
    cells.append(figure(pose(hip=(32.0, 49.5), sy=0.86, foot_b=(-3.5, 9.9), foot_f=(3.5, 9.9),
                             eyes="x", view=0.4, hand_b=(-6.0, -3.0), hand_f=(6.0, -4.0),
                             tail=(2.3, 1.9, 1.7)),
                        dict(level=44.0, x0=19.0, x1=45.0, puddle_rx=19.0,
                             drips=((23.0, 38.0, 2.4), (41.0, 40.0, 1.8)))))
    cells.append(figure(pose(hip=(32.0, 52.5), sy=0.72, foot_b=(-4.0, 6.9), foot_f=(4.0, 6.9),
                             eyes="x", view=0.4, hand_b=(-4.0, -2.0), hand_f=(4.0, -2.0),
                             tail=(2.0, 1.8, 1.7)),
                        dict(level=37.0, x0=19.0, x1=45.0, puddle_rx=22.0,
                             drips=((22.0, 31.0, 2.6), (40.0, 33.0, 2.0)))))

    def sunk(level, rx, tip_up, eyes):
        def draw(cv):
            # The hood tip pokes out of the mound of ink.
            base = (32.0, level + 4.0)
            m1 = (base[0] + 3.0, base[1] - 8.0 * tip_up)
            m2 = (m1[0] + 5.0, m1[1] - 4.0 * tip_up + (1.0 - tip_up) * 3.0)
            if tip_up > 0:
                cv.paint(union(segment(*base, *m1, 4.6, 3.2), segment(*m1, *m2, 3.2, 2.1)),
                         CLOAK, OUT, LINE)
                cv.paint(circle(m2[0], m2[1], 3.4), POM, OUT, LINE)
            shape = smooth_union(5.0, ellipse(32.0, 60.0, rx, 4.8),
                                 ellipse(32.0, level + 9.0, 12.0, 10.0),
                                 circle(21.0, 58.0, 4.0), circle(44.0, 58.5, 3.5))
            cv.paint(shape, INK_BODY, 1.8, INK_LINE)
            cv.paint(intersect(ellipse(26.0, level + 5.0, 4.0, 1.6, -0.5), shape), INK_SHINE,
                     0.0, None, 0.9)
            if eyes:
                for ex in (28.5, 35.5):
                    ey = level + 11.0
                    cv.paint(union(segment(ex - 1.6, ey - 1.6, ex + 1.6, ey + 1.6, 0.7),
                                   segment(ex - 1.6, ey + 1.6, ex + 1.6, ey - 1.6, 0.7)),
                             PALE, 0.0, None)
            if not tip_up:
                cv.paint(circle(47.0, 57.0, 3.4), POM, OUT, LINE)
        return draw

    cells.append(sunk(38.0, 24.0, 1.0, False))
    cells.append(sunk(43.0, 25.0, 0.6, True))
    cells.append(sunk(45.0, 26.0, 0.0, True))
    return cells


# ---------------------------------------------------------------------------------------------
# The poof: a puff of dust left where a dash starts
# ---------------------------------------------------------------------------------------------

POOF_COLOR = (230, 224, 246)
POOF_LIGHT = (255, 255, 255)


def draw_poof(cv, i):
    # (number of puffs, radius, spread, alpha)
    table = [(3, 6.0, 5.0, 1.0), (5, 8.5, 10.0, 1.0), (6, 10.0, 15.0, 1.0), (6, 9.0, 20.0, 0.85),
             (6, 6.0, 21.5, 0.6), (6, 3.2, 24.0, 0.35)]
    n, r, spread, alpha = table[i]
    cx, cy = 32.0, 40.0
    parts = []
    lights = []
    for k in range(n):
        a = -math.pi / 2 + TAU * k / n + i * 0.35
        px = cx + math.cos(a) * spread * (1.0 if k % 2 == 0 else 0.8)
        py = cy + math.sin(a) * spread * 0.7
        rr = r * (1.0 if k % 2 == 0 else 0.85)
        parts.append((circle(px, py, rr), POOF_COLOR))
        lights.append(circle(px - rr * 0.3, py - rr * 0.3, rr * 0.4))
    if i <= 2:
        parts.append((circle(cx, cy, r * 1.1), POOF_COLOR))
    if i >= 3:
        # The puffs have come apart: each keeps its own outline.
        for s, c in parts:
            cv.paint(s, c, 1.8, LINE, alpha)
    else:
        cv.outlined(parts, 2.0, LINE, alpha)
    for s in lights:
        cv.paint(s, POOF_LIGHT, 0.0, None, alpha * 0.8)


def sheet(cells, cell=64):
    """Lay cells (functions painting a cell canvas) out in one row."""
    out = Canvas(cell * len(cells), cell)
    for i, draw in enumerate(cells):
        cv = Canvas(cell, cell)
        draw(cv)
        out.blit(cv, i * cell, 0)
    return out


def player_sheets():
    """Sheet name -> list of cell painters, one per pose."""

    def of(p):
        return lambda cv: draw_player(cv, p)

    def with_lines(p, lines):
        def draw(cv):
            speed_lines(cv, lines)
            draw_player(cv, p)
        return draw

    def slide(p, streaks):
        def draw(cv):
            draw_player(cv, p)
            for x, y, length in streaks:
                cv.paint(segment(x, y, x, y + length, 1.0, 0.5), PALE, 0.0, None, 0.9)
        return draw

    def punch(p, star_at):
        def draw(cv):
            draw_player(cv, p)
            if star_at:
                impact_star(cv, star_at[0], star_at[1], 5.0)
        return draw

    fight = fight_frames()
    fight_cells = [of(p) for p in fight]
    fight_cells[3] = punch(fight[3], (55.0, 33.0))
    return {
        "idle": [of(p) for p in idle_frames()],
        "run": [of(p) for p in run_frames()],
        "jump": [of(p) for p in jump_frames()],
        "jump_apex": [of(p) for p in jump_apex_frames()],
        "fall": [of(p) for p in fall_frames()],
        "wall_run": [of(p) for p in wall_run_frames()],
        "wall_slide": [slide(p, s) for p, s in zip(wall_slide_frames(), WALL_SLIDE_STREAKS)],
        "dash": [with_lines(p, lines) for p, lines in dash_frames()],
        "death": death_cells(),
        "spin": [of(p) for p in spin_views()],
        "fight": fight_cells,
        "sleeping": [(lambda p, t: (lambda cv: draw_sleeping(cv, p, t)))(p, t)
                     for p, t in sleeping_frames()],
        "poof": [(lambda i: (lambda cv: draw_poof(cv, i)))(i) for i in range(6)],
    }
