#!/bin/bash
# Makes docs/linux-window.png: the Linux window after a run on a small
# Favorites folder, on a display of its own.
# Usage: tools/screenshot-linux.sh [path/to/dezivoz]
set -eu
cd "$(dirname "$0")/.."
program=$(readlink -f "${1:-build/linux/dezivoz}")
. test/lib.sh
make_work shot
mkdir -p "$work/home/Favorites/Links" "$work/run"
for n in one two three; do
  printf '[InternetShortcut]\r\nURL=https://%s.example/\r\n' "$n" \
    > "$work/home/Favorites/Links/$n.url"
done
cp "$program" "$work/dezivoz"
HOME=$work/home XDG_RUNTIME_DIR=$work/run test/with-xvfb.sh bash -c '
  xdotool mousemove 0 0  # no tooltip in the picture
  "$1/dezivoz" > /dev/null & pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name "^Dezivoz v")
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
  kill "$pid"' _ "$work" "$PWD/docs/linux-window.png"
echo "wrote docs/linux-window.png"
