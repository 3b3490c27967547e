#!/bin/bash
# End to end: the Linux program's command line, one table of cases. For
# each: the exit status, the last line of standard output, standard error,
# and which files exist afterwards (in the program's folder, the output
# folder and the working folder); the Favorites tree is never changed. With
# a display (run under with-xvfb.sh), every run is headless all the same:
# the cases pass --no-window, and one runs without it with no display.
# Usage: e2e-command-line.sh path/to/dezivoz
set -u
program=$(readlink -f "$1")
. "$(dirname "$0")/lib.sh"
make_work cli

fav=$work/home/Favorites
mkdir -p "$fav/Sub" "$work/prog" "$work/run" "$work/out" "$work/other"
printf '[InternetShortcut]\r\nURL=http://a.example/\r\n' > "$fav/a.url"
printf '[InternetShortcut]\r\nURL=http://b.example/?x=1&y=2\r\n' > "$fav/Sub/b & c.url"
cp -a "$fav" "$work/other/Fav"
cp "$program" "$work/prog/dezivoz"
before=$(snapshot "$fav")
{
  page_start utf-8
  page_item 'http://a.example/' 'a.url'
  page_item 'http://b.example/?x=1&amp;y=2' 'Sub/b &amp; c.url'
  page_end
} > "$work/want-page"

run() {  # runs the program with the words given; leaves out, err, status
  (cd "$work" && HOME=$work/home XDG_RUNTIME_DIR=$work/run \
     timeout 20 "$work/prog/dezivoz" "$@" > "$work/stdout" 2> "$work/stderr")
  status=$?
}
# The files a run left, besides the program and the fixture: pages and the
# single-instance lock.
left() {
  (cd "$work" && find prog out run . -maxdepth 1 -type f ! -name dezivoz \
     ! -name stdout ! -name stderr ! -name want-page | sed 's|^\./||' |
     LC_ALL=C sort -u | tr '\n' ' ')
}

W=$work
try="Try 'dezivoz --help'."
created="FILE CREATED AT:"
# words | status | last line of standard output | standard error | files
# left ("=" after a name: it holds the page of the fixture)
while IFS='|' read -r words want_status want_out want_err want_files; do
  case=$words
  # shellcheck disable=SC2086
  eval "run $words"
  [ "$status" = "$want_status" ] || fail "status $status, not $want_status"
  [ "$(tail -n 1 "$work/stdout")" = "$want_out" ] ||
    fail "output '$(tail -n 1 "$work/stdout")', not '$want_out'"
  [ "$(cat "$work/stderr")" = "$(printf '%b' "$want_err")" ] ||
    fail "error '$(cat "$work/stderr")', not '$(printf '%b' "$want_err")'"
  files=
  for f in $want_files; do
    files+="${f%=} "
    if [ "${f%=}" != "$f" ]; then
      cmp -s "$work/${f%=}" "$work/want-page" || fail "$f: not the page"
    fi
  done
  [ "$(left)" = "$files" ] || fail "files '$(left)', not '$files'"
  [ "$(snapshot "$fav")" = "$before" ] || fail "the Favorites tree changed"
  (cd "$work" && rm -f prog/*.html out/* run/* ./*.html)
done <<EOF_CASES
--no-window|0|$created $W/prog/mylinks.html||prog/mylinks.html= run/dezivoz.lock
--no-window $W/other/Fav|0|$created $W/prog/mylinks.html||prog/mylinks.html= run/dezivoz.lock
--no-window other/Fav/|0|$created $W/prog/mylinks.html||prog/mylinks.html= run/dezivoz.lock
--no-window $W/none|1|ERROR - FAVORITES FOLDER NOT FOUND !!! $W/none|dezivoz: no folder to read at '$W/none'|run/dezivoz.lock
--no-window $W/want-page|1|ERROR - FAVORITES FOLDER NOT FOUND !!! $W/want-page|dezivoz: no folder to read at '$W/want-page': not a folder|run/dezivoz.lock
--no-window -o out/links.html|0|$created $W/out/links.html||out/links.html= run/dezivoz.lock
--no-window --output=$W/out/x.html other/Fav|0|$created $W/out/x.html||out/x.html= run/dezivoz.lock
--no-window -o links.html|0|$created $W/links.html||links.html= run/dezivoz.lock
--no-window --format=netscape|0|$created $W/prog/bookmarks.html||prog/bookmarks.html run/dezivoz.lock
--no-window -o home/Favorites/Sub/p.html|1|ERROR - FILE NOT CREATED !!!|dezivoz: will not write '$W/home/Favorites/Sub/p.html' inside '$W/home/Favorites': the folder being read is never written to|run/dezivoz.lock
--no-window -o out/none/x.html|1|ERROR - FILE NOT CREATED !!!|dezivoz: cannot write '$W/out/none/x.html': No such file or directory|run/dezivoz.lock
--help|0|  4  another copy is running: nothing was done||
-V|0|dezivoz 1.0.0||
--version --bogus|2||dezivoz: unknown option '--bogus'\n$try|
-x|2||dezivoz: unknown option '-x'\n$try|
--output=|2||dezivoz: option '--output' needs a file name\n$try|
--follow-links=yes|2||dezivoz: option '--follow-links' takes no value\n$try|
-o|2||dezivoz: option '-o' needs a value\n$try|
--format=xbel|2||dezivoz: unknown format 'xbel' (page or netscape)\n$try|
other/Fav $W/home|2||dezivoz: unexpected argument '$W/home'\n$try|
EOF_CASES

# Without --no-window and without a display: the same run, headless.
case='no display'
(cd / && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" \
   XDG_RUNTIME_DIR="$work/run" timeout 20 "$work/prog/dezivoz" > "$work/stdout")
[ $? = 0 ] || fail "status"
cmp -s "$work/prog/mylinks.html" "$work/want-page" || fail "page differs"

finish e2e-command-line
