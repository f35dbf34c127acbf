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


# Paint of each colour variant after the car's own (alternative 0): picked so that none
# repeats the car's own colour.
ALT_PAINTS = [[0.96, 0.96, 0.95], [0.12, 0.13, 0.15], [0.16, 0.42, 0.86], [0.86, 0.16, 0.14],
              [0.98, 0.66, 0.10], [0.22, 0.62, 0.34]]

# Part alternatives every car offers; index 0 is the car as it comes.
SPOILERS = ["Stock", "Lip", "Wing", "GT Wing"]
SIGNS = ["None", "L Plates", "School Sign", "P Plates"]
RIMS = ["rim_steel", "rim_alloy5", "rim_mesh10", "rim_gold6"]
BODY_SHAPES = "meshes/car_bodies.json"  # under content/
GLASS_ALPHA = 0.45  # the windows' opacity: a driver inside shows through


def box(name, pos, size, color, emission=None, shadows=True):
    mat = {"color": color}
    if emission:
        mat["emission"] = emission
    comp = {"type": "MeshRenderer", "mesh": "box", "material": mat}
    if not shadows:
        comp["castShadows"] = False
    return {"name": name, "position": [round(v, 3) for v in pos],
            "scale": [round(v, 3) for v in size], "components": [comp]}


def mesh(name, mesh_name, pos, scale=None, rotation=None, color=None, shadows=True, **kw):
    comp = {"type": "MeshRenderer", "mesh": mesh_name}
    if color:
        comp["material"] = {"color": color}
    if not shadows:
        comp["castShadows"] = False
    o = {"name": name, "position": [round(v, 3) for v in pos], "components": [comp]}
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale]
    if rotation is not None:
        o["rotation"] = rotation
    o.update(kw)
    return o


def group(name, children, **kw):
    o = {"name": name, "components": []}
    if children:
        o["children"] = children
    o.update(kw)
    return o


# Body shapes -------------------------------------------------------------------------------
#
# A body is a lower hull lofted along the car (stations of z, top height and half width;
# the underside follows the sill and climbs over each wheel arch), a glasshouse lofted on
# top of it (stations of z, height and half width; per segment a code: roof or windscreen
# glass "g" / paint "p", then the side "g" / "p"), and detail boxes (lights, bumpers,
# grille, plates, mirrors). game/art/CarArt.cpp meshes it; anchors() below places the parts.

def body_shape(index):
    name, kind, L, W, H, wb, r, paint, _, _ = CARS[index]
    zf, zr, hw = L / 2, -L / 2, W / 2
    sill = r * 0.62
    k = {
        # belt, bonnet drop at the nose, windscreen base (from the front), windscreen run,
        # roof end (from the back), rear base (from the back), deck end drop, roof half width
        "hatch":  (0.86, 0.14, 0.95, 0.78, 0.55, 0.32, 0.16, 0.62),
        "sedan":  (0.84, 0.14, 1.30, 0.82, 1.20, 0.55, 0.08, 0.62),
        "estate": (0.86, 0.14, 1.25, 0.80, 0.30, 0.12, 0.12, 0.64),
        "coupe":  (0.80, 0.14, 1.45, 0.86, 1.05, 0.42, 0.08, 0.60),
        "sport":  (0.74, 0.16, 1.65, 0.72, 1.30, 0.45, 0.06, 0.60),
        "suv":    (1.00, 0.12, 1.05, 0.62, 0.28, 0.10, 0.14, 0.70),
        "pickup": (1.02, 0.12, 1.25, 0.58, 2.30, 2.20, 0.10, 0.74),
        "van":    (1.02, 0.20, 0.78, 0.82, 0.06, 0.06, 0.06, 0.78),
    }[kind]
    belt, drop, ws_from_front, ws_run, roof_from_back, rear_from_back, tail_drop, roof_frac = k
    # Smaller and bigger cars keep their proportions.
    if name == "Pico":
        ws_from_front, roof_from_back, rear_from_back = 0.78, 0.40, 0.22
    if name == "Phantom":
        belt, ws_from_front, ws_run = 0.70, 1.85, 0.78
    if name == "Compact X":
        belt = 0.95
    z_ws = zf - ws_from_front
    hull = [
        [zf, belt - drop - 0.16, hw - 0.16],
        [zf - 0.10, belt - drop - 0.02, hw - 0.05],
        [zf - 0.35, belt - drop + 0.04, hw - 0.01],
        [z_ws, belt, hw],
        [zr + 0.35, belt - tail_drop * 0.3, hw],
        [zr + 0.08, belt - tail_drop, hw - 0.03],
        [zr, belt - tail_drop - 0.16, hw - 0.12],
    ]
    if kind == "van":  # a short steep nose
        hull = [[zf, belt - 0.34, hw - 0.14], [zf - 0.10, belt - 0.20, hw - 0.04],
                [zf - 0.45, belt - 0.08, hw], [z_ws, belt, hw],
                [zr + 0.08, belt, hw], [zr, belt - 0.06, hw - 0.04]]
    roof_half = hw * roof_frac / 0.9 if kind != "van" else hw - 0.06
    z_roof_front = z_ws - ws_run
    z_roof_back = zr + roof_from_back
    z_rear = zr + rear_from_back
    roof = H
    # The glasshouse: windscreen, roof split by a paint B-pillar, rear window.
    b_pillar = z_roof_front - (z_roof_front - z_roof_back) * (0.42 if kind != "van" else 0.25)
    rear_side = "p" if kind in ("sedan", "coupe", "hatch", "sport") else "g"
    if kind == "van":
        cabin = [[z_ws, belt, hw - 0.08], [z_roof_front, roof, roof_half],
                 [b_pillar + 0.06, roof, roof_half], [b_pillar - 0.06, roof, roof_half],
                 [z_roof_back, roof, roof_half], [z_rear, belt, hw - 0.08]]
        codes = ["gg", "pg", "pp", "pp", "pp"]
    elif kind == "sport" and name == "Roadster":
        # Open top: a raked windscreen frame and nothing over the seats.
        cabin = [[z_ws, belt, hw - 0.1], [z_ws - 0.42, belt + 0.36, hw - 0.2],
                 [z_ws - 0.47, belt + 0.36, hw - 0.2], [z_ws - 0.50, belt, hw - 0.1]]
        codes = ["gg", "pp", "pp"]
        roof = belt + 0.36
    else:
        cabin = [[z_ws, belt, hw - 0.1], [z_roof_front, roof, roof_half],
                 [b_pillar + 0.05, roof, roof_half], [b_pillar - 0.05, roof, roof_half],
                 [z_roof_back, roof, roof_half], [z_rear, belt + (0.02 if kind in ("sedan", "coupe") else 0), hw - 0.1]]
        codes = ["gg", "pg", "pp", "pg", "g" + rear_side]
    # Detail boxes: colour, centre, size.
    nose_top = belt - drop - 0.02
    tail_top = belt - tail_drop
    boxes = [
        ["trim", [0, sill + 0.12, zf - 0.02], [W - 0.12, 0.2, 0.16]],
        ["trim", [0, sill + 0.12, zr + 0.02], [W - 0.12, 0.2, 0.16]],
        ["dark", [0, nose_top - 0.17, zf - 0.07], [W * 0.42, 0.13, 0.16]],
        ["plate", [0, sill + 0.14, zf + 0.07], [0.5, 0.11, 0.02]],
        ["plate_rear", [0, sill + 0.33, zr - 0.005], [0.5, 0.11, 0.02]],
    ]
    for s in (-1, 1):
        boxes += [
            ["head", [s * (hw - 0.30), nose_top - 0.07, zf - 0.12], [0.34, 0.09, 0.2]],
            ["indicator", [s * (hw - 0.07), nose_top - 0.09, zf - 0.16], [0.1, 0.06, 0.16]],
            ["tail", [s * (hw - 0.22), tail_top - 0.09, zr + 0.03], [0.3, 0.12, 0.08]],
            ["paint", [s * (hw + 0.05), belt + 0.1, z_ws - 0.12], [0.12, 0.1, 0.17]],
            ["dark", [s * (hw + 0.01), belt + 0.1, z_ws - 0.05], [0.06, 0.04, 0.05]],
        ]
    boxes += [["trim", [s * (hw + 0.003), sill + 0.06, 0], [0.01, 0.09, wb - 2 * r - 0.25]] for s in (-1, 1)]
    if kind == "suv":
        boxes += [["trim", [s * (roof_half - 0.08), roof + 0.04, (z_roof_front + z_roof_back) / 2],
                   [0.05, 0.05, (z_roof_front - z_roof_back) * 0.85]] for s in (-1, 1)]
        boxes += [["trim", [0, roof + 0.06, z], [roof_half * 1.8, 0.03, 0.05]]
                  for z in (z_roof_front - 0.3, z_roof_back + 0.3)]
        boxes.append(["trim", [0, sill + 0.05, 0], [W - 0.1, 0.06, wb - 2 * r - 0.3]])
        if name == "Ranger":  # the spare wheel on the tailgate
            boxes.append(["tyre", [0, belt + 0.05, zr - 0.04], [0.62, 0.62, 0.14]])
    if kind == "estate":
        boxes += [["chrome", [s * (roof_half - 0.06), roof + 0.025, (z_roof_front + z_roof_back) / 2],
                   [0.04, 0.04, (z_roof_front - z_roof_back) * 0.9]] for s in (-1, 1)]
    if kind == "pickup":
        bed0, bed1 = zr + 0.12, z_rear - 0.06
        bl = bed1 - bed0
        boxes += [["dark", [0, belt + 0.005, (bed0 + bed1) / 2], [W - 0.22, 0.02, bl]],
                  ["paint", [0, belt + 0.13, zr + 0.06], [W - 0.02, 0.26, 0.1]],
                  ["trim", [0, belt + 0.42, bed1 - 0.02], [W * 0.88, 0.07, 0.07]]]
        boxes += [["paint", [s * (hw - 0.05), belt + 0.13, (bed0 + bed1) / 2], [0.1, 0.26, bl]] for s in (-1, 1)]
        boxes += [["trim", [s * W * 0.42, belt + 0.22, bed1 - 0.02], [0.07, 0.42, 0.07]] for s in (-1, 1)]
    if kind == "van":
        boxes += [["indicator", [s * (hw + 0.005), belt - 0.1, 0], [0.01, 0.1, L - 1.2]] for s in (-1, 1)]
        boxes += [["dark", [s * (hw + 0.004), (belt + roof) / 2 - 0.1, b_pillar - 0.7], [0.01, roof - belt, 0.03]] for s in (-1, 1)]
        boxes += [["glass", [s * 0.42, belt + 0.45, zr - 0.005], [0.62, 0.45, 0.02]] for s in (-1, 1)]
    if name == "Roadster":
        mid = z_ws - 0.95
        boxes += [["dark", [0, belt + 0.01, mid], [W - 0.42, 0.02, 1.0]],
                  ["trim", [0, belt + 0.18, mid - 0.42], [W - 0.5, 0.34, 0.12]]]
        boxes += [["dark", [s * 0.36, belt + 0.16, mid - 0.2], [0.46, 0.3, 0.12]] for s in (-1, 1)]
    if name in ("Phantom", "Bayrunner"):
        for s in (-1, 1):  # twin bonnet stripes
            boxes.append(["white", [s * 0.16, belt + 0.006, (zf + z_ws) / 2 - 0.05], [0.12, 0.01, zf - z_ws - 0.45]])
    if kind in ("sport", "coupe") or name == "Phantom":
        for s in (-1, 1):  # side intakes
            boxes.append(["dark", [s * (hw + 0.004), sill + 0.3, -wb / 2 + r + 0.45], [0.01, 0.16, 0.5]])
    arches = [[wb / 2, r + 0.06], [-wb / 2, r + 0.06]]
    return {"name": "car_body_%d" % index, "sill": round(sill, 3), "wheelRadius": r,
            "hull": [[round(v, 3) for v in st] for st in hull],
            "cabin": [[round(v, 3) for v in st] for st in cabin], "codes": codes,
            "arches": [[round(v, 3) for v in a] for a in arches],
            "boxes": [[c, [round(v, 3) for v in p], [round(v, 3) for v in sz]] for c, p, sz in boxes],
            "anchors": anchors(index, hull, cabin, roof)}


def anchors(index, hull, cabin, roof):
    """Where the parts mount: the rear deck or roof edge for spoilers, roof and plates for signs."""
    name, kind, L, W, H, wb, r, paint, _, _ = CARS[index]
    tail_z, tail_top = hull[-2][0], hull[-2][1]
    if kind in ("hatch", "estate", "suv", "van") and name != "Roadster":
        # Over the tailgate: a roof spoiler at the back edge of the roof.
        back = cabin[-2]
        spoiler = [0, back[1], back[0] - 0.02]
        roof_mount = True
    elif kind == "pickup":
        spoiler = [0, cabin[-2][1], cabin[-2][0] - 0.02]
        roof_mount = True
    else:
        spoiler = [0, tail_top, tail_z + 0.12]
        roof_mount = False
    roof_mid = (cabin[1][0] + cabin[-2][0]) / 2
    belt = hull[3][1]
    return {
            # Where a seated driver stands (story/SeatedDriver: hips 0.55 m above this), on
            # the right-hand side, behind the windscreen.
            "seat": [round(-W * 0.21, 3), round(belt - 0.85, 3), round(cabin[0][0] - 0.85, 3)],"spoiler": [round(v, 3) for v in spoiler], "roofMount": roof_mount,
            "roof": [0, round(roof, 3), round(roof_mid, 3)],
            # Learner plates sit beside the number plates, on the driver's side.
            "plateFront": [round(-(W / 2 - 0.5), 3), round(r * 0.62 + 0.14, 3), round(L / 2 + 0.1, 3)],
            "plateRear": [round(-(W / 2 - 0.5), 3), round(r * 0.62 + 0.33, 3), round(-L / 2 - 0.03, 3)]}


def write_body_shapes(content_dir):
    import os
    import output
    output.write_json(os.path.join(content_dir, BODY_SHAPES), {"bodies": [body_shape(i) for i in range(len(CARS))]})


# The model prefab ---------------------------------------------------------------------------

def spoilers(index, a, W):
    name, kind = CARS[index][0], CARS[index][1]
    x, y, z = a["spoiler"]
    out = [group("Spoiler 0 Stock", [])]
    if a["roofMount"]:
        styles = [("Spoiler 1 Lip", "spoiler_roof_lip"), ("Spoiler 2 Wing", "spoiler_roof"),
                  ("Spoiler 3 GT Wing", "spoiler_roof_gt")]
    else:
        styles = [("Spoiler 1 Lip", "spoiler_lip"), ("Spoiler 2 Wing", "spoiler_wing"),
                  ("Spoiler 3 GT Wing", "spoiler_gt")]
    for nm, m in styles:
        out.append(group(nm, [mesh("Spoiler", m, (x, y, z), (W * 0.92, 1, 1))], active=False))
    if name == "Bayrunner":
        out[0]["children"] = [mesh("Spoiler", "spoiler_roof_lip", (x, y, z), (W * 0.92, 1, 1))]
    if kind == "sport":
        # Sports cars come with a small wing.
        out[0]["children"] = [mesh("Spoiler", "spoiler_wing", (x, y, z), (W * 0.9, 0.8, 0.9))]
    return out


def signs(a):
    f, rr, roof = a["plateFront"], a["plateRear"], a["roof"]
    def plates(m):
        return [mesh("Front", m, f, color=None), mesh("Rear", m, rr, rotation=[0, 180, 0])]
    return [group("Sign 0 None", []),
            group("Sign 1 L Plates", plates("sign_l_plate"), active=False),
            group("Sign 2 School Sign", [mesh("Roof Sign", "sign_school_roof", roof)], active=False),
            group("Sign 3 P Plates", plates("sign_p_plate"), active=False)]


def model(index):
    name, kind, L, W, H, wb, r, paint, _, _ = CARS[index]
    shape = body_shape(index)
    a = shape["anchors"]
    paints = [paint] + [p for p in ALT_PAINTS if max(abs(p[i] - paint[i]) for i in range(3)) > 0.25][:3]
    colors = [mesh("Body Paint %d" % (k + 1), shape["name"], (0, 0, 0), color=p + [1], active=k == 0)
              for k, p in enumerate(paints)]
    track = W - 0.26
    ws = r / 0.33
    wheels = []
    for zs, zn in ((1, "F"), (-1, "R")):
        for xs, xn in ((-1, "L"), (1, "R")):
            wid = "wheel-" + (zn + xn).lower()
            # Every rim set rides on the wheel; its set's object shows or hides it.
            rims = [{"name": "Rim %d" % k, "id": "rim-%d-%s" % (k, (zn + xn).lower()), "active": k == 0,
                     "components": [{"type": "MeshRenderer", "mesh": rim}]} for k, rim in enumerate(RIMS)]
            wheels.append({"name": "Wheel " + zn + xn, "id": wid,
                           "position": [round(xs * track / 2, 3), r, round(zs * wb / 2, 3)],
                           "scale": [1, round(ws, 3), round(ws, 3)],
                           "components": [{"type": "MeshRenderer", "mesh": "tyre"}], "children": rims})
    rim_sets = [group("Rims %d" % k, [], id="rims-%d" % k, active=k == 0) for k in range(len(RIMS))]
    for k, o in enumerate(rim_sets):
        o["components"] = [{"type": "RimSet", "rims": ["rim-%d-%s" % (k, w) for w in ("fl", "fr", "rl", "rr")]}]
    spoiler_list = spoilers(index, a, W)
    sign_list = signs(a)
    for k, o in enumerate(spoiler_list):
        o["id"] = "spoiler-%d" % k
    for k, o in enumerate(sign_list):
        o["id"] = "sign-%d" % k
    for k, o in enumerate(colors):
        o["id"] = "paint-%d" % k
    dress = {"type": "ShowCustomizedVehicle", "carNumber": index,
             "spoilers": [o["id"] for o in spoiler_list], "signs": [o["id"] for o in sign_list],
             "colorMats": [o["id"] for o in colors], "rims": [o["id"] for o in rim_sets]}
    lamps, placement = reverse_lights(shape)
    # The glass is see-through (drawn after the opaque world), tinted by its vertex colours.
    glass = mesh("Glass", shape["name"] + "_glass", (0, 0, 0), color=[1, 1, 1, GLASS_ALPHA], shadows=False)
    # Everything sprung rides in "Body", so a shake or a bump moves it over the wheels.
    body = group("Body", colors + [glass, group("Spoilers", spoiler_list), group("Signs", sign_list)] + lamps,
                 id="car-body")
    children = [body] + wheels + [group("Rim Sets", rim_sets)]
    return {"name": "Car%d" % index, "components": [dress, placement], "children": children}


def reverse_lights(shape):
    """Two reverse lamps inboard of the tail lights, and the SetReverseLightsPosition that
    places them at start: flush with the tail in driving-school levels, standing a little
    proud in the parking levels, whose close cameras look at the back of the car."""
    tx, ty, tz = [b[1] for b in shape["boxes"] if b[0] == "tail"][0]
    rear = round(tz - 0.025, 3)
    inboard = abs(tx) - 0.3
    lamps = [{"name": "Reverse Light", "id": "reverse-" + side, "position": [round(s * inboard, 3), round(ty, 3), rear],
              "scale": [0.14, 0.1, 0.04],
              "components": [{"type": "MeshRenderer", "mesh": "box", "castShadows": False,
                              "material": {"color": REVERSE, "emission": [0.2, 0.2, 0.19, 1]}}]}
             for s, side in ((-1, "l"), (1, "r"))]
    placement = {"type": "SetReverseLightsPosition", "reverseLights": ["reverse-l", "reverse-r"],
                 "zPosParkingMode": round(rear - 0.02, 3), "zPosDrivingMode": rear}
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
            # The rough-road shake plays this: the body rocks on its springs for 1.5 s.
            {"type": "TweenAnimation", "target": "car-body", "kind": "ShakeRotation", "endValue": [4, 1.5, 6],
             "duration": 1.5, "vibrato": 14, "autoPlay": False},
            {"type": "CarController", "maxSpeed": top, "wheelbase": wb, "track": round(track, 3),
             "wheelRadius": r, "centerOfMass": [0, 0.45, 0.1], "wheels": wheels,
             "driveType": "RearWheels" if kind in ("sport", "pickup", "coupe") else "FrontWheels"},
        ],
    }
