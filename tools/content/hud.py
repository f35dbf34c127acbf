"""The driving HUD of a mode scene: controls, top bar, panels (pause, level cleared,
loading), the lesson box and the "One Touch" hint, and the GuiManager wiring them; and the
ad objects, so a level opened straight from the command line shows ads too."""
import ads
import loading_screen
import level_intro

WHITE = [1, 1, 1, 1]
DARK = [0.1, 0.14, 0.2, 0.92]
# Panels that cover the level: nothing behind may show through their text.
SOLID_DARK = DARK[:3] + [1.0]
DIM = [0, 0, 0, 0.55]
YELLOW = [1, 0.84, 0.2, 1]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    r = {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}
    if stretch:
        r.update(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], anchoredPosition=[0, 0])
    else:
        r.update(anchorMin=list(anchor), anchorMax=list(anchor))
    return r


def ui(name, r, comps=(), children=(), active=None, scale=None, id=None):
    o = {"name": name, "components": [r] + list(comps)}
    if children:
        o["children"] = list(children)
    if active is not None:
        o["active"] = active
    if scale is not None:
        o["scale"] = scale
    if id:
        o["id"] = id
    return o


# Frames and bars keep their corner radius at any size: drawn nine-sliced.
SLICED = {"rounded", "panel", "highlight", "bar", "button", "btn_blue", "btn_green", "btn_yellow", "btn_orange",
          "btn_grey"}


def image(sprite="", color=WHITE, raycast=True, **kw):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}
    if sprite in SLICED:
        c["imageType"] = "Sliced"
    c.update(kw)
    return c


def text(t, size=26, bold=False, color=WHITE, align="MiddleCenter", **kw):
    c = {"type": "Text", "text": t, "fontSize": size, "bold": bold, "color": color, "alignment": align,
         "raycastTarget": False}
    c.update(kw)
    return c


def button(calls):
    return {"type": "Button", "onClick": calls}


def call(target, op, arg=None, component=None):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    if component:
        c["component"] = component
    return c


def label(name, t, pos, size, fsize=26, bold=False, anchor=(0.5, 0.5), color=WHITE, id=None, comps=()):
    return ui(name, rect(pos, size, anchor), [text(t, fsize, bold, color)] + list(comps), id=id)


def icon_button(name, sprite_bg, icon, pos, size, anchor, calls, id=None, extra=(), caption=None):
    kids = [ui("Icon", rect((0, 0), (size[0] * 0.6, size[1] * 0.6)), [image(icon, raycast=False)])]
    if caption:
        kids = [label("Caption", caption, (0, 0), size, 28, True)]
    return ui(name, rect(pos, size, anchor), [image(sprite_bg), button(calls)] + list(extra), kids, id=id)


def pop_tween(delay=0.0, duration=0.4):
    return {"type": "TweenAnimation", "kind": "Scale", "endValue": [1, 1, 1], "duration": duration,
            "delay": delay, "ease": "OutBack", "autoPlay": False}


def text_button(name, caption, sprite, pos, size, calls, id=None, hidden=False, tween_delay=0.0):
    comps = [image(sprite), button(calls)]
    if hidden:
        comps.append(pop_tween(tween_delay))
    return ui(name, rect(pos, size), comps, [label("Label", caption, (0, 0), size, 30, True)],
              scale=[0, 0, 0] if hidden else None, id=id)


def steer_button(name, icon, pos, anchor, kind, id, active):
    return ui(name, rect(pos, (150, 150), anchor),
              [image("round_button", [1, 1, 1, 0.9]), {"type": "ControlButton", "kind": kind}],
              [ui("Icon", rect((0, 0), (84, 84)), [image(icon, raycast=False)])], active=active, id=id)


def pedal(name, sprite, kind, pos, size, anchor):
    return ui(name, rect(pos, size, anchor), [image(sprite), {"type": "ControlButton", "kind": kind}])


def controls(mode):
    """On-screen driving controls; the level switches them on once it is set up."""
    # One set of steering controls on screen, the one the steering switches ask for
    # (SteeringControls): "One Touch" starts on the wheel, the other modes on the buttons.
    wheel_mode = mode.steer_with_wheel
    wheel = ui("Steering Wheel", rect((170, 170), (250, 250), (0, 0)),
               [image("steering_wheel", [1, 1, 1, 0.95], id="steering-wheel"),
                {"type": "SteeringWheel"}], active=wheel_mode, id="steer-wheel")
    right_hand = [
        steer_button("Left", "arrow_left", (110, 110), (0, 0), "Left", "steer-left", not wheel_mode),
        steer_button("Right", "arrow_right", (290, 110), (0, 0), "Right", "steer-right", not wheel_mode),
        pedal("Brake", "pedal_brake", "Brake", (-270, 110), (120, 160), (1, 0)),
        pedal("Accelerator", "pedal_gas", "Throttle", (-110, 125), (120, 190), (1, 0)),
    ]
    # Every mode can swap sides: the wheel moves between its two places and the arrows and
    # pedals swap with it (SteeringAdjustment, from the top bar's swap button). The gear sits
    # above the wheel's place on the right, so it stays clear in both layouts.
    gear_y = 390
    left_hand = [
        steer_button("Left", "arrow_left", (-290, 110), (1, 0), "Left", "steer-left-2", not wheel_mode),
        steer_button("Right", "arrow_right", (-110, 110), (1, 0), "Right", "steer-right-2", not wheel_mode),
        pedal("Brake", "pedal_brake", "Brake", (270, 110), (120, 160), (0, 0)),
        pedal("Accelerator", "pedal_gas", "Throttle", (110, 125), (120, 190), (0, 0)),
    ]
    kids = [wheel,
            ui("Wheel Place Left", rect((170, 170), (250, 250), (0, 0)), id="wheel-place-0"),
            ui("Wheel Place Right", rect((-170, 170), (250, 250), (1, 0)), id="wheel-place-1"),
            ui("Right-handed", rect(stretch=True), [], right_hand, id="controls-set-0"),
            ui("Left-handed", rect(stretch=True), [], left_hand, active=False, id="controls-set-1")]
    comps = [{"type": "SteeringAdjustment", "_steering": "steering-wheel", "defaultPos": "wheel-place-0",
              "Pos2": "wheel-place-1", "Buttons": ["controls-set-0", "controls-set-1"]}]
    arrows = ["steer-left", "steer-right", "steer-left-2", "steer-right-2"]
    kids += [
        ui("Gear Button", rect((-190, gear_y), (110, 110), (1, 0)),
           [image("btn_green", id="gear-button-image"),
            {"type": "Button", "id": "gear-button",
             "onClick": [call("GameManager", "ChangeGear", {"ref": "gear-selector"})]}],
           [ui("D", rect((0, 8), (110, 60)), [text("D", 44, True)], id="gear-d"),
            ui("R", rect((0, 8), (110, 60)), [text("R", 44, True)], active=False, id="gear-r"),
            ui("Caption", rect((0, -34), (110, 30)), [text("GEAR", 20, True)])]),
        # The vehicle's gear selector, drawn as a D/R gate: the lit slot is the gear in use.
        ui("Gear Stick", rect((-290, gear_y), (56, 120), (1, 0)),
           [image("rounded", [0.86, 0.89, 0.93, 0.92], raycast=False),
            {"type": "Scrollbar", "id": "gear-selector", "direction": "TopToBottom", "value": 0, "size": 0.5,
             "numberOfSteps": 2, "interactable": False, "handleRect": "gear-handle"}],
           [ui("Slide", rect(stretch=True), [], [
               ui("Handle", rect((0, 0), (-8, -8), stretch=False), [image("rounded", YELLOW, raycast=False)],
                  id="gear-handle")]),
            ui("D", rect((0, 30), (56, 56)), [text("D", 30, True, [0.1, 0.14, 0.2, 1])]),
            ui("R", rect((0, -30), (56, 56)), [text("R", 30, True, [0.1, 0.14, 0.2, 1])])]),
    ]
    tween = {"type": "TweenAnimation", "id": "controls-out", "kind": "Scale", "endValue": [0, 0, 0],
             "duration": 0.4, "ease": "InBack", "autoPlay": False}
    steering = {"type": "SteeringControls", "wheel": "steer-wheel", "buttons": arrows}
    return ui("Driving Controls", rect(stretch=True), [tween, steering] + comps, kids, active=False,
              id="hud-controls")


def trip_meter():
    """The distance chip at the top of the screen, refreshed by Kilometers."""
    return ui("Trip", rect((0, -44), (190, 48), (0.5, 1)), [image("rounded", [0.1, 0.14, 0.2, 0.7], raycast=False)], [
        label("Caption", "TRIP", (-55, 0), (70, 40), 20, True, color=YELLOW),
        ui("Distance", rect((18, 0), (70, 40)), [text("", 28, True, align="MiddleRight"),
                                                 {"type": "Kilometers", "distanceMove": "trip-distance", "speed": 2}],
           id="trip-distance"),
        label("Unit", "km", (68, 0), (40, 40), 22)])


def speedometer():
    """The car's speed under the trip chip, written by GuiManager."""
    return ui("Speedometer", rect((0, -100), (190, 48), (0.5, 1)), [image("rounded", [0.1, 0.14, 0.2, 0.7], raycast=False)], [
        label("Speed", "", (0, 0), (180, 40), 28, True, id="hud-speed")])


def top_bar(mode):
    method = ["btn_yellow", "btn_grey", "btn_grey"]
    if mode.steer_with_wheel:
        method = ["btn_grey", "btn_yellow", "btn_grey"]
    pause = icon_button("Pause", "round_button", "pause", (70, -70), (96, 96), (0, 1),
                        [call("GuiManager", "GamePaused"), call("HUD/Top Bar/Pause", "_onclick_pause"),
                         call("HUD/Camera Drag", "Activate_Rotator_Obj", False)],
                        id="pause-button", extra=[{"type": "_button"}])
    cam = icon_button("Camera", "round_button", "settings", (-70, -70), (96, 96), (1, 1),
                      [call("GuiManager", "ChangeCamera"),
                       call("HUD/Camera Drag", "Activate_Rotator_Obj", True)])
    steer = []
    for k, (icon, x) in enumerate((("arrow_right", -400), ("steering_wheel", -300), ("arrow_up", -200))):
        steer.append(ui("Steer %d" % k, rect((x, -70), (86, 86), (1, 1)),
                        [image(method[k], id="steer-%d" % k), button([call("GuiManager", "Controls")])],
                        [ui("Icon", rect((0, 0), (54, 54)), [image(icon, raycast=False)])]))
    # Swaps the sides of the wheel, the arrows and the pedals.
    steer.append(ui("Swap Sides", rect((-500, -70), (86, 86), (1, 1)),
                    [image("btn_blue"), button([call("HUD/Driving Controls", "ChangeSteeringDir")])],
                    [ui("Left", rect((-12, 10), (44, 44)), [image("arrow_left", raycast=False)]),
                     ui("Right", rect((12, -10), (44, 44)), [image("arrow_right", raycast=False)])]))
    title = {"Career": "Driving school"}.get(mode.name, mode.name)
    return ui("Top Bar", rect(stretch=True), [], [pause, cam] + steer + [trip_meter(), speedometer()] + [
        label("Mode", title, (350, -70), (420, 50), 26, True, (0, 1), id="hud-title")])


def lesson(mode):
    box = ui("Instruction Box", rect((0, -200), (820, 190), (0.5, 1)),
             [image("panel", DARK, raycast=False)],
             [label("Heading", "Lesson", (0, 62), (760, 40), 28, True, color=YELLOW),
              ui("Text", rect((0, -18), (760, 120)), [text("", 26, wrap=True)], id="instruction-text")],
             active=False, id="instruction-box")
    box["components"].append({"type": "UI_SlideIn", "slideType": "FromTop", "smooth": 0.2})
    bar = ui("Lesson Bar", rect((0, -150), (420, 34), (0.5, 1)),
             [image("rounded", [0.1, 0.14, 0.2, 0.8], raycast=False),
              {"type": "TweenAnimation", "kind": "PunchScale", "endValue": [0.1, 0.1, 0], "duration": 0.4, "autoPlay": False}],
             [ui("Fill", rect((0, 0), (412, 26)), [image("rounded", [0.3, 0.85, 0.35, 1], raycast=False, imageType="Filled",
                                                     fillMethod="Horizontal", fillAmount=0)], id="lesson-fill"),
              ui("Icon", rect((-230, 0), (48, 48)), [image("star", raycast=False)], id="lesson-icon")],
             active=False, id="lesson-bar")
    bar["components"].append({"type": "UIAnimator", "isMove": True, "targetPosition": [0, 160, 0], "scaleTime": 0.5})
    hint = ui("One Touch Hint", rect((0, 40), (560, 260)), [image("panel", DARK, raycast=False)],
              [ui("Wheel", rect((-170, 0), (150, 150)), [image("steering_wheel", raycast=False)]),
               label("Text", "Drag the wheel with one finger to steer. The pedals drive and brake.",
                     (90, 0), (330, 200), 26, comps=[])],
              active=False, id="ot-hint")
    hint["components"].append({"type": "UIAnimator", "scaleTime": 0.45})
    hint["children"][1]["components"][1]["wrap"] = True
    return [box, bar, hint]


def parking_hint():
    """What a car in the goal bay still lacks, written (and shown) by the bay's ParkingHint."""
    return ui("Parking Hint", rect((0, 200), (620, 64)), [image("rounded", [0.95, 0.55, 0.1, 0.9], raycast=False)], [
        ui("Text", rect((0, 0), (600, 56)), [text("", 32, True)], id="hud-parking-hint")], active=False)


def pause_panel(ghost=True):
    return ui("Pause Panel", rect(stretch=True), [image("", DIM)], [
        ui("Window", rect((0, 0), (560, 560)), [image("panel", SOLID_DARK)], [
            label("Title", "Paused", (0, 210), (500, 70), 52, True),
            text_button("Resume", "Resume", "btn_green", (0, 110), (320, 80), [call("GuiManager", "GameResumed")]),
            text_button("Restart", "Restart", "btn_orange", (0, 10), (320, 80), [call("GuiManager", "RestartLevel")]),
            text_button("Settings", "Settings", "btn_grey", (0, -90), (320, 80), [call("GuiManager", "OpenSettings")]),
            text_button("Home", "Home", "btn_blue", (0, -190), (320, 80), [call("GuiManager", "Home")])]
           + ([ghost_switch()] if ghost else []))],
        scale=[0, 0, 0], id="pause-panel")


def ghost_switch():
    """The best drive's ghost car on or off, in the pause panel's corner."""
    return ui("Ghost", rect((190, 240), (150, 50)),
              [image("btn_blue"), button([call("HUD/Pause Panel/Window/Ghost", "Toggle")]), {"type": "GhostSwitch"}],
              [label("Label", "Ghost: On", (0, 0), (150, 50), 18, True)])


def cleared_panel(watch=True):
    stars = []
    for k, (x, y, s) in enumerate(((-130, 130, 100), (0, 150, 130), (130, 130, 100))):
        stars.append(ui("Star %d" % (k + 1), rect((x, y), (s, s)),
                        [image("star_full", YELLOW, raycast=False), pop_tween(0.25 * k, 0.45)],
                        scale=[0, 0, 0], id="star-%d" % (k + 1)))
    return ui("Level Cleared Panel", rect(stretch=True), [image("", DIM)], [
        ui("Window", rect((0, -10), (700, 560)), [image("panel", SOLID_DARK)], [
            ui("Glow", rect((0, 125), (460, 170)), [image("highlight", [1, 0.9, 0.4, 0.6], raycast=False)],
               active=False, id="cleared-glow"),
            label("Title", "Level Cleared!", (0, 235), (640, 70), 50, True, color=YELLOW),
        ] + stars + [
            label("Parking Score", "", (0, 66), (560, 30), 22, color=[0.85, 0.9, 1, 1], id="parking-score"),
            label("Coins Caption", "Coins earned", (-120, 30), (300, 44), 28),
            ui("Level Coins", rect((120, 30), (220, 56)), [
                text("0", 40, True, YELLOW),
                {"type": "AudioSource", "clip": "coin_tick", "loop": True, "playOnAwake": False}], id="level-coins"),
            label("Total Caption", "Total", (-120, -40), (300, 44), 28),
            ui("Coin Icon", rect((30, -40), (44, 44)), [image("coin", raycast=False)]),
            ui("Total Coins", rect((140, -40), (200, 50)), [
                text("", 34, True),
                {"type": "AudioSource", "clip": "coin_tick", "playOnAwake": False},
                {"type": "TweenAnimation", "kind": "PunchScale", "endValue": [0.3, 0.3, 0], "duration": 0.5,
                 "autoPlay": False}], id="total-coins"),
            text_button("Home", "Home", "btn_blue", (-220, -180), (190, 86), [call("GuiManager", "Home")],
                        id="cleared-home", hidden=True),
            text_button("Restart", "Restart", "btn_orange", (0, -180), (190, 86), [call("GuiManager", "RestartLevel")],
                        id="cleared-restart", hidden=True, tween_delay=0.1),
            text_button("Next", "Next", "btn_green", (220, -180), (190, 86), [call("GuiManager", "Next")],
                        id="cleared-next", hidden=True, tween_delay=0.2),
        ] + ([watch_replay_button()] if watch else []) + [
            ui("Coming Soon", rect((220, -180), (230, 86)), [text("New levels\ncoming soon!", 24, True, YELLOW),
                                                             {"type": "UIAnimator", "isLoop": True, "scaleTime": 0.8}],
               active=False, id="coming-soon"),
        ])], scale=[0, 0, 0], id="cleared-panel")


def watch_replay_button():
    """The drive just finished, played again (it pops in after the other buttons)."""
    b = text_button("Watch Replay", "Watch replay", "btn_blue", (0, -255), (240, 52),
                    [call("HUD/Level Cleared Panel/Window/Watch Replay", "Watch")], id="cleared-watch", hidden=True,
                    tween_delay=0.3)
    b["components"].append({"type": "WatchReplayButton"})
    b["children"][0]["components"][-1]["fontSize"] = 22
    return b


def loading_panel():
    # The same panel as the menu's, up from the scene's first frame until the level is set up.
    return loading_screen.panel("loading-fill", "loading-panel", "loading-hint", active=True)


def camera_drag():
    """Behind the controls: dragging the view orbits the chase camera round the car."""
    return ui("Camera Drag", rect(stretch=True), [
        image("", [0, 0, 0, 0]),
        {"type": "CamRotatorScript", "cam": "chase", "rotator_Obj": "camera-drag-hint"}], [
        ui("Hint", rect((0, 150), (360, 44), (0.5, 0)), [image("rounded", [0.1, 0.14, 0.2, 0.7], raycast=False),
                                                         {"type": "UIAnimator", "isLoop": True, "scaleTime": 0.9,
                                                          "delay": 0.5}],
           [label("Text", "Drag to look around", (0, 0), (360, 44), 22)], scale=[0.94, 0.94, 1],
           active=False, id="camera-drag-hint")])


def build(mode):
    canvas = {"name": "HUD", "components": [
        {"type": "Canvas", "sortingOrder": 1},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 1}],
        "children": [camera_drag(), controls(mode), top_bar(mode)] + lesson(mode)
        + [parking_hint(), pause_panel(), cleared_panel(), loading_panel()]}
    canvas["components"].append({"type": "LoadingCurtain", "panel": "loading-panel"})
    gui = {"name": "GuiManager", "components": [
        {"type": "GuiManager", "NextBtn": "cleared-next", "NewLevelsComingSoon": "coming-soon",
         "ParticlesRendererImage": "cleared-glow", "ParticlesRenderer": "cleared-confetti",
         "clearedPanel": "cleared-panel", "pausePanel": "pause-panel", "pauseButton": "pause-button", "titleText": "hud-title", "speedText": "hud-speed", "parkingScoreText": "parking-score", "loadingPanel": "loading-panel",
         "loadingBar": "loading-fill", "chaseCamera": "chase", "successSFX": "success-sfx",
         "totalCoins": "total-coins", "levelCoins": "level-coins", "GameplayAnim": "controls-out",
         "controls": ["steer-0", "steer-1", "steer-2"],
         "controlSprites": ["btn_yellow", "btn_grey", "btn_yellow", "btn_grey", "btn_yellow", "btn_grey"],
         "stars": ["star-1", "star-2", "star-3"],
         "clearedPanelBtns": ["cleared-home", "cleared-restart", "cleared-next", "cleared-watch"],
         "cameraHeights": [3.0, 2.0, 5.5, 3.0], "cameraDistances": [7.0, 5.0, 10.0, 7.0],
         "topViewCamera": 3}],
        "children": [{"name": "Success Sound", "components": [
            {"type": "AudioSource", "id": "success-sfx", "clip": "success_jingle", "playOnAwake": False}]}]}
    return [canvas, gui] + level_intro.build(mode) + ads.objects()
