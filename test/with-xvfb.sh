#!/bin/bash
# Runs a command on a display of its own: starts Xvfb on a free display
# number (at XVFB_DPI dots per inch, 96 by default), runs the command with
# DISPLAY set, ends Xvfb by its process id.
set -u
fifo=$(mktemp -u /tmp/dezivoz-xvfb-XXXXXX)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi "${XVFB_DPI:-96}" -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r -t 20 number < "$fifo"
rm -f "$fifo"
if [ -z "${number:-}" ]; then
  kill "$xvfb" 2>/dev/null
  echo "with-xvfb: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=:$number "$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
