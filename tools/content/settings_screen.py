#!/usr/bin/env python3
"""Writes content/prefabs/ui/Settings.json: the settings screen, opened over the menu or the
pause panel (SettingsScreen instantiates it).

One window with a tab per group (graphics, sound, controls, accessibility, language); each
row is a caption and its value between a "<" and a ">" button. A row object is named after
the setting it shows (SettingsScreen fills its "Value" label and steps the setting), so a
row is added here and in SettingsScreen's table together.
Laid out for the 1280 x 720 reference, matched on height: the window is 940 units wide and
fits the narrowest screen (960).
Run from anywhere: python3 tools/content/settings_screen.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import output  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "prefabs", "ui", "Settings.json")

WHITE = [1, 1, 1, 1]
PANEL = [0.1, 0.14, 0.2, 1]
ROW = [0.16, 0.21, 0.29, 1]
TAB = [0.22, 0.27, 0.36, 1]
YELLOW = [1, 0.82, 0.2, 1]
DIM = [0, 0, 0, 0.6]

# Tab, its caption, and its rows: (setting, caption).
PAGES = [
    ("Graphics", "Graphics", [
        ("quality", "Quality"),
        ("fullscreen", "Full screen"),
        ("frameCap", "Frame rate limit"),
        ("vsync", "Vertical sync"),
    ]),
    ("Sound", "Sound", [
        ("musicVolume", "Music volume"),
        ("effectsVolume", "Effects volume"),
        ("muteInBackground", "Mute in the background"),
    ]),
    ("Controls", "Controls", [
        ("controls", "Steering"),
        ("leftHanded", "Driving controls"),
    ]),
    ("Accessibility", "Accessibility", [
        ("textSize", "Text size"),
        ("colourBlind", "Colour-blind friendly"),
        ("reducedMotion", "Reduced motion"),
        ("highContrast", "High-contrast HUD"),
    ]),
    ("Language", "Language", [
        ("language", "Language"),
    ]),
]

WINDOW = (940, 640)
ROW_W, ROW_H, ROW_GAP = 860, 76, 12


def obj(name, components=None, children=None, **kw):
    o = {"name": name}
    o.update(kw)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(sprite="", color=WHITE, ray=False, sliced=False):
    i = {"type": "Image", "color": color, "raycastTarget": ray}
    if sprite:
        i["sprite"] = sprite
    if sliced:
        i["imageType"] = "Sliced"
    return i


def text(s, size, bold=False, color=WHITE, align="MiddleCenter", **kw):
    t = {"type": "Text", "text": s, "fontSize": size, "bold": bold, "color": color,
         "alignment": align, "raycastTarget": False}
    t.update(kw)
    return t


def call(op, arg=None):
    c = {"target": "settings", "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def arrow(name, icon, x, op, key):
    return obj(name, [rect((x, 0), (60, 60), (1, 0.5), (1, 0.5)), image("round_button", ray=True),
                      {"type": "Button", "onClick": [call(op, key)]}],
               [obj("Icon", [rect((0, 0), (34, 34)), image(icon, [0.2, 0.24, 0.32, 1])])])


def row(key, caption, y):
    value = text("", 28, True, YELLOW)
    if key == "language":
        value["translate"] = False  # each language is named in its own words
    return obj(key, [rect((0, y), (ROW_W, ROW_H), (0.5, 1), (0.5, 1)), image("button", ROW, sliced=True)], [
        obj("Caption", [rect((24, 0), (420, ROW_H - 8), (0, 0.5), (0, 0.5)),
                        text(caption, 28, False, WHITE, "MiddleLeft")]),
        arrow("Previous", "arrow_left", -330, "Previous", key),
        obj("Value", [rect((-94, 0), (230, ROW_H - 8), (1, 0.5), (1, 0.5)), value]),
        arrow("Next", "arrow_right", -24, "Next", key),
    ])


def page(name, rows):
    kids = [row(key, caption, -i * (ROW_H + ROW_GAP)) for i, (key, caption) in enumerate(rows)]
    return obj(name, [rect((0, -150), (ROW_W, 470), (0.5, 1), (0.5, 1))], kids, active=name == PAGES[0][0])


def tabs():
    n = len(PAGES)
    width = (ROW_W - (n - 1) * 8) / n
    out = []
    for i, (name, caption, _) in enumerate(PAGES):
        x = -ROW_W / 2 + width / 2 + i * (width + 8)
        out.append(obj(name, [rect((x, -90), (width, 58), (0.5, 1)), image("button", TAB, ray=True, sliced=True),
                              {"type": "Button", "onClick": [call("ShowPage", i)]}],
                       [obj("Label", [rect((0, 0), (width - 12, 52)), text(caption, 18, True)])]))
    return obj("Tabs", [stretch()], out)


def screen():
    window = obj("Window", [rect((0, 0), WINDOW), image("panel", PANEL, sliced=True, ray=True)], [
        obj("Title", [rect((0, -12), (600, 60), (0.5, 1)), text("Settings", 40, True)]),
        obj("Close", [rect((-16, -16), (64, 64), (1, 1)), image("round_button", ray=True),
                      {"type": "Button", "onClick": [call("Close")], "cancel": True}],
            [obj("Icon", [rect((0, 0), (34, 34)), image("close", [0.9, 0.26, 0.22, 1])])]),
        tabs(),
        obj("Pages", [stretch()], [page(name, rows) for name, _, rows in PAGES]),
        obj("Notice", [rect((0, 20), (ROW_W, 50), (0.5, 0), (0.5, 0)),
                       text("", 24, False, [1, 0.6, 0.5, 1])]),
    ])
    return obj("Settings", [
        {"type": "Canvas", "sortingOrder": 900},
        {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1},
        {"type": "SettingsScreen"},
    ], [obj("Backdrop", [stretch(), image("", DIM, ray=True)]), window], id="settings")


def main():
    output.write_json(OUT, screen())
    output.finish(ROOT)
    if not output.CHECK:
        print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
