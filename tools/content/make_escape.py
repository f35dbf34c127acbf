#!/usr/bin/env python3
"""Writes content/scenes/CarEscape.json, the car-escape puzzle: 20 jammed lots of rising
difficulty, and content/prefabs/escape/CrashEffect.json.

    python3 tools/content/make_escape.py            # from the lots in escape_lots.json
    python3 tools/content/make_escape.py --search   # draw the lots again (a few minutes)

A lot is a 6 x 6 grid of 2.6 m lanes. Each car fills 2 or 3 cells of its lane, one unit
(1 m) shorter than them, and a car sent along its lane drives until it touches something,
then steps one unit back: so cars always come to rest on whole cells, and the lot plays as
a sliding puzzle whose moves go as far as they can. The red target car leaves through the
gap in the right-hand kerb of row 2. The lots are drawn at random from a fixed seed and
kept by their fewest moves (the same search as game/escape/EscapeSolver), easy first;
the C++ solver proves each one in a test and EscapeLot.minimumMoves records the minimum.
"""
import json
import os
import random
import sys
from collections import deque

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hud  # noqa: E402  the level-cleared, pause and loading panels of the mode scenes
import output  # noqa: E402
from make_content import obj, r3  # noqa: E402  the scene-object helpers

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "scenes", "CarEscape.json")
PREFAB = os.path.join(ROOT, "content", "prefabs", "escape", "CrashEffect.json")
LOT_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "escape_lots.json")

COLS, ROWS, CELL = 6, 6, 2.6
EXIT_ROW = 2
LOTS = 20
ORIGIN = (-COLS * CELL / 2, -ROWS * CELL / 2)  # world x, z of cell (0, 0)'s corner
EDGE_X = ORIGIN[0] + COLS * CELL
WALL_GAP = 0.5  # a wall face stands this far out, so a car stopped against it sits on whole cells
PAINT = [[0.2, 0.45, 0.85], [0.95, 0.75, 0.15], [0.3, 0.65, 0.35], [0.85, 0.85, 0.88], [0.2, 0.22, 0.26],
         [0.55, 0.3, 0.7], [0.95, 0.5, 0.15], [0.25, 0.7, 0.8]]
TARGET_PAINT = [0.9, 0.12, 0.12]
# Fewest moves wanted for each lot in turn (the nearest available is taken).
WANTED = [2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 12]


# The puzzle ------------------------------------------------------------------------------

def cells(car):
    col, row, length, horiz = car
    return [(col + k, row) if horiz else (col, row + k) for k in range(length)]


def slide(cars, i, d, target):
    """The lot after car i drives in direction d; (None, False) if it cannot move."""
    taken = {c for j, car in enumerate(cars) if j != i for c in cells(car)}
    col, row, length, horiz = cars[i]
    pos = col if horiz else row
    limit = COLS if horiz else ROWS
    start = pos

    def free(p):
        cell = (p, row) if horiz else (col, p)
        return 0 <= p < limit and cell not in taken
    if d > 0:
        while free(pos + length):
            pos += 1
        if i == target and pos + length == limit:
            return None, True
    else:
        while free(pos - 1):
            pos -= 1
    if pos == start:
        return None, False
    moved = list(cars)
    moved[i] = (pos, row, length, horiz) if horiz else (col, pos, length, horiz)
    return tuple(moved), False


def solve(cars, target=0, limit=200000):
    """Fewest moves to free the target car, or None."""
    start = tuple(cars)
    seen = {start: 0}
    queue = deque([start])
    while queue:
        state = queue.popleft()
        for i in range(len(state)):
            for d in (1, -1):
                nxt, out = slide(state, i, d, target)
                if out:
                    return seen[state] + 1
                if nxt is None or nxt in seen:
                    continue
                if len(seen) >= limit:
                    return None
                seen[nxt] = seen[state] + 1
                queue.append(nxt)
    return None


def random_lot(rng, count):
    cars = [(rng.randint(0, 1), EXIT_ROW, 2, True)]
    taken = set(cells(cars[0]))
    tries = 0
    while len(cars) < count and tries < 400:
        tries += 1
        horiz = rng.random() < 0.45
        length = 3 if rng.random() < 0.3 else 2
        if horiz:
            row = rng.randrange(ROWS)
            if row == EXIT_ROW:
                continue  # nothing but the target leaves by the exit
            car = (rng.randint(0, COLS - length), row, length, True)
        else:
            car = (rng.randrange(COLS), rng.randint(0, ROWS - length), length, False)
        if any(c in taken for c in cells(car)):
            continue
        cars.append(car)
        taken.update(cells(car))
    return cars


def pick_lots():
    rng = random.Random(20261224)
    found = {}
    needed = {w: WANTED.count(w) for w in WANTED}
    for attempt in range(4000):
        if all(len(found.get(w, [])) >= c for w, c in needed.items()):
            break
        count = 6 + attempt % 8
        cars = random_lot(rng, count)
        n = solve(cars, limit=20000)
        if n is None or n < 2:
            continue
        found.setdefault(n, [])
        if len(found[n]) < 4:
            found[n].append(cars)
    lots, used = [], set()
    for want in WANTED:
        for n in sorted(found, key=lambda k: (abs(k - want), -k)):
            pool = [c for c in found[n] if id(c) not in used]
            if pool:
                used.add(id(pool[0]))
                lots.append((n, pool[0]))
                break
    lots.sort(key=lambda lot: lot[0])
    return lots


# The scene -------------------------------------------------------------------------------

def mr(mesh, color, **kw):
    mat = {"color": color}
    for k in ("texture", "tiling", "emission"):
        if k in kw:
            mat[k] = kw.pop(k)
    c = {"type": "MeshRenderer", "mesh": mesh, "material": mat}
    c.update(kw)
    return c




def centre(col, row, length, horiz):
    """Local to the lot, whose position is cell (0, 0)'s corner."""
    x = (col + (length / 2 if horiz else 0.5)) * CELL
    z = (row + (0.5 if horiz else length / 2)) * CELL
    return x, z


def escape_car(lot, k, car, target):
    col, row, length, horiz = car
    x, z = centre(*car)
    cid = "lot%d-car%d" % (lot, k)
    body_len = length * CELL - 1
    paint = TARGET_PAINT if target else PAINT[(k * 3 + lot) % len(PAINT)]
    mesh, model_len = ("car", 4.2) if length == 2 else ("van", 4.9)
    kids = [obj("Body", (0, 0, 0), None, (1, 1, round(body_len / model_len, 3)), [mr(mesh, paint + [1])],
                id=cid + "-body")]
    lights = []
    if target:
        for side, lx in (("Left", -0.6), ("Right", 0.6)):
            kids.append(obj("Headlight " + side, (lx, 0.75, body_len / 2 + 0.02), None, (0.45, 0.22, 0.05),
                            [mr("box", [1, 0.95, 0.7, 1], emission=[1, 0.9, 0.5, 1])], active=False,
                            id=cid + "-light-" + side.lower()))
            lights.append(cid + "-light-" + side.lower())
        kids.append(obj("Beam", (0, 0.05, body_len / 2 + 2.2), None, (2.2, 1, 4),
                        [mr("plane", [1, 0.95, 0.6, 0.35], emission=[0.9, 0.8, 0.4, 1], castShadows=False,
                            receiveShadows=False)], active=False, id=cid + "-beam"))
        lights.append(cid + "-beam")
    cross = "FreezePositionZ" if horiz else "FreezePositionX"
    comps = [
        {"type": "BoxCollider", "size": [1.8, 1.3, round(body_len, 3)], "center": [0, 0.85, 0]},
        {"type": "Rigidbody", "mass": 1200, "useGravity": False, "isKinematic": True,
         "constraints": ["FreezePositionY", cross, "FreezeRotation"]},
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "CarEscape", "car": cid, "dirVector": [1, 0, 0] if horiz else [0, 0, 1], "speed": 9,
         "swipeRange": 40, "tapRange": 12, "headLights": lights, "raycastPos": 0.8, "hitSfx": "crash",
         "shakeRotation": [0, 8, 0], "target": cid + "-body", "collisionEffect": "escape/CrashEffect"},
    ]
    extra = {"tag": "Player"} if target else {}
    return obj("Target Car" if target else "Car %d" % k, (x, 0, z), (0, 90 if horiz else 0, 0), None, comps, kids,
               id=cid, **extra)


def lot_object(lot, minimum, cars):
    kids = [escape_car(lot, k, car, k == 0) for k, car in enumerate(cars)]
    props = ["lot%d-car%d" % (lot, k) for k in range(len(cars))]
    return obj("Lot %d" % lot, (ORIGIN[0], 0, ORIGIN[1]), None, None, [
        {"type": "EscapeLot", "columns": COLS, "rows": ROWS, "cellSize": CELL, "minimumMoves": minimum},
        {"type": "CarEscapeLevelAnimator", "props": props, "infoPointer": "tutorial-pointer"},
    ], kids, id="lot%d" % lot, active=False)


def wall(name, x, z, sx, sz):
    return obj(name, (x, 0, z), None, None, [
        {"type": "BoxCollider", "size": [sx, 1.2, sz], "center": [0, 0.6, 0]}], [
        obj("Kerb", (0, 0, 0), None, (sx, 0.5, sz), [mr("box", [0.86, 0.86, 0.86, 1], texture="barrier",
                                                      tiling=[max(1, round(max(sx, sz) / 2)), 1])])])


def lot_ground():
    w, d = COLS * CELL, ROWS * CELL
    cx, cz = ORIGIN[0] + w / 2, ORIGIN[1] + d / 2
    t = 0.6  # wall thickness
    kids = [obj("Asphalt", (cx, 0.01, cz), None, (w + 2, 1, d + 2),
                [mr("plane", [0.62, 0.63, 0.66, 1], texture="asphalt", tiling=[4, 4], castShadows=False)]),
            obj("Exit Road", (EDGE_X + 15, 0.012, ORIGIN[1] + (EXIT_ROW + 0.5) * CELL), None, (30, 1, CELL + 0.6),
                [mr("plane", [0.62, 0.63, 0.66, 1], texture="asphalt", tiling=[8, 1], castShadows=False)])]
    for i in range(1, COLS):
        kids.append(obj("Lane Line %d" % i, (ORIGIN[0] + i * CELL, 0.02, cz), None, (0.08, 1, d),
                        [mr("plane", [0.95, 0.95, 0.92, 1], emission=[0.15, 0.15, 0.15, 1], castShadows=False)]))
    for i in range(1, ROWS):
        kids.append(obj("Row Line %d" % i, (cx, 0.021, ORIGIN[1] + i * CELL), None, (w, 1, 0.08),
                        [mr("plane", [0.95, 0.95, 0.92, 0.6], emission=[0.1, 0.1, 0.1, 1], castShadows=False)]))
    left, right = ORIGIN[0] - WALL_GAP - t / 2, EDGE_X + WALL_GAP + t / 2
    bottom, top = ORIGIN[1] - WALL_GAP - t / 2, ORIGIN[1] + d + WALL_GAP + t / 2
    span = d + 2 * (WALL_GAP + t)
    gap0, gap1 = ORIGIN[1] + EXIT_ROW * CELL, ORIGIN[1] + (EXIT_ROW + 1) * CELL
    low_len, high_len = gap0 - (bottom - t / 2), (top + t / 2) - gap1
    kids += [wall("Wall Left", left, cz, t, span), wall("Wall Bottom", cx, bottom, w + 2 * WALL_GAP, t),
             wall("Wall Top", cx, top, w + 2 * WALL_GAP, t),
             wall("Wall Right Low", right, (bottom - t / 2) + low_len / 2, t, low_len),
             wall("Wall Right High", right, gap1 + high_len / 2, t, high_len)]
    exit_z = ORIGIN[1] + (EXIT_ROW + 0.5) * CELL
    kids.append(obj("Exit Arrow", (EDGE_X + 3.5, 0.03, exit_z), (0, 90, 0), (2.2, 1.5, 2.2), [
        mr("arrow", [0.2, 0.85, 1.0, 1], emission=[0.1, 0.55, 0.8, 1], castShadows=False),
        {"type": "TweenAnimation", "kind": "PunchScale", "endValue": [0.2, 0, 0.2], "duration": 1.0, "loops": -1,
         "loopType": "Restart", "autoPlay": True}]))
    # The target car's way out is clear once its ray along +X first meets this marker.
    kids.append(obj("Path Enabler", (EDGE_X + 2.0, 0, exit_z), None, None, [
        {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 3, CELL], "center": [0, 1.5, 0]}]))
    kids.append(obj("Destination", (EDGE_X + 9, 0.02, exit_z), (0, 90, 0), None, [
        mr("plane", [0.3, 1.0, 0.4, 0.3], emission=[0.1, 0.45, 0.15, 1], castShadows=False, receiveShadows=False),
        {"type": "BoxCollider", "isTrigger": True, "size": [CELL, 2, 1.0], "center": [0, 1, 0]},
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "DestinationTrigger", "winSfx": "win", "winParticlesEffect": ["Lot Ground/Destination/Win Effect"],
         "sizeIncrement": 0.06, "scaleUpTime": 0.6, "delay": 0.2}], [
        obj("Point", (0, 0, 0)),
        obj("Win Effect", (0, 0.3, 0), None, None, [{
            "type": "ParticleSystem", "duration": 1.0, "looping": False, "playOnAwake": False,
            "startLifetime": [1.0, 1.8], "startSpeed": [3, 6], "startSize": [0.12, 0.22],
            "randomColors": [[1, 0.3, 0.3, 1], [1, 0.85, 0.2, 1], [0.3, 0.8, 1, 1], [0.4, 1, 0.4, 1]],
            "gravityModifier": 0.5, "rateOverTime": 0, "burstCount": 0, "maxParticles": 320, "shape": "Cone",
            "angle": 35, "radius": 0.8, "simulationSpace": "World"}])]))
    for i, (x, z) in enumerate([(-13, -9), (-14, 4), (-12, 11), (12, 11), (13, -10), (20, 8), (22, -6)]):
        kids.append(obj("Tree %d" % (i + 1), (x, 0, z), None, None, [mr("tree", [1, 1, 1, 1])]))
    return obj("Lot Ground", children=kids)


# The HUD -----------------------------------------------------------------------------------

def keypad():
    keys = []
    for k, ch in enumerate("1234567890"):
        r, c = divmod(k, 5)
        keys.append(hud.ui("Key " + ch, hud.rect(((c - 2) * 96, 20 - r * 96), (84, 84)),
                           [hud.image("btn_blue"), hud.button([hud.call("tester-panel", "Type", ch, component="TextEntry")])],
                           [hud.label("Label", ch, (0, 0), (84, 84), 40, True)]))
    keys.append(hud.ui("Erase", hud.rect((-110, -190), (200, 80)),
                       [hud.image("btn_orange"), hud.button([hud.call("tester-panel", "Erase", component="TextEntry")])],
                       [hud.label("Label", "ERASE", (0, 0), (200, 80), 28, True)]))
    keys.append(hud.ui("Go", hud.rect((110, -190), (200, 80)),
                       [hud.image("btn_green"),
                        hud.button([hud.call("tester", "SetLevelNum", {"ref": "tester-text"}),
                                    hud.call("tester", "ShowLevel")])],
                       [hud.label("Label", "SHOW LOT", (0, 0), (200, 80), 28, True)]))
    window = hud.ui("Window", hud.rect((0, 0), (620, 600)), [hud.image("panel", hud.SOLID_DARK)], [
        hud.label("Title", "Level tester", (0, 250), (560, 60), 40, True),
        hud.label("Help", "Type a level index, 0 to 19 (lot 1 is 0)", (0, 200), (560, 40), 24),
        hud.ui("Field", hud.rect((0, 130), (300, 76)), [hud.image("rounded", [1, 1, 1, 1], raycast=False)], [
            hud.ui("Text", hud.rect((0, 0), (280, 70)), [hud.text("", 44, True, [0.1, 0.14, 0.2, 1])],
                   id="tester-text")]),
        hud.ui("Close", hud.rect((-40, -40), (70, 70), (1, 1)),
               [hud.image("round_button"), hud.button([hud.call("tester-panel", "Hide", {"ref": "tester-panel"},
                                                                component="MenuScreens")])],
               [hud.ui("Icon", hud.rect((0, 0), (40, 40)), [hud.image("close", [0.9, 0.26, 0.22, 1], raycast=False)])]),
    ] + keys)
    return hud.ui("Tester Panel", hud.rect(stretch=True),
                  [hud.image("", hud.DIM), {"type": "TextEntry", "label": "tester-text", "maxLength": 3},
                   {"type": "MenuScreens"}],
                  [window], active=False, id="tester-panel")


def top_bar():
    pause = hud.icon_button("Pause", "round_button", "pause", (70, -70), (96, 96), (0, 1),
                            [hud.call("GuiManager", "GamePaused"), hud.call("HUD/Top Bar/Pause", "_onclick_pause")],
                            extra=[{"type": "_button"}])
    hint = hud.icon_button("Hint", "btn_yellow", "info", (-70, -70), (96, 96), (1, 1),
                           [hud.call("Escape HUD", "ShowHint")])
    lots = hud.icon_button("Lots", "round_button", "menu", (-180, -70), (96, 96), (1, 1),
                           [hud.call("tester-panel", "Show", {"ref": "tester-panel"}, component="MenuScreens")])
    moves = hud.ui("Moves", hud.rect((0, -60), (420, 70), (0.5, 1)), [hud.image("rounded", hud.DARK, raycast=False)], [
        hud.ui("Lot", hud.rect((-130, 0), (150, 60)), [hud.text("LOT 1", 30, True, hud.YELLOW)], id="lot-text"),
        hud.label("Caption", "MOVES", (10, 0), (120, 60), 24, True),
        hud.ui("Count", hud.rect((95, 0), (60, 60)), [hud.text("0", 34, True)], id="moves-text"),
        hud.label("Best Caption", "BEST", (150, 12), (70, 30), 16, True),
        hud.ui("Best", hud.rect((150, -12), (70, 30)), [hud.text("0", 22, True, hud.YELLOW)], id="best-text"),
    ])
    return hud.ui("Top Bar", hud.rect(stretch=True), [], [pause, hint, lots, moves])


def tutorial_pointer():
    hand = hud.ui("Hand", hud.rect((-270, 0), (90, 90)), [
        hud.image("hand", raycast=False),
        {"type": "TweenAnimation", "kind": "AnchoredPosition", "endValue": [-190, 0], "duration": 0.8, "loops": -1,
         "loopType": "Restart", "ease": "InOutSine"}])
    return hud.ui("Tutorial Pointer", hud.rect((0, 150), (640, 130), (0.5, 0)), [hud.image("panel", hud.DARK,
                                                                                          raycast=False)], [
        hand, hud.ui("Text", hud.rect((70, 0), (440, 110)),
                     [hud.text("Tap a car, then swipe it along its lane. Free the red car!", 26, True, wrap=True)])],
        active=False, id="tutorial-pointer")


def build_hud():
    message = hud.ui("Hint Message", hud.rect((0, 240), (700, 70), (0.5, 0)), [hud.image("rounded", hud.DARK,
                                                                                          raycast=False)],
                     [hud.ui("Text", hud.rect((0, 0), (680, 60)), [hud.text("", 26, True)], id="hint-text")],
                     active=False)
    message["id"] = "hint-message"
    canvas = {"name": "HUD", "components": [
        {"type": "Canvas", "sortingOrder": 1},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 1}],
        "children": [top_bar(), tutorial_pointer(), message, keypad(), hud.pause_panel(ghost=False), hud.cleared_panel(watch=False),
                     hud.loading_panel()]}
    # The loading panel is up in the scene file, so the swap into it is not seen; it lifts
    # once the lot is set up.
    canvas["components"].append({"type": "LoadingCurtain", "panel": "loading-panel"})
    gui = {"name": "GuiManager", "components": [
        {"type": "GuiManager", "NextBtn": "cleared-next", "NewLevelsComingSoon": "coming-soon",
         "ParticlesRendererImage": "cleared-glow", "clearedPanel": "cleared-panel", "pausePanel": "pause-panel",
         "loadingPanel": "loading-panel", "loadingBar": "loading-fill", "successSFX": "success-sfx",
         "totalCoins": "total-coins", "levelCoins": "level-coins",
         "stars": ["star-1", "star-2", "star-3"],
         "clearedPanelBtns": ["cleared-home", "cleared-restart", "cleared-next"]}],
        "children": [{"name": "Success Sound", "components": [
            {"type": "AudioSource", "id": "success-sfx", "clip": "success_jingle", "playOnAwake": False}]}]}
    escape_hud = {"name": "Escape HUD", "components": [
        {"type": "CarEscapeHint", "arrow": "hint-arrow", "message": "hint-text"},
        {"type": "EscapeScore", "starImages": ["star-1", "star-2", "star-3"],
         "movesText": "moves-text",
         "bestText": "best-text", "lotText": "lot-text"}]}
    return [canvas, gui, escape_hud]


def crash_effect():
    return {"name": "Crash Effect", "components": [{
        "type": "ParticleSystem", "duration": 0.3, "looping": False, "playOnAwake": True, "rateOverTime": 0,
        "burstCount": 40, "startLifetime": [0.4, 0.9], "startSpeed": [2, 5], "startSize": [0.12, 0.3],
        "gravityModifier": 0.4, "shape": "Sphere", "radius": 0.3, "simulationSpace": "World", "texture": "spark",
        "randomColors": [[1, 0.85, 0.3, 1], [1, 0.55, 0.15, 1], [1, 1, 1, 1]]}]}


def scene(lots):
    objects = [
        obj("Generated by tools/content/make_escape.py: edit the script, not this file"),
        obj("Sun", (0, 30, 0), (55, -30, 0), None, [
            {"type": "Light", "color": [1.0, 0.95, 0.84, 1], "intensity": 1.15, "shadows": "Soft",
             "shadowStrength": 0.5}]),
        obj("Sky", comps=[{"type": "RenderSettings", "ambient": [0.55, 0.58, 0.64, 1], "fog": True,
                           "fogColor": [0.74, 0.85, 0.94, 1], "fogStart": 60, "fogEnd": 160,
                           "skyTop": [0.33, 0.58, 0.9, 1], "skyHorizon": [0.78, 0.88, 0.96, 1],
                           "skyGround": [0.5, 0.58, 0.45, 1]}]),
        obj("Grass", (0, 0, 0), None, (200, 1, 200), [mr("plane", [0.55, 0.78, 0.38, 1], texture="grass",
                                                          tiling=[40, 40], castShadows=False)]),
        obj("Camera", (3, 25, -13), (62, 0, 0), None, [
            {"type": "Camera", "fieldOfView": 48, "nearClipPlane": 0.3, "farClipPlane": 300,
             "clearColor": [0.62, 0.8, 0.95, 1]}], tag="MainCamera"),
        lot_ground(),
        obj("Hint Arrow", (0, 2.5, 0), None, (1.6, 1.6, 1.6), [
            mr("arrow", [1, 0.85, 0.2, 1], emission=[0.9, 0.6, 0.1, 1], castShadows=False),
            {"type": "TweenAnimation", "kind": "PunchScale", "endValue": [0.3, 0.3, 0.3], "duration": 1.0,
             "loops": -1, "loopType": "Restart", "autoPlay": True}], id="hint-arrow", active=False),
        obj("Lots", children=[lot_object(i + 1, n, cars) for i, (n, cars) in enumerate(lots)]),
        obj("Level Tester", comps=[{"type": "GameLevelsChecker", "levels": ["lot%d" % (i + 1) for i in range(len(lots))],
                                    "isParkingEscape": True, "modeName": "CarEscape"}], id="tester"),
        obj("Music", comps=[{"type": "AudioSource", "clip": "level_music", "loop": True, "volume": 0.45,
                             "playOnAwake": True}]),
    ]
    objects += build_hud()
    return {"name": "CarEscape", "objects": objects}


def load_lots():
    if "--search" not in sys.argv[1:] and os.path.exists(LOT_FILE):
        with open(LOT_FILE) as f:
            lots = [(n, [tuple(c) for c in cars]) for n, cars in json.load(f)["lots"]]
        # The file is data: prove it again rather than trust it.
        for n, cars in lots:
            if solve(cars) != n:
                sys.exit("escape_lots.json: a lot no longer takes %d moves; run with --search" % n)
        return lots
    lots = pick_lots()
    with open(LOT_FILE, "w") as f:
        json.dump({"note": "cars as [col, row, length, horizontal]; the first is the target",
                   "lots": [[n, [list(c) for c in cars]] for n, cars in lots]}, f)
        f.write("\n")
    return lots


def main():
    lots = load_lots()
    if len(lots) < LOTS:
        sys.exit("only %d lots found" % len(lots))
    output.write_json(PREFAB, crash_effect())
    output.write_json(OUT, scene(lots))
    output.finish(ROOT)
    if not output.CHECK:
        print("wrote", os.path.relpath(OUT, ROOT), "- fewest moves per lot:", [n for n, _ in lots])


if __name__ == "__main__":
    main()
