"""A tiny vector painter for the game's pictures: signed-distance shapes, flat fills with a dark
outline, and a PNG writer. Only the standard library is used, so the pictures come out the same
byte for byte on every run (no time stamps, fixed random seeds, fixed zlib level).

Coordinates are pixels with y pointing down; pixel (i, j) covers [i, i+1] x [j, j+1] and is
sampled at its centre. A shape is a distance function (negative inside) plus a bounding box that
limits the pixels it touches. Painting a shape composites, in one pass, an outline band of the
given width just outside the shape and then the fill inside it; coverage comes from the distance,
so edges are smooth without supersampling.
"""

import math
import struct
import zlib

INF = float("inf")


# ---------------------------------------------------------------------------------------------
# Shapes
# ---------------------------------------------------------------------------------------------


class Shape:
    """A signed distance function `f(x, y)` and the box (x0, y0, x1, y1) outside which the shape
    is known to be empty; None means unbounded (only useful inside an intersection)."""

    __slots__ = ("f", "box")

    def __init__(self, f, box):
        self.f = f
        self.box = box


def _box_union(a, b):
    if a is None or b is None:
        return None
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def _box_intersect(a, b):
    if a is None:
        return b
    if b is None:
        return a
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def union(*shapes):
    fs = [s.f for s in shapes]
    box = shapes[0].box
    for s in shapes[1:]:
        box = _box_union(box, s.box)
    if len(fs) == 2:
        f0, f1 = fs

        def f(x, y):
            a = f0(x, y)
            b = f1(x, y)
            return a if a < b else b

    else:

        def f(x, y):
            return min(g(x, y) for g in fs)

    return Shape(f, box)


def smooth_union(k, *shapes):
    """Union with the seams rounded over a width of about k pixels (blobs, clouds, ink)."""
    fs = [s.f for s in shapes]
    box = shapes[0].box
    for s in shapes[1:]:
        box = _box_union(box, s.box)

    def f(x, y):
        d = fs[0](x, y)
        for g in fs[1:]:
            e = g(x, y)
            h = max(k - abs(d - e), 0.0) / k
            d = min(d, e) - h * h * k * 0.25
        return d

    return Shape(f, box)


def intersect(a, b):
    fa, fb = a.f, b.f

    def f(x, y):
        u = fa(x, y)
        v = fb(x, y)
        return u if u > v else v

    return Shape(f, _box_intersect(a.box, b.box))


def subtract(a, b):
    fa, fb = a.f, b.f

    def f(x, y):
        u = fa(x, y)
        v = -fb(x, y)
        return u if u > v else v

    return Shape(f, a.box)


def grow(s, r):
    """The shape made fatter by r pixels (negative r makes it thinner)."""
    g = s.f
    box = s.box
    if box is not None:
        box = (box[0] - r, box[1] - r, box[2] + r, box[3] + r)
    return Shape(lambda x, y: g(x, y) - r, box)


def circle(cx, cy, r):
    def f(x, y):
        return math.sqrt((x - cx) ** 2 + (y - cy) ** 2) - r

    return Shape(f, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry, angle=0.0):
    """An ellipse turned by `angle` radians (clockwise on screen, since y points down)."""
    c, s = math.cos(angle), math.sin(angle)
    rx = max(rx, 0.01)
    ry = max(ry, 0.01)

    def f(x, y):
        px, py = x - cx, y - cy
        u = c * px + s * py
        v = -s * px + c * py
        k0 = math.sqrt((u / rx) ** 2 + (v / ry) ** 2)
        k1 = math.sqrt((u / (rx * rx)) ** 2 + (v / (ry * ry)) ** 2)
        if k1 == 0.0:
            return -min(rx, ry)
        return k0 * (k0 - 1.0) / k1

    m = max(rx, ry)
    return Shape(f, (cx - m, cy - m, cx + m, cy + m))


def rbox(cx, cy, hw, hh, r=0.0, angle=0.0):
    """A box with half sizes hw, hh and corner radius r, turned by `angle` about its centre."""
    c, s = math.cos(angle), math.sin(angle)
    r = min(r, hw, hh)
    bx, by = hw - r, hh - r

    def f(x, y):
        px, py = x - cx, y - cy
        u = abs(c * px + s * py) - bx
        v = abs(-s * px + c * py) - by
        ou = u if u > 0 else 0.0
        ov = v if v > 0 else 0.0
        return math.sqrt(ou * ou + ov * ov) + min(max(u, v), 0.0) - r

    m = math.sqrt(hw * hw + hh * hh) if angle else 0
    if angle:
        return Shape(f, (cx - m, cy - m, cx + m, cy + m))
    return Shape(f, (cx - hw, cy - hh, cx + hw, cy + hh))


def rect(x0, y0, x1, y1, r=0.0):
    return rbox((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, r)


def segment(ax, ay, bx, by, r0, r1=None):
    """A capsule from a to b, its radius running from r0 to r1 (a tapered limb or stroke)."""
    if r1 is None:
        r1 = r0
    ex, ey = bx - ax, by - ay
    ee = ex * ex + ey * ey

    def f(x, y):
        wx, wy = x - ax, y - ay
        h = (wx * ex + wy * ey) / ee if ee > 0 else 0.0
        h = 0.0 if h < 0 else (1.0 if h > 1 else h)
        dx, dy = wx - ex * h, wy - ey * h
        return math.sqrt(dx * dx + dy * dy) - (r0 + (r1 - r0) * h)

    m = max(r0, r1)
    return Shape(f, (min(ax, bx) - m, min(ay, by) - m, max(ax, bx) + m, max(ay, by) + m))


def stroke(points, r0, r1=None):
    """A polyline drawn with a round pen whose radius runs from r0 at the first point to r1 at
    the last."""
    if r1 is None:
        r1 = r0
    n = len(points) - 1
    parts = []
    for i in range(n):
        a = r0 + (r1 - r0) * i / n
        b = r0 + (r1 - r0) * (i + 1) / n
        parts.append(segment(points[i][0], points[i][1], points[i + 1][0], points[i + 1][1], a, b))
    return parts[0] if len(parts) == 1 else union(*parts)


def polygon(points, r=0.0):
    """A closed polygon (any winding), its corners rounded by growing it r pixels."""
    pts = [(float(x), float(y)) for x, y in points]
    n = len(pts)

    def f(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            vix, viy = pts[i]
            vjx, vjy = pts[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = x - vix, y - viy
            ee = ex * ex + ey * ey
            h = (wx * ex + wy * ey) / ee if ee > 0 else 0.0
            h = 0.0 if h < 0 else (1.0 if h > 1 else h)
            bx, by = wx - ex * h, wy - ey * h
            dd = bx * bx + by * by
            if dd < d:
                d = dd
            c1 = y >= viy
            c2 = y < vjy
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d) - r

    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(f, (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r))


def halfplane(nx, ny, c):
    """Everything with nx*x + ny*y > c is outside; (nx, ny) must be a unit vector."""
    return Shape(lambda x, y: nx * x + ny * y - c, None)


def heightfield(top, x0, x1, y1):
    """The region below the curve y = top(x) between x0 and x1, down to y1."""

    def f(x, y):
        t = top(x)
        slope = (top(x + 0.5) - top(x - 0.5))
        d = (t - y) / math.sqrt(1.0 + slope * slope)
        side = max(x0 - x, x - x1, y - y1)
        return max(d, side)

    # The box is taken from a dense sample of the curve.
    ys = [top(x0 + (x1 - x0) * i / 256.0) for i in range(257)]
    return Shape(f, (x0, min(ys) - 2, x1, y1))


def star(cx, cy, r_out, r_in, points=5, angle=-math.pi / 2, r=0.0):
    pts = []
    for i in range(points * 2):
        a = angle + math.pi * i / points
        rr = r_out if i % 2 == 0 else r_in
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts, r)


# ---------------------------------------------------------------------------------------------
# Canvas
# ---------------------------------------------------------------------------------------------


def rgba(col):
    """Colour as a tuple of four floats 0..1 from (r, g, b) or (r, g, b, a) in 0..255."""
    if len(col) == 3:
        return (col[0] / 255.0, col[1] / 255.0, col[2] / 255.0, 1.0)
    return (col[0] / 255.0, col[1] / 255.0, col[2] / 255.0, col[3] / 255.0)


class Canvas:
    """Premultiplied RGBA floats, row by row, top row first."""

    def __init__(self, w, h, fill=None):
        self.w = w
        self.h = h
        n = w * h
        if fill is None:
            self.px = [0.0] * (4 * n)
        else:
            r, g, b, a = rgba(fill)
            self.px = [r * a, g * a, b * a, a] * n

    # -- painting -----------------------------------------------------------------------------

    def _span(self, box, pad):
        if box is None:
            return 0, 0, self.w, self.h
        x0 = max(0, int(math.floor(box[0] - pad)))
        y0 = max(0, int(math.floor(box[1] - pad)))
        x1 = min(self.w, int(math.ceil(box[2] + pad)) + 1)
        y1 = min(self.h, int(math.ceil(box[3] + pad)) + 1)
        return x0, y0, x1, y1

    def paint(self, shape, fill, outline=0.0, line=None, alpha=1.0):
        """Composite the outline band (width `outline`, colour `line`) and then the fill.
        `fill` is a colour tuple, a function (x, y) -> colour tuple, or None (outline only)."""
        pad = outline + 1.5
        x0, y0, x1, y1 = self._span(shape.box, pad)
        f = shape.f
        px = self.px
        w = self.w
        lr = lg = lb = la = 0.0
        if outline > 0 and line is not None:
            lr, lg, lb, la = rgba(line)
            la *= alpha
        const = None
        if fill is not None and not callable(fill):
            const = rgba(fill)
        for j in range(y0, y1):
            yc = j + 0.5
            row = j * w
            for i in range(x0, x1):
                xc = i + 0.5
                d = f(xc, yc)
                if outline > 0 and la > 0:
                    co = 0.5 - (d - outline)
                    if co <= 0.0:
                        continue
                    if co > 1.0:
                        co = 1.0
                    k = (row + i) * 4
                    a = la * co
                    ia = 1.0 - a
                    px[k] = lr * a + px[k] * ia
                    px[k + 1] = lg * a + px[k + 1] * ia
                    px[k + 2] = lb * a + px[k + 2] * ia
                    px[k + 3] = a + px[k + 3] * ia
                if fill is None:
                    continue
                cf = 0.5 - d
                if cf <= 0.0:
                    continue
                if cf > 1.0:
                    cf = 1.0
                fr, fg, fb, fa = const if const is not None else rgba(fill(xc, yc))
                a = fa * cf * alpha
                if a <= 0.0:
                    continue
                k = (row + i) * 4
                ia = 1.0 - a
                px[k] = fr * a + px[k] * ia
                px[k + 1] = fg * a + px[k + 1] * ia
                px[k + 2] = fb * a + px[k + 2] * ia
                px[k + 3] = a + px[k + 3] * ia

    def outlined(self, parts, outline, line, alpha=1.0):
        """Paint several (shape, fill) parts as one silhouette: every outline first, then every
        fill, so only the outer edge of the group is outlined."""
        for s, _ in parts:
            self.paint(s, None, outline, line, alpha)
        for s, c in parts:
            self.paint(s, c, 0.0, None, alpha)

    def field(self, fn, box=None):
        """Composite a colour function over every pixel of the box (gradients, glows)."""
        x0, y0, x1, y1 = self._span(box, 0) if box else (0, 0, self.w, self.h)
        px = self.px
        for j in range(y0, y1):
            for i in range(x0, x1):
                r, g, b, a = rgba(fn(i + 0.5, j + 0.5))
                if a <= 0:
                    continue
                k = (j * self.w + i) * 4
                ia = 1.0 - a
                px[k] = r * a + px[k] * ia
                px[k + 1] = g * a + px[k + 1] * ia
                px[k + 2] = b * a + px[k + 2] * ia
                px[k + 3] = a + px[k + 3] * ia

    def blit(self, src, ox, oy):
        """Copy another canvas in at (ox, oy), replacing what is there."""
        for j in range(src.h):
            if not 0 <= oy + j < self.h:
                continue
            for i in range(src.w):
                if not 0 <= ox + i < self.w:
                    continue
                s = (j * src.w + i) * 4
                d = ((oy + j) * self.w + ox + i) * 4
                self.px[d : d + 4] = src.px[s : s + 4]

    # -- output -------------------------------------------------------------------------------

    def to_bytes(self, matte=(28, 18, 38)):
        """Straight-alpha RGBA8. Fully transparent pixels take the colour of their visible
        neighbours (and `matte` further out), so linear filtering at the edges does not pull in
        a foreign colour."""
        w, h = self.w, self.h
        px = self.px
        n = w * h
        r = [0.0] * n
        g = [0.0] * n
        b = [0.0] * n
        a = [0.0] * n
        for k in range(n):
            al = px[4 * k + 3]
            if al > 1.0:
                al = 1.0
            a[k] = al
            if al > 1e-6:
                r[k] = px[4 * k] / al
                g[k] = px[4 * k + 1] / al
                b[k] = px[4 * k + 2] / al
        known = [a[k] >= 0.5 / 255.0 for k in range(n)]
        # Two passes of colour bleeding into the transparent border.
        for _ in range(2):
            new = []
            for k in range(n):
                if known[k]:
                    continue
                x, y = k % w, k // w
                sr = sg = sb = 0.0
                cnt = 0
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < w and 0 <= yy < h:
                        q = yy * w + xx
                        if known[q]:
                            sr += r[q]
                            sg += g[q]
                            sb += b[q]
                            cnt += 1
                if cnt:
                    new.append((k, sr / cnt, sg / cnt, sb / cnt))
            for k, vr, vg, vb in new:
                r[k], g[k], b[k] = vr, vg, vb
                known[k] = True
        mr, mg, mb = matte[0] / 255.0, matte[1] / 255.0, matte[2] / 255.0
        out = bytearray(4 * n)
        for k in range(n):
            if not known[k]:
                r[k], g[k], b[k] = mr, mg, mb
            out[4 * k] = _q(r[k])
            out[4 * k + 1] = _q(g[k])
            out[4 * k + 2] = _q(b[k])
            out[4 * k + 3] = _q(a[k])
        return bytes(out)

    def png(self, matte=(28, 18, 38)):
        return encode_png(self.w, self.h, self.to_bytes(matte))


def _q(v):
    v = int(v * 255.0 + 0.5)
    return 0 if v < 0 else (255 if v > 255 else v)


# ---------------------------------------------------------------------------------------------
# PNG
# ---------------------------------------------------------------------------------------------


def _chunk(kind, data):
    c = struct.pack(">I", len(data)) + kind + data
    return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def encode_png(w, h, data):
    """RGBA8 rows (top first) to PNG bytes: RGB when every pixel is opaque, else RGBA; one filter
    per row chosen by the smallest sum of absolute differences; zlib level 9."""
    opaque = all(data[k] == 255 for k in range(3, len(data), 4))
    if opaque:
        bpp = 3
        raw = bytearray()
        for k in range(0, len(data), 4):
            raw += data[k : k + 3]
        ctype = 2
    else:
        bpp = 4
        raw = bytes(data)
        ctype = 6
    stride = w * bpp
    prev = bytes(stride)
    out = bytearray()
    for j in range(h):
        row = raw[j * stride : (j + 1) * stride]
        cands = []
        cands.append((0, bytes(row)))
        cands.append(
            (1, bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 255 for i in range(stride)))
        )
        cands.append((2, bytes((row[i] - prev[i]) & 255 for i in range(stride))))
        cands.append(
            (
                3,
                bytes(
                    (row[i] - (((row[i - bpp] if i >= bpp else 0) + prev[i]) >> 1)) & 255
                    for i in range(stride)
                ),
            )
        )
        cands.append(
            (
                4,
                bytes(
                    (
                        row[i]
                        - _paeth(
                            row[i - bpp] if i >= bpp else 0,
                            prev[i],
                            prev[i - bpp] if i >= bpp else 0,
                        )
                    )
                    & 255
                    for i in range(stride)
                ),
            )
        )
        best = min(cands, key=lambda c: (sum(v if v < 128 else 256 - v for v in c[1]), c[0]))
        out.append(best[0])
        out += best[1]
        prev = row
    ihdr = struct.pack(">IIBBBBB", w, h, 8, ctype, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + _chunk(b"IHDR", ihdr)
        + _chunk(b"IDAT", zlib.compress(bytes(out), 9))
        + _chunk(b"IEND", b"")
    )


def decode_png_size(blob):
    """Width and height from a PNG's header (for the checks of the generator)."""
    if blob[:8] != b"\x89PNG\r\n\x1a\n" or blob[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", blob[16:24])


# ---------------------------------------------------------------------------------------------
# Small helpers
# ---------------------------------------------------------------------------------------------


def tiling_value_noise(size, period, rng):
    """Smooth value noise on a size x size tile that wraps at its edges: a lattice of period x
    period random values interpolated with a smooth curve."""
    lat = [[rng.random() for _ in range(period)] for _ in range(period)]
    out = [0.0] * (size * size)
    for j in range(size):
        fy = (j + 0.5) * period / size
        y0 = int(math.floor(fy))
        ty = fy - y0
        ty = ty * ty * (3 - 2 * ty)
        for i in range(size):
            fx = (i + 0.5) * period / size
            x0 = int(math.floor(fx))
            tx = fx - x0
            tx = tx * tx * (3 - 2 * tx)
            a = lat[y0 % period][x0 % period]
            b = lat[y0 % period][(x0 + 1) % period]
            c = lat[(y0 + 1) % period][x0 % period]
            d = lat[(y0 + 1) % period][(x0 + 1) % period]
            top = a + (b - a) * tx
            bot = c + (d - c) * tx
            out[j * size + i] = top + (bot - top) * ty
    return out
