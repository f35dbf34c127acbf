#!/usr/bin/env python3
"""Fails when an #include crosses the layers the wrong way.

    python3 tools/check_layers.py        (a test runs it)

Each folder may include its own headers and those of the folders its line below names
(directly; nothing is implied). Tests put things together, so a test may include any folder
of its own top layer and those below it (an engine test any of engine/, a game test any of
game/, engine/, packages/ and services/, and backend/store for its in-memory runs), but never
one above. A new folder must be added here before it can build on others.
"""
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))

ENGINE_BASE = ["engine/core", "engine/input"]
ENGINE_SCENE = ENGINE_BASE + ["engine/scene", "engine/store"]
ENGINE_MODULES = ENGINE_SCENE + ["engine/physics", "engine/render", "engine/audio", "engine/animation",
                                 "engine/particles", "engine/ui"]
PACKAGES = ["packages/tween", "packages/path", "packages/vehicle"]
GAME_BASE = ENGINE_MODULES + PACKAGES + ["services", "game/art", "game/common"]
# The level scripts' folders: they use the gameplay (the lesson bar, the cleared panel), never
# each other's insides except as listed.
SCRIPTS = ["game/traffic", "game/props", "game/guidance", "game/story", "game/escape"]

ALLOWED = {
    "engine/input": [],
    "engine/core": ["engine/input"],
    "engine/store": ENGINE_BASE,
    "engine/scene": ENGINE_BASE,
    "engine/testing": ENGINE_SCENE,
    "engine/physics": ENGINE_SCENE,
    "engine/render": ENGINE_SCENE,
    "engine/audio": ENGINE_SCENE,
    "engine/animation": ENGINE_SCENE,
    "engine/particles": ENGINE_SCENE + ["engine/render"],  # the picture names it draws with
    "engine/ui": ENGINE_SCENE + ["engine/render"],
    "services": ENGINE_SCENE,
    "packages/path": ENGINE_SCENE,
    "packages/tween": ENGINE_SCENE + ["engine/render", "engine/ui"],
    "packages/vehicle": ENGINE_MODULES + ["services"],
    "game/art": ENGINE_MODULES,
    "game/common": ENGINE_MODULES + PACKAGES + ["services", "game/art"],
    "game/levels": GAME_BASE,
    "game/ads": GAME_BASE,
    "game/settings": GAME_BASE,
    "game/gameplay": GAME_BASE + ["game/levels", "game/ads", "game/settings"],
    "game/menu": GAME_BASE + ["game/ads", "game/settings"],
    "game/traffic": GAME_BASE + ["game/gameplay", "game/guidance"],
    "game/props": GAME_BASE + ["game/gameplay", "game/guidance"],
    "game/guidance": GAME_BASE + ["game/gameplay"],
    "game/story": GAME_BASE + ["game/gameplay", "game/traffic"],
    "game/escape": GAME_BASE + ["game/gameplay", "game/menu", "game/ads"],
    "game/replay": GAME_BASE + ["game/levels", "game/gameplay"],
    "game/modules": GAME_BASE + ["game/levels", "game/ads", "game/gameplay", "game/menu", "game/settings",
                                 "game/replay"] + SCRIPTS,
    # What game tests stand on: the game put together on the engine's test harness.
    "game/testing": GAME_BASE + ["engine/testing", "game/ads", "game/modules"],
    "backend/store": ENGINE_BASE + ["engine/store"],
    "backend/input": ENGINE_BASE,
    "backend/audio": ENGINE_SCENE + ["engine/audio"],
    "backend/video": ENGINE_MODULES + ["services"],
    "backend/web": ENGINE_SCENE + ["services"],
    "app": None,    # joins everything
    "bench": None,
    "fuzz": None,
}

TEST_REACH = {
    "engine": ("engine/",),
    "services": ("engine/", "services"),
    "packages": ("engine/", "services", "packages/"),
    "backend": ("engine/", "services", "backend/"),
    "game": ("engine/", "services", "packages/", "game/", "backend/store"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    """engine/ui/tests/X.cpp -> (engine/ui, True)."""
    d = os.path.dirname(path)
    parts = d.split("/")
    is_test = "tests" in parts
    if is_test:
        d = "/".join(parts[:parts.index("tests")])
    return d, is_test


def owner(folder):
    """The table entry a folder belongs to (the longest prefix)."""
    best = None
    for k in ALLOWED:
        if folder == k or folder.startswith(k + "/"):
            if best is None or len(k) > len(best):
                best = k
    return best


def main():
    problems = []
    for top in ("engine", "packages", "services", "backend", "game", "app", "bench", "fuzz"):
        for dp, dirs, files in os.walk(os.path.join(ROOT, top)):
            for f in files:
                if not f.endswith((".h", ".cpp", ".hpp", ".cc")):
                    continue
                path = os.path.relpath(os.path.join(dp, f), ROOT)
                folder, is_test = folder_of(path)
                me = owner(folder)
                if me is None:
                    problems.append("%s: folder %s is in no layer of tools/check_layers.py" % (path, folder))
                    continue
                allowed = ALLOWED[me]
                if allowed is None:
                    continue
                with open(os.path.join(ROOT, path), errors="replace") as fh:
                    text = fh.read()
                for inc in INCLUDE.findall(text):
                    if "/" not in inc:
                        continue  # a local or system-style header
                    ifolder, inc_test = folder_of(inc)
                    target = owner(ifolder)
                    if target is None:
                        continue  # not ours (a library)
                    if target == me:
                        if inc_test and not is_test:
                            problems.append("%s: includes the test helper %s" % (path, inc))
                        continue
                    ok = target in allowed
                    if is_test:
                        reach = TEST_REACH.get(me.split("/")[0], ())
                        ok = ok or any(target == r or target.startswith(r) for r in reach)
                    if not ok:
                        problems.append("%s: includes %s (%s may not use %s)" % (path, inc, me, target))
                    elif inc_test and not is_test:
                        problems.append("%s: includes the test helper %s" % (path, inc))
    for p in problems:
        print(p)
    if problems:
        print("%d includes cross the layers" % len(problems))
        return 1
    print("every include keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
