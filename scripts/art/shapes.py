"""Mesh parts for the recipes: rounded boxes, ellipsoids, capsules and lathed profiles.

A part is a small mesh with one colour and one bone. Parts are built around the origin and then
placed (moved, turned, stretched); a model joins its parts into primitives. Coordinates are the
game's scene coordinates (+x right, +y up, +z forward), metres.
"""

import math


# -- small vector and rotation maths -------------------------------------------------------
def add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def mul(a, s):
    return [a[0] * s, a[1] * s, a[2] * s]


def norm(a):
    length = math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
    return [a[0] / length, a[1] / length, a[2] / length] if length > 1e-9 else [0.0, 1.0, 0.0]


def quat(axis, degrees):
    axis = norm(axis)
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return [axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h)]


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz]


def rotate(q, v):
    x, y, z, w = q
    # v + 2w (q x v) + 2 q x (q x v)
    cx = y * v[2] - z * v[1]
    cy = z * v[0] - x * v[2]
    cz = x * v[1] - y * v[0]
    ccx = y * cz - z * cy
    ccy = z * cx - x * cz
    ccz = x * cy - y * cx
    return [v[0] + 2 * (w * cx + ccx), v[1] + 2 * (w * cy + ccy), v[2] + 2 * (w * cz + ccz)]


IDENTITY = [0.0, 0.0, 0.0, 1.0]


def rot_x(d):
    return quat([1, 0, 0], d)


def rot_y(d):
    return quat([0, 1, 0], d)


def rot_z(d):
    return quat([0, 0, 1], d)


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return [int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), 255]


# -- parts ---------------------------------------------------------------------------------
class Part:
    def __init__(self, positions, normals, tris, colour, bone=None, tint=False):
        self.positions, self.normals, self.tris = positions, normals, tris
        self.colour = rgb(colour) if isinstance(colour, str) else colour
        self.bone = bone
        self.tint = tint  # drawn in the material its renderer names (a guest's shirt)

    def placed(self, at=(0, 0, 0), turn=IDENTITY, stretch=(1, 1, 1)):
        """Stretched, then turned, then moved; normals follow the stretch's inverse."""
        inv = [1.0 / s for s in stretch]
        pos = [add(rotate(turn, [p[0] * stretch[0], p[1] * stretch[1], p[2] * stretch[2]]),
                   list(at)) for p in self.positions]
        nrm = [norm(rotate(turn, [n[0] * inv[0], n[1] * inv[1], n[2] * inv[2]]))
               for n in self.normals]
        return Part(pos, nrm, self.tris, self.colour, self.bone, self.tint)

    def shrunk_for(self, scale):
        """For an entity drawn at `scale`: points and normals both divided by it. The model
        renderer stretches points and normals alike by the entity's scale (and normalises),
        which gives back the part as built, with its normals true."""
        pos = [[p[k] / scale[k] for k in range(3)] for p in self.positions]
        nrm = [norm([n[k] / scale[k] for k in range(3)]) for n in self.normals]
        return Part(pos, nrm, self.tris, self.colour, self.bone, self.tint)

    def on(self, bone):
        self.bone = bone
        return self

    def tinted(self):
        self.tint = True
        return self


def _grid(rings, segments, point):
    """A (rings+1) x (segments+1) sheet; point(i, j) gives (position, normal)."""
    pos, nrm, tris = [], [], []
    for i in range(rings + 1):
        for j in range(segments + 1):
            p, n = point(i, j)
            pos.append(p)
            nrm.append(n)
    row = segments + 1
    for i in range(rings):
        for j in range(segments):
            a, b = i * row + j, i * row + j + 1
            c, d = a + row, b + row
            tris.append((a, c, b))
            tris.append((b, c, d))
    return pos, nrm, tris


def ellipsoid(radii, colour, rings=8, segments=12):
    def point(i, j):
        theta = math.pi * i / rings
        phi = 2 * math.pi * j / segments
        n = [math.sin(theta) * math.sin(phi), math.cos(theta), math.sin(theta) * math.cos(phi)]
        p = [n[0] * radii[0], n[1] * radii[1], n[2] * radii[2]]
        return p, norm([n[0] / radii[0], n[1] / radii[1], n[2] / radii[2]])
    return Part(*_grid(rings, segments, point), colour)


def sphere(radius, colour, rings=8, segments=12):
    return ellipsoid([radius] * 3, colour, rings, segments)


def lathe(profile, colour, segments=12, cap_top=True, cap_bottom=True):
    """Turns a profile of (radius, height) points, bottom to top, about +y."""
    pts = list(profile)
    if cap_bottom and pts[0][0] > 0:
        pts.insert(0, (0.0, pts[0][1]))
    if cap_top and pts[-1][0] > 0:
        pts.append((0.0, pts[-1][1]))
    # Profile normals from the neighbouring points (smooth), pointing outwards.
    normals2d = []
    for k in range(len(pts)):
        a = pts[max(k - 1, 0)]
        b = pts[min(k + 1, len(pts) - 1)]
        dr, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dr, dy) or 1.0
        normals2d.append((dy / length, -dr / length))

    def point(i, j):
        r, y = pts[i]
        nr, ny = normals2d[i]
        phi = 2 * math.pi * j / segments
        s, c = math.sin(phi), math.cos(phi)
        return [r * s, y, r * c], norm([nr * s, ny, nr * c])
    pos, nrm, tris = _grid(len(pts) - 1, segments, point)
    return Part(pos, nrm, [(a, c, b) for a, b, c in tris], colour)


def capsule(radius, length, colour, segments=10, cap_rings=3):
    """Along +y from 0 to `length` (the caps included)."""
    profile = []
    for k in range(cap_rings + 1):
        a = -math.pi / 2 + (math.pi / 2) * k / cap_rings
        profile.append((radius * math.cos(a), radius + radius * math.sin(a)))
    for k in range(cap_rings + 1):
        a = (math.pi / 2) * k / cap_rings
        profile.append((radius * math.cos(a), length - radius + radius * math.sin(a)))
    profile = [(max(r, 0.0), y) for r, y in profile]
    return lathe(profile, colour, segments, cap_top=False, cap_bottom=False)


def rounded_box(size, radius, colour, steps=2):
    """A box of `size` centred on the origin with edges rounded by `radius`."""
    half = [s / 2 for s in size]
    radius = min(radius, *half)
    inner = [h - radius for h in half]
    n = 2 * steps + 1  # grid points per face edge: flat middle and rounded rims
    pos, nrm, tris = [], [], []
    faces = [(0, 1, 2, 1), (0, 1, 2, -1), (1, 2, 0, 1), (1, 2, 0, -1), (2, 0, 1, 1),
             (2, 0, 1, -1)]
    for axis, u_axis, v_axis, sign in faces:
        base = len(pos)
        for i in range(n + 1):
            for j in range(n + 1):
                q = [0.0, 0.0, 0.0]
                q[axis] = sign
                q[u_axis] = -1 + 2 * i / n
                q[v_axis] = -1 + 2 * j / n
                # The cube's point pushed onto the rounded box: clamp to the inner box, then
                # step out by the radius along the direction from it.
                d = norm(q)
                core = [max(-inner[k], min(inner[k], q[k] * half[k])) for k in range(3)]
                direction = norm([q[k] * half[k] - core[k] for k in range(3)])
                if radius <= 1e-9:
                    direction = d
                pos.append([core[k] + direction[k] * radius for k in range(3)])
                nrm.append(direction)
        for i in range(n):
            for j in range(n):
                a = base + i * (n + 1) + j
                b, c, d2 = a + 1, a + n + 1, a + n + 2
                if sign > 0:
                    tris += [(a, c, b), (b, c, d2)]
                else:
                    tris += [(a, b, c), (b, d2, c)]
    return Part(pos, nrm, tris, colour)


def plain_box(size, colour, faces="+x -x +y -y +z -z"):
    """A sharp box of `size` centred on the origin: four points a face, each with the face's
    normal. `faces` names the faces to build (leave out one that is never seen)."""
    half = [s / 2 for s in size]
    pos, nrm, tris = [], [], []
    for face in faces.split():
        sign = 1.0 if face[0] == "+" else -1.0
        axis = "xyz".index(face[1])
        u, v = (axis + 1) % 3, (axis + 2) % 3
        base = len(pos)
        for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = [0.0, 0.0, 0.0]
            p[axis], p[u], p[v] = sign * half[axis], du * half[u], dv * half[v]
            pos.append(p)
            n = [0.0, 0.0, 0.0]
            n[axis] = sign
            nrm.append(n)
        # Counter-clockwise seen from outside: u x v is +axis.
        quad = [(0, 1, 2), (0, 2, 3)] if sign > 0 else [(0, 2, 1), (0, 3, 2)]
        tris += [(base + a, base + b, base + c) for a, b, c in quad]
    return Part(pos, nrm, tris, colour)


def cylinder(radius, height, colour, segments=12):
    return lathe([(radius, 0.0), (radius, height)], colour, segments)


def join(parts, joints=None):
    """Parts as one primitive's lists. With `joints` (bone names in skin order) each vertex is
    bound to its part's bone with full weight."""
    out = {"positions": [], "normals": [], "colors": [], "tris": []}
    if joints is not None:
        out["joints"], out["weights"] = [], []
    for part in parts:
        base = len(out["positions"])
        out["positions"] += part.positions
        out["normals"] += part.normals
        out["colors"] += [part.colour] * len(part.positions)
        out["tris"] += [(a + base, b + base, c + base) for a, b, c in part.tris]
        if joints is not None:
            j = joints.index(part.bone)
            out["joints"] += [[j, 0, 0, 0]] * len(part.positions)
            out["weights"] += [[255, 0, 0, 0]] * len(part.positions)
    if len(out["positions"]) > 65535:
        raise ValueError("too many vertices for 16-bit indices")
    return out
