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
import hud  # noqa: E402
import output  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

CONFETTI_COLOURS = [[1, 0.3, 0.3, 1], [1, 0.85, 0.2, 1], [0.3, 0.8, 1, 1], [0.4, 1, 0.4, 1], [1, 0.5, 0.9, 1]]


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


def confetti(name, pos, active=False, burst=90):
    return obj(name, pos, (0, 0, 0), None, [{
        "type": "ParticleSystem", "duration": 2.0, "looping": False, "playOnAwake": True,
        "startLifetime": [1.2, 2.0], "startSpeed": [4, 7], "startSize": [0.12, 0.22],
        "randomColors": CONFETTI_COLOURS, "gravityModifier": 0.6, "rateOverTime": 0, "burstCount": burst,
        "maxParticles": 200, "shape": "Cone", "angle": 30, "radius": 0.4, "simulationSpace": "World"}],
        active=active)


write_json = output.write_json


class ModeInfo:
    """What the scene generator needs of a mode of content/modes.json."""
    def __init__(self, m):
        self.name = m["name"]
        self.lesson = m["table"] == "levelBehaviours"
        self.steer_with_wheel = m.get("steerWithWheel", False)


def catalogue():
    return [ModeInfo(m) for m in output.read_jsonc(os.path.join(CONTENT, "modes.json"))["modes"]]


def mode_scene(info):
    mode = info.name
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

    # The levels are built from content/levels when the scene loads (content/modes.json).
    objects.append({"levels": mode})
    objects.append(obj("Cars", children=[
        {"prefab": "cars/Car%d" % c, "id": "car-%d" % c, "active": False,
         "set": {"CarController": {"gearSelector": "gear-selector", "gearButton": "gear-button"}}}
        for c in range(len(cars.CARS))]))

    gm = {"type": "GameManager",
          "gears": ["gear-d", "gear-r"], "gearsSprites": ["btn_green", "btn_red"],
          "cars": ["car-%d" % c for c in range(len(cars.CARS))],
          "gearBtn": "gear-button", "chaseCamera": "chase", "steering": "steering-wheel",
          "musicSource": "music", "ot_Tut_Image": "ot-hint",
          "levels": "Levels", "lessonBar": "lesson-bar", "lessonFill": "lesson-fill",
          "instructionBox": "instruction-box", "instructionText": "instruction-text",
          "levelControls": "hud-controls", "lessonIcon": "lesson-icon"}
    objects.append(obj("GameManager", comps=[gm], children=[
        obj("Music", comps=[{"type": "AudioSource", "id": "music", "clip": "level_music", "loop": True,
                             "volume": 0.5, "playOnAwake": True}])]))
    objects.extend(hud.build(info))
    return {"name": mode, "objects": objects}


def main():
    for i in range(len(cars.CARS)):
        write_json(os.path.join(CONTENT, "prefabs", "cars", "Car%dModel.json" % i), cars.model(i))
        write_json(os.path.join(CONTENT, "prefabs", "cars", "Car%d.json" % i), cars.drivable(i))
    write_json(os.path.join(CONTENT, "animations", "level_cleared_camera.json"), {
        "length": 1.5,
        "tracks": [{"path": "Cheer", "property": "active",
                    "keys": [{"time": 0, "value": False}, {"time": 0.05, "value": True}]}]})
    for info in catalogue():
        write_json(os.path.join(CONTENT, "scenes", info.name + ".json"), mode_scene(info))
    output.finish(ROOT)


if __name__ == "__main__":
    main()
