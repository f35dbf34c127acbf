#!/usr/bin/env python3
"""Writes content/lang/en.json, the English message catalogue: every text the game shows,
gathered from the content (labels of scenes and prefabs, the level files' instructions,
loading hints, car names) and from the code (CODE_TEXTS below).

With --check it writes nothing and fails when en.json is not what it would write, when a
label in the code is missing from CODE_TEXTS, or when another language's catalogue lacks a
text of en.json or holds one that en.json no longer has. The format is in
content/lang/README.md.
Run from anywhere: python3 tools/content/messages.py
"""
import glob
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import output  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
LANG = os.path.join(ROOT, "content", "lang")
OUT = os.path.join(LANG, "en.json")

# Fields of content that hold player-facing words (besides a Text's "text").
TEXT_FIELDS = ("instructions", "hints", "carNames")

# What the code puts on screen; {n} stands for a number it fills in.
CODE_TEXTS = [
    "LOT {n}",
    "Dummy Rewarded Ad \nReward will be given in {n}",
    "Internet is not Available!",
    "Ad is not available at the moment!",
    "No way out from here: restart the lot",
    # The reminders of the junction and the crossing (game/traffic), word for word as written.
    "Always remeber to give Way to the Cars that are on the main road.",
    "Watch out for pedestrian who are crossing the road",
    "On", "Off", "Low", "Medium", "High", "Auto", "Display", "{n} %",
    "Buttons", "Wheel", "Tilt", "Left-handed", "Right-handed",
    # The driving HUD (game/common/HudTexts.cpp): the title, the speedometer, the bay's hints
    # and the parking score.
    "Driving school \u00b7 Lesson {n}", "Advanced \u00b7 Level {n}", "One Touch \u00b7 Level {n}", "{n} km/h",
    "All four wheels in", "Straighten up", "Stop fully", "Pull forward to the far line", "Back up to the far line",
    "Angle {n}\u00b0 \u00b7 {n}.{n} m off centre",
    # The ghost switch and the replays screen's rows (game/replay).
    "Ghost: On", "Ghost: Off", "best", "last", "kept", "cleared", "not cleared", "cannot be read",
] + [
    # The lesson's steps, with the keys they are bound to by default.
    s for what, key in (("Steer left", "Left"), ("Steer right", "Right"), ("Brake", "Down"), ("Change gear", "G"),
                        ("Accelerate", "Up"))
    for s in (what + ": press " + key, what + ": tap the button", what + ": press " + key + " or tap the button")
]

# Code that shows text: a call that sets a label, and the literal it starts with.
CODE_CALL = re.compile(r'\b(?:SetText|PopUpError|Say)\(\s*(?:std::string\()?"((?:[^"\\]|\\.)*)"'
                       r'|\bkMessage\s*=\s*"((?:[^"\\]|\\.)*)"')


def has_letters(s):
    return any(c.isalpha() for c in s)


def gather_content():
    found = set()

    def walk(o):
        if isinstance(o, dict):
            if o.get("type") == "Text" and isinstance(o.get("text"), str) and o.get("translate", True):
                found.add(o["text"])
            for k, v in o.items():
                # A prefab placed with its label's text set: {"set": {"Title:Text": {"text": ...}}}.
                if k.endswith(":Text") and isinstance(v, dict) and isinstance(v.get("text"), str):
                    found.add(v["text"])
                if k in TEXT_FIELDS:
                    for s in (v if isinstance(v, list) else [v]):
                        if isinstance(s, str):
                            found.add(s)
                walk(v)
        elif isinstance(o, list):
            for v in o:
                walk(v)

    for path in glob.glob(os.path.join(ROOT, "content", "**", "*.json"), recursive=True):
        if os.sep + "lang" + os.sep in path or os.sep + "fixtures" + os.sep in path:
            continue
        walk(output.read_jsonc(path))
    # A label that a grid fills in ("{n}" levels) is a pattern already.
    return {s for s in found if has_letters(s)}


def code_literals():
    """Literals that start a label's text in the game's code."""
    out = []
    for path in glob.glob(os.path.join(ROOT, "game", "**", "*.[ch]*"), recursive=True):
        # The house ads stand for an ad network's creatives: their words are the advertisers'.
        if os.sep + "tests" + os.sep in path or path.endswith("HouseAdPresenter.cpp"):
            continue
        with open(path) as f:
            src = f.read()
        for m in CODE_CALL.finditer(src):
            lit = (m.group(1) if m.group(1) is not None else m.group(2)).encode().decode("unicode_escape")
            if has_letters(lit):
                out.append((os.path.relpath(path, ROOT), lit))
    return out


def catalogue(texts):
    return {"language": "en", "name": "English", "messages": {t: t for t in sorted(texts)}}


def main():
    texts = gather_content() | set(CODE_TEXTS)
    problems = []
    for path, lit in code_literals():
        pattern = re.sub(r"\d+", "{n}", lit)
        if not any(t.startswith(pattern) for t in texts):
            problems.append("%s shows '%s', which is not in CODE_TEXTS of %s" % (path, lit, os.path.relpath(__file__, ROOT)))
    data = catalogue(texts)
    output.write_json(OUT, data)
    if output.CHECK:
        for path in sorted(glob.glob(os.path.join(LANG, "*.json"))):
            if path == OUT:
                continue
            with open(path) as f:
                other = json.load(f)
            have = set(other.get("messages", {}))
            name = os.path.relpath(path, ROOT)
            for t in sorted(texts - have):
                problems.append("%s has no translation of %r" % (name, t))
            for t in sorted(have - texts):
                problems.append("%s translates %r, which the game no longer shows" % (name, t))
    for p in problems:
        print(p)
    if problems:
        sys.exit(1)
    output.finish(ROOT)
    if not output.CHECK:
        print("wrote", os.path.relpath(OUT, ROOT), "-", len(texts), "texts")


if __name__ == "__main__":
    main()
