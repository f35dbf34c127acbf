"""Where the generators write: into content/, or, with --check, only compare with it.

`python3 tools/content/make_content.py --check` (and make_menu.py) regenerate in memory and
exit 1 naming every committed file that differs from what its script makes, so generated
content cannot drift from its source unnoticed; a test runs both.
"""
import json
import os
import re
import sys

CHECK = "--check" in sys.argv[1:]
_stale = []


def dumps(data):
    return json.dumps(data, indent=1) + "\n"


def write_json(path, data):
    text = dumps(data)
    if CHECK:
        try:
            with open(path) as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            _stale.append(path)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def finish(root):
    """Call last: in check mode, report and exit 1 on any difference."""
    if not CHECK:
        return
    if _stale:
        for p in sorted(set(_stale)):
            print("out of date (run %s): %s" % (os.path.relpath(sys.argv[0], root), os.path.relpath(p, root)))
        sys.exit(1)
    print("generated content matches its scripts")


def read_jsonc(path):
    """JSON with // and /* */ comments (the catalogue and level files), outside strings."""
    with open(path) as f:
        text = f.read()
    pattern = re.compile(r'"(?:\\.|[^"\\])*"|//[^\n]*|/\*.*?\*/', re.S)
    return json.loads(pattern.sub(lambda m: m.group(0) if m.group(0).startswith('"') else "", text))
