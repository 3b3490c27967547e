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
# A circle between modules: a depth-first search over the include graph.
# A module is a header and the source files that implement it: a.h with
# a.cc, and any source file that defines what a header it includes
# declares (a class's member, a function) without a header of its own
# (registry-hivex.cc for registry-posix.h). A source file with a header of
# its own that also defines another header's declarations ties that header
# to it: one class spread over several files by member function shows as a
# circle, as the calls between them make one.
python3 - "$src" <<'EOF_PY' || status=1
import os, re, sys
src = sys.argv[1]
files = {}
for folder, _, names in os.walk(src):
    for name in names:
        if name.endswith((".h", ".cc")):
            path = os.path.relpath(os.path.join(folder, name), src)
            files[path] = open(os.path.join(folder, name), encoding="utf-8").read()
def stem(path):
    return os.path.splitext(path)[0]
def includes(text):
    return [i for i in re.findall(r'#include "([a-z_]+/[^"]+)"', text) if i in files]
declared = {}
for path, text in files.items():
    if not path.endswith(".h"):
        continue
    names = set(re.findall(r"^(?:class|struct) (\w+)[^;]*$", text, re.M))
    names |= set(re.findall(
        r"^(?!inline |static |template|typedef|using|return|#)[A-Za-z_][\w:<>,\*& ]*[\s\*&](\w+)\([^;{]*(?:\n[^;{]*)*\);",
        text, re.M))
    declared[path] = names
def defined(text):
    names = set(re.findall(r"^[A-Za-z_][\w:<>,\*& ]*?\b(\w+)::~?\w+\(", text, re.M))
    names |= set(re.findall(
        r"^(?!static |template|return|#|namespace)[A-Za-z_][\w:<>,\*& ]*[\s\*&](\w+)\([^;]*?\)\s*(?:const\s*)?\{",
        text, re.M))
    return names
module = {}
implements = {}
for path, text in files.items():
    module[path] = stem(path)
    if path.endswith(".cc") and not stem(path).endswith("_test"):
        made = defined(text)
        implements[path] = [h for h in includes(text)
                            if stem(h) != stem(path) and declared.get(h, set()) & made]
for path in files:
    if path.endswith(".cc") and stem(path) + ".h" not in files and implements.get(path):
        module[path] = stem(implements[path][0])
graph = {}
for path, text in files.items():
    node = module[path]
    graph.setdefault(node, set()).update(
        module[i] for i in includes(text) if module[i] != node)
    for h in implements.get(path, []):
        if module[h] != node:
            graph.setdefault(module[h], set()).add(node)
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
