#!/bin/bash
# Makes docs/windows-window.png: the Windows program under Wine, after a run
# on a small Favorites folder, on an Xvfb display of its own.
# Usage: tools/screenshot-windows.sh [path/to/dezivoz.exe]
set -eu
cd "$(dirname "$0")/.."
program=$(readlink -f "${1:-build/windows-x64/dezivoz.exe}")
out=$PWD/docs/windows-window.png
test/with-xvfb.sh bash -c '
  set -eu
  . test/lib.sh
  make_work shot
  . test/wine-env.sh
  mkdir -p "$favorites/Links"
  for n in one two three; do
    printf "[InternetShortcut]\r\nURL=https://%s.example/\r\n" $n > "$favorites/Links/$n.url"
  done
  xdotool mousemove 0 0  # no tooltip in the picture
  # Where a user keeps it, as the picture shows it.
  mkdir -p "$WINEPREFIX/drive_c/Dezivoz"
  cp "$1" "$WINEPREFIX/drive_c/Dezivoz/dezivoz.exe"
  (cd "$WINEPREFIX/drive_c/Dezivoz" && exec "$wine" dezivoz.exe) & track $!
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^Dezivoz v")
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
' _ "$program" "$out"
echo "wrote docs/windows-window.png"
