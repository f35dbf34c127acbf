"""Level layouts: each returns the pieces of one level in the level's own frame.

The car starts at the origin heading +z. A layout gives asphalt pads, the goal (a bay or a
destination), empty and occupied bays around it, props, guidance arrows and the
autopilot route (car-middle points; reversing legs marked). Bays: entry is the direction
the car moves when it goes in; a goal point sits 0.6 m past the bay's middle so the car
reaches the trigger at the far line whatever its length.
"""
import math


def P(x, z, rev=False, speed=0):
    p = {"position": [round(x, 2), 0, round(z, 2)]}
    if rev:
        p["reverse"] = True
    if speed:
        p["speed"] = speed
    return p


class Layout:
    def __init__(self):
        self.pads = []      # (x, z, width, length, yaw)
        self.goal = None    # dict(kind, x, z, yaw, w, l, parallel, side)
        self.bays = []      # decorative bays (x, z, yaw, w, l)
        self.parked = []    # (x, z, yaw, kind)
        self.cones = []     # (x, z)
        self.trees = []     # (x, z)
        self.arrows = []    # (x, z, yaw)
        self.kerbs = []     # (x, z, length, yaw)
        self.route = []


def entry_yaw(dx, dz):
    return math.degrees(math.atan2(dx, dz))


def bay_row(L, x0, z, yaw, w, l, count, step_axis, occupied, goal_i, kinds="car"):
    """A row of bays; `occupied` indices get a parked car, `goal_i` is left free."""
    for i in range(count):
        if i == goal_i:
            continue
        if step_axis == "x":
            x, zz = x0 + i * w, z
        else:
            x, zz = x0, z + i * w
        L.bays.append((x, zz, yaw, w, l))
        if i in occupied:
            L.parked.append((x, zz, yaw + (180 if (i % 3 == 1) else 0), ("car", "van", "pickup", "car")[i % 4]))


def forward_bay(dist, off, w, l, neighbours=(), lane_len=None):
    """Straight ahead into a bay; `off` shifts the bay sideways."""
    L = Layout()
    L.pads.append((off / 2, dist / 2, 10 + abs(off), dist + 16, 0))
    L.goal = dict(x=off, z=dist, yaw=0, w=w, l=l)
    bay_row(L, off - 3 * w, dist, 0, w, l, 7, "x", set(neighbours), 3)
    L.route = [P(0, 3), P(off * 0.5, dist * 0.55), P(off, dist - l / 2 - 2), P(off, dist + 0.6, speed=8)]
    L.arrows.append((off * 0.4, dist * 0.45, entry_yaw(off, dist)))
    return L


def turn_bay(side, a, b, w, l, neighbours=()):
    """Ahead, then a quarter turn to `side` (+1 right, -1 left) and into a bay at the end."""
    L = Layout()
    s = side
    L.pads.append((0, a / 2, 9, a + 14, 0))
    L.pads.append((s * (b + 3) / 2, a, b + 10, 10, 90))
    gx = s * b
    L.goal = dict(x=gx, z=a, yaw=90 * s, w=w, l=l)
    # the bay's row runs across the lane's end
    for i in (-2, -1, 1, 2):
        L.bays.append((gx, a + i * w, 90 * s, w, l))
        if i in neighbours:
            L.parked.append((gx, a + i * w, 90 * s, ("car", "van", "car", "pickup")[i % 4]))
    L.route = [P(0, a - 7), P(s * 3.5, a - 0.3), P(s * (b - l / 2 - 2), a), P(s * (b + 0.6), a, speed=8)]
    L.arrows.append((0, a - 9, 0))
    L.arrows.append((s * (b * 0.5), a, 90 * s))
    return L


def reverse_straight(dist, w, l, neighbours=()):
    """The bay lies straight behind the car: reverse into it."""
    L = Layout()
    L.pads.append((0, -dist / 2 + 3, 10, dist + 14, 0))
    L.goal = dict(x=0, z=-dist, yaw=180, w=w, l=l)
    bay_row(L, -3 * w, -dist, 180, w, l, 7, "x", set(neighbours), 3)
    L.route = [P(0, -dist * 0.5, rev=True), P(0, -dist - 0.6, rev=True, speed=6)]
    L.arrows.append((0, -dist * 0.45, 180))
    return L


def reverse_bay(side, bx, bz, w, l, neighbours=(-1, 1)):
    """Drive past a bay on a cross aisle, stop, and reverse into it (the car ends facing -z)."""
    L = Layout()
    s = side
    L.pads.append((0, (bz - 6) / 2, 9, bz + 6, 0))
    L.pads.append((s * (bx + 4) / 2, bz - 5, bx + 18, 8, 90))
    L.pads.append((s * bx, bz, 4 * w + 4, l + 1, 0))
    L.goal = dict(x=s * bx, z=bz, yaw=0, w=w, l=l)
    for i in (-2, -1, 1, 2):
        L.bays.append((s * bx + i * w, bz, 0, w, l))
        if i in neighbours:
            L.parked.append((s * bx + i * w, bz, 180 if i > 0 else 0, "car" if i != 2 else "van"))
    L.route = [P(0, bz - 14), P(s * 3, bz - 8), P(s * (bx + 3), bz - 6), P(s * (bx + 8), bz - 6),
               P(s * (bx + 3.5), bz - 5.5, rev=True), P(s * (bx + 0.2), bz - 3, rev=True),
               P(s * bx, bz + 0.6, rev=True, speed=5)]
    L.arrows.append((0, bz - 16, 0))
    L.arrows.append((s * (bx + 6), bz - 6, 90 * s))
    return L


def parallel_bay(side, zb, w, l):
    """Pull up beside the car in front of the gap and reverse into it along the kerb."""
    L = Layout()
    s = side
    kx = s * (1.75 + w / 2)
    L.pads.append((0, zb / 2, 7.5, zb + 24, 0))
    L.pads.append((kx, zb, w, 30, 0))
    L.goal = dict(x=kx, z=zb, yaw=180, w=w, l=l, parallel=True, side=s)
    gap = l / 2 + 2.4
    L.parked.append((kx, zb + gap, 0, "car"))
    L.parked.append((kx, zb - gap, 0, "van"))
    L.kerbs.append((s * (1.75 + w + 0.15), zb, 40, 0))
    L.route = [P(0, zb - 12), P(0, zb + 4.5, speed=8),
               P(s * 0.7, zb + 2.0, rev=True, speed=4), P(kx - s * 0.3, zb - 0.8, rev=True, speed=4),
               P(kx, zb - 1.6, rev=True, speed=3)]
    L.arrows.append((0, zb - 14, 0))
    return L


def uturn_bay(side, w, l, neighbours=()):
    """Turn round in the aisle and park forwards in a bay beside the start."""
    L = Layout()
    s = side
    L.pads.append((s * 5, 4, 22, 26, 0))
    gx, gz = s * 10, -6
    L.goal = dict(x=gx, z=gz, yaw=180, w=w, l=l)
    for i in (-2, -1, 1, 2):
        L.bays.append((gx + i * w, gz, 180, w, l))
        if i in neighbours:
            L.parked.append((gx + i * w, gz, 0, "car"))
    L.route = [P(0, 8), P(s * 1.5, 11.8), P(s * 5, 13.2), P(s * 8.5, 11.8), P(s * 10, 8),
               P(s * 10, 1), P(gx, gz - 0.6, speed=8)]
    L.arrows.append((0, 6, 0))
    L.arrows.append((s * 10, 4, 180))
    return L


def two_turns_bay(side, a, b, c, w, l, reverse_in=False, neighbours=(-1, 1)):
    """Ahead, turn, ahead, turn back the other way, then into a bay (or reverse into one)."""
    L = Layout()
    s = side
    L.pads.append((0, a / 2, 9, a + 12, 0))
    L.pads.append((s * b / 2, a, b + 9, 9, 90))
    L.pads.append((s * b, a + c / 2, 9, c + 12, 0))
    if not reverse_in:
        gx, gz = s * b, a + c
        L.goal = dict(x=gx, z=gz, yaw=0, w=w, l=l)
        for i in (-2, -1, 1, 2):
            L.bays.append((gx + i * w, gz, 0, w, l))
            if i in neighbours:
                L.parked.append((gx + i * w, gz, 180 if i % 2 else 0, "car" if i != 1 else "pickup"))
        L.route = [P(0, a - 6), P(s * 4, a), P(s * (b - 4), a), P(s * b, a + 5),
                   P(s * b, gz - l / 2 - 2), P(gx, gz + 0.6, speed=8)]
    else:
        # the bay lies off the second straight, reversed into from the far side
        bx, bz = s * b - s * 9, a + c
        L.pads.append((s * b - s * 6, bz - 1, 16, 12, 0))
        L.goal = dict(x=bx, z=bz, yaw=0, w=w, l=l)
        for i in (-1, 1, 2):
            L.bays.append((bx + i * w, bz, 0, w, l))
            if i in neighbours:
                L.parked.append((bx + i * w, bz, 0, "car"))
        L.route = [P(0, a - 6), P(s * 4, a), P(s * (b - 4), a), P(s * b, a + 5), P(s * b, bz - 9),
                   P(s * (b - 3), bz - 6), P(bx - s * 3, bz - 6), P(bx - s * 8, bz - 6),
                   P(bx - s * 3.5, bz - 5.5, rev=True), P(bx - s * 0.2, bz - 3, rev=True),
                   P(bx, bz + 0.6, rev=True, speed=5)]
    L.arrows.append((0, a - 8, 0))
    L.arrows.append((s * b / 2, a, 90 * s))
    return L


def slalom(side, gates, spacing, zone):
    """Weave through cone gates down a long road to a destination zone."""
    L = Layout()
    s = side
    length = gates * spacing + 16
    L.pads.append((0, length / 2, 14, length + 12, 0))
    route = []
    for g in range(gates):
        z = 8 + g * spacing
        x = s * (3 if g % 2 == 0 else -3)
        L.cones.append((x - 1.6, z))
        L.cones.append((x + 1.6, z))
        L.cones.append((-x * 1.5, z))
        route.append(P(x, z))
    end = 8 + gates * spacing + 4
    L.goal = dict(x=0, z=end, yaw=0, w=zone[0], l=zone[1], zone=True)
    route.append(P(0, end - 4))
    route.append(P(0, end + 0.6, speed=10))
    L.route = route
    L.arrows.append((0, 3, 0))
    return L


def road_course(turns, zone):
    """A road of straights and quarter turns (list of (+1 right | -1 left, straight m))."""
    L = Layout()
    x, z, yaw = 0.0, 0.0, 0.0
    route = []
    seg0 = 14
    def fwd(px, pz, yaw, d):
        r = math.radians(yaw)
        return px + math.sin(r) * d, pz + math.cos(r) * d
    nx, nz = fwd(x, z, yaw, seg0)
    L.pads.append(((x + nx) / 2, (z + nz) / 2, 8, seg0 + 8, yaw))
    x, z = nx, nz
    route.append(P(*fwd(0, 0, 0, seg0 - 6)))
    for side, d in turns:
        yaw += 90 * side
        nx, nz = fwd(x, z, yaw, d)
        L.pads.append(((x + nx) / 2, (z + nz) / 2, 8, d + 8, yaw))
        ex, ez = fwd(x, z, yaw, 4.5)
        route.append(P(ex, ez))
        route.append(P(*fwd(x, z, yaw, d - 5)))
        L.arrows.append((ex, ez, yaw))
        for t in (-5.5, 5.5):
            r = math.radians(yaw + 90)
            mx, mz = fwd(x, z, yaw, d / 2)
            L.trees.append((mx + math.sin(r) * t, mz + math.cos(r) * t))
        x, z = nx, nz
    gx, gz = x, z
    L.goal = dict(x=gx, z=gz, yaw=yaw, w=zone[0], l=zone[1], zone=True)
    route.append(P(*fwd(gx, gz, yaw, 0.6), speed=10))
    L.route = route
    return L
