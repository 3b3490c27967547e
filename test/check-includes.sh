#!/bin/bash
# The includes run one way: text/ ← shortcut/ ← favorites/ ← page/ ← window/,
# and platform/ (on text/ only) under all but shortcut/. Prints each include
# that runs the other way, and fails on any; then looks for a circle between
# files.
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
# A circle between files: a depth-first search over the include graph.
python3 - "$src" <<'EOF_PY' || status=1
import os, re, sys
src = sys.argv[1]
graph = {}
for folder, _, names in os.walk(src):
    for name in names:
        if name.endswith((".h", ".cc")):
            path = os.path.relpath(os.path.join(folder, name), src)
            text = open(os.path.join(folder, name), encoding="utf-8").read()
            graph[path] = re.findall(r'#include "([a-z_]+/[^"]+)"', text)
state = {}
def visit(node, trail):
    if state.get(node) == 1:
        print("a circle: " + " -> ".join(trail + [node]))
        sys.exit(1)
    if state.get(node) == 2 or node not in graph:
        return
    state[node] = 1
    for child in graph[node]:
        visit(child, trail + [node])
    state[node] = 2
for node in sorted(graph):
    visit(node, [])
EOF_PY
[ "$status" = 0 ] && echo "check-includes: one way, no circle"
exit $status
