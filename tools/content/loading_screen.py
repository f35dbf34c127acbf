"""The loading screen every scene change shows, in the menu and over a level alike: a road
picture, a spinning tyre with a hint for the learner driver, and a looping bar. Both scenes
hold the same panel, shown from their first frame, so the swap from one to the other is
not seen; LoadingCurtain lifts it once the new scene is set up.
"""

# One of these shows, at random, on every loading screen.
HINTS = [
    "Check your mirrors before you pull away.",
    "Indicate before every turn, even in an empty car park.",
    "Red means stop: wait behind the line until it turns green.",
    "At a give-way line, slow down and let the traffic pass first.",
    "Walkers on a zebra crossing have the right of way.",
    "Reversing? Go slowly and look over your shoulder.",
    "Keep a two-second gap to the car in front.",
    "Steer early and gently: small turns keep the car in lane.",
    "Brake before the bend, not in it.",
    "Follow the arrow: it always points to your bay.",
    "Line the car up straight before you reverse into a bay.",
    "In a parallel bay, stop level with the car in front first.",
    "Stop completely at a halt line before you go on.",
    "Watch for cars leaving their bays in a busy car park.",
    "Take lifts and ramps at a crawl.",
    "Drag the screen to look around your car.",
    "The camera button switches between three views.",
]


GOLD = [1, 0.82, 0.2, 1]


def _rect(pos, size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def _stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [-2 * inset, -2 * inset]}


def _image(sprite, color, ray=False, **kw):
    i = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": ray}
    i.update(kw)
    return i


def _text(s, size, bold, color, **kw):
    t = {"type": "Text", "text": s, "fontSize": size, "bold": bold, "color": color,
         "alignment": "MiddleCenter", "raycastTarget": False}
    t.update(kw)
    return t


def _obj(name, components, children=None, **kw):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    o.update(kw)
    return o


def panel(bar_id, panel_id, hint_id, active):
    """The panel; its backdrop takes every tap, so nothing behind it can be pressed. Nothing
    on it plays an entry animation: the next scene's copy takes over mid-load, and a replay
    there would show."""
    return _obj("Loading", [_stretch()], [
        _obj("Backdrop", [_stretch(), _image("", [0.11, 0.32, 0.45, 1], ray=True)]),
        _obj("Road", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                       "sizeDelta": [0, 150]}, _image("", [0.36, 0.38, 0.41, 1])], [
            _obj("Lane", [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5],
                           "sizeDelta": [-120, 8]}, _image("", [1, 0.85, 0.2, 1])]),
        ]),
        _obj("Tyre", [_rect((0, 170), (170, 170)), _image("tyre", [1, 1, 1, 1]),
                      {"type": "RotateLoadingTyre", "speed": -220, "hint_text": hint_id, "hints": HINTS}]),
        _obj("Title", [_rect((0, 44), (700, 70)), _text("LOADING", 52, True, [1, 1, 1, 1])]),
        _obj("Hint", [_rect((0, -14), (1100, 44)),
                      _text("", 26, False, [0.86, 0.93, 0.97, 1], id=hint_id)]),
        _obj("Bar", [_rect((0, -80), (620, 30)), _image("bar", [0.05, 0.16, 0.24, 1], imageType="Sliced")], [
            _obj("Fill", [_stretch(4), _image("bar", GOLD, imageType="Filled", fillMethod="Horizontal",
                                              fillAmount=0, id=bar_id),
                          {"type": "LoadingBarFill", "loading_bar": bar_id, "speed": 1}]),
        ]),
    ], id=panel_id, active=active)
