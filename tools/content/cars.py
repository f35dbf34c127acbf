"""The twelve garage cars: visual models and their drivable variants.

Writes content/prefabs/cars/Car<N>Model.json (the look: body at y=0 on the ground, wheels
as children) and content/prefabs/cars/Car<N>.json (the model plus rigid body, collider,
engine sound and CarController, tagged "Player"). Run tools/content/make_content.py.
"""

GLASS = [0.16, 0.24, 0.32, 1]
TRIM = [0.12, 0.12, 0.13, 1]
HEAD = [1.0, 0.97, 0.85, 1]
TAIL = [0.85, 0.08, 0.08, 1]
REVERSE = [0.96, 0.96, 0.94, 1]

# name, kind, length, width, height, wheelbase, wheel radius, paint, mass, top speed (km/h)
CARS = [
    ("Pico",      "hatch",  3.7, 1.66, 1.48, 2.40, 0.29, [0.96, 0.78, 0.16], 1050, 26),
    ("Cityline",  "hatch",  4.0, 1.74, 1.50, 2.50, 0.31, [0.22, 0.55, 0.93], 1150, 28),
    ("Bayrunner", "hatch",  4.2, 1.80, 1.46, 2.60, 0.32, [0.90, 0.24, 0.20], 1250, 30),
    ("Saloon",    "sedan",  4.5, 1.80, 1.44, 2.70, 0.32, [0.94, 0.94, 0.92], 1320, 31),
    ("Tourer",    "estate", 4.6, 1.82, 1.50, 2.72, 0.33, [0.20, 0.62, 0.40], 1380, 32),
    ("Coupe GT",  "coupe",  4.4, 1.84, 1.30, 2.62, 0.33, [0.98, 0.45, 0.10], 1300, 34),
    ("Roadster",  "sport",  4.1, 1.80, 1.22, 2.45, 0.32, [0.80, 0.10, 0.30], 1180, 35),
    ("Compact X", "suv",    4.3, 1.84, 1.66, 2.62, 0.35, [0.30, 0.32, 0.36], 1450, 32),
    ("Ranger",    "suv",    4.7, 1.90, 1.76, 2.80, 0.37, [0.36, 0.46, 0.26], 1500, 33),
    ("Hauler",    "pickup", 5.3, 1.90, 1.80, 3.20, 0.38, [0.62, 0.12, 0.12], 1500, 33),
    ("Courier",   "van",    4.9, 1.90, 2.10, 3.00, 0.36, [0.95, 0.95, 0.97], 1500, 30),
    ("Phantom",   "sport",  4.5, 1.90, 1.20, 2.70, 0.34, [0.10, 0.10, 0.12], 1350, 36),
]


def box(name, pos, size, color, emission=None, shadows=True):
    mat = {"color": color}
    if emission:
        mat["emission"] = emission
    comp = {"type": "MeshRenderer", "mesh": "box", "material": mat}
    if not shadows:
        comp["castShadows"] = False
    return {"name": name, "position": [round(v, 3) for v in pos],
            "scale": [round(v, 3) for v in size], "components": [comp]}


def model(index):
    name, kind, L, W, H, wb, r, paint, _, _ = CARS[index]
    paint = paint + [1]
    parts = []
    clear = r * 0.9                        # underside of the body
    if kind == "van":
        bh = H - clear
        parts.append(box("Body", (0, clear + bh * 0.5, -0.15), (W, bh, L - 0.3), paint))
        parts.append(box("Bonnet", (0, clear + 0.35, L / 2 - 0.3), (W * 0.98, 0.7, 0.6), paint))
        parts.append(box("Windscreen", (0, clear + bh * 0.72, L / 2 - 0.46), (W * 0.9, bh * 0.4, 0.04), GLASS))
        for s in (-1, 1):
            parts.append(box("Side Window", (s * W / 2, clear + bh * 0.72, L / 2 - 1.1), (0.04, bh * 0.34, 0.9), GLASS))
        for s in (-1, 1):
            parts.append(box("Rear Window", (s * W * 0.22, clear + bh * 0.7, -L / 2 - 0.01), (W * 0.36, bh * 0.3, 0.04), GLASS))
        parts.append(box("Stripe", (0, clear + bh * 0.35, 0), (W + 0.02, 0.12, L - 0.8), [0.95, 0.6, 0.1, 1]))
        belt = clear + 0.35
    else:
        lower = {"hatch": 0.50, "sedan": 0.48, "estate": 0.50, "coupe": 0.44, "sport": 0.40,
                 "suv": 0.62, "pickup": 0.62}[kind]
        parts.append(box("Body", (0, clear + lower / 2, 0), (W, lower, L), paint))
        belt = clear + lower
        cab_h = H - belt
        if kind == "pickup":
            cab_len, cab_z = 2.1, L / 2 - 1.0 - 1.05
            parts.append(box("Cab", (0, belt + cab_h / 2, cab_z), (W * 0.96, cab_h, cab_len), paint))
            parts.append(box("Windscreen", (0, belt + cab_h * 0.55, cab_z + cab_len / 2), (W * 0.86, cab_h * 0.7, 0.04), GLASS))
            parts.append(box("Rear Window", (0, belt + cab_h * 0.6, cab_z - cab_len / 2), (W * 0.7, cab_h * 0.45, 0.04), GLASS))
            for s in (-1, 1):
                parts.append(box("Side Window", (s * W * 0.48, belt + cab_h * 0.58, cab_z + 0.1), (0.04, cab_h * 0.5, cab_len * 0.75), GLASS))
            bed_len = L / 2 + cab_z - cab_len / 2 - 0.1
            for s in (-1, 1):
                parts.append(box("Bed Side", (s * (W / 2 - 0.05), belt + 0.2, -L / 2 + bed_len / 2 + 0.05), (0.1, 0.4, bed_len), paint))
            parts.append(box("Tailgate", (0, belt + 0.2, -L / 2 + 0.05), (W, 0.4, 0.1), paint))
            parts.append(box("Roll Bar", (0, belt + 0.45, cab_z - cab_len / 2 - 0.1), (W * 0.9, 0.08, 0.08), TRIM))
        else:
            cab_len = {"hatch": L * 0.55, "sedan": L * 0.45, "estate": L * 0.62, "coupe": L * 0.40,
                       "sport": L * 0.36, "suv": L * 0.62}[kind]
            cab_z = {"hatch": -L * 0.12, "sedan": -L * 0.04, "estate": -L * 0.14, "coupe": -L * 0.06,
                     "sport": -L * 0.08, "suv": -L * 0.11}[kind]
            parts.append(box("Cabin", (0, belt + cab_h / 2, cab_z), (W * 0.9, cab_h, cab_len), paint))
            # A band a little proud of the cabin on all four sides, so the windscreen and the
            # rear window show as well as the side windows.
            parts.append(box("Glass", (0, belt + cab_h * 0.5, cab_z), (W * 0.92, cab_h * 0.62, cab_len + 0.04), GLASS, shadows=False))
            parts.append(box("Roof", (0, belt + cab_h - 0.04, cab_z), (W * 0.88, 0.08, cab_len * 0.8), paint))
            if kind == "sport":
                parts.append(box("Spoiler", (0, belt + 0.18, -L / 2 + 0.2), (W * 0.9, 0.05, 0.3), TRIM))
                for s in (-1, 1):
                    parts.append(box("Spoiler Post", (s * W * 0.3, belt + 0.08, -L / 2 + 0.2), (0.06, 0.16, 0.06), TRIM))
                parts.append(box("Racing Stripe", (0, belt + 0.005, L * 0.25), (0.35, 0.02, L * 0.45), [1, 1, 1, 1]))
            if kind == "suv":
                parts.append(box("Roof Rack", (0, belt + cab_h + 0.05, cab_z), (W * 0.8, 0.06, cab_len * 0.7), TRIM))
            if kind == "estate":
                parts.append(box("Roof Rails", (0, belt + cab_h + 0.03, cab_z), (W * 0.84, 0.04, cab_len * 0.9), TRIM))
    for z, nm in ((L / 2, "Front Bumper"), (-L / 2, "Rear Bumper")):
        parts.append(box(nm, (0, clear + 0.12, z), (W + 0.04, 0.2, 0.12), TRIM))
    for s in (-1, 1):
        parts.append(box("Headlight", (s * (W / 2 - 0.28), belt - 0.12, L / 2 + 0.01), (0.32, 0.13, 0.04), HEAD, [0.6, 0.58, 0.5, 1], False))
        parts.append(box("Taillight", (s * (W / 2 - 0.25), belt - 0.12, -L / 2 - 0.01), (0.26, 0.12, 0.04), TAIL, [0.5, 0.04, 0.04, 1], False))
    lights, placement = reverse_lights(L, W, belt)
    parts += lights
    track = W - 0.26
    ws = r / 0.33
    for zs, zn in ((1, "F"), (-1, "R")):
        for xs, xn in ((-1, "L"), (1, "R")):
            parts.append({"name": "Wheel " + zn + xn, "id": "wheel-" + (zn + xn).lower(),
                          "position": [round(xs * track / 2, 3), r, round(zs * wb / 2, 3)],
                          "scale": [1, round(ws, 3), round(ws, 3)],
                          "components": [{"type": "MeshRenderer", "mesh": "wheel"}]})
    return {"name": "Car%d" % index, "components": [placement], "children": parts}


def reverse_lights(L, W, belt):
    """Two reverse lamps inboard of the tail lights, and the SetReverseLightsPosition that
    places them at start: flush with the tail in driving-school levels, standing a little
    proud in the parking levels, whose close cameras look at the back of the car."""
    rear = -L / 2 - 0.01
    lamps = [dict(box("Reverse Light", (s * (W / 2 - 0.5), belt - 0.12, rear), (0.14, 0.1, 0.04),
                      REVERSE, [0.2, 0.2, 0.19, 1], False), id="reverse-" + side)
             for s, side in ((-1, "l"), (1, "r"))]
    placement = {"type": "SetReverseLightsPosition", "reverseLights": ["reverse-l", "reverse-r"],
                 "zPosParkingMode": round(rear - 0.02, 3), "zPosDrivingMode": round(rear, 3)}
    return lamps, placement


def drivable(index):
    name, kind, L, W, H, wb, r, paint, mass, top = CARS[index]
    clear = 0.3
    height = H - clear
    track = W - 0.26
    wheels = []
    for wid, front in (("wheel-fl", True), ("wheel-fr", True), ("wheel-rl", False), ("wheel-rr", False)):
        wheels.append({"visual": wid, "front": front})
    return {
        "prefab": "cars/Car%dModel" % index,
        "name": "Car%d" % index,
        "tag": "Player",
        "components": [
            {"type": "Rigidbody", "mass": mass, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": [round(W, 2), round(height, 2), round(L, 2)],
             "center": [0, round(clear + height / 2, 3), 0]},
            {"type": "AudioSource", "clip": "engine_loop", "loop": True, "playOnAwake": True, "volume": 0.6},
            {"type": "CarController", "maxSpeed": top, "wheelbase": wb, "track": round(track, 3),
             "wheelRadius": r, "centerOfMass": [0, 0.45, 0.1], "wheels": wheels,
             "driveType": "RearWheels" if kind in ("sport", "pickup", "coupe") else "FrontWheels"},
        ],
    }
