#!/bin/bash
# End to end for the Windows program, under Wine on a display of its own
# (run it under with-xvfb.sh): a double-click-style start on a fixture
# Favorites folder, the page, the window's texts read from its controls, a
# second copy, the About box, File > Exit and the close box.
# With WINE_DPI set, the screen has that many dots per inch.
# Usage: e2e-wine.sh path/to/dezivoz.exe path/to/winprobe.exe
set -u
program=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")
. "$(dirname "$0")/wine-env.sh"
if [ -n "${WINE_DPI:-}" ]; then
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$WINE_DPI" /f > /dev/null 2>&1
fi
. "$(dirname "$0")/lib.sh"
make_work wine-e2e

mkdir -p "$favorites" "$work/prog"
make_fixture "$favorites"
cp "$program" "$work/prog/dezivoz.exe"
cp "$probe_exe" "$work/winprobe.exe"
caption='Dezivoz v.1.0'
probe() { "$wine" "$work/winprobe.exe" "$@"; }
winpath() { "$wine" winepath -w "$1" 2>/dev/null; }

start() {  # starts the program from its folder ($1, or prog), as a double-click does
  probe park -  # no tooltip over the labels whose pixels are read
  (cd "${1:-$work/prog}" && exec "$wine" dezivoz.exe) > /dev/null 2>&1 &
  pid=$!
  track "$pid"
  said=$(wait_window "$caption" "$work/winprobe.exe") || fail "no window: $said"
}
texts() { probe texts "$caption" | tr -d '\r'; }

# --- The run -------------------------------------------------------------------
start
page_win="$(winpath "$work/prog")\\mylinks.html"
wait_label2 "$caption" "$work/winprobe.exe" 'FILE CREATED AT'
want() { grep -qxF "$1" "$work/texts" || fail "expected '$1' in: $(cat "$work/texts")"; }
want "caption: $caption"
want "label1: Found: $fixture_links Link/s"
want "label2: FILE CREATED AT: $page_win"
want 'mailto: dezivoz@example.com'
want 'www: http://www.example.com'
want 'sysmenu: 1'
want 'minimize: 0'
want 'maximize: 0'
want 'sizable: 0'
want 'owned: 1'
want 'menu: 1'
labels_whole() {
  # A label not painted yet on a loaded machine shows no ink at all: read
  # again, a few times, before judging.
  local _
  for _ in 1 2 3 4 5; do
    grep -q '^ink [a-z0-9]*: none$' "$work/texts" || break
    sleep 0.5
    texts > "$work/texts"
  done
  for l in label2 label1 mailto www; do
    grep -q "^rect $l: as table " "$work/texts" || fail "$(grep "^rect $l" "$work/texts")"
    grep -qx "ink $l: inside" "$work/texts" || fail "$(grep "^ink $l" "$work/texts")"
  done
}
labels_whole
client=$(sed -n 's/^client: //p' "$work/texts")
table=$(sed -n 's/^table: //p' "$work/texts")
[ -n "$client" ] && [ "$client" = "$table" ] || fail "client area $client, table $table"

fixture_page '\' "caf"$'\xe9'".URL" > "$work/want-page"  # the code page
cmp "$work/prog/mylinks.html" "$work/want-page" || fail "page differs"
[ "$(ls -A "$work/prog")" = "$(printf 'dezivoz.exe\nmylinks.html')" ] ||
  fail "stray files: $(ls -A "$work/prog")"

# --- File > Save Bookmarks…: the save dialog (bookmarks.html proposed), the
# file where it was told, said in Label2 -------------------------------------
case=save
saved_win="$(winpath "$work")\\saved.html"
probe save "$caption" "$saved_win" | tr -d '\r' > "$work/save" ||
  fail "the save dialog: $(cat "$work/save")"
grep -qx 'proposed: bookmarks.html' "$work/save" || fail "proposed: $(cat "$work/save")"
# (A file the page takes by its second line holds no address for a
# browser: said before the place.)
wait_label2 "$caption" "$work/winprobe.exe" '1 FILE NOT READ !!! BOOKMARKS CREATED AT' ||
  fail "after saving: $(grep label2 "$work/texts")"
want "label2: 1 FILE NOT READ !!! BOOKMARKS CREATED AT: $saved_win"
grep -q '^<!DOCTYPE NETSCAPE-Bookmark-file-1>' "$work/saved.html" &&
  [ "$(grep -c '<DT><A HREF=' "$work/saved.html")" = $((fixture_links - 1)) ] ||
  fail "the bookmark file: $(cat "$work/saved.html")"
labels_whole
case=

# --- A second copy ends by itself, with status 4, bringing the first to the
# front; the first runs on --------------------------------------------------
"$wine" notepad > /dev/null 2>&1 &
notepad=$!
track "$notepad"
in_front() { [ "$(probe foreground "$caption" | tr -d '\r')" = "$1" ]; }
wait_for 20 in_front 0 || fail "another window did not come to the front"
(cd "$work/prog" && exec "$wine" dezivoz.exe) > /dev/null 2>&1 &
second=$!
track "$second"
wait_end "$second" 20
[ $? = 4 ] || fail "the second copy did not end with status 4"
[ "$(probe foreground "$caption" | tr -d '\r')" = 1 ] ||
  fail "the first window is not in front after the second start"
kill "$notepad" 2>/dev/null
[ "$(probe count "$caption" | tr -d '\r')" = 1 ] || fail "a second window"
kill -0 "$pid" 2>/dev/null || fail "the first copy ended"

# --- A second start with a folder hands it to the running window, which
# walks it; what it could not read has a window of its own ------------------
case=handover
other=$WINEPREFIX/drive_c/other
mkdir -p "$other"
crlf '[InternetShortcut]' 'URL=http://other.example/' > "$other/o.url"
{ printf 'x\r\nhttp://big.example/'; head -c 2097200 /dev/zero | tr '\0' a; } \
  > "$other/big.url"
(cd "$work/prog" && exec "$wine" dezivoz.exe 'C:\other') > /dev/null 2>&1 &
second=$!
track "$second"
wait_end "$second" 20
[ $? = 0 ] || fail "the second copy did not hand its folder over"
wait_label2 "$caption" "$work/winprobe.exe" '1 ADDRESS CUT' ||
  fail "the folder handed over: $(grep label2 "$work/texts")"
grep -q 'HREF="http://other.example/">o.url<' "$work/prog/mylinks.html" ||
  fail "the running window did not walk the folder handed over"
probe notread "$caption" | tr -d '\r' > "$work/notread"
# A click on the count's words opens it: a real click where Wine delivers
# it (on a loaded machine the window manager sometimes takes it), else the
# button's messages at the same point, the pointer there.
grep -qx 'by a click: 1' "$work/notread" && grep -qx 'lines: 1' "$work/notread" &&
  grep -qx 'clipboard: 1' "$work/notread" &&
  grep -qx 'centred: 1' "$work/notread" &&
  grep -qx 'escape: 1' "$work/notread" &&
  grep -qx 'focus: close' "$work/notread" &&
  grep -qx 'tab: list copy close copy list close' "$work/notread" &&
  grep -qx 'minimize: 0' "$work/notread" && grep -qx 'owner: 1' "$work/notread" &&
  grep -qx 'fills: 1' "$work/notread" && grep -qx 'reopened: close' "$work/notread" ||
  fail "the window of what was not read: $(tr "\n" " " < "$work/notread")"
[ "$(probe icons "$(winpath "$work/prog")\\dezivoz.exe" | tr -d '\r')" -ge 1 ] ||
  fail "the program holds no icon"
case=

# --- The About box -------------------------------------------------------------
probe about "$caption" | tr -d '\r' > "$work/about" || fail "About box"
grep -qx 'title: DEZIVOZ' "$work/about" || fail "About title: $(cat "$work/about")"
grep -qx 'icon: 1' "$work/about" || fail "About icon: $(cat "$work/about")"
grep -qxF 'text: DEZIVOZ V.1.0\r\nWRITTEN BY THE DEZIVOZ DEVELOPERS\r\n2003, THE INTERNET.\r\nVISIT: http://www.example.com\r\nDOWNLOAD LINKSHELF' "$work/about" ||
  fail "About text: $(cat "$work/about")"

# --- Exit from the menu, and the close box -------------------------------------
# (With the last run's status: it could not read one file.)
probe exit "$caption"
wait_end "$pid" 20
[ $? = 3 ] || fail "File > Exit did not end the program with status 3"
# --- From a folder whose path needs more than Label2's two lines ---------------
# Label2 draws the path shortened in its middle, never cut at an edge, and
# holds it whole.
deep=$work/deep/$(printf 'folder-%02d/' $(seq 12))prog
mkdir -p "$deep"
cp "$program" "$deep/dezivoz.exe"
start "$deep"
wait_label2 "$caption" "$work/winprobe.exe" 'FILE CREATED AT'
want "label2: FILE CREATED AT: $(winpath "$deep")\\mylinks.html"
labels_whole
probe close "$caption"
wait_end "$pid" 20
[ $? = 0 ] || fail "the close box did not end the program"

# --- No links found: said with the folder, not left at "SEARCHING"; the
# chooser offered (no folder read before); no page, status 1 -----------------
mv "$favorites" "$work/favorites-saved"
mkdir -p "$favorites"
crlf x http://no/ > "$favorites/desktop.ini"
mkdir -p "$work/none"
cp "$program" "$work/none/dezivoz.exe"
"$wine" reg delete 'HKCU\Software\Dezivoz' /f > /dev/null 2>&1
start "$work/none"
said=$(wait_window 'Choose a Favorites folder' "$work/winprobe.exe") ||
  fail "no chooser: $said"
# No larger than the screen's work area, at any resolution.
on=$(probe onscreen 'Choose a Favorites folder' | tr -d '\r')
[ "$on" = 1 ] || fail "the chooser lies outside the work area: $on"
probe close 'Choose a Favorites folder'
wait_label2 "$caption" "$work/winprobe.exe" 'NO LINKS'
want 'label1: PICK A FOLDER !!!'
want "label2: NO LINKS FOUND - FILE NOT CREATED !!! $(winpath "$favorites")"
probe close "$caption"
wait_end "$pid" 20
[ $? = 1 ] || fail "no links found: not status 1"
[ "$(ls -A "$work/none")" = dezivoz.exe ] || fail "a page was written: $(ls -A "$work/none")"
rm -rf "$favorites"
mv "$work/favorites-saved" "$favorites"

# --- The page reaches the disk before it replaces the old one; a click on
# its label opens it ------------------------------------------------------------
# Wine's relay trace shows the program's calls in order.
"$wine" reg add 'HKCU\Software\Wine\Debug' /v RelayInclude \
  /d 'FlushFileBuffers;MoveFileExW;ShellExecuteW' /f > /dev/null 2>&1
probe park -
(cd "$work/prog" && WINEDEBUG=+relay exec "$wine" dezivoz.exe) \
  > /dev/null 2> "$work/relay" &
pid=$!
track "$pid"
said=$(wait_window "$caption" "$work/winprobe.exe") || fail "no window in the traced run: $said"
wait_label2 "$caption" "$work/winprobe.exe" 'FILE CREATED AT'
want "label2: FILE CREATED AT: $page_win"
probe click "$caption" label2
wait_for 5 grep -qa 'Call shell32\.ShellExecuteW(.*mylinks\.html' "$work/relay"
grep -a 'Call shell32\.ShellExecuteW(' "$work/relay" |
  grep -qaF "L\"${page_win//\\/\\\\}\"" ||
  fail "a click on the page's label did not open it"
# The same from the keyboard: after the run the page's label has the
# focus, Return opens it; Tab passes Label1 (it opens nothing now) for the
# e-mail label, and Space opens that, with no blank after "mailto:".
probe keys "$caption" return tab space
wait_for 5 grep -qa 'Call shell32\.ShellExecuteW(.*mailto' "$work/relay"
[ "$(grep -a 'Call shell32\.ShellExecuteW(' "$work/relay" |
     grep -caF "L\"${page_win//\\/\\\\}\"")" = 2 ] &&
  grep -qa 'Call shell32\.ShellExecuteW(.*L"mailto:dezivoz@example.com"' "$work/relay" ||
  fail "the keyboard: $(grep -a 'Call shell32\.ShellExecuteW(' "$work/relay" | tr '\n' ' ')"
probe close "$caption"
wait_end "$pid" 20 || fail "the traced run did not end"
order=$(grep -oE 'Call KERNEL32\.(FlushFileBuffers|MoveFileExW)\(' "$work/relay" |
        sed -E 's/^Call KERNEL32\.//; s/\($//' | tr '\n' ' ')
# (Flushed once or more: the system may flush again on its own.)
echo "$order" | grep -Eqx '(FlushFileBuffers )+MoveFileExW ' ||
  fail "the page is not flushed before it replaces the old one: $order"
grep -q 'MoveFileExW(.*mylinks\.html' "$work/relay" || fail "no move onto the page"
cmp "$work/prog/mylinks.html" "$work/want-page" || fail "traced page differs"

finish e2e-wine
