"""The menu's showroom and loading screens, for make_menu.py: the 3D showroom with its
circling camera rig and drag-turned turntable, the dressing screen opened from the garage,
and the menu's loading panel (loading_screen.py, shared with the driving HUD).

Widgets are built with make_menu's helpers.
"""
import loading_screen  # noqa: E402
import make_menu as ui  # noqa: E402  the menu's widget helpers (imported back at call time)

CUSTOM_ROWS = [
    ("Spoiler", "ShowSpoiler", ["Stock", "Lip", "Wing", "GT"]),
    ("Sign", "ShowSign", ["None", "L Plates", "School", "P Plates"]),
    ("Colour", "ShowVehicleColor", ["Own", "Paint 2", "Paint 3", "Paint 4"]),
    ("Rims", "ShowRim", ["Steel", "Alloy", "Mesh", "Gold"]),
]


def car_holder(i):
    # The shared model; the drop-in rides on a holder so the prefab stays untouched.
    drop = ui.tween("LocalMove", [0, 0.9, 0], 0.5, ease="OutBounce", isFrom=True, isRelative=True)
    model = {"prefab": f"cars/Car{i}Model", "name": "Model"}
    return ui.obj(f"Car {i}", [drop], [model], id=f"car{i}", active=i == 0,
                  position=[0, ui.TURNTABLE_TOP, 0])


def showroom(car_count):
    """The 3D set: camera rig, sun, ground and scenery, the turntable with every car."""
    cars = [car_holder(i) for i in range(car_count)]
    scenery = [
        ui.obj("Ground", [{"type": "MeshRenderer", "mesh": "plane",
                           "material": {"texture": "concrete", "tiling": [30, 30], "color": [0.66, 0.69, 0.74]}}],
               scale=[120, 1, 120]),
        ui.obj("Lawn", [{"type": "MeshRenderer", "mesh": "plane",
                         "material": {"texture": "grass", "tiling": [30, 8]}}],
               position=[0, 0.01, 30], scale=[120, 1, 30]),
        ui.obj("Turntable Rim", [{"type": "MeshRenderer", "mesh": "cylinder",
                                  "material": {"color": [1, 0.78, 0.18]}}],
               position=[0, 0.05, 0], scale=[7.2, 0.05, 7.2]),
        # Dragged round by the player (mouse or finger) anywhere off the widgets.
        ui.obj("Turntable", [{"type": "SpinLogic"}], [
            ui.obj("Disc", [{"type": "MeshRenderer", "mesh": "cylinder",
                             "material": {"color": [0.42, 0.46, 0.54]}}],
                   position=[0, 0.06, 0], scale=[6.6, 0.06, 6.6]),
        ] + cars, id="turntable", rotation=[0, 215, 0]),  # the car shows its front three-quarter
    ]
    for k, (x, z, mesh, sc) in enumerate([(-9, 14, "tree", 1.3), (-5, 17, "tree", 1.1), (6, 16, "tree", 1.4),
                                          (10, 12, "tree", 1.2), (-12, 8, "bush", 1.4), (12, 6, "bush", 1.2),
                                          (-8, 6, "lamp_post", 1), (8, 6, "lamp_post", 1),
                                          (3, 19, "bush", 1.3), (-2, 20, "tree", 1.2),
                                          (-10, -12, "tree", 1.3), (9, -13, "tree", 1.2),
                                          (-13, -4, "bush", 1.3), (13, -6, "lamp_post", 1)]):
        scenery.append(ui.obj(f"{mesh} {k}", [{"type": "MeshRenderer", "mesh": mesh}],
                              position=[x, 0, z], scale=[sc, sc, sc]))
    for k, (x, w, h, col) in enumerate([(-16, 10, 9, [0.95, 0.86, 0.7]), (-5, 9, 13, [0.78, 0.86, 0.95]),
                                        (6, 11, 8, [0.96, 0.78, 0.72]), (17, 9, 11, [0.86, 0.9, 0.8])]):
        for z in (48, -48):
            scenery.append(ui.obj(f"Building {k} {'N' if z > 0 else 'S'}", [
                {"type": "MeshRenderer", "mesh": "box",
                 "material": {"texture": "building", "color": col, "tiling": [w / 4, h / 4]}}],
                position=[x * 1.4, h / 2, z], scale=[w * 1.4, h, 6]))
    camera = ui.obj("Main Camera", [{"type": "Camera", "fieldOfView": 38, "farClipPlane": 200,
                                     "clearColor": [0.55, 0.75, 0.92, 1]}],
                    tag="MainCamera", position=[0, 3.0, -10.5], rotation=[13, 0, 0])
    # The rig circles slowly; the pivot inside it is what the dressing screen's drag orbits.
    rig = ui.obj("Camera Rig", [{"type": "MainMenuCam", "rotationSpeed": 4}], [
        ui.obj("Orbit Pivot", [], [camera], id="orbitPivot"),
    ])
    return [
        rig,
        ui.obj("Sun", [{"type": "Light", "intensity": 1.05, "color": [1, 0.96, 0.88], "shadows": "Soft",
                        "shadowStrength": 0.55}], rotation=[50, -35, 0]),
        ui.obj("Environment", [{"type": "RenderSettings", "ambient": [0.55, 0.6, 0.68], "fog": True,
                                "fogStart": 40, "fogEnd": 140, "fogColor": [0.8, 0.88, 0.96],
                                "skyTop": [0.3, 0.56, 0.9], "skyHorizon": [0.84, 0.91, 0.98],
                                "skyGround": [0.6, 0.62, 0.65]}]),
        ui.obj("Showroom", [], scenery),
        ui.obj("Unlock Effect", [{"type": "ParticleSystem", "id": "unlockEffect", "playOnAwake": False,
                                  "looping": False, "duration": 0.4, "rateOverTime": 0, "burstCount": 140,
                                  "startLifetime": [1.2, 2.0], "startSpeed": [5, 9], "startSize": [0.12, 0.24],
                                  "angularVelocity": [-6, 6], "gravityModifier": 0.7, "shape": "Cone",
                                  "angle": 40, "radius": 1.5, "simulationSpace": "World", "texture": "spark",
                                  "randomColors": [[1, 0.82, 0.2, 1], [0.3, 0.8, 1, 1], [1, 0.35, 0.5, 1],
                                                   [0.5, 1, 0.45, 1], [1, 1, 1, 1]]}],
               position=[0, 0.4, 0]),
    ]


def pulse(widget, low=0.95):
    """A button that breathes between its scene scale and full size while it is shown."""
    widget["components"].append({"type": "UIAnimator", "isLoop": True, "scaleTime": 0.7, "delay": 0.3})
    widget["scale"] = [low, low, 1]
    return widget


def customise_button():
    """The garage's way into the dressing screen."""
    return ui.wide_button("Customise", "btn_blue", "CUSTOMISE", (-24, 226), (300, 64), (1, 0),
                          [ui.call("ShowCustomization", ui.ref("garage"))], font=30, icon="settings",
                          id="customiseBtn")


def customise_panel(car_count):
    rows, marks = [], {}
    for r, (title, op, options) in enumerate(CUSTOM_ROWS):
        y = -16 - r * 112
        buttons = []
        for k, caption in enumerate(options):
            x = 20 + k * 116
            mark = f"{op}Mark{k}"
            marks.setdefault(op, []).append(mark)
            buttons.append(ui.obj(caption, [ui.rect((x, -40), (108, 56), (0, 1), (0, 1)),
                                            ui.image("btn_grey", sliced=True, ray=True),
                                            ui.button([ui.call(op, k, target="customise")])], [
                # The choice the car on show wears.
                ui.obj("Chosen", [ui.stretch(), ui.image("btn_green", sliced=True)], id=mark, active=k == 0),
                ui.obj("Label", [ui.stretch(), ui.text(caption, 20, True)]),
            ]))
        rows.append(ui.obj(title, [ui.rect((0, y), (500, 104), (0, 1), (0, 1))], [
            ui.obj("Caption", [ui.rect((22, 0), (300, 34), (0, 1), (0, 1)),
                               ui.text(title.upper(), 24, True, ui.GOLD, "MiddleLeft")]),
        ] + buttons))
    card = ui.obj("Options", [ui.rect((-24, -96), (500, 474), (1, 1), (1, 1)),
                              ui.image("panel", ui.NAVY, sliced=True, ray=True),
                              {"type": "UI_SlideIn", "slideType": "FromRight", "smooth": 0.18}],
                  rows, id="customiseOptions")
    arrow = lambda name, icon, pos, op: ui.obj(name, [
        ui.rect(pos, (96, 96), (0, 0.5)), ui.image("round_button", ray=True),
        ui.button([ui.call(op, target="customise")])], [
        ui.obj("Icon", [ui.rect((0, 2), (52, 52)), ui.image(icon, ui.INK)]),
    ])
    done = ui.wide_button("Done", "btn_green", "DONE", (-24, 24), (300, 96), (1, 0),
                          [ui.call("ShowCarSelection", ui.ref("customise"))], font=40, icon="play")
    hint = ui.obj("Hint", [ui.rect((0, 24), (520, 48), (0.4, 0)), ui.image("button", ui.DARK_PILL, sliced=True)], [
        ui.obj("Text", [ui.stretch(), ui.text("Drag to look around the car", 22, False)]),
    ])
    # Behind every widget: drags anywhere else orbit the camera about the car.
    drag = ui.obj("Drag Area", [ui.stretch(), ui.image("", [0, 0, 0, 0], ray=True),
                                {"type": "rotate_around_object", "parent": "orbitPivot", "downLimit": -12,
                                 "upLimit": 24, "Custom_rot_speed": 6}])
    comps = [ui.stretch(), {"type": "VehicleCustomization", "id": "customise",
                            "Vehicles": [f"car{i}" for i in range(car_count)],
                            "spoilerMarks": marks["ShowSpoiler"], "signMarks": marks["ShowSign"],
                            "colorMarks": marks["ShowVehicleColor"], "rimMarks": marks["ShowRim"]},
             ui.tween("Scale", 1, 0.3, ease="OutBack", autoPlay=False, id="customiseTween")]
    return ui.obj("Customise", comps, [
        drag,
        ui.shadowed_title("Title", "CUSTOMISE", (0, -18), (480, 64), 46),
        arrow("Previous Car", "arrow_left", (28, 30), "ShowPreviousCar"),
        ui.obj("Next Car", [ui.rect((152, 30), (96, 96), (0, 0.5)), ui.image("round_button", ray=True),
                            ui.button([ui.call("ShowNextCar", target="customise")])], [
            ui.obj("Icon", [ui.rect((0, 2), (52, 52)), ui.image("arrow_right", ui.INK)]),
        ]),
        card, hint, done,
    ], id="customisePanel", active=False)


# The gift on the free-coins button wobbles and hops every two seconds.
GIFTBOX = {"length": 2, "wrapMode": "Loop", "tracks": [
    {"path": "", "property": "localEulerAngles",
     "keys": [{"time": t, "value": [0, 0, a]} for t, a in
              ((0, 0), (0.15, -12), (0.3, 10), (0.45, -7), (0.6, 4), (0.75, 0), (2, 0))]},
    {"path": "", "property": "localScale",
     "keys": [{"time": t, "value": [v, v, 1]} for t, v in ((0, 1), (0.2, 1.18), (0.45, 0.95), (0.7, 1), (2, 1))]},
]}


def with_gift(button):
    """Puts the playing gift clip on a button's icon."""
    for child in button.get("children", []):
        if child["name"] == "Icon":
            child["components"] += [{"type": "Animation", "clip": "giftbox", "playAutomatically": True},
                                    {"type": "AnimationHandler", "animSpeed": 1.3}]
    return button


def write_clips(content_dir):
    import os
    import output
    output.write_json(os.path.join(content_dir, "animations", "giftbox.json"), GIFTBOX)


def loading_panel(active=False):
    """The menu's loading screen; the driving HUD shows the same one."""
    return loading_screen.panel("loadingBar", "loadingPanel", "loadingHint", active)
