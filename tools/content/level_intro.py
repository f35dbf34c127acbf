"""What a mode scene adds for levels chosen on the second level grid: the intro camera with
a start point per level, its fade and the start-engine button, and the level's score
(stars by time against the level's par and by hits).

hud.build() calls build(info); each level's par is in its own level file ("par", which
tools/content/measure_pars.py writes from the autopilot's drive), found on the level's group.
"""

# Per level set 1 to 5, the index in the mode's levels of the set's first level (-1: the
# set plays another mode). The start points are the levels' own starts, found when the
# scene has built its levels from the catalogue.
SET_FIRST_LEVEL = {
    "Career": [0, -1, -1, -1, -1],
    "Advanced": [-1, 0, 10, -1, -1],
    "One Touch": [-1, -1, -1, 0, 10],
}
# The camera starts above and behind each level's own start point, looking down the way the
# car faces, and glides down to the chase camera behind the car.
START_OFFSET = [-5, 15, -18]
START_PITCH = 32


def build(info):
    mode = info.name
    cam = {"type": "LevelStartingCamera", "startEngineBtn": "start-engine", "fadeScript": "intro-fade",
           "gameplayCamera": "Camera", "target": "Camera", "speed": 0.9, "rotationSpeed": 1.6,
           "onlyAfterGridChoice": True, "holdCarUntilStart": True, "startOffset": START_OFFSET,
           "startPitch": START_PITCH, "levels": "Levels", "setFirstLevel": SET_FIRST_LEVEL[mode]}
    intro = {"name": "Intro Camera", "position": [0, 3, -7], "components": [
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 400, "depth": 1,
         "clearColor": [0.62, 0.8, 0.95, 1]}, cam]}
    fade = {"name": "Intro Fade", "id": "intro-fade", "components": [
        {"type": "fadescript", "enabled": False, "fadeSpeed": 0.8, "tint": [0.04, 0.07, 0.11, 1]}]}
    engine_btn = {"name": "Start Engine", "id": "start-engine", "active": False, "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 40], "sizeDelta": [360, 110]},
        {"type": "Image", "sprite": "btn_green", "imageType": "Sliced", "raycastTarget": True},
        {"type": "Button", "onClick": [{"target": "start-engine", "op": "StartEngine"}]},
        {"type": "StartEngineButton", "player": "intro-sound", "ignition": "car_select"},
        {"type": "TweenAnimation", "kind": "Scale", "endValue": [1.06, 1.06, 1], "duration": 0.7,
         "ease": "InOutSine", "loops": -1, "loopType": "Yoyo"}],
        "children": [
            {"name": "Icon", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                 "anchoredPosition": [26, 2], "sizeDelta": [64, 64]},
                {"type": "Image", "sprite": "steering_wheel", "raycastTarget": False}]},
            {"name": "Label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, 0],
                 "anchoredPosition": [40, 2]},
                {"type": "Text", "text": "START ENGINE", "fontSize": 36, "bold": True, "color": [1, 1, 1, 1],
                 "alignment": "MiddleCenter", "raycastTarget": False}]}]}
    hud = {"name": "Intro HUD", "components": [
        {"type": "Canvas", "sortingOrder": 2},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 1}], "children": [engine_btn]}
    score = {"name": "Level Score", "components": [
        {"type": "DriveScore", "levels": "Levels", "starImages": ["star-1", "star-2", "star-3"]},
        {"type": "AudioSource", "id": "intro-sound", "playOnAwake": False}]}
    return [intro, fade, hud, score]
