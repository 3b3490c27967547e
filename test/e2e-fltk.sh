#!/bin/bash
# End to end on a display (run it under with-xvfb.sh): the Linux program's
# window writes the same page as a headless run, keeps a second copy out (and,
# under a window manager, has it bring the first window to the front), opens
# the page and the e-mail address from its labels,
# looks black with cyan texts, and ends by its menu and by its close box.
# Usage: e2e-fltk.sh path/to/dezivoz path/to/xclose path/to/xdnd-drop
set -u
program=$(readlink -f "$1")
xclose=$(readlink -f "$2")
xdnd_drop=$(readlink -f "$3")
. "$(dirname "$0")/lib.sh"
make_work fltk-e2e

fav=$work/home/Favorites
mkdir -p "$fav/Links" "$fav/v1.0" "$work/headless" "$work/window" "$work/run"
printf '[DEFAULT]\r\nBASEURL=http://www.example.org/\r\n' > "$fav/Links/Example.url"
printf '[InternetShortcut]\r\nURL=https://a.example/?x=1&y=2\r\n' > "$fav/Tom & Jerry.url"
printf 'x\r\nftp://files.example/\r\n' > "$fav/v1.0/readme"
printf 'x\r\nURL=http://at.example/\r\n' > "$fav/me@home.url"
cp "$program" "$work/headless/dezivoz"
cp "$program" "$work/window/dezivoz"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
# A stub desktop opener first on PATH records what the labels hand it.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s"\n' "$work/opened" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH

# Starts the windowed program and waits for its window; sets pid and wid.
start() {
  "$work/window/dezivoz" > /dev/null 2>&1 &
  pid=$!
  track "$pid"
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Dezivoz v\.1\.0$' | head -n 1)
  [ -n "$wid" ] || fail "no window"
}

env -u DISPLAY "$work/headless/dezivoz" > /dev/null || fail "headless run"

# --- The window's run writes the same page -----------------------------------
start
wait_for 5 test -f "$work/window/mylinks.html"
cmp "$work/headless/mylinks.html" "$work/window/mylinks.html" ||
  fail "the window's page differs from the headless one"

# --- A second copy ends by itself, with no window, and says so --------------
"$work/window/dezivoz" > "$work/second-out" 2>&1 &
second=$!
track "$second"
wait_end "$second" 2
[ $? = 4 ] || fail "second copy still running, or not status 4"
grep -q 'another copy of the program is running' "$work/second-out" ||
  fail "second copy: $(cat "$work/second-out")"
[ "$(xdotool search --name '^Dezivoz v\.1\.0$' | wc -l)" = 1 ] ||
  fail "a second window appeared"
kill -0 "$pid" 2>/dev/null || fail "the first copy ended"

# --- A second start with a folder hands it to the running window ------------
case=handover
handed="$work/Handed Over"
mkdir -p "$handed"
printf '[InternetShortcut]\r\nURL=http://handed.example/\r\n' > "$handed/h.url"
"$work/window/dezivoz" "$handed" > "$work/second-out" 2>&1 &
second=$!
track "$second"
wait_end "$second" 5
[ $? = 0 ] || fail "the second copy: $(cat "$work/second-out")"
grep -qF "dezivoz: another copy of the program is running: '$handed' was handed to it" \
  "$work/second-out" || fail "second copy: $(cat "$work/second-out")"
wait_for 5 grep -q 'handed.example' "$work/window/mylinks.html"
grep -q 'HREF="http://handed.example/">h.url<' "$work/window/mylinks.html" ||
  fail "the running window did not walk the folder handed over"
# Without a window, a second copy still ends with 4 and walks nothing.
env -u DISPLAY "$work/window/dezivoz" "$handed" > "$work/second-out" 2>&1
[ $? = 4 ] || fail "a headless second copy: $(cat "$work/second-out")"
[ "$(xdotool search --name '^Dezivoz v\.1\.0$' | wc -l)" = 1 ] ||
  fail "a second window appeared"
case=

# --- Black with cyan texts -----------------------------------------------------
eval "$(xdotool getwindowgeometry --shell "$wid")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$work/shot.png"
colours=$(convert "$work/shot.png" -format %c histogram:info:-)
cyan=$(echo "$colours" | grep -c '#00FFFF')
black=$(echo "$colours" | grep '#000000' | sed -E 's/^ *([0-9]+):.*/\1/')
[ "$cyan" -ge 1 ] || fail "no cyan text in the window"
[ "${black:-0}" -gt $((WIDTH * HEIGHT / 2)) ] || fail "the window is not black"

# --- A dialog with a close box only; Escape does not end it -----------------
props=$(xprop -id "$wid" _NET_WM_WINDOW_TYPE _MOTIF_WM_HINTS WM_CLASS _NET_WM_STATE)
echo "$props" | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' || fail "not a dialog: $props"
# In the taskbar, so that a window manager that minimizes it anyway never
# loses it.
echo "$props" | grep -q '_NET_WM_STATE_SKIP_TASKBAR' && fail "out of the taskbar: $props"
echo "$props" | grep -q '_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a' ||
  fail "Motif hints: $props"
echo "$props" | grep -q 'WM_CLASS(STRING) = "dezivoz"' || fail "class: $props"
# The program's icon, from 16 to 256 pixels.
icon=$(xprop -len 100000000 -id "$wid" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[ "$icon" = 'Icon (16 x 16) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) Icon (256 x 256) ' ] || fail "icons: $icon"
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key Escape
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "Escape ended the program"

# --- About, then Exit from the menu --------------------------------------------
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key a
about=$(timeout 5 xdotool search --sync --onlyvisible --name '^DEZIVOZ$' | head -n 1)
[ -n "$about" ] || fail "no About box"
xdotool windowfocus --sync "$about" 2>/dev/null
xdotool key Return
sleep 0.3
[ -z "$(xdotool search --onlyvisible --name '^DEZIVOZ$')" ] || fail "About box still open"
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key x
wait_end "$pid" 5
[ $? = 0 ] || fail "File > Exit did not end the program"

# --- The labels open the page and the e-mail address -----------------------
# Label2 (its page's place) and the e-mail label, clicked at their middles:
# read from the control table (twips; 15 to a pixel at 96 dots per inch),
# below the 25-pixel menu bar.
middle() {  # the control $1's middle in the window: "x y"
  local r
  r=$(sed -n "s/.*constexpr Rect $1 = {\([0-9, ]*\)}.*/\1/p" \
        "$(dirname "$0")/../src/window/control_table.h" | tr -d ' ')
  IFS=, read -r left top width height <<< "$r"
  echo $(((left + width / 2) / 15)) $((25 + (top + height / 2) / 15))
}
start
wait_for 5 test -f "$work/window/mylinks.html"
sleep 0.3
# From the keyboard, first: after the run the page's label has the focus,
# Return or Space opens what a label names, Tab reaches the next (the
# e-mail address); File > Open Page opens the page too.
case=keys
rm -f "$work/opened"
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key Return Tab space
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key o
wait_for 5 has_lines "$work/opened" 3
[ "$(cat "$work/opened" 2>/dev/null)" = "$work/window/mylinks.html
mailto:dezivoz@example.com
$work/window/mylinks.html" ] || fail "opened: $(cat "$work/opened" 2>/dev/null)"
case=clicks
rm -f "$work/opened"
xdotool mousemove --window "$wid" $(middle kLabel2) click 1
xdotool mousemove --window "$wid" $(middle kMailto) click 1
wait_for 5 has_lines "$work/opened" 2
[ "$(cat "$work/opened" 2>/dev/null)" = "$work/window/mylinks.html
mailto:dezivoz@example.com" ] || fail "opened: $(cat "$work/opened" 2>/dev/null)"

# --- File > Save Bookmarks… (Ctrl+S): the desktop's save dialog, its name
# (bookmarks.html in the home folder) taken, then a name typed; the
# bookmark file written there and named in Label2 ----------------------------
case=save
save() {  # Ctrl+S, then the keys given, in the dialog
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key --clearmodifiers ctrl+s
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Save Bookmarks$' | head -n 1)
  [ -n "$dialog" ] || { fail "no save dialog"; return; }
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  sleep 0.5
  "$@"
  xdotool key Return
}
save true
wait_for 10 test -s "$HOME/bookmarks.html"
save eval 'xdotool key --clearmodifiers ctrl+a; xdotool type --delay 20 "$work/saved.html"'
wait_for 10 test -s "$work/saved.html"
for saved in "$HOME/bookmarks.html" "$work/saved.html"; do
  grep -q '^<!DOCTYPE NETSCAPE-Bookmark-file-1>' "$saved" &&
    grep -q 'HREF="https://a.example/?x=1&amp;y=2"' "$saved" ||
    fail "the bookmark file: $(cat "$saved" 2>/dev/null)"
done
# Then Return on Label2 shows the file in its folder.
rm -f "$work/opened"
xdotool windowfocus --sync "$wid" 2>/dev/null
sleep 0.3
xdotool key Return
wait_for 5 has_lines "$work/opened" 1
[ "$(cat "$work/opened" 2>/dev/null)" = "$work" ] ||
  fail "Label2 after saving opened: $(cat "$work/opened" 2>/dev/null)"
case=

# --- A folder dropped from a file manager (a real XDND drop) is read --------
case=drop
dropped="$work/Dropped Here!"
mkdir -p "$dropped"
printf '[InternetShortcut]\r\nURL=http://dropped.example/\r\n' > "$dropped/d.url"
"$xdnd_drop" "$wid" "file://$work/Dropped%20Here%21"$'\r\n' > "$work/dnd" 2>&1 ||
  fail "the drop: $(tr "\n" " " < "$work/dnd")"
grep -qx 'asked text/uri-list' "$work/dnd" || fail "data never asked: $(cat "$work/dnd")"
wait_for 5 grep -q 'dropped.example' "$work/window/mylinks.html"
grep -q 'HREF="http://dropped.example/">d.url<' "$work/window/mylinks.html" ||
  fail "the dropped folder's page: $(cat "$work/window/mylinks.html")"
# A file dropped is no folder: the page stays as it is.
cp "$work/window/mylinks.html" "$work/before-drop"
"$xdnd_drop" "$wid" "file://$work/Dropped%20Here%21/d.url"$'\r\n' > "$work/dnd" 2>&1
sleep 0.5
cmp -s "$work/before-drop" "$work/window/mylinks.html" || fail "a file drop wrote the page"
kill -0 "$pid" 2>/dev/null || fail "a file drop ended the program"
case=

# --- The close box ends the program --------------------------------------------
"$xclose" "$wid"
wait_end "$pid" 5
[ $? = 0 ] || fail "the close box did not end the program"

# --- A settings file that is a pipe or a link: no hang, nothing written through --
for kind in fifo device; do
  case=settings-$kind
  export XDG_CONFIG_HOME=$work/config-$kind
  mkdir -p "$XDG_CONFIG_HOME/dezivoz"
  conf=$XDG_CONFIG_HOME/dezivoz/dezivoz.conf
  if [ "$kind" = fifo ]; then mkfifo "$conf"; else ln -s /dev/null "$conf"; fi
  rm -f "$work/window/mylinks.html"
  "$work/window/dezivoz" "$fav" > /dev/null 2>&1 &
  pid=$!
  track "$pid"
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Dezivoz v\.1\.0$' | head -n 1)
  [ -n "$wid" ] || fail "no window"
  wait_for 5 test -f "$work/window/mylinks.html"
  [ -f "$work/window/mylinks.html" ] || fail "no page"
  xdotool windowactivate --sync "$wid" 2>/dev/null
  xdotool key --window "$wid" --clearmodifiers ctrl+q
  wait_end "$pid" 5
  [ $? = 0 ] || fail "the window did not end on Ctrl+Q"
  if [ "$kind" = fifo ]; then
    [ -p "$conf" ] || fail "the pipe was replaced"
  else
    [ -L "$conf" ] || fail "the link was replaced"
  fi
  unset XDG_CONFIG_HOME
done
case=

# --- With no Favorites folder and nothing remembered, the chooser is offered:
# cancelled (Escape), the window stays; Ctrl+Q then ends it ------------------
case=cancel
for favorites in empty none; do
  export XDG_CONFIG_HOME=$work/config-$favorites
  mv "$fav" "$work/fav-kept"
  [ "$favorites" = empty ] && mkdir -p "$fav"
  "$work/window/dezivoz" > /dev/null 2>&1 &
  pid=$!
  track "$pid"
  chooser=$(timeout 10 xdotool search --sync --onlyvisible --name '^Choose a Favorites folder$' | head -n 1)
  [ -n "$chooser" ] || fail "$favorites: no chooser"
  sleep 0.5
  xdotool windowfocus --sync "$chooser" 2>/dev/null
  xdotool key Escape
  wait_for 5 sh -c "! xdotool search --onlyvisible --name '^Choose a Favorites folder\$' > /dev/null"
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "$favorites: the chooser's cancel ended the program"
  wid=$(xdotool search --onlyvisible --name '^Dezivoz v\.1\.0$' | head -n 1)
  xdotool windowactivate --sync "$wid" 2>/dev/null
  xdotool key --window "$wid" --clearmodifiers ctrl+q
  wait_end "$pid" 5
  [ $? = 1 ] || fail "$favorites: Ctrl+Q did not end it with status 1"
  [ "$favorites" = empty ] && rmdir "$fav"
  mv "$work/fav-kept" "$fav"
  unset XDG_CONFIG_HOME
done
case=

# --- Under a window manager, a second start brings the window to the front --
case=raise
if command -v openbox > /dev/null && command -v xmessage > /dev/null; then
  openbox > /dev/null 2>&1 &
  track "$!"
  sleep 1
  start
  # A window of a fixed size: the window manager offers no maximize.
  sleep 0.5
  xprop -id "$wid" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE &&
    fail "maximize offered: $(xprop -id "$wid" _NET_WM_ALLOWED_ACTIONS WM_NORMAL_HINTS)"
  xmessage -name other 'another window' > /dev/null 2>&1 &
  track "$!"
  other=$(timeout 10 xdotool search --sync --onlyvisible --classname '^other$' | head -n 1)
  xdotool windowactivate --sync "$other" 2>/dev/null
  active() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
  is_active() { [ "$(( $(active) ))" = "$1" ]; }
  [ "$(( $(active) ))" = "$other" ] || fail "the other window is not active"
  sleep 0.5  # the window manager settles
  "$work/window/dezivoz" > "$work/second-out" 2>&1 &
  second=$!
  track "$second"
  wait_end "$second" 5
  [ $? = 4 ] || fail "the second copy did not end with status 4"
  wait_for 2 is_active "$wid"
  [ "$(( $(active) ))" = "$wid" ] ||
    fail "the first window was not brought to the front: $(active), not $wid; $(xprop -root _NET_CLIENT_LIST); $(xprop -id "$wid" WM_CLASS _NET_WM_STATE)"
  [ "$(ls -A "$work/window")" = "$(printf 'dezivoz\nmylinks.html')" ] ||
    fail "the second copy wrote: $(ls -A "$work/window")"
else
  fail "openbox or xmessage is not installed"
fi

finish e2e-fltk
