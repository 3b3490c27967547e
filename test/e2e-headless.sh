#!/bin/bash
# End to end: the headless Linux program on a fixture Favorites folder.
# Holds the printed texts, the exit status and the whole page, byte for byte;
# checks that the tree is untouched and that a failing write keeps the page.
# Usage: e2e-headless.sh path/to/dezivoz
set -u
program=$(readlink -f "$1")
. "$(dirname "$0")/lib.sh"
make_work e2e

fav=$work/home/Favorites
mkdir -p "$fav" "$work/prog" "$work/run"
cp "$program" "$work/prog/dezivoz"
make_fixture "$fav"
# What only a POSIX disk can hold: a link to the tree's own top, a named
# pipe.
ln -s "$fav" "$fav/loop/again"
mkfifo "$fav/pipe.url"

before=$(snapshot "$fav")

run() {
  (cd / && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" \
     XDG_RUNTIME_DIR="$work/run" "$work/prog/dezivoz" > "$work/out" \
     2> "$work/err")
  status=$?
}

# --- A run on the fixture ---------------------------------------------------
run
page=$work/prog/mylinks.html
printf '%s\n' 'Dezivoz v.1.0' 'WAIT !!! ... SEARCHING HTML FAVORITES LINKS' \
  '... WAIT !!!' "Found: $fixture_links Link/s" \
  'WAIT !!! ... CREATING HTML FILE WITH YOUR FAVORITES LINKS !!!' \
  "FILE CREATED AT: $page" > "$work/want-out"
cmp -s "$work/out" "$work/want-out" || fail "texts: $(cat "$work/out")"
[ "$status" = 0 ] || fail "exit status $status"

fixture_page / 'café.URL' utf-8 > "$work/want-page"
cmp "$page" "$work/want-page" || fail "page differs"
[ "$(snapshot "$fav")" = "$before" ] || fail "the Favorites tree changed"
[ "$(ls -A "$work/prog")" = "$(printf 'dezivoz\nmylinks.html')" ] ||
  fail "stray files: $(ls -A "$work/prog")"

# --- The page reaches the disk before it replaces the old one --------------
if strace -o /dev/null true 2>/dev/null; then
  (cd / && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" \
     XDG_RUNTIME_DIR="$work/run" strace -f -qq -o "$work/trace" \
     -e trace=fsync,fdatasync,rename,renameat,renameat2 \
     "$work/prog/dezivoz" > /dev/null)
  order=$(grep -oE '^[0-9]+ +(fsync|fdatasync|rename[a-z0-9]*)\(' "$work/trace" |
          sed -E 's/^[0-9]+ +//; s/\($//' | tr '\n' ' ')
  case $order in
    *sync\ rename*) ;;
    *) fail "no flush before the rename: $order" ;;
  esac
  grep -q "rename.*mylinks.html" "$work/trace" || fail "no rename of the page"
  cmp -s "$page" "$work/want-page" || fail "traced page differs"
else
  fail "strace cannot trace here: the flush order cannot be checked"
fi

# --- A second copy does nothing while the lock is held, and says so ---------
chmod 700 "$work/run"
exec 9>"$work/run/dezivoz.lock"
flock -n 9 || fail "could not take the lock"
run
[ "$status" = 4 ] && [ ! -s "$work/out" ] ||
  fail "second copy: $status $(cat "$work/out")"
grep -q '^dezivoz: another copy of the program is running' "$work/err" ||
  fail "second copy's standard error: $(cat "$work/err")"
exec 9>&-

# --- A page that cannot be replaced leaves everything as it was -------------
mv "$page" "$work/old-page"
mkdir "$page"
run
tail -n 1 "$work/out" | grep -qx 'ERROR - FILE NOT CREATED !!!' ||
  fail "write error text: $(tail -n 1 "$work/out")"
[ "$status" = 1 ] || fail "write error exit status $status"
[ "$(ls -A "$work/prog")" = "$(printf 'dezivoz\nmylinks.html')" ] ||
  fail "stray files after a failed write: $(ls -A "$work/prog")"
rmdir "$page"

# --- Nothing accepted: no page written, the old one kept --------------------
mv "$work/old-page" "$page"
mv "$fav" "$work/fav-saved"
mkdir -p "$fav"
crlf x > "$fav/desktop.ini"
run
# Nothing done is no success: said, and the run fails.
[ "$(tail -n 2 "$work/out")" = "$(printf '%s\n' 'Found: 0 Link/s' \
    'NO LINKS FOUND - FILE NOT CREATED !!!')" ] ||
  fail "nothing accepted: $(cat "$work/out")"
cmp -s "$page" "$work/want-page" || fail "old page not kept"
[ "$status" = 1 ] || fail "nothing accepted: exit status $status"

# --- No Favorites folder -----------------------------------------------------
rm -rf "$fav"
run
tail -n 1 "$work/out" | grep -qx "ERROR - FAVORITES FOLDER NOT FOUND !!! $fav" ||
  fail "no favorites: $(cat "$work/out")"
grep -qxF "dezivoz: no Favorites folder at '$fav': name the folder to read, as in 'dezivoz FOLDER'" \
  "$work/err" || fail "no favorites: standard error '$(cat "$work/err")'"
[ "$status" = 1 ] || fail "no favorites: exit status $status"
cmp -s "$page" "$work/want-page" || fail "old page not kept"

# --- The sample Favorites folder the first command shows -------------------
# Every form it holds gives its link, with a scheme, and nothing is left out.
samples=$(readlink -f "$(dirname "$0")/../samples/Favorites")
(cd "$work" && env -u DISPLAY timeout 60 "$program" --no-window \
   -o "$work/sample.html" "$samples" > "$work/out" 2> "$work/err")
status=$?
[ "$status" = 0 ] && grep -qx 'Found: 12 Link/s' "$work/out" &&
  [ ! -s "$work/err" ] ||
  fail "the samples: status $status, $(cat "$work/out" "$work/err")"
[ "$(grep -o '<A HREF="[a-z]*:[^"]' "$work/sample.html" | wc -l)" = 12 ] ||
  fail "the samples' addresses: $(grep -o '<A HREF="[^"]*"' "$work/sample.html")"

# --- A descriptor the caller never gave ------------------------------------------
(cd "$work" && env -u DISPLAY timeout 60 "$program" --no-window \
   -o /dev/fd/7 "$samples" > "$work/out" 2> "$work/err")
status=$?
[ "$status" = 2 ] && [ ! -s "$work/out" ] &&
  grep -qxF "dezivoz: cannot write '/dev/fd/7': descriptor 7 was not open when the program started" "$work/err" ||
  fail "/dev/fd/7: status $status, $(cat "$work/out" "$work/err")"

finish e2e-headless
