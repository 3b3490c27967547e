#!/bin/bash
# The includes run one way: text/ ← shortcut/ ← favorites/ ← page/ ← window/,
# and platform/ (on text/ only) under all but shortcut/. Prints each include
# that runs the other way, and fails on any; then looks for a circle between
# modules.
# Usage: check-includes.sh SOURCE-DIR
set -u
src=$1/src
bad=$( (
  grep -rn '#include "\(window\|page\|favorites\|shortcut\|platform\)/' "$src/text"
  grep -rn '#include "\(window\|page\|favorites\|platform\)/' "$src/shortcut"
  grep -rn '#include "\(window\|page\|favorites\|shortcut\)/' "$src/platform"
  grep -rn '#include "\(window\|page\)/' "$src/favorites"
  grep -rn '#include "window/' "$src/page"
) 2>/dev/null)
status=0
if [ -n "$bad" ]; then
  echo "includes that run the wrong way:"
  echo "$bad"
  status=1
fi
# A circle between modules: a depth-first search over the include graph,
# where a module is a header and the source files that implement it (a.h,
# a.cc, a-posix.cc: "a"), so that two sources that include each other's
# headers are caught too.
python3 - "$src" <<'EOF_PY' || status=1
import os, re, sys
src = sys.argv[1]
def module(path):
    stem = os.path.splitext(path)[0]
    folder, name = os.path.split(stem)
    if not name.endswith("_test"):
        name = re.sub(r"-(posix|win32|fltk|hivex|none|uring|plain|paths|reader|write|settings)(-.*)?$", "", name)
    return os.path.join(folder, name)
graph = {}
for folder, _, names in os.walk(src):
    for name in names:
        if name.endswith((".h", ".cc")):
            path = os.path.relpath(os.path.join(folder, name), src)
            text = open(os.path.join(folder, name), encoding="utf-8").read()
            node = module(path)
            graph.setdefault(node, set()).update(
                module(i) for i in re.findall(r'#include "([a-z_]+/[^"]+)"', text)
                if module(i) != node)
state = {}
def visit(node, trail):
    if state.get(node) == 1:
        print("a circle: " + " -> ".join(trail + [node]))
        sys.exit(1)
    if state.get(node) == 2 or node not in graph:
        return
    state[node] = 1
    for child in sorted(graph[node]):
        visit(child, trail + [node])
    state[node] = 2
for node in sorted(graph):
    visit(node, [])
EOF_PY
[ "$status" = 0 ] && echo "check-includes: one way, no circle"
exit $status
