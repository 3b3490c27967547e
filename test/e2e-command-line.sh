#!/bin/bash
# End to end: the Linux program's command line. For each case, the exit
# status, what standard output and standard error say, and that the answers
# walk, write and lock nothing. With a display (run under with-xvfb.sh),
# --no-window runs headless all the same.
# Usage: e2e-command-line.sh path/to/dezivoz
set -u
program=$(readlink -f "$1")
work=$(mktemp -d /tmp/dezivoz-cli-XXXXXX)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/lib.sh"

mkdir -p "$work/home/Favorites" "$work/prog" "$work/run"
printf '[InternetShortcut]\r\nURL=http://a.example/\r\n' > "$work/home/Favorites/a.url"
cp "$program" "$work/prog/dezivoz"
run() {  # runs the program with the words given; leaves out, err, status
  (cd "$work" && HOME=$work/home XDG_RUNTIME_DIR=$work/run \
     timeout 20 "$work/prog/dezivoz" "$@" > "$work/out" 2> "$work/err")
  status=$?
}
nothing_written() {
  [ "$(ls -A "$work/prog")" = dezivoz ] || fail "files written: $(ls -A "$work/prog")"
  [ -z "$(ls -A "$work/run")" ] || fail "lock taken: $(ls -A "$work/run")"
}

try_help="Try 'dezivoz --help'."
# words | status | first line of standard output | standard error
while IFS='|' read -r words want_status want_out want_err; do
  case=$words
  # shellcheck disable=SC2086
  run $words
  [ "$status" = "$want_status" ] || fail "status $status, not $want_status"
  [ "$(head -n 1 "$work/out")" = "$want_out" ] ||
    fail "output '$(head -n 1 "$work/out")', not '$want_out'"
  [ "$(cat "$work/err")" = "$(printf "$want_err")" ] ||
    fail "error '$(cat "$work/err")', not '$(printf "$want_err")'"
  nothing_written
done <<EOF_CASES
--help|0|Usage: dezivoz [OPTION]...|
-h|0|Usage: dezivoz [OPTION]...|
--version|0|dezivoz 1.0.0|
-V|0|dezivoz 1.0.0|
--bogus|2||dezivoz: unknown option '--bogus'\n$try_help
-x|2||dezivoz: unknown option '-x'\n$try_help
/some/folder|2||dezivoz: unexpected argument '/some/folder'\n$try_help
EOF_CASES

# --no-window: the run, headless, whether or not a display is there.
case=--no-window
run --no-window
[ "$status" = 0 ] || fail "status $status"
grep -qx 'Found: 1 Link/s' "$work/out" || fail "output: $(cat "$work/out")"
[ -s "$work/prog/mylinks.html" ] || fail "no page"

finish e2e-command-line
