#!/bin/bash
# Hostile and broken input, end to end, against the headless Linux program on
# real temporary trees. For every case: the run ends, the status texts are
# the program's own, the Favorites tree is unchanged (checksummed before and
# after), and the old page is either replaced whole or left untouched.
# Usage: e2e-bad-input.sh path/to/dezivoz
set -u
program=$(readlink -f "$1")
. "$(dirname "$0")/lib.sh"
make_work bad

# new_case NAME: a fresh Favorites folder in $fav, the program in $prog.
new_case() {
  case=$1
  root=$work/$1
  fav=$root/home/Favorites
  prog=$root/prog
  mkdir -p "$fav" "$prog" "$root/run"
  cp "$program" "$prog/dezivoz"
}

# run_case STATUS LAST-LINE: runs the program (bounded in time), then holds
# the exit status, the last text, the tree and the program's folder.
run_case() {
  local before
  before=$(snapshot "$fav")
  (cd / && env -u DISPLAY HOME="$root/home" XDG_RUNTIME_DIR="$root/run" \
     timeout 120 "$prog/dezivoz" > "$root/out" 2> "$root/err")
  status=$?
  [ "$status" = "$1" ] || fail "exit status $status, not $1; $(tail -n 3 "$root/err")"
  [ "$(tail -n 1 "$root/out")" = "$2" ] || fail "last text: $(tail -n 1 "$root/out")"
  [ "$(snapshot "$fav")" = "$before" ] || fail "the Favorites tree changed"
  local stray
  stray=$(ls -A "$prog" | grep -vxE 'dezivoz|mylinks\.html')
  [ -z "$stray" ] || fail "stray files: $stray"
}
created() { echo "FILE CREATED AT: $prog/mylinks.html"; }
found() { grep -qx "Found: $1 Link/s" "$root/out" || fail "count: $(grep Found "$root/out")"; }
items() {
  local n
  n=$(grep -ao '<li type=1>' "$prog/mylinks.html" | wc -l)
  [ "$n" = "$1" ] || fail "$n items, not $1"
}
# The page's markup is the template's only: head, credit, list start and end
# hold 18 tags (the charset declared among them); every item 5.
markup() {
  local tags
  tags=$(tr -cd '<' < "$prog/mylinks.html" | wc -c)
  [ "$tags" = $((18 + 5 * $1)) ] || fail "$tags tags for $1 items: markup leaked in"
}

# --- Every byte value in names -------------------------------------------------
new_case bytes
n=0
for b in $(seq 1 255); do
  [ "$b" = 47 ] && continue  # '/'
  hex=$(printf '%02x' "$b")
  name=$(printf "n\\x$hex.url")
  [ "$b" = 10 ] && name=$'n\n.url'  # command substitution eats a newline
  crlf x "URL=http://b$hex.example/" > "$fav/$name"
  n=$((n + 1))
done
run_case 0 "$(created)"
found $n; items $n; markup $n

# --- Names of 255 bytes ----------------------------------------------------------
new_case long-names
long=$(printf 'L%.0s' $(seq 1 251))
mkdir "$fav/$long.dir"
crlf x http://long/ > "$fav/$long.url"
crlf x http://longer/ > "$fav/$long.dir/$long.url"
run_case 0 "$(created)"
found 2; items 2

# --- A 200-level deep tree -------------------------------------------------------
new_case deep
d=$fav
for i in $(seq 1 200); do d=$d/d; done
mkdir -p "$d"
crlf x http://bottom/ > "$d/bottom.url"
run_case 0 "$(created)"
found 1; items 1

# --- Paths longer than PATH_MAX, reached by depth --------------------------------
new_case path-max
seg=$(printf 'S%.0s' $(seq 1 200))
(cd "$fav" && for i in $(seq 1 30); do
   crlf x "http://level$i/" > "level$i.url"; mkdir "$seg"; cd "$seg"; done)
run_case 0 "$(created)"
# Every file is listed and read, however deep it lies.
found 30; items 30
grep -q 'HREF="http://level30/"' "$prog/mylinks.html" || fail "the deepest file is not read"

# --- A 50 MB second line, NUL bytes inside lines ---------------------------------
new_case big-lines
{ crlf '[x]'; printf 'URL=http://big.example/'; head -c 50000000 /dev/zero | tr '\0' b; printf '\r\n'; } > "$fav/big.url"
printf 'x\r\nURL=http://nul.example/a\0b\r\n' > "$fav/nul.url"
printf 'x\0y\r\nURL=http://nul2.example/\r\n' > "$fav/nul2.url"
run_case 3 "1 ADDRESS CUT !!! $(created)"
found 3; items 3
# The long address is cut at 2 MiB, and the cut is said.
size=$(stat -c %s "$prog/mylinks.html")
[ "$size" -gt 2097152 ] && [ "$size" -lt 2200000 ] ||
  fail "the long address is not cut at 2 MiB: a page of $size bytes"
grep -qx "dezivoz: '$fav/big.url': its address is longer than 2097152 bytes: cut there" \
  "$root/err" || fail "the cut is not said: $(cat "$root/err")"
# A control byte in an address is %-encoded, never raw in the page.
grep -aq 'HREF="http://nul.example/a%00b">nul.url' "$prog/mylinks.html" ||
  fail "the NUL byte is not %-encoded"
[ "$(tr -cd '\000' < "$prog/mylinks.html" | wc -c)" = 0 ] ||
  fail "a NUL byte reached the page"

# --- Pipes, dangling links, links out, loops (sockets: the unit tests) ----------
new_case special
mkfifo "$fav/pipe.url"
ln -s nowhere.url "$fav/dangling.url"
ln -s "$fav/missing-folder" "$fav/dangling-folder"
mkdir -p "$root/outside/folder" "$fav/a/b/c"
crlf x http://outside-file/ > "$root/outside/file.url"
crlf x http://outside-folder/ > "$root/outside/folder/in.url"
ln -s "$root/outside/file.url" "$fav/linked-file.url"
ln -s "$root/outside/folder" "$fav/linked-folder"
ln -s ../../.. "$fav/a/b/c/to-top"
ln -s .. "$fav/a/b/to-a"
ln -s . "$fav/a/self"
ln -s "$fav" "$fav/a/b/c/absolute-top"
crlf x http://abc/ > "$fav/a/b/c/abc.url"
# The links out of the tree are named, not followed.
run_case 3 "1 FILE, 1 FOLDER NOT READ !!! $(created)"
found 1; items 1
for link in linked-file.url linked-folder; do
  grep -qxF "dezivoz: cannot read '$fav/$link': a link out of the folder, not followed" "$root/err" ||
    fail "$link not named: $(cat "$root/err")"
done
grep -q outside "$prog/mylinks.html" && fail "an address from outside the tree"

# --- A folder without read or search permission -----------------------------------
if [ "$(id -u)" != 0 ]; then
  new_case no-permission
  mkdir -p "$fav/locked" "$fav/open"
  crlf x http://locked/ > "$fav/locked/a.url"
  crlf x http://open/ > "$fav/open/b.url"
  chmod 000 "$fav/locked"
  run_case 3 "1 FOLDER NOT READ !!! $(created)"
  found 1
  chmod 755 "$fav/locked"
fi  # as root, permissions do not hold: the unit tests cover it with the fake

# --- The page target: a link, a read-only file, a folder --------------------------
new_case page-link
crlf x http://a/ > "$fav/a.url"
echo target > "$root/target.html"
ln -s "$root/target.html" "$prog/mylinks.html"
run_case 0 "$(created)"
[ "$(cat "$root/target.html")" = target ] || fail "wrote through the link"
[ -L "$prog/mylinks.html" ] && fail "the link was not replaced"
items 1

new_case page-read-only
crlf x http://a/ > "$fav/a.url"
echo old > "$prog/mylinks.html"
chmod 444 "$prog/mylinks.html"
run_case 0 "$(created)"
items 1

new_case page-folder
crlf x http://a/ > "$fav/a.url"
mkdir -p "$prog/mylinks.html/inside"
run_case 1 'ERROR - FILE NOT CREATED !!!'
[ -d "$prog/mylinks.html/inside" ] || fail "the folder in the page's place changed"

if [ "$(id -u)" != 0 ]; then
  new_case program-folder-read-only
  crlf x http://a/ > "$fav/a.url"
  echo old > "$prog/mylinks.html"
  chmod 555 "$prog"
  run_case 1 'ERROR - FILE NOT CREATED !!!'
  [ "$(cat "$prog/mylinks.html")" = old ] || fail "the old page changed"
  chmod 755 "$prog"
fi

# --- A reader that goes away does not stop the run --------------------------------
new_case closed-output
crlf x http://a/ > "$fav/a.url"
# The reader closes its end at once: every text the program prints meets a
# closed pipe.
(cd / && env -u DISPLAY HOME="$root/home" XDG_RUNTIME_DIR="$root/run" \
   "$prog/dezivoz" | (exec 0<&-; sleep 0.5))
items 1

finish e2e-bad-input
