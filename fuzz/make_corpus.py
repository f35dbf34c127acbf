#!/usr/bin/env python3
"""Writes the fuzzers' seed corpus from the shipped content (run from the repository root).

scene/: each small scene and fixture whole, each prefab as a one-object scene, and each
top-level object of the big scenes as a scene of its own (the big files whole would make
every run slow). level/: every level file. catalogue/: the mode catalogue and the car bodies. input_script/ and command_line/: the forms the README and tests use.
"""
import glob
import json
import os
import shutil

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "fuzz", "corpus")
LIMIT = 16 * 1024


def write(folder, name, data):
    path = os.path.join(OUT, folder, name)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def scenes():
    for path in sorted(glob.glob(os.path.join(ROOT, "content/scenes/**/*.json"), recursive=True)):
        base = os.path.relpath(path, os.path.join(ROOT, "content/scenes")).replace("/", "_").replace(" ", "_")
        text = open(path).read()
        if len(text) <= LIMIT:
            write("scene", base, text)
            continue
        for i, obj in enumerate(json.loads(text)["objects"]):
            part = json.dumps({"objects": [obj]}, separators=(",", ":"))
            if len(part) <= LIMIT:
                write("scene", f"{base[:-5]}-{i}.json", part)
    for path in sorted(glob.glob(os.path.join(ROOT, "content/prefabs/**/*.json"), recursive=True)):
        name = os.path.relpath(path, os.path.join(ROOT, "content/prefabs"))[:-5]
        write("scene", "prefab_" + name.replace("/", "_") + ".json",
              json.dumps({"objects": [json.load(open(path))]}, separators=(",", ":")))
        write("scene", "instance_" + name.replace("/", "_") + ".json",
              json.dumps({"objects": [{"prefab": name, "name": "Copy", "position": [1, 0, 2]}]}))


def levels():
    for path in sorted(glob.glob(os.path.join(ROOT, "content/levels/**/*.json"), recursive=True)):
        rel = os.path.relpath(path, os.path.join(ROOT, "content/levels"))
        shutil.copyfile(path, os.path.join(OUT, "level", rel.replace("/", "_")))


def catalogues():
    # The first byte picks the reader: even the mode catalogue, odd the car bodies.
    write("catalogue", "modes.json", b"\0" + open(os.path.join(ROOT, "content/modes.json"), "rb").read())
    bodies = json.load(open(os.path.join(ROOT, "content/meshes/car_bodies.json")))
    write("catalogue", "car_bodies.json", b"\1" + json.dumps(bodies, separators=(",", ":")).encode())
    one = {"bodies": bodies["bodies"][:1]}
    write("catalogue", "car_body_0.json", b"\1" + json.dumps(one, separators=(",", ":")).encode())


def input_scripts():
    write("input_script", "readme.txt", "# a test\n10 click 640 360\n20 down 100 200\n21 move 120 200\n"
          "22 up 120 200\n30 key Escape\n40 keydown W\n50 keyup W\n90 quit\n")
    write("input_script", "keys.txt", "1 key Space\n2 key Enter\n3 key Left\n4 key F11\n5 keydown Shift\n6 keyup Shift\n")
    write("input_script", "clicks.txt", "".join(f"{i} click {i * 7 % 1280} {i * 3 % 720}\n" for i in range(1, 40)))


def command_lines():
    lines = [
        ["--headless", "--mode", "Career", "--level", "3", "--autoplay", "--exit-on-cleared"],
        ["--data-dir", "/tmp/x", "--frames=120", "--seconds", "2.5", "--seed", "7", "--mute", "--offline"],
        ["--width", "800", "--height=600", "--scene", "fixtures/render", "--fps", "30", "--fullscreen"],
        ["--screenshot-at", "30:a.png", "--dump-state-at=60:s.json", "--input-script", "in.txt", "--stats"],
        ["--autodrive", "--car", "4", "--mode", "One Touch", "--fixed-step", "--no-vsync", "--redraw"],
        ["--help"],
    ]
    for i, words in enumerate(lines):
        write("command_line", f"line{i}.bin", "\0".join(["bayline"] + words)[len("bayline") + 1:])


if __name__ == "__main__":
    for folder in ("scene", "level", "catalogue", "input_script", "command_line"):
        shutil.rmtree(os.path.join(OUT, folder), ignore_errors=True)
        os.makedirs(os.path.join(OUT, folder))
    scenes()
    levels()
    catalogues()
    input_scripts()
    command_lines()
