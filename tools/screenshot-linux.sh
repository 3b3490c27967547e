#!/bin/bash
# Makes docs/linux-window.png: the Linux window after a run on a small
# Favorites folder, on a display of its own. The run sees its work folder
# as /home/ana (a mount of this script's own, in a mount namespace of its
# own), so the picture shows a user's paths, not a temporary folder's.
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
mkdir -p "$work/home/Dezivoz"
cp "$program" "$work/home/Dezivoz/dezivoz"
unshare --mount --map-root-user --propagation private \
  env XDG_RUNTIME_DIR="$work/run" test/with-xvfb.sh bash -c '
  mount -t tmpfs none /home && mkdir /home/ana &&
    mount --bind "$1/home" /home/ana || exit 1
  export HOME=/home/ana
  xdotool mousemove 0 0  # no tooltip in the picture
  /home/ana/Dezivoz/dezivoz > /dev/null & pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name "^Dezivoz v")
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
  kill "$pid"' _ "$work" "$PWD/docs/linux-window.png"
echo "wrote docs/linux-window.png"
