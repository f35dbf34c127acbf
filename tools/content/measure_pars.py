#!/usr/bin/env python3
"""Times the autopilot on every level of the mode catalogue and writes each level's par into
its own level file (the top-level "par", in seconds): the time a player may take from the
first move to the goal and still earn the time star.

    python3 tools/content/measure_pars.py [path/to/bayline] [LEVEL_FILE ...]

With level files named (paths under content/levels/, or as the catalogue lists them), only
those are measured. The par is the autopilot's drive with room for a person: 1.3 x its time
plus 6 s. The rest of each file, its comments included, is left as it was written.
"""
import os
import re
import subprocess
import sys

import output

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
LEVELS = os.path.join(ROOT, "content", "levels")
PAR_LINE = re.compile(r'^(\s*"par":\s*)[0-9.]+', re.M)
COMMENT = "  // seconds from the first move to the goal for the time star (tools/content/measure_pars.py)"


def with_par(text, par):
    """The level file's text with its par set to `par`, added as the first field if missing."""
    if PAR_LINE.search(text):
        return PAR_LINE.sub(lambda m: m.group(1) + str(par), text, count=1)
    opening = re.search(r"^\{[ \t]*\n", text, re.M)
    if not opening:
        sys.exit("no opening brace on a line of its own")
    at = opening.end()
    return text[:at] + '  "par": %d,%s\n' % (par, COMMENT) + text[at:]


def measure(exe, mode, number):
    out = subprocess.run([exe, "--headless", "--mode", mode, "--level", str(number), "--autoplay",
                          "--exit-on-cleared", "--mute"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True).stdout
    m = re.search(r"arrived after ([0-9.]+) s", out)
    if not m:
        sys.exit("the autopilot did not finish %s level %d" % (mode, number))
    return round(float(m.group(1)) * 1.3 + 6)


def main():
    args = sys.argv[1:]
    exe = args.pop(0) if args and not args[0].endswith(".json") else os.path.join(ROOT, "build", "ci", "bayline")
    wanted = {os.path.relpath(os.path.abspath(a), LEVELS) if os.path.exists(a) else a for a in args}
    catalogue = output.read_jsonc(os.path.join(ROOT, "content", "modes.json"))
    for mode in catalogue["modes"]:
        for n, name in enumerate(mode["levels"], start=1):
            if wanted and name not in wanted:
                continue
            par = measure(exe, mode["name"], n)
            path = os.path.join(LEVELS, name)
            with open(path) as f:
                text = f.read()
            changed = with_par(text, par)
            if changed != text:
                with open(path, "w") as f:
                    f.write(changed)
            print("%s %d (%s): par %d s" % (mode["name"], n, name, par))


if __name__ == "__main__":
    main()
