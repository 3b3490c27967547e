#!/bin/bash
# The Windows program under Wine (run it under with-xvfb.sh) keeps the rules
# the Linux one keeps: a page asked for inside the folder being read is
# refused, nothing written; a walk that comes upon the page's own folder
# (through a link it follows) writes no page; a shortcut's own icon file
# goes into the bookmark file only from inside the tree. With --no-window
# the program runs on its console, as the Linux one.
# Usage: e2e-wine-rules.sh dezivoz.exe winprobe.exe
set -u
program=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")
. "$(dirname "$0")/lib.sh"
make_work wine-rules
. "$(dirname "$0")/wine-env.sh"

mkdir -p "$favorites/Sub" "$favorites/icons" "$work/prog" "$work/out" "$work/far"
crlf '[InternetShortcut]' 'URL=http://a.example/' > "$favorites/a.url"
crlf '[InternetShortcut]' 'URL=http://s.example/' > "$favorites/Sub/s.url"
cp "$program" "$work/prog/dezivoz.exe"
cp "$probe_exe" "$work/winprobe.exe"
caption='Dezivoz v.1.0'
winpath() { "$wine" winepath -w "$1" 2>/dev/null; }
fav_win=$(winpath "$favorites")

# Starts the program with the words given, waits for Label2 to start with
# $1, ends it from its menu and gives its exit status.
run() {
  local label=$1
  shift
  (cd "$work/prog" && exec "$wine" dezivoz.exe "$@") > /dev/null 2>&1 &
  pid=$!
  track "$pid"
  said=$(wait_window "$caption" "$work/winprobe.exe") || { fail "no window: $said"; return 99; }
  wait_label2 "$caption" "$work/winprobe.exe" "$label" ||
    fail "label2: $(grep label2 "$work/texts")"
  "$wine" "$work/winprobe.exe" exit "$caption"
  wait_end "$pid" 20
}

# --- The page inside the folder being read ---------------------------------------
case=inside
run 'ERROR - FILE NOT CREATED' -o "$fav_win\\Sub\\p.html"
status=$?
[ "$status" = 1 ] || fail "status $status"
[ -e "$favorites/Sub/p.html" ] && fail "a page was written inside the tree"
# Refused before the tree is read: no count of links.
grep -qx 'label1: ' "$work/texts" || fail "the tree was read first: $(grep label1 "$work/texts")"

# --- The page's own folder met by the walk, through a link it follows ------------
case=walked
ln -s "$work/out" "$favorites/out-link"
run 'ERROR - FILE NOT CREATED' --follow-links -o "$(winpath "$work/out")\\p.html"
status=$?
[ "$status" = 1 ] || fail "status $status"
[ -e "$work/out/p.html" ] && fail "a page was written into a folder the walk read"
rm "$favorites/out-link"

# --- A shortcut's icon file: from inside the tree only ---------------------------
case=icons
png=$(png_header | base64 -w0)
png_header > "$favorites/icons/in.png"
png_header > "$work/far/out.png"
ln -s "$work/far" "$favorites/far"
crlf '[InternetShortcut]' 'URL=http://in.example/' \
  "IconFile=$fav_win\\icons\\in.png" > "$favorites/in.url"
crlf '[InternetShortcut]' 'URL=http://out.example/' 'IconFile=far\out.png' \
  > "$favorites/out.url"
# (The icon and the link out are named as not read, as on Linux.)
run '1 FILE, 1 FOLDER NOT READ !!! FILE CREATED AT' --format=netscape -o "$(winpath "$work/out")\\b.html"
file=$work/out/b.html
grep -q "<A HREF=\"http://in.example/\"[^>]* ICON=\"data:image/png;base64,$png\"" "$file" ||
  fail "the icon inside the tree: $(grep in.example "$file")"
grep -q 'out\.example/"[^>]* ICON=' "$file" &&
  fail "an icon from outside the tree: $(grep 'out\.example' "$file")"
grep -q 'out.example' "$file" || fail "the link with an outside icon is gone"

# --- Without its window (--no-window): the run on the console it was started
# from, ended by itself with the Linux program's statuses; no window made ------
case=console
"$wine" reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d 'CreateWindowExW' /f \
  > /dev/null 2>&1
console() {  # the words given after --no-window; gives the status
  (cd "$work/prog" && WINEDEBUG=+relay exec timeout 120 "$wine" dezivoz.exe \
     --no-window "$@") > "$work/console" 2> "$work/console-err"
}
mkdir -p "$work/clean" "$work/empty"
crlf '[InternetShortcut]' 'URL=http://clean.example/' > "$work/clean/c.url"
for row in "3|$fav_win|1 FILE, 1 FOLDER NOT READ !!! FILE CREATED AT: " \
           "0|$(winpath "$work/clean")|FILE CREATED AT: " \
           "1|$(winpath "$work/empty")|NO LINKS FOUND - FILE NOT CREATED !!!"; do
  IFS='|' read -r want tree said <<< "$row"
  rm -f "$work/out/c.html"
  console --format=netscape -o "$(winpath "$work/out")\\c.html" "$tree"
  status=$?
  [ "$status" = "$want" ] || fail "$tree: status $status, not $want: $(tr -d '\r' < "$work/console")"
  grep -q "^$said" <(tr -d '\r' < "$work/console") ||
    fail "$tree: the console: $(tr -d '\r' < "$work/console")"
  grep -qa 'Call user32\.CreateWindowExW' "$work/console-err" &&
    fail "$tree: a window was made: $(grep -a -m1 CreateWindowExW "$work/console-err")"
  if [ "$want" = 3 ]; then
    grep -qa '^dezivoz: cannot read' "$work/console-err" ||
      fail "what was not read, not on standard error"
  fi
  if [ "$want" = 1 ]; then
    [ -e "$work/out/c.html" ] && fail "a bookmark file with no links"
  else
    grep -q 'HREF="http://' "$work/out/c.html" || fail "$tree: no bookmark file"
  fi
done
# No Favorites folder: where it was looked for is said.
mv "$favorites" "$work/favorites-kept"
console
status=$?
[ "$status" = 1 ] || fail "no Favorites folder: status $status"
grep -qxF "ERROR - FAVORITES FOLDER NOT FOUND !!! $(winpath "$favorites")" \
  <(tr -d '\r' < "$work/console") || fail "no Favorites folder: $(tr -d '\r' < "$work/console")"
mv "$work/favorites-kept" "$favorites"
[ "$(ls -A "$work/prog")" = dezivoz.exe ] || fail "written beside the program: $(ls -A "$work/prog")"
case=

finish e2e-wine-rules
