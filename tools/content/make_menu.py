#!/usr/bin/env python3
"""Writes content/scenes/Menu.json: the main menu, the garage and its showroom, the mode and
level screens, the quit dialog and the loading panel.

The canvas is laid out for a 1280 x 720 reference, matched on height, so every screen is 720
units tall and 960 to 1600 wide: widgets are pinned to the edge or the centre they belong to.
Run from anywhere: python3 tools/content/make_menu.py
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "scenes", "Menu.json")
CAR_PREFABS = os.path.join(ROOT, "content", "prefabs", "cars")

WHITE = [1, 1, 1, 1]
INK = [0.13, 0.16, 0.22, 1]
GOLD = [1, 0.82, 0.2, 1]
NAVY = [0.06, 0.14, 0.24, 0.86]
DARK_PILL = [0.05, 0.11, 0.19, 0.82]

import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cars as car_models  # noqa: E402  the one table of the cars the player drives
import output  # noqa: E402
import ads  # noqa: E402  the ad manager, the display policy and their prefabs

# The garage shows and sells the very cars the mode scenes drive: names and looks come from
# cars.py, so the showroom can never show one car under another's name or paint.
# Prices add up to about what clearing every level pays, so the last car is a goal, not a wall.
PRICES = [0, 500, 1000, 1500, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9500]


def car_specs(car):
    """Speed, acceleration, engine and brakes on 0..1, from the car's own figures."""
    _, kind, length, _, _, _, _, _, mass, top = car
    speed = (top - 20) / 18.0
    accel = top / 36.0 * (1100.0 / mass) ** 0.5 * 0.8
    engine = 0.25 + (mass - 1000) / 700.0 + (0.12 if kind in ("sport", "coupe") else 0)
    brakes = 0.4 + (top - 24) / 30.0 + (0.1 if kind in ("sport", "coupe") else 0)
    return tuple(round(min(0.96, max(0.2, v)), 2) for v in (speed, accel, engine, brakes))


CARS = [(c[0], PRICES[i], car_specs(c)) for i, c in enumerate(car_models.CARS)]
TURNTABLE_TOP = 0.12  # every car rests on the turntable

LINKS = {
    "Rate": "https://play.google.com/store/apps/details?id=com.bayline.parking",
    "Privacy": "https://bayline.app/privacy",
}

MODES = [
    ("Career", "btn_blue", "car_icon", "Career", "Driving lessons for a learner"),
    ("Advanced", "btn_orange", "steering_wheel", "Advanced", "Tight bays and busy roads"),
    ("One Touch", "btn_green", "hand", "One Touch", "Steer with one finger"),
]


# Building blocks -------------------------------------------------------------------------

def obj(name, components=None, children=None, **kw):
    o = {"name": name}
    o.update(kw)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None, anchor_max=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor),
         "anchorMax": list(anchor_max or anchor), "pivot": list(pivot or anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    return r


def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [-2 * inset, -2 * inset]}


def image(sprite="", color=WHITE, sliced=False, ray=False, **kw):
    i = {"type": "Image", "color": color, "raycastTarget": ray}
    if sprite:
        i["sprite"] = sprite
    if sliced:
        i["imageType"] = "Sliced"
    i.update(kw)
    return i


def text(s, size=24, bold=False, color=WHITE, align="MiddleCenter", **kw):
    t = {"type": "Text", "text": s, "fontSize": size, "bold": bold, "color": color,
         "alignment": align, "raycastTarget": False}
    t.update(kw)
    return t


def call(op, arg=None, target="menu"):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def ref(i):
    return {"ref": i}


def button(calls, **kw):
    b = {"type": "Button", "onClick": calls}
    b.update(kw)
    return b


def tween(kind, end, duration, **kw):
    t = {"type": "TweenAnimation", "kind": kind, "endValue": end, "duration": duration}
    t.update(kw)
    return t


def label(name, s, pos, size, anchor=(0.5, 0.5), pivot=None, **kw):
    return obj(name, [rect(pos, size, anchor, pivot), text(s, **kw)])


def shadowed_title(name, s, pos, size, font, anchor=(0.5, 1), color=WHITE, **kw):
    """A bold title with a soft drop shadow, readable over the 3D showroom."""
    return obj(name, [rect(pos, size, anchor)], [
        obj("Shadow", [rect((3, -4), (0, 0), (0, 0), (0.5, 0.5), (1, 1)),
                       text(s, font, True, [0.02, 0.06, 0.12, 0.55], **kw)]),
        obj("Text", [stretch(), text(s, font, True, color, **kw)]),
    ])


def icon_button(name, sprite, icon, pos, anchor, calls, size=88, icon_color=WHITE, bid=None,
                extra=None, **kw):
    """A round button with a picture on it."""
    comps = [rect(pos, (size, size), anchor), image(sprite, ray=True), button(calls)]
    if bid:
        comps[-1]["id"] = bid
    children = [obj("Icon", [rect((0, 2), (size * 0.56, size * 0.56)), image(icon, icon_color)])]
    if extra:
        children += extra
    return obj(name, comps, children, **kw)


def wide_button(name, sprite, caption, pos, size, anchor, calls, font=40, icon=None, **kw):
    children = []
    if icon:
        ic = size[1] * 0.46
        children.append(obj("Icon", [rect((size[1] * 0.3, 2), (ic, ic), (0, 0.5), (0, 0.5)),
                                     image(icon)]))
        left = size[1] * 0.3 + ic
        children.append(obj("Label", [rect((left / 2, 2), (size[0] - left - 12, size[1])),
                                      text(caption, font, True)]))
    else:
        children.append(obj("Label", [rect((0, 2), size), text(caption, font, True)]))
    return obj(name, [rect(pos, size, anchor), image(sprite, sliced=True, ray=True), button(calls)],
               children, **kw)


def entry_panel(name, pid, children, backdrop=None):
    """A full-screen panel shown by popping its scale from 0 to 1; hidden in the scene."""
    comps = [stretch(), tween("Scale", 1, 0.35, ease="OutBack", autoPlay=False, id=pid + "Tween")]
    kids = []
    if backdrop:
        kids.append(obj("Backdrop", [stretch(), image("", backdrop, ray=True)]))
    return obj(name, comps, kids + children, id=pid, active=False, scale=0)


def back_button(panel_id, op):
    return icon_button("Back", "round_button", "arrow_left", (24, -20), (0, 1),
                       [call(op, ref(panel_id))], icon_color=INK)


def coin_pill(name, pos, anchor, label_id, width=220):
    return obj(name, [rect(pos, (width, 64), anchor), image("button", DARK_PILL, sliced=True)], [
        obj("Coin", [rect((8, 0), (52, 52), (0, 0.5)), image("coin")]),
        obj("Count", [rect((-18, 2), (width - 80, 56), (1, 0.5)),
                      dict(text("0", 32, True, WHITE, "MiddleRight"), id=label_id)]),
    ])


# Panels ----------------------------------------------------------------------------------

def main_menu():
    logo = obj("Logo", [
        rect((0, -56), (760, 170), (0.5, 1)),
        tween("Scale", 0.4, 0.7, ease="OutBack", isFrom=True, tweenId="1"),
        dict(tween("PunchScale", [0.1, 0.1, 0], 0.9, tweenId="2", autoPlay=False), id="logoTween"),
    ], [
        shadowed_title("Name", "BAYLINE", (0, 0), (760, 130), 112, (0.5, 1)),
        obj("Subtitle", [rect((0, 8), (420, 48), (0.5, 0)), image("button", [0.95, 0.45, 0.12, 1], sliced=True)], [
            obj("Text", [stretch(), text("DRIVING SCHOOL", 28, True)]),
        ]),
    ])
    play = wide_button("Play", "btn_green", "PLAY", (0, 48), (360, 116), (0.5, 0),
                       [call("ShowCarSelection", ref("mainMenu"))], font=52, icon="play")
    play["components"].append(tween("Scale", 1.05, 0.8, ease="InOutSine", loops=-1, loopType="Yoyo"))

    # The settings tray pops out above its button and tucks itself away after a few seconds.
    music_on = obj("MusicOn", [rect((0, 0), (72, 72)), image("round_button", ray=True),
                               button([call("Music")])],
                   [obj("Icon", [rect((0, 2), (40, 40)), image("sound_on", [0.2, 0.55, 0.92, 1])])],
                   id="musicBtn")
    music_row = obj("Music", [rect((16, 196), (260, 76), (0, 0), (0, 0))], [
        obj("Button", [rect((0, 0), (72, 72), (0, 0.5), (0, 0.5)), image("round_button", ray=True),
                       button([call("Music")])],
                    [obj("Icon", [rect((0, 2), (40, 40)), image("sound_off", [0.55, 0.58, 0.64, 1])]),
                     music_on]),
        obj("Caption", [rect((88, 0), (170, 60), (0, 0.5), (0, 0.5)),
                        text("Music", 26, True, INK, "MiddleLeft")]),
    ])

    def link_row(name, y, icon, caption, url):
        return obj(name, [rect((16, y), (260, 76), (0, 0), (0, 0))], [
            obj("Button", [rect((0, 0), (72, 72), (0, 0.5), (0, 0.5)), image("round_button", ray=True),
                           button([call("OpenURL", url)])],
                [obj("Icon", [rect((0, 2), (40, 40)), image(icon, [0.95, 0.6, 0.1, 1])])]),
            obj("Caption", [rect((88, 0), (170, 60), (0, 0.5), (0, 0.5)),
                            text(caption, 26, True, INK, "MiddleLeft")]),
        ])

    settings_row = obj("Settings", [rect((16, 284), (260, 76), (0, 0), (0, 0))], [
        obj("Button", [rect((0, 0), (72, 72), (0, 0.5), (0, 0.5)), image("round_button", ray=True),
                       button([call("OpenSettings")])],
            [obj("Icon", [rect((0, 2), (40, 40)), image("settings", [0.3, 0.34, 0.42, 1])])]),
        obj("Caption", [rect((88, 0), (170, 60), (0, 0.5), (0, 0.5)),
                        text("Settings", 26, True, INK, "MiddleLeft")]),
    ])

    tray = obj("TrayHolder", [
        rect((24, 132), (292, 380), (0, 0), (0, 0)),
        dict(tween("Scale", 0, 0.25, ease="InBack", delay=6, autoPlay=False), id="trayHide"),
    ], [
        obj("Tray", [stretch(), image("panel", [0.97, 0.98, 1, 0.96], sliced=True, ray=True),
                     dict(tween("Scale", 1, 0.3, ease="OutBack", autoPlay=False), id="trayShow")], [
            settings_row,
            music_row,
            link_row("Rate", 108, "star", "Rate us", LINKS["Rate"]),
            link_row("Privacy", 20, "info", "Privacy", LINKS["Privacy"]),
        ], scale=0),
    ])
    # Fix the tray's pivot so it grows out of the settings button.
    tray["children"][0]["components"][0] = {"type": "RectTransform", "anchorMin": [0, 0],
                                            "anchorMax": [1, 1], "pivot": [0, 0],
                                            "sizeDelta": [0, 0]}

    settings = obj("Settings", [rect((24, 24), (96, 96), (0, 0)), image("round_button", ray=True),
                                button([call("ShowSettings")])], [
        obj("Icon", [rect((0, 2), (56, 56)), image("settings", [0.3, 0.34, 0.42, 1]),
                     dict(tween("LocalRotate", [0, 0, -180], 0.6, ease="OutCubic", isRelative=True,
                                autoPlay=False), id="gearSpin")]),
    ])
    quit_btn = obj("Quit", [rect((-24, 24), (96, 96), (1, 0)), image("round_button", ray=True),
                            button([call("QuitAd"), call("ShowQuit")])], [
        obj("Icon", [rect((0, 2), (50, 50)), image("close", [0.9, 0.26, 0.22, 1])]),
    ])
    replays = icon_button("Replays", "round_button", "camera", (-136, 24), (1, 0), [call("Open", target="replays")],
                          size=96, icon_color=[0.2, 0.55, 0.92, 1])
    return obj("MainMenu", [stretch()], [logo, play, tray, settings, replays, quit_btn], id="mainMenu")


def spec_row(name, y, caption, color, bar_id, fill):
    return obj(name, [rect((20, y), (320, 40), (0, 0), (0, 0))], [
        obj("Caption", [rect((0, 0), (130, 40), (0, 0.5), (0, 0.5)),
                        text(caption, 22, True, WHITE, "MiddleLeft")]),
        obj("Track", [rect((130, 0), (196, 22), (0, 0.5), (0, 0.5)),
                      image("bar", [0, 0, 0, 0.45], sliced=True)], [
            obj("Fill", [stretch(3), dict(image("bar", color, imageType="Filled",
                                                fillMethod="Horizontal", fillAmount=fill),
                                          id=bar_id)]),
        ]),
    ])


def garage():
    price = obj("PriceTag", [rect((-24, 152), (300, 60), (1, 0), (1, 0)),
                             image("button", DARK_PILL, sliced=True),
                             tween("PunchScale", [0.2, 0.2, 0], 0.5, autoPlay=False)], [
        obj("Coin", [rect((12, 0), (46, 46), (0, 0.5), (0, 0.5)), image("coin")]),
        obj("Amount", [rect((-20, 2), (220, 52), (1, 0.5), (1, 0.5)),
                       text("0", 34, True, GOLD, "MiddleRight")]),
    ], id="price", active=False)
    buy = wide_button("Buy", "btn_yellow", "BUY", (-24, 24), (300, 116), (1, 0),
                      [call("BuyCarFunc")], font=48, icon="car_icon", id="buyCar", active=False)
    buy["components"].append(tween("Scale", 0.7, 0.35, ease="OutBack", isFrom=True, autoPlay=False))
    play = wide_button("Drive", "btn_green", "DRIVE", (-24, 24), (300, 116), (1, 0),
                       [call("ShowModeScreen", ref("garage"))], font=48, icon="play", id="playBtn")
    menu_showroom.pulse(play)
    # "0" pops the card in (and brings back the holder "1" shrank); "1" shrinks the holder.
    # The card and its holder are two objects so each tween keeps its own start scale.
    no_cash = obj("NoCash", [
        rect((0, 40), (560, 210)),
        tween("Scale", 1, 0.01, tweenId="0", autoPlay=False),
        tween("Scale", 1, 0.35, ease="OutBack", tweenId="0", autoPlay=False, target="noCashCard"),
        tween("Scale", 0, 0.25, ease="InBack", tweenId="1", autoPlay=False),
    ], [
        obj("Card", [stretch(), image("panel", WHITE, sliced=True)], [
            obj("Header", [rect((0, -14), (-28, 76), (0, 1), (0.5, 1), (1, 1)),
                           image("button", [0.9, 0.26, 0.22, 1], sliced=True)], [
                obj("Coin", [rect((18, 0), (52, 52), (0, 0.5), (0, 0.5)), image("coin")]),
                obj("Text", [rect((30, 2), (440, 70)), text("Not enough coins!", 36, True)]),
            ]),
            obj("Body", [rect((0, 20), (500, 100), (0.5, 0), (0.5, 0)),
                         text("Clear levels or watch a video to earn more coins.", 24, False, INK)]),
        ], id="noCashCard", scale=0),
    ], id="noCashObj")
    specs = obj("Specs", [rect((24, 24), (360, 196), (0, 0)), image("panel", NAVY, sliced=True)], [
        # The bars open on the first car's figures; paging eases them towards the next car's.
        spec_row("Speed", 140, "Speed", [0.3, 0.85, 0.35, 1], "specSpeed", CARS[0][2][0]),
        spec_row("Acceleration", 100, "Accel", [0.25, 0.65, 1, 1], "specAccel", CARS[0][2][1]),
        spec_row("Engine", 60, "Engine", [1, 0.65, 0.15, 1], "specEngine", CARS[0][2][2]),
        spec_row("Brakes", 20, "Brakes", [0.95, 0.3, 0.3, 1], "specBrakes", CARS[0][2][3]),
    ])
    arrow = lambda name, icon, pos, anchor, step, bid: obj(name, [
        rect(pos, (104, 104), anchor), image("round_button", ray=True),
        dict(button([call("ChangeCar", step)]), id=bid)], [
        obj("Icon", [rect((0, 2), (56, 56)), image(icon, INK)]),
    ])
    children = [
        back_button("garage", "ShowMenu"),
        shadowed_title("Title", "GARAGE", (0, -18), (420, 64), 46),
        obj("CarName", [rect((0, -84), (380, 60), (0.5, 1)), image("button", DARK_PILL, sliced=True)], [
            obj("Text", [stretch(), dict(text(CARS[0][0], 38, True, GOLD), id="carName")]),
        ]),
        arrow("Previous", "arrow_left", (28, 30), (0, 0.5), -1, "prevCar"),
        arrow("Next", "arrow_right", (-28, 30), (1, 0.5), 1, "nextCar"),
        menu_showroom.with_gift(wide_button("FreeCoins", "btn_orange", "FREE 150", (-24, -96), (220, 64),
                                            (1, 1), [call("FreeCoins")], font=26, icon="gift")),
        specs, price, buy, play, menu_showroom.customise_button(), no_cash,
    ]
    # The first car has nothing before it.
    children[3]["components"][2]["interactable"] = False
    return entry_panel("Garage", "garage", children)


def modes():
    cards = []
    for i, (mode, sprite, icon, title, blurb) in enumerate(MODES):
        x = (i - 1) * 300
        cards.append(obj(mode, [rect((x, -20), (280, 400)), image(sprite, sliced=True, ray=True),
                                button([call("ShowLevelScreen", mode)])], [
            obj("Disc", [rect((0, -30), (140, 140), (0.5, 1), (0.5, 1)), image("circle", [1, 1, 1, 0.25])], [
                obj("Icon", [rect((0, 0), (92, 92)), image(icon)]),
            ]),
            obj("Title", [rect((0, -186), (260, 56), (0.5, 1), (0.5, 1)), text(title, 36, True)]),
            obj("Blurb", [rect((0, -246), (240, 70), (0.5, 1), (0.5, 1)),
                          text(blurb, 22, False, [1, 1, 1, 0.92])]),
            obj("Count", [rect((0, 22), (180, 48), (0.5, 0), (0.5, 0)),
                          image("button", [0, 0, 0, 0.28], sliced=True)], [
                # the count comes from the mode catalogue when the menu loads
                obj("Text", [stretch(), text("", 22, True),
                             {"type": "LevelCountText", "mode": mode, "format": "{n} LEVELS"}]),
            ]),
        ]))
    return entry_panel("Modes", "modes", [
        back_button("modes", "ShowCarSelection"),
        shadowed_title("Title", "CHOOSE A MODE", (0, -22), (640, 64), 46),
    ] + cards + menu_grids.entry_buttons(), backdrop=NAVY)


def level_cell(w, h, font):
    """One level button; the game repeats it per level ("{n}" the number, "{index}" from 0,
    "{locked}" true but for the first level)."""
    return obj("Level {n}", [rect((0, 0), (w, h))], [
        # The frame and glow that say "play this one next"; hidden until the menu marks it.
        obj("Highlight", [rect((0, 0), (w + 30, h + 30)), image("highlight", GOLD, sliced=True)], active=False),
        obj("Button", [stretch(), image("btn_blue", sliced=True, ray=True),
                       button([call("SelectLevel", "{index}")])], [
            obj("Number", [rect((0, 4), (w, h)), text("{n}", font, True)]),
        ]),
        obj("Shine", [rect((w * 0.28, h * 0.22), (w * 0.5, w * 0.5)), image("shine", [1, 1, 0.85, 0.9]),
                      tween("LocalRotate", [0, 0, -360], 6, ease="Linear", loops=-1, isRelative=True),
                      tween("Scale", 1.2, 0.9, ease="InOutSine", loops=-1, loopType="Yoyo")], active=False),
        # Over the button and taking its taps, so a locked level cannot be chosen.
        obj("Lock", [stretch(), image("button", [0.17, 0.22, 0.32, 1], sliced=True, ray=True)], [
            obj("Icon", [rect((0, 0), (h * 0.55, h * 0.55)), image("lock")]),
        ], active="{locked}"),
    ])


def level_grid(modes, grid, cell, first, step):
    """A grid as long as the longest mode of its kind in content/modes.json."""
    return {"levelGrid": {"modes": modes, "columns": 5, "first": first, "step": step,
                          "grid": grid, "cell": cell}}


def levels():
    panel = entry_panel("Levels", "levels", [
        back_button("levels", "ShowModeScreen"),
        shadowed_title("Title", "SELECT LEVEL", (0, -22), (640, 64), 46),
        level_grid("lessons", obj("CareerGrid", [rect((0, -30), (900, 400))], id="careerGrid"),
                   level_cell(150, 136, 52), [-360, 70], [180, -170]),
        level_grid("drives", obj("SharedGrid", [rect((0, -40), (900, 500))], id="sharedGrid", active=False),
                   level_cell(140, 100, 44), [-344, 168], [172, -120]),
    ], backdrop=NAVY)
    # A banner under the grid while the level screen is up.
    panel["components"].append(ads.panel_ad("SmallBanner", ads.BANNER_POS))
    return panel


REPLAY_ROWS = 8


def replays_panel():
    """The drives kept in the data folder, newest first; a row plays one (ReplaysPanel fills them)."""
    rows = []
    for i in range(REPLAY_ROWS):
        rows.append(obj("Row %d" % (i + 1), [rect((0, 170 - 58 * i), (760, 50)), image("button", [1, 1, 1, 0.95], sliced=True, ray=True),
                                              button([call("WatchRow", i, target="replays")])], [
            obj("Text", [rect((0, 0), (720, 46)), text("", 24, True, INK, "MiddleLeft", translate=False)]),
        ], id="replayRow%d" % i, active=False))
    panel = entry_panel("Replays", "replays", [
        obj("Card", [rect((0, -20), (840, 600)), image("panel", WHITE, sliced=True)], [
            obj("Title", [rect((0, -20), (780, 60), (0.5, 1), (0.5, 1)), text("Replays", 42, True, INK)]),
            obj("Empty", [rect((0, 0), (700, 120)),
                          dict(text("Your drives are kept here: the last and the best of every level.", 26, False,
                                    [0.3, 0.34, 0.42, 1], wrap=True), id="replaysEmpty")]),
        ] + rows),
        icon_button("Back", "round_button", "arrow_left", (24, -20), (0, 1), [call("Close", target="replays")],
                    icon_color=INK),
    ], backdrop=[0, 0, 0, 0.55])
    panel["components"].append({"type": "ReplaysPanel", "menuPanel": "mainMenu",
                                "rows": ["replayRow%d" % i for i in range(REPLAY_ROWS)], "emptyText": "replaysEmpty"})
    return panel


def quit_dialog():
    return entry_panel("QuitDialog", "quit", [
        obj("Card", [rect((0, 0), (600, 340)), image("panel", WHITE, sliced=True)], [
            obj("Title", [rect((0, -34), (540, 60), (0.5, 1), (0.5, 1)),
                          text("Leave Bayline?", 42, True, INK)]),
            obj("Body", [rect((0, -108), (520, 70), (0.5, 1), (0.5, 1)),
                         text("Your cars, coins and levels are saved.", 24, False, [0.3, 0.34, 0.42, 1])]),
            wide_button("Stay", "btn_green", "STAY", (-132, 34), (240, 92), (0.5, 0),
                        [call("ShowMenu", ref("quit"))], font=38),
            wide_button("Leave", "btn_red", "QUIT", (132, 34), (240, 92), (0.5, 0),
                        [call("Quit")], font=38),
        ]),
    ], backdrop=[0, 0, 0, 0.55])


# The showroom ---------------------------------------------------------------------------

# What the back key (Escape, a gamepad's B) presses on each screen: its way back, or on the
# main menu the quit dialog.
CANCEL = {"Back", "Stay", "Done", "Quit"}


def mark_cancel_buttons(node):
    if isinstance(node, dict):
        if node.get("name") in CANCEL:
            for c in node.get("components", []):
                if c.get("type") == "Button":
                    c["cancel"] = True
        for v in node.values():
            mark_cancel_buttons(v)
    elif isinstance(node, list):
        for v in node:
            mark_cancel_buttons(v)
    return node


def write_car_models():
    """The showroom needs the model prefabs whichever generator runs first."""
    car_models.write_body_shapes(os.path.join(ROOT, "content"))
    for i in range(len(car_models.CARS)):
        output.write_json(os.path.join(CAR_PREFABS, f"Car{i}Model.json"), car_models.model(i))


# The scene --------------------------------------------------------------------------------

def menu_manager():
    return {
        "type": "MenuManager", "id": "menuManager",
        "menuPanel": "mainMenu", "carSelectionPanel": "garage", "quitPanel": "quit",
        "modesPanel": "modes", "levelsPanel": "levels", "customizePanel": "customisePanel",
        "drivingLevels": "careerGrid", "OT_APLevels": "sharedGrid",
        "musicBtn": "musicBtn", "logo": "logoTween", "musicSource": "musicSource",
        "settingsTweens": ["gearSpin", "trayShow", "trayHide"],
        "coinsText": ["coinsLabel"],
        "OneShotPlayer": "oneShot",
        "BtnPressClip": "button_click", "DontQuitClip": "dont_quit", "DoQuitClip": "quit",
        "loadingPanel": "loadingPanel", "loadingBar": "loadingBar",
        "prevCar": "prevCar", "nextCar": "nextCar", "carNameText": "carName",
        "buyCar": "buyCar", "playBtn": "playBtn", "price": "price", "noCashObj": "noCashObj",
        "noCash": "no_cash", "carUnlock": "car_unlock", "carSelectAudioClip": "car_select",
        "CarUnlockEffect": "unlockEffect",
        "cars": [f"car{i}" for i in range(len(CARS))],
        "carNames": [c[0] for c in CARS],
        "specs": ["specSpeed", "specAccel", "specEngine", "specBrakes"],
        "carsPrices": [c[1] for c in CARS],
        "carsPositions": [TURNTABLE_TOP] * len(CARS),
        "displayCarNum": 0,
        "specsInfoClassObj": [dict(zip(("speedVal", "accelerationVal", "engineVal", "brakesVal"), c[2]))
                              for c in CARS],
    }


# The screens kept in modules of their own use the building blocks above.
import menu_showroom  # noqa: E402  the showroom, the dressing screen and the loading panel
import menu_grids  # noqa: E402  the star grid, the chapter panel and the car-escape card


def scene():
    canvas = obj("Canvas", [{"type": "Canvas"},
                            {"type": "CanvasScaler", "referenceResolution": [1280, 720],
                             "matchWidthOrHeight": 1}], [
        main_menu(), garage(), menu_showroom.customise_panel(len(CARS)), modes(), levels(), *menu_grids.panels(),
        # Above the panels so the coins stay in view; below the dialogs that cover everything.
        obj("TopBar", [stretch()], [coin_pill("Coins", (-24, -20), (1, 1), "coinsLabel")]),
        replays_panel(), quit_dialog(), menu_showroom.loading_panel(active=True),
    ])
    canvas["components"].append({"type": "LoadingCurtain", "panel": "loadingPanel"})
    audio = obj("Audio", [], [
        obj("Music", [{"type": "AudioSource", "id": "musicSource", "clip": "menu_music", "loop": True,
                       "playOnAwake": True, "volume": 0.6}]),
        obj("One Shot", [{"type": "AudioSource", "id": "oneShot", "playOnAwake": False}]),
    ])
    manager = obj("Menu", [menu_manager()], id="menu")
    # JSON has no comments: the scene's first object says where it comes from.
    note = obj("Generated by tools/content/make_menu.py: edit the script, not this file")
    return {"name": "Menu", "objects": [note] + menu_showroom.showroom(len(CARS)) + menu_grids.licence_card() +
            [audio, canvas, manager, menu_grids.manager()] + ads.objects()}


def main():
    write_car_models()
    menu_showroom.write_clips(os.path.join(ROOT, "content"))
    ads.write_prefabs()
    output.write_json(OUT, mark_cancel_buttons(scene()))
    if not output.CHECK:
        print("wrote", os.path.relpath(OUT, ROOT))
    output.finish(ROOT)


if __name__ == "__main__":
    main()
