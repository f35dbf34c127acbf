"""Lane markings and kerbs along the roads of a layout: flat visuals only, no colliders.

A pad reads as a road when it is long and narrow and the route runs along it. Markings stop
short of other pads (junctions), bays, the goal and parked cars rather than cross them.
"""
import math

STEP = 0.2
EDGE_INSET = 0.35
DASH, GAP = 3.0, 3.0


def _axes(yaw):
    r = math.radians(yaw)
    # scale then rotate: local +z is (sin, cos), local +x is (cos, -sin)
    return (math.cos(r), -math.sin(r)), (math.sin(r), math.cos(r))


class Rect:
    def __init__(self, x, z, w, l, yaw, margin=0.0):
        self.x, self.z = x, z
        self.hw, self.hl = w / 2 + margin, l / 2 + margin
        self.ax, self.az = _axes(yaw)

    def contains(self, px, pz):
        dx, dz = px - self.x, pz - self.z
        u = dx * self.ax[0] + dz * self.ax[1]
        v = dx * self.az[0] + dz * self.az[1]
        return abs(u) <= self.hw and abs(v) <= self.hl


CAR_SIZE = {"car": (1.8, 4.2), "van": (1.9, 4.9), "pickup": (1.9, 5.3)}


def _road_frame(pad):
    """(centre, along unit, across unit, length, width) with `along` the long side."""
    x, z, w, l, yaw = pad
    ax, az = _axes(yaw)
    if l >= w:
        return (x, z), az, ax, l, w
    return (x, z), ax, az, w, l


def _route_runs_along(pad, route):
    (cx, cz), along, _, length, width = _road_frame(pad)
    rect = Rect(*pad)
    pts = [(p["position"][0], p["position"][2]) for p in route]
    pts.insert(0, (0.0, 0.0))
    par = tot = 0.0
    for (x0, z0), (x1, z1) in zip(pts, pts[1:]):
        d = math.hypot(x1 - x0, z1 - z0)
        if d < 1e-6:
            continue
        n = max(1, int(d / 0.5))
        c = abs((x1 - x0) * along[0] + (z1 - z0) * along[1]) / d
        for k in range(n):
            t = (k + 0.5) / n
            if rect.contains(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t):
                par += c * d / n
                tot += d / n
    return tot > 0.25 * length and par >= 0.85 * tot


def _clear_runs(p0, along, length, blocked, min_len):
    """Stretches of the line p0 + along * s, s in [0, length], that touch nothing blocked."""
    runs, start = [], None
    n = int(length / STEP)
    for k in range(n + 1):
        s = k * STEP
        px, pz = p0[0] + along[0] * s, p0[1] + along[1] * s
        free = not any(r.contains(px, pz) for r in blocked)
        if free and start is None:
            start = s
        if (not free or k == n) and start is not None:
            end = s if free else s - STEP
            if end - start >= min_len:
                runs.append((start, end))
            start = None
    return runs


def build(L):
    """Returns (lines, kerbs): lines as (x, z, length, yaw, dashed); kerbs as (x, z, length, yaw)."""
    keep_out = []
    for (x, z, yaw, w, l) in L.bays:
        keep_out.append(Rect(x, z, w, l, yaw, 0.4))
    if L.goal:
        g = L.goal
        keep_out.append(Rect(g["x"], g["z"], g["w"], g["l"], g["yaw"], 0.6))
    for (x, z, yaw, kind) in L.parked:
        w, l = CAR_SIZE[kind]
        keep_out.append(Rect(x, z, w, l, yaw, 0.3))
    lines, kerbs = [], []
    for i, pad in enumerate(L.pads):
        (cx, cz), along, across, length, width = _road_frame(pad)
        if width < 6.5 or length < 2 * width or not _route_runs_along(pad, L.route):
            continue
        others = [Rect(*p, margin=0.3) for j, p in enumerate(L.pads) if j != i]
        yaw = math.degrees(math.atan2(along[0], along[1]))
        half = length / 2 - 0.5

        def line_at(off, min_len):
            p0 = (cx + across[0] * off - along[0] * half, cz + across[1] * off - along[1] * half)
            return p0, _clear_runs(p0, along, 2 * half, others + keep_out, min_len)

        for side in (-1, 1):
            off = side * (width / 2 - EDGE_INSET)
            p0, runs = line_at(off, 1.0)
            for a, b in runs:
                m = (a + b) / 2
                lines.append((p0[0] + along[0] * m, p0[1] + along[1] * m, b - a, yaw, False))
            # kerbs sit just off the asphalt, where nothing else adjoins the edge
            koff = side * (width / 2 + 0.15)
            p0 = (cx + across[0] * koff - along[0] * half, cz + across[1] * koff - along[1] * half)
            kblock = [Rect(*p, margin=0.6) for j, p in enumerate(L.pads) if j != i] + keep_out
            kblock += [Rect(x, z, 0.6, k, ky, 0.3) for (x, z, k, ky) in L.kerbs]
            for a, b in _clear_runs(p0, along, 2 * half, kblock, 2.0):
                m = (a + b) / 2
                kerbs.append((p0[0] + along[0] * m, p0[1] + along[1] * m, b - a, yaw))
        # centre dashes, each kept only where it is wholly clear
        p0 = (cx - along[0] * half, cz - along[1] * half)
        runs = _clear_runs(p0, along, 2 * half, others + keep_out, DASH)
        s = 1.0
        while s + DASH <= 2 * half:
            if any(a <= s and s + DASH <= b + 1e-6 for a, b in runs):
                m = s + DASH / 2
                lines.append((p0[0] + along[0] * m, p0[1] + along[1] * m, DASH, yaw, True))
            s += DASH + GAP
    return lines, kerbs
