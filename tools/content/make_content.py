#!/usr/bin/env python3
"""Writes the garage cars and the three mode scenes ("Career", "Advanced", "One Touch").

    python3 tools/content/make_content.py

The scripts here are the source of truth: content/prefabs/cars/*.json and
content/scenes/{Career,Advanced,One Touch}.json are generated (content/GENERATED.md says
so); change the tables and run this again rather than editing the output.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import cars  # noqa: E402
import levels  # noqa: E402
import markings  # noqa: E402
import hud  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

ASPHALT = [0.6, 0.61, 0.64, 1]  # mid-grey once the dark asphalt texture is applied
LINE = [0.97, 0.97, 0.95, 1]
GOAL_GLOW = [1.0, 0.82, 0.15, 1]
CONFETTI_COLOURS = [[1, 0.3, 0.3, 1], [1, 0.85, 0.2, 1], [0.3, 0.8, 1, 1], [0.4, 1, 0.4, 1], [1, 0.5, 0.9, 1]]
PARKED_PAINT = [[0.75, 0.2, 0.2], [0.25, 0.45, 0.8], [0.85, 0.85, 0.85], [0.3, 0.6, 0.35],
                [0.2, 0.2, 0.22], [0.95, 0.7, 0.2]]


def r3(v):
    return [round(x, 3) for x in v]


def mr(mesh, color, **kw):
    mat = {"color": color}
    for k in ("texture", "tiling", "emission", "unlit"):
        if k in kw:
            mat[k] = kw.pop(k)
    c = {"type": "MeshRenderer", "mesh": mesh, "material": mat}
    c.update(kw)
    return c


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, **kw):
    o = {"name": name}
    o.update(kw)
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else scale
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def fwd(yaw, d):
    r = math.radians(yaw)
    return math.sin(r) * d, math.cos(r) * d


def bay_visual(name, x, z, yaw, w, l, glow=False):
    comps = [mr("parking_bay", GOAL_GLOW if glow else LINE, emission=[0.9, 0.7, 0.1, 1] if glow else [0.15, 0.15, 0.15, 1],
                receiveShadows=False, castShadows=False)]
    # the bay mesh is open at -z: turn it so the open end faces the way the car comes in
    return obj(name, (x, 0, z), (0, yaw, 0), (w / 2.5, 1, l / 5.0), comps)


def parked_car(i, x, z, yaw, kind):
    paint = PARKED_PAINT[i % len(PARKED_PAINT)] + [1]
    size = {"car": (1.8, 1.5, 4.2), "van": (1.9, 2.1, 4.9), "pickup": (1.9, 1.8, 5.3)}[kind]
    return obj("Parked %s %d" % (kind, i + 1), (x, 0, z), (0, yaw, 0), None, [
        mr(kind, paint),
        {"type": "BoxCollider", "size": [size[0], size[1] - 0.2, size[2]], "center": [0, 0.2 + (size[1] - 0.2) / 2, 0]}])


def environment(L):
    kids = []
    for i, (x, z, w, l, yaw) in enumerate(L.pads):
        kids.append(obj("Asphalt %d" % (i + 1), (x, 0.01 + 0.002 * i, z), (0, yaw, 0), (w, 1, l),
                        [mr("plane", ASPHALT, texture="asphalt", tiling=[max(1, round(w / 6)), max(1, round(l / 6))],
                            castShadows=False)]))
    for i, (x, z, yaw, w, l) in enumerate(L.bays):
        kids.append(bay_visual("Bay %d" % (i + 1), x, z, yaw, w, l))
    lines, road_kerbs = markings.build(L)
    # above every pad, so no marking fights the asphalt where pads overlap
    y = 0.01 + 0.002 * len(L.pads) + 0.004
    for i, (x, z, length, yaw, dashed) in enumerate(lines):
        kids.append(obj("%s %d" % ("Centre Dash" if dashed else "Edge Line", i + 1), (x, y, z), (0, yaw, 0),
                        (0.1, 1, length), [mr("plane", LINE, emission=[0.15, 0.15, 0.15, 1],
                                              castShadows=False, receiveShadows=True)]))
    for i, (x, z, length, yaw) in enumerate(L.kerbs + road_kerbs):
        kids.append(obj("Kerb %d" % (i + 1), (x, 0, z), (0, yaw, 0), (1, 1, length),
                        [mr("kerb", [0.85, 0.85, 0.85, 1], texture="kerb", tiling=[1, length / 2])]))
    for i, (x, z) in enumerate(L.trees):
        kids.append(obj("Tree %d" % (i + 1), (x, 0, z), None, None, [mr("tree", [1, 1, 1, 1])]))
    return obj("Environment", children=kids)


def props(L):
    kids = [parked_car(i, *p) for i, p in enumerate(L.parked)]
    for i, (x, z) in enumerate(L.cones):
        kids.append(obj("Cone %d" % (i + 1), (x, 0, z), None, None, [
            mr("traffic_cone", [1, 0.5, 0.1, 1]),
            {"type": "BoxCollider", "size": [0.4, 0.7, 0.4], "center": [0, 0.35, 0]}]))
    for i, (x, z, yaw) in enumerate(L.arrows):
        kids.append(obj("Arrow %d" % (i + 1), (x, 0.05, z), (0, yaw, 0), (3.2, 2, 3.2), [
            mr("arrow", [0.2, 0.85, 1.0, 1], emission=[0.1, 0.55, 0.8, 1], castShadows=False),
            {"type": "TweenAnimation", "kind": "PunchScale", "endValue": [0.25, 0, 0.25], "duration": 1.0,
             "loops": -1, "loopType": "Restart", "autoPlay": True}]))
    return obj("Props", children=kids)


def confetti(name, pos, active=False, burst=90):
    return obj(name, pos, (0, 0, 0), None, [{
        "type": "ParticleSystem", "duration": 2.0, "looping": False, "playOnAwake": True,
        "startLifetime": [1.2, 2.0], "startSpeed": [4, 7], "startSize": [0.12, 0.22],
        "randomColors": CONFETTI_COLOURS, "gravityModifier": 0.6, "rateOverTime": 0, "burstCount": burst,
        "maxParticles": 200, "shape": "Cone", "angle": 30, "radius": 0.4, "simulationSpace": "World"}],
        active=active)


def goal_career(L, controls_id):
    g = L.goal
    x, z, yaw, w, l = g["x"], g["z"], g["yaw"], g["w"], g["l"]
    kids = [bay_visual("Bay Lines", 0, 0, 0, w, l, glow=True),
            obj("Glow", (0, 0.02, 0), None, (w - 0.2, 1, l - 0.2),
                [mr("plane", [0.3, 1.0, 0.4, 0.28], emission=[0.1, 0.5, 0.15, 1], castShadows=False, receiveShadows=False)]),
            confetti("Confetti Left", (-w / 2 - 0.8, 0.2, 0)),
            confetti("Confetti Right", (w / 2 + 0.8, 0.2, 0))]
    if g.get("parallel"):
        # a parallel bay is entered sideways: the trigger lies towards the kerb
        trig = {"type": "BoxCollider", "isTrigger": True, "size": [0.8, 2, 2.0], "center": [-0.3 * g["side"], 1, 0]}
        # bay yaw 180 flips x, so the kerb offset is mirrored above
    else:
        trig = {"type": "BoxCollider", "isTrigger": True, "size": [max(0.8, w - 1.2), 2, 0.4], "center": [0, 1, l / 2 - 0.5]}
    comps = [trig,
             {"type": "AudioSource", "clip": "win", "playOnAwake": False},
             {"type": "ParkingScenario", "gameControls": controls_id,
              "confettis": ["Confetti Left", "Confetti Right"]}]
    # the confetti references are paths below this level's goal: filled in by the caller
    return obj("Bay", (x, 0, z), (0, yaw, 0), None, comps, kids)


def goal_destination(L, cam_anim):
    g = L.goal
    x, z, yaw, w, l = g["x"], g["z"], g["yaw"], g["w"], g["l"]
    if g.get("zone"):
        trig = {"type": "BoxCollider", "isTrigger": True, "size": [1.2, 2, 1.2], "center": [0, 1, 0.9]}
        marker = mr("plane", [1.0, 0.85, 0.2, 0.45], emission=[0.8, 0.6, 0.05, 1], castShadows=False, receiveShadows=False)
        kids = [obj("Point", (0, 0, 0)),
                bay_visual("Outline", 0, 0, 0, w, l, glow=True)]
        scale = None
        marker_obj = obj("Marker", (0, 0.03, 0), None, (w, 1, l), [marker])
        kids.append(marker_obj)
    else:
        trig = {"type": "BoxCollider", "isTrigger": True, "size": [max(0.8, w - 1.2), 2, 0.4], "center": [0, 1, l / 2 - 0.5]}
        if g.get("parallel"):
            trig = {"type": "BoxCollider", "isTrigger": True, "size": [0.8, 2, 2.0], "center": [-0.3 * g["side"], 1, 0]}
        kids = [obj("Point", (0, 0, 0)), bay_visual("Outline", 0, 0, 0, w, l, glow=True)]
    kids.append(obj("Win Effect", (0, 0.3, 0), None, None, [{
        "type": "ParticleSystem", "duration": 1.0, "looping": False, "playOnAwake": False,
        "startLifetime": [1.0, 1.8], "startSpeed": [3, 6], "startSize": [0.12, 0.22], "randomColors": CONFETTI_COLOURS,
        "gravityModifier": 0.5, "rateOverTime": 0, "burstCount": 0, "maxParticles": 320, "shape": "Cone",
        "angle": 35, "radius": 0.8, "simulationSpace": "World"}]))
    # the pulse scales this object, so the glowing pad is its own renderer
    comps = [mr("plane", [0.3, 1.0, 0.4, 0.3], emission=[0.1, 0.45, 0.15, 1], castShadows=False, receiveShadows=False),
             trig,
             {"type": "AudioSource", "playOnAwake": False},
             {"type": "DestinationTrigger", "winSfx": "win", "winParticlesEffect": ["__WIN__"],
              "sizeIncrement": 0.06, "scaleUpTime": 0.6, "delay": 0.2, "camera": cam_anim}]
    return obj("Destination", (x, 0.02, z), (0, yaw, 0), (1, 1, 1), comps, kids)


def level_object(mode, i, L, controls_id):
    n = i + 1
    lid = "level-%d" % n
    start = obj("Start", (0, 0.05, 0), (0, 0, 0), id=lid + "-start")
    route = obj("Route", comps=[{"type": "AutopilotRoute", "points": L.route}])
    if mode == "Career":
        goal = goal_career(L, controls_id)
        base = "Levels/Level %d/Goal/Bay/" % n
        goal["components"][2]["confettis"] = [base + "Confetti Left", base + "Confetti Right"]
    else:
        goal = goal_destination(L, "camera-anim")
        goal["components"][3]["winParticlesEffect"] = ["Levels/Level %d/Goal/Destination/Win Effect" % n]
    return obj("Level %d" % n, active=False, id=lid, children=[
        environment(L), start, obj("Goal", children=[goal]), props(L), route])


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def mode_scene(mode):
    if mode == "Career":
        layouts = [make() for make, _ in levels.CAREER]
    elif mode == "Advanced":
        layouts = levels.advanced()
    else:
        layouts = levels.one_touch()
    objects = []
    objects.append(obj("Sun", (0, 30, 0), (50, -35, 0), None, [
        {"type": "Light", "color": [1.0, 0.95, 0.84, 1], "intensity": 1.15, "shadows": "Soft", "shadowStrength": 0.55}]))
    objects.append(obj("Sky", comps=[{"type": "RenderSettings", "ambient": [0.52, 0.56, 0.62, 1], "fog": True,
                                       "fogColor": [0.74, 0.85, 0.94, 1], "fogStart": 70, "fogEnd": 220,
                                       "skyTop": [0.33, 0.58, 0.9, 1], "skyHorizon": [0.78, 0.88, 0.96, 1],
                                       "skyGround": [0.5, 0.58, 0.45, 1]}]))
    objects.append(obj("Ground", (0, 0, 0), None, None, [
        mr("plane", [0.55, 0.78, 0.38, 1], texture="grass", tiling=[80, 80], castShadows=False)],
        [obj("Ground Body", (0, -0.5, 0), comps=[{"type": "BoxCollider", "size": [800, 1, 800]}])]))
    objects[-1]["scale"] = [500, 1, 500]
    # a child would inherit the scale; keep the collider at the root instead
    objects[-1] = obj("Ground", comps=[], children=[
        obj("Grass", (0, 0, 0), None, (500, 1, 500), [mr("plane", [0.55, 0.78, 0.38, 1], texture="grass", tiling=[90, 90], castShadows=False)]),
        obj("Ground Body", (0, -0.5, 0), comps=[{"type": "BoxCollider", "size": [800, 1, 800]}])])
    cam_comps = [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 400,
                  "clearColor": [0.62, 0.8, 0.95, 1]},
                 {"type": "Animation", "id": "camera-anim", "clip": "level_cleared_camera", "playAutomatically": False},
                 {"type": "ChaseCamera", "id": "chase", "thirdPersonDistance": 7, "thirdPersonHeight": 3.0}]
    objects.append(obj("Camera", (0, 3, -7), None, None, cam_comps, [
        confetti("Cheer", (0, -0.25, 0.8), active=False, burst=60),
        obj("Cleared Confetti", (0, 0, 0.7), None, None, [{
            "type": "ParticleSystem", "duration": 3.0, "looping": True, "playOnAwake": True,
            "startLifetime": [1.5, 2.5], "startSpeed": [0.2, 0.5], "startSize": [0.015, 0.03], "randomColors": CONFETTI_COLOURS,
            "gravityModifier": 0.05, "rateOverTime": 40, "burstCount": 20, "maxParticles": 150, "shape": "Sphere",
            "radius": 0.35, "simulationSpace": "Local"}], active=False, id="cleared-confetti")], tag="MainCamera"))

    level_objs = [level_object(mode, i, L, "hud-controls") for i, L in enumerate(layouts)]
    objects.append(obj("Levels", children=level_objs))
    objects.append(obj("Cars", children=[
        {"prefab": "cars/Car%d" % c, "id": "car-%d" % c, "active": False,
         "set": {"CarController": {"gearSelector": "gear-selector", "gearButton": "gear-button"}}}
        for c in range(len(cars.CARS))]))

    gm = {"type": "GameManager",
          "gears": ["gear-d", "gear-r"], "gearsSprites": ["btn_green", "btn_red"],
          "cars": ["car-%d" % c for c in range(len(cars.CARS))],
          "gearBtn": "gear-button", "chaseCamera": "chase", "steering": "steering-wheel",
          "musicSource": "music", "ot_Tut_Image": "ot-hint",
          "levelBehaviours": [], "advancedModeBehaviours": [], "otModeBehaviours": []}
    for i in range(len(layouts)):
        lid = "level-%d" % (i + 1)
        if mode == "Career":
            gm["levelBehaviours"].append({
                "fillerAmount": 0.25, "bar": "lesson-bar", "fillableBar": "lesson-fill", "positionRef": lid + "-start",
                "levelObj": lid, "instructionBox": "instruction-box", "instructionsText": "instruction-text",
                "instructions": levels.CAREER[i][1], "gameplay": "hud-controls", "barIconImage": "lesson-icon",
                "barIcon": "star", "showInstructions": True, "showHealthBar": False})
        else:
            rec = {"parkingEnv": "Levels/Level %d/Environment" % (i + 1), "level": lid,
                   "carPosRef": lid + "-start", "gameplayControls": "hud-controls"}
            gm["advancedModeBehaviours" if mode == "Advanced" else "otModeBehaviours"].append(rec)
    objects.append(obj("GameManager", comps=[gm], children=[
        obj("Music", comps=[{"type": "AudioSource", "id": "music", "clip": "level_music", "loop": True,
                             "volume": 0.5, "playOnAwake": True}])]))
    objects.extend(hud.build(mode))
    return {"name": mode, "objects": objects}


def main():
    for i in range(len(cars.CARS)):
        write_json(os.path.join(CONTENT, "prefabs", "cars", "Car%dModel.json" % i), cars.model(i))
        write_json(os.path.join(CONTENT, "prefabs", "cars", "Car%d.json" % i), cars.drivable(i))
    write_json(os.path.join(CONTENT, "animations", "level_cleared_camera.json"), {
        "length": 1.5,
        "tracks": [{"path": "Cheer", "property": "active",
                    "keys": [{"time": 0, "value": False}, {"time": 0.05, "value": True}]}]})
    for mode in ("Career", "Advanced", "One Touch"):
        write_json(os.path.join(CONTENT, "scenes", mode + ".json"), mode_scene(mode))


if __name__ == "__main__":
    main()
