"""The menu's other ways into play, for make_menu.py: the chapter chooser and the paged star
grid of the five level sets, the three-chapter panel with the 3D driving-licence card and
its camera, and the car-escape card. Each set and chapter plays real levels of the modes
(see game/common/LevelRecord.h for the mapping):

    set 1 "Basic Parking Chap 1" = Career 1-10      set 4 "One Touch" = One Touch 1-10
    set 2 "Basic Parking Chap 2" = Advanced 1-10    set 5 "Tarmora"   = One Touch 11-20
    set 3 "Basic Parking Chap 3" = Advanced 11-20
    chapter 1 (levels 1-20, the licence test) = Career 1-10 + Advanced 1-10,
    chapter 2 (21-30) = Advanced 11-20, chapter 3 (31-40) = One Touch 1-10
"""
import make_menu as mm
from make_menu import obj, rect, stretch, image, text, ref, button, tween


def label(name, s, pos, box, anchor=(0.5, 0.5), size=24, bold=False, color=None, wrap=False):
    t = text(s, size, bold, color or mm.WHITE)
    if wrap:
        t["wrap"] = True
    return obj(name, [rect(pos, box, anchor), t])

WHITE, INK, GOLD, NAVY = mm.WHITE, mm.INK, mm.GOLD, mm.NAVY
GREY = [0.42, 0.46, 0.54, 1]

# name, visible title, what it plays, card sprite, star-total field, locks field, buttons
# field, stars field, passed field, pages field, choice op
SETS = [
    ("Basic Parking Chap 1", "BASIC PARKING 1", "Career 1-10", "btn_blue", "parkingLotStars",
     "basicMode1Locks", "basicMode1", "starsChap1", "passedTextChap1", "mode1LevelObjs", "LoadBasicMode1Levels"),
    ("Basic Parking Chap 2", "BASIC PARKING 2", "Advanced 1-10", "btn_orange", "dockYardStars",
     "basicMode2Locks", "basicMode2", "starsChap2", "passedTextChap2", "mode2LevelObjs", "LoadBasicMode2Levels"),
    ("Basic Parking Chap 3", "BASIC PARKING 3", "Advanced 11-20", "btn_red", "constructionSiteStars",
     "basicMode3Locks", "basicMode3", "starsChap3", "passedTextChap3", "mode3LevelObjs", "LoadBasicMode3Levels"),
    ("One Touch", "ONE TOUCH", "One Touch 1-10", "btn_green", "oneFingerStars",
     "oneTouchModeLocks", "ontTouchMode", "starsOneTouch", "passedTextOneTouch", "oneTouchModeLevelObjs",
     "OneTouchModeLevels"),
    ("Tarmora", "TARMORA", "One Touch 11-20", "btn_yellow", "tarmoraStars",
     "tarmoraModeLocks", "tarmoraMode", "starsTarmora", "passedTextTarmora", "drivingModeLevelObjs",
     "DrivingModeLevels"),
]
PAGES = [(1, 2, 3, 4), (5, 6, 7, 8), (9, 10)]



# chapter, its levels (first, count), what they are, pages of five
CHAPTERS = [
    (1, 1, 20, "Career 1-10 and Advanced 1-10: the licence test"),
    (2, 21, 10, "Advanced 11-20"),
    (3, 31, 10, "One Touch 1-10"),
]

LICENCE_AT = [0, -60, 0]  # far below the showroom, where nothing else is drawn


def screens_call(op, target_id):
    return mm.call(op, ref(target_id), target="grids")


def entry_buttons():
    """The mode screen's ways into the other screens, along its bottom edge."""
    # Pinned to the corners and the middle, so they fit a 4:3 screen as well as a wide one.
    specs = [
        ("Star Levels", "btn_yellow", "star", "STAR LEVELS", (24, 22), (0, 0),
         [screens_call("Hide", "modes"), screens_call("Show", "chapters")]),
        ("Licence", "btn_blue", "check", "LICENCE", (0, 22), (0.5, 0),
         [screens_call("Hide", "modes"), screens_call("Show", "chapterPanel")]),
        ("Car Escape", "btn_red", "car_icon", "CAR ESCAPE", (-24, 22), (1, 0),
         [mm.call("PlayCarEscape", target="grids")]),
    ]
    return [mm.wide_button(n, sprite, caption, pos, (296, 92), anchor, calls, font=28, icon=icon)
            for n, sprite, icon, caption, pos, anchor, calls in specs]


# The chapter chooser -----------------------------------------------------------------------

def chooser():
    cards = []
    for k, s in enumerate(SETS):
        name, title, plays, sprite = s[0], s[1], s[2], s[3]
        x = (k - 2) * 184
        calls = [mm.call("OpenModeSelection", k + 1, target="chapters"),
                 screens_call("Hide", "chapters"), screens_call("Show", "grid")]
        closed = k in (1, 2)
        card = obj(name, [rect((x, -10), (172, 330)), image(sprite, sliced=True, ray=True, enabled=not closed),
                          dict(button(calls), enabled=not closed)], [
            obj("Number", [rect((0, -30), (110, 110), (0.5, 1), (0.5, 1)), image("circle", [1, 1, 1, 0.25])], [
                obj("Text", [stretch(), text(str(k + 1), 64, True)])]),
            obj("Title", [rect((0, -160), (164, 80), (0.5, 1), (0.5, 1)), text(title, 24, True, wrap=True)]),
            obj("Plays", [rect((0, 24), (160, 56), (0.5, 0), (0.5, 0)), image("button", [0, 0, 0, 0.28], sliced=True)],
                [obj("Text", [stretch(), text(plays, 18, True, wrap=True)])]),
        ], id="chapterCard%d" % (k + 1))
        # A closed chapter shows this grey card until the code enables the coloured one.
        cards.append(obj(name + " Closed", [rect((x, -10), (172, 330)), image("btn_grey", sliced=True)]))
        cards.append(card)
        if closed:
            need = SETS[k - 1][1].title()
            cards.append(obj("Closed %d" % (k + 1), [rect((x, -10), (172, 330)),
                                                     image("button", [0.05, 0.08, 0.14, 0.9], sliced=True, ray=True)], [
                obj("Lock", [rect((0, 40), (90, 90)), image("lock")]),
                obj("Text", [rect((0, -60), (160, 130)),
                             text("Pass 5 levels of %s to open" % need, 20, True, wrap=True)]),
            ], id="chapterClosed%d" % (k + 1)))
    comp = {"type": "chapter_selection", "basicMode2": "chapterCard2", "basicMode3": "chapterCard3",
            "basicMode2VidBtn": "chapterClosed2", "basicMode3VidBtn": "chapterClosed3"}
    panel = mm.entry_panel("Chapters", "chapters", [
        mm.icon_button("Back", "round_button", "arrow_left", (24, -20), (0, 1),
                       [screens_call("Hide", "chapters"), screens_call("Show", "modes")], icon_color=INK),
        mm.shadowed_title("Title", "STAR LEVELS", (0, -22), (640, 64), 46),
        label("Hint", "Earn up to three stars on every level: be quick and do not touch anything.",
              (0, -96), (1000, 40), (0.5, 1), size=24, color=[0.86, 0.93, 0.97, 1]),
    ] + cards, backdrop=NAVY)
    panel["components"].append(comp)
    return panel


# The star grid -------------------------------------------------------------------------------

def star_holder(sid, y):
    """Children 0-2 the empty outlines, 3 the no-star picture, 4-6 one to three stars."""
    pos = [(-52, 0), (0, 6), (52, 0)]
    kids = [obj("Empty %d" % (j + 1), [rect(pos[j], (44, 44)), image("star_empty", [1, 1, 1, 0.55])])
            for j in range(3)]
    kids.append(obj("No Stars", [rect((0, 0), (10, 10))], active=False))
    for s in (1, 2, 3):
        kids.append(obj("%d Stars" % s, [rect((0, 0), (160, 60))], [
            obj("Star %d" % (j + 1), [rect(pos[j], (44, 44)), image("star_full", GOLD)]) for j in range(s)],
            active=False))
    return obj("Stars", [rect((0, y), (160, 60))], kids, id=sid)


def level_button(set_index, number, x, op):
    k = set_index + 1
    pid = "s%dL%d" % (k, number)
    kids = [
        obj("Number", [rect((0, 16), (180, 110)), text(str(number), 72, True)]),
        star_holder(pid + "Stars", -58),
        obj("Passed", [rect((0, 100), (170, 40)), image("button", [0.2, 0.7, 0.3, 1], sliced=True)],
            [obj("Text", [stretch(), text("PASSED", 22, True)])], id=pid + "Passed", active=False),
    ]
    # Lock i stands on level i + 2's button; level 1's lock is the set's first-level lock. A
    # level is open when its own mode has opened it, so the second ten of a mode start closed.
    caption = "Pass level %d" % (number - 1) if number > 1 else "Locked"
    kids.append(obj("Lock", [stretch(), image("button", [0.17, 0.22, 0.32, 0.94], sliced=True, ray=True)], [
        obj("Icon", [rect((0, 8), (84, 84)), image("lock")]),
        obj("Text", [rect((0, -64), (190, 40)), text(caption, 20, True)]),
    ], id="s%dLock%d" % (k, number - 1)))
    calls = [mm.call(op, number, target="grid"), mm.call("SetSelectedSprites", number - 1, target="grid")]
    return obj("Level %d" % number, [rect((x, -10), (200, 250)), image("btn_blue", sliced=True, ray=True),
                                     button(calls)], kids, id=pid)


def set_view(set_index, s):
    name, title, plays, _, total_field = s[0], s[1], s[2], s[3], s[4]
    k = set_index + 1
    pages = []
    for p, numbers in enumerate(PAGES):
        row = [level_button(set_index, n, (j - (len(numbers) - 1) / 2) * 222, s[10]) for j, n in enumerate(numbers)]
        pages.append(obj("Page %d" % (p + 1), [rect((0, -20), (900, 300))], row, id="s%dPage%d" % (k, p + 1),
                         active=p == 0))
    header = [
        label("Set Title", title, (0, -22), (700, 64), (0.5, 1), size=44, bold=True),
        label("Plays", plays, (0, -80), (600, 36), (0.5, 1), size=24, color=[0.86, 0.93, 0.97, 1]),
        obj("Total", [rect((-24, -96), (200, 60), (1, 1), (1, 1)), image("button", mm.DARK_PILL, sliced=True)], [
            obj("Star", [rect((10, 0), (46, 46), (0, 0.5), (0, 0.5)), image("star_full", GOLD)]),
            obj("Count", [rect((-58, 2), (80, 52), (1, 0.5), (1, 0.5)),
                          dict(text("0", 32, True, GOLD, "MiddleRight"), id="s%dTotal" % k)]),
            obj("Of", [rect((-10, 2), (48, 52), (1, 0.5), (1, 0.5)), text("/30", 22, True, WHITE, "MiddleRight")]),
        ]),
        # Lock 9 would stand on an eleventh level: a set has ten, so it has no picture.
        obj("Lock After Last", [rect((0, 0), (1, 1))], id="s%dLock10" % k),
    ]
    return obj(name, [stretch()], header + pages, id="set%d" % k, active=False)


def grid():
    views = [set_view(i, s) for i, s in enumerate(SETS)]
    comp = {"type": "LevelSelectionNew", "modes": ["set%d" % (i + 1) for i in range(5)],
            "Level_Btn_Normal_Sprite": "btn_blue", "Level_Btn_Selected_Sprite": "btn_yellow", "PlayBtn": "gridPlay"}
    for i, s in enumerate(SETS):
        k = i + 1
        comp[s[6]] = ["s%dL%d" % (k, n) for n in range(1, 11)]
        comp[s[5]] = ["s%dLock%d" % (k, n) for n in range(1, 11)]
        comp[s[7]] = ["s%dL%dStars" % (k, n) for n in range(1, 11)]
        comp[s[8]] = ["s%dL%dPassed" % (k, n) for n in range(1, 11)]
        comp[s[9]] = ["s%dPage%d" % (k, p) for p in (1, 2, 3)]
        comp[s[4]] = "s%dTotal" % k
    comp["firstLevelLocks"] = ["s%dLock0" % (i + 1) for i in range(len(SETS))]
    # The grid greys a page button out on the first and the last page.
    arrows = [
        mm.icon_button("Previous Page", "round_button", "arrow_left", (28, 30), (0, 0),
                       [mm.call("Left", target="grid")], size=100, icon_color=INK, bid="gridPrevious"),
        mm.icon_button("Next Page", "round_button", "arrow_right", (-28, 30), (1, 0),
                       [mm.call("Right", target="grid")], size=100, icon_color=INK, bid="gridNext"),
    ]
    comp["previousPageBtn"] = "gridPrevious"
    comp["nextPageBtn"] = "gridNext"
    play = mm.wide_button("Play", "btn_green", "PLAY", (0, 30), (340, 100), (0.5, 0),
                          [mm.call("PlaySetLevel", target="grids")], font=46, icon="play", id="gridPlay",
                          active=False)
    play["components"].append(tween("Scale", 1.05, 0.8, ease="InOutSine", loops=-1, loopType="Yoyo"))
    panel = mm.entry_panel("Level Grid", "grid", views + arrows + [
        mm.icon_button("Back", "round_button", "arrow_left", (24, -20), (0, 1),
                       [screens_call("Hide", "grid"), screens_call("Show", "chapters")], icon_color=INK),
        play,
    ], backdrop=NAVY)
    panel["components"].append(comp)
    return panel


# The chapter panel with the driving licence -------------------------------------------------

def chapter_button(chapter, n, i, x, y):
    ops = {1: "Set_Sprite", 2: "Set_Sprite_Chap_2", 3: "Set_Sprite_Chap_3"}
    calls = [mm.call("LevelToLoad", n, target="chapterPanel"), mm.call(ops[chapter], i, target="chapterPanel")]
    return obj("Level %d" % n, [rect((x, y), (130, 130)), image("btn_blue", sliced=True, ray=True),
                                dict(button(calls), id="c%dB%d" % (chapter, i))], [
        obj("Number", [rect((0, 4), (130, 100)), text(str(n), 48, True)]),
        obj("Tick", [rect((46, 46), (52, 52)), image("circle", [0.2, 0.75, 0.3, 1])], [
            obj("Icon", [rect((0, 0), (38, 38)), image("check")])], id="c%dTick%d" % (chapter, i), active=False),
        # Over the button and taking its taps while the level's own mode has not opened it.
        obj("Lock", [stretch(), image("button", [0.17, 0.22, 0.32, 0.94], sliced=True, ray=True)], [
            obj("Icon", [rect((0, 0), (64, 64)), image("lock")]),
        ], id="c%dLock%d" % (chapter, i)),
    ])


def chapter_view(chapter, first, count, blurb):
    pages = []
    for p in range(count // 5):
        row = [chapter_button(chapter, first + p * 5 + j, p * 5 + j, (j - 2) * 146, 0) for j in range(5)]
        pages.append(obj("Page %d" % (p + 1), [rect((0, 10), (760, 160))], row, id="c%dPage%d" % (chapter, p + 1),
                         active=p == 0))
    left_op = {1: "Chapter_1_Left", 2: "Chapter_2_Left", 3: "Chapter_3_Left"}[chapter]
    right_op = {1: "Chapter_1_Right", 2: "Chapter_2_Right", 3: "Chapter_3_Right"}[chapter]
    lb = mm.icon_button("Previous Page", "round_button", "arrow_left", (-420, 10), (0.5, 0.5),
                        [mm.call(left_op, target="chapterPanel")], size=84, icon_color=INK)
    rb = mm.icon_button("Next Page", "round_button", "arrow_right", (420, 10), (0.5, 0.5),
                        [mm.call(right_op, target="chapterPanel")], size=84, icon_color=INK)
    lb["components"][2]["id"] = "c%dLeft" % chapter
    lb["components"][2]["interactable"] = False
    rb["components"][2]["id"] = "c%dRight" % chapter
    return obj("Chapter %d" % chapter, [rect((0, -20), (900, 260))], [
        label("Blurb", "Chapter %d: %s" % (chapter, blurb), (0, 130), (900, 40), size=24, bold=True),
    ] + pages + [lb, rb], id="chapter%d" % chapter, active=False)


def chapter_panel():
    views = [chapter_view(*c) for c in CHAPTERS]
    tabs = []  # a tab writes nothing: the panel opens on the chapter last driven
    for k, (chapter, first, count, _) in enumerate(CHAPTERS):
        opener = "Chapter%d_Opener" % chapter
        tabs.append(mm.wide_button("Tab %d" % chapter, "btn_orange", "CHAPTER %d" % chapter, ((k - 1) * 240, -150),
                                   (220, 70), (0.5, 1), [mm.call(opener, target="chapterPanel")], font=26))
    # Two halves of the licence test's level list, paged by their own buttons.
    def test_list(name, lid, lines, active):
        return obj(name, [rect((0, 0), (340, 60))], [
            label("Text", lines, (0, 0), (340, 60), size=19, color=[0.86, 0.93, 0.97, 1], wrap=True)],
            id=lid, active=active)
    test = obj("Licence Test", [rect((24, 150), (480, 76), (0, 0)), image("button", mm.DARK_PILL, sliced=True)], [
        test_list("First Levels", "firstLevels", "Licence test, levels 1-10: Career 1-10", True),
        test_list("Remaining Levels", "remainingLevels", "Licence test, levels 11-20: Advanced 1-10", False),
        mm.icon_button("Left", "round_button", "arrow_left", (-206, 0), (0.5, 0.5),
                       [mm.call("Left", target="chapterPanel")], size=60, icon_color=INK, id="testLeft"),
        mm.icon_button("Right", "round_button", "arrow_right", (206, 0), (0.5, 0.5),
                       [mm.call("Right", target="chapterPanel")], size=60, icon_color=INK, id="testRight"),
    ])
    licence_btn = mm.wide_button("My Licence", "btn_green", "MY LICENCE", (-24, 150), (300, 86), (1, 0),
                                 [mm.call("GetLicense", target="chapterPanel")], font=32, icon="check")

    def refusal(name, rid, s):
        return obj(name, [rect((0, 40), (760, 130)), image("panel", mm.WHITE, sliced=True)], [
            obj("Text", [rect((0, 0), (700, 110)), text(s, 28, True, INK, wrap=True)])], id=rid, active=False)
    play = mm.wide_button("Play", "btn_green", "PLAY", (0, 30), (300, 96), (0.5, 0),
                          [mm.call("PlayChapterLevel", target="grids")], font=44, icon="play", id="chapterPlay",
                          active=False)
    bg = obj("Licence Backdrop", [stretch(), image("", [0.02, 0.05, 0.1, 0.82], ray=True)], [
        label("Title", "YOUR DRIVING LICENCE", (0, -60), (900, 70), (0.5, 1), size=48, bold=True, color=GOLD),
        label("Hint", "Tap the card to put it away", (0, 60), (700, 40), (0.5, 0), size=26),
    ], id="licenceBG", active=False)
    comp = {"type": "LevelSelection", "FirstLevels": "firstLevels", "RemainingLevel": "remainingLevels",
            "leftBtn": "testLeft", "rightBtn": "testRight", "PlayBtn": "chapterPlay",
            "licenses": ["licenceCard"], "LicenseCamera": "licenceCamera", "LicenseCamera1": "licenceCam",
            "Canvas": "Canvas", "licenseText": "licenceTooFew", "BG": "licenceBG",
            "licenseNotEnoughText": "licenceTooLow",
            "chapter1_Chunks": ["c1Page%d" % p for p in (1, 2, 3, 4)],
            "chapter2_1": "c2Page1", "chapter2_2": "c2Page2", "chapter3_1": "c3Page1", "chapter3_2": "c3Page2",
            "Chapter_1": "chapter1", "Chapter_2": "chapter2", "Chapter_3": "chapter3",
            "Chapter1_left_btn": "c1Left", "Chapter1_right_btn": "c1Right",
            "Chapter2_left_btn": "c2Left", "Chapter2_right_btn": "c2Right",
            "Chapter3_left_btn": "c3Left", "Chapter3_right_btn": "c3Right",
            "chapter_1_Levels_tick": ["c1Tick%d" % i for i in range(20)],
            "chapter_2_Levels_tick": ["c2Tick%d" % i for i in range(10)],
            "chapter_3_Levels_tick": ["c3Tick%d" % i for i in range(10)],
            "chapter_1_Levels_lock": ["c1Lock%d" % i for i in range(20)],
            "chapter_2_Levels_lock": ["c2Lock%d" % i for i in range(10)],
            "chapter_3_Levels_lock": ["c3Lock%d" % i for i in range(10)],
            "Chapter_1_Level_Btns": ["c1B%d" % i for i in range(20)],
            "Chapter_2_Level_Btns": ["c2B%d" % i for i in range(10)],
            "Chapter_3_Level_Btns": ["c3B%d" % i for i in range(10)],
            "Level_Btn_Selected_Sprites": ["btn_yellow"] * 20, "Level_Btn_Normal_Sprites": ["btn_blue"] * 20}
    panel = mm.entry_panel("Chapter Panel", "chapterPanel", [
        mm.icon_button("Back", "round_button", "arrow_left", (24, -20), (0, 1),
                       [screens_call("Hide", "chapterPanel"), screens_call("Show", "modes")], icon_color=INK),
        mm.shadowed_title("Title", "DRIVING LICENCE", (0, -22), (700, 64), 46),
    ] + tabs + views + [test, licence_btn, play,
                        refusal("Too Few", "licenceTooFew",
                                "Clear all 20 levels of Chapter 1 to take your licence."),
                        refusal("Too Low", "licenceTooLow",
                                "Not yet: you need 4000 points. Drive Chapter 1 again for two or three stars."),
                        bg], backdrop=NAVY)
    panel["components"].append(comp)
    return panel


def panels():
    return [chooser(), grid(), chapter_panel()]


def manager():
    """The object the screens' buttons call: screen switching and the play buttons."""
    return obj("Grids", [{"type": "MenuScreens", "clickSource": "oneShot", "click": "button_click"},
                         {"type": "LevelLauncher"}], id="grids")


def licence_card():
    """The 3D licence and the camera that films it, far below the showroom."""
    x, y, z = LICENCE_AT
    card = obj("Licence Card", [
        {"type": "MeshRenderer", "mesh": "box", "material": {"texture": "licence_card", "color": [1, 1, 1]}},
        {"type": "BoxCollider", "size": [1, 1, 1]},
        {"type": "cubeClick", "licenses": ["licenceCard"], "LicenseCamera": "licenceCamera",
         "Canvas": "Canvas", "BG": "licenceBG"},
        tween("LocalRotate", [0, 20, 0], 2.4, ease="InOutSine", loops=-1, loopType="Yoyo", isRelative=True),
    ], id="licenceCard", active=False, position=[x, y, z], rotation=[14, -16, 4], scale=[3.4, 2.15, 0.06])
    camera = obj("Licence Camera", [
        {"type": "Camera", "id": "licenceCam", "fieldOfView": 40, "depth": 5, "farClipPlane": 200,
         "clearColor": [0.05, 0.08, 0.14, 1]},
        {"type": "Light", "intensity": 1.1, "color": [1, 0.97, 0.92]},
    ], id="licenceCamera", active=False, position=[x, y + 0.1, z - 6])
    return [card, camera]
