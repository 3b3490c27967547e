#!/bin/bash
# End to end: a tree someone else writes into while it is read. In each row
# an entry of the tree is swapped (renameat2 RENAME_EXCHANGE) with another
# outside it:
#   - a folder, with a link to a private folder;
#   - a shortcut, with a link to an outside shortcut holding a password
#     address, a favicon and an old date;
#   - a shortcut, with a link to /dev/null;
#   - an icon folder, with a link to a private folder holding a picture;
#   - a shortcut, with a FIFO a writer feeds an address.
# First for ever, by a swapper, while the headless program (io_uring, and
# the plain-call copy) writes the page and the bookmark file a fixed number
# of times; then once, at the exact open, by the fault shim (the plain-call
# copy), for the walk's read and for the bookmark file's read again. In
# every run nothing from outside or from the FIFO is in either file, no
# device is opened, and the run either missed the swap (status 0) or names
# the swapped entry (status 3).
# Usage: e2e-races.sh dezivoz dezivoz-plain fault-shim swapper
set -u
program=$(readlink -f "$1")
plain=$(readlink -f "$2")
shim=$(readlink -f "$3")
swapper=$(readlink -f "$4")
. "$(dirname "$0")/lib.sh"
make_work races
# The shim comes before a sanitizer's runtime; a leak check cannot stop
# the world under strace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
traced_asan=$ASAN_OPTIONS:detect_leaks=0
mkdir -p "$work/run" "$work/home"
runs=${DEZIVOZ_RACE_RUNS:-15}
out=$work/out.html

url() { printf '[InternetShortcut]\r\nURL=%s\r\n' "$2" > "$1"; }

# What lies outside every tree: a private folder with a shortcut, its
# favicon and an old date, and a picture.
private=$work/private
mkdir -p "$private/folder"
printf '[InternetShortcut]\r\nURL=https://user:SECRETPASS@private.example/\r\n' \
  > "$private/folder/secret.url"
cp "$private/folder/secret.url" "$private/secret.url"
python3 -c 'import os,sys; os.setxattr(sys.argv[1], "user.favicon",
  b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0\x1f\x15\xc4\x89PRIVATE-ICON")' "$private/secret.url" 2>/dev/null ||
  echo "e2e-races: no user attributes here; the favicon is not tried"
touch -d @978307200 "$private/secret.url"
{ jpeg_header; printf private-picture; } > "$private/folder/p.jpg"
secrets=(SECRETPASS "$({ png_header; printf PRIVATE-ICON; } | base64 -w0)"
         978307200 "$({ jpeg_header; printf private-picture; } | base64 -w0)"
         from-fifo.example)

# check: the run's status, its output and its standard error, against the
# entry $entry that was swapped.
said=0
check() {
  local s
  for s in "${secrets[@]}"; do
    grep -qF -- "$s" "$out" 2>/dev/null && fail "run $i: '$s' in the output"
  done
  case $status in
    0) ;;
    3) said=$((said + 1))
       grep -vF "'$entry" "$work/err" | grep -q . &&
         fail "run $i: another entry named: $(head -c 400 "$work/err")" ;;
    *) fail "run $i: status $status: $(head -c 400 "$work/err")" ;;
  esac
  [ -s "$out" ] || fail "run $i: nothing written"
}
# run PROGRAM FORMAT [ENV...]: the headless program on $t, into $out.
run() {
  local prog=$1 format=$2
  shift 2
  rm -f "$out"
  (cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$@" \
     timeout 20 "$prog" --no-window --format="$format" -o "$out" "$t" \
     > /dev/null 2> "$work/err")
  status=$?
}
# stop_swapping: ends the swapper $swapping, and puts $entry back in its
# place (it was a folder or a regular file; its partner a link or a FIFO).
stop_swapping() {
  kill "$swapping"
  wait "$swapping" 2>/dev/null
  if [ -L "$entry" ] || [ -p "$entry" ]; then
    "$swapper" --once "$entry" "$partner" || fail "not swapped back"
  fi
}
# race: swaps $entry with $partner while both programs write both files
# $runs times each.
race() {
  "$swapper" "$entry" "$partner" &
  swapping=$!
  track "$swapping"
  said=0
  for prog in "$program" "$plain"; do
    for ((i = 0; i < runs; i++)); do
      for format in page netscape; do
        run "$prog" "$format"
        check
      done
    done
  done
  stop_swapping
  echo "e2e-races [$case]: the swap named in $said of $((runs * 4)) runs"
}
# shimmed K REASON: the plain-call copy with the shim swapping $entry just
# before the K-th open of its name; the entry named with REASON. Then the
# entry is swapped back.
shimmed() {
  local k=$1 reason=$2 format
  for format in page netscape; do
    i="shim $k $format"
    run "$plain" "$format" DEZIVOZ_FAULTS="open:SWAP/${entry##*/}@$k" \
      DEZIVOZ_SWAP_WITH="$partner" LD_PRELOAD="$shim"
    check
    [ "$status" = 3 ] || fail "$i: status $status, the swap not named"
    grep -qF "'$entry': $reason" "$work/err" ||
      fail "$i: not named as '$reason': $(head -c 400 "$work/err")"
    "$swapper" --once "$entry" "$partner" || fail "$i: not swapped back"
  done
}
# second_read REASON: the bookmark file by the plain-call copy, the shim
# swapping $entry (a shortcut of http://inside.example/) just before it is
# read again: its link written, named with REASON, nothing else of it taken.
second_read() {
  i="shim second read"
  run "$plain" netscape DEZIVOZ_FAULTS="open:SWAP/${entry##*/}@2" \
    DEZIVOZ_SWAP_WITH="$partner" LD_PRELOAD="$shim"
  check
  [ "$status" = 3 ] || fail "$i: status $status"
  grep -q 'HREF="http://inside.example/"' "$out" || fail "$i: the link is lost"
  grep -qF "'$entry': $1: the link is written without its dates and icon" \
    "$work/err" || fail "$i: $(head -c 400 "$work/err")"
}
changed="changed while it was read, not read"
outside="a link out of the folder, not followed"

# A tree of a few links around the entry swapped.
tree() {
  case=$1
  t=$work/trees/$1
  mkdir -p "$t/sub"
  url "$t/a.url" http://a.example/
  url "$t/sub/b.url" http://b.example/
}

# --- A folder swapped with a link to a private folder ---------------------------
tree folder
mkdir -p "$t/aa"
url "$t/aa/in.url" http://in.example/
entry=$t/aa partner=$work/partner-folder
ln -s "$private/folder" "$partner"
race
# Swapped as the walk opens it (its identity asked, then its listing).
shimmed 1 "$outside"

# --- A shortcut swapped with a link to an outside shortcut ---------------------
tree shortcut
url "$t/s.url" http://inside.example/
entry=$t/s.url partner=$work/partner-shortcut
ln -s "$private/secret.url" "$partner"
race
# As the walk reads it, and as the bookmark file reads it again.
shimmed 1 "$outside"
second_read "$outside"
"$swapper" --once "$entry" "$partner" || fail "$i: not swapped back"

# --- A shortcut swapped with another file between its two reads -----------------
# The bookmark file reads each shortcut again for its dates and favicon:
# only the very file the walk read.
tree other-file
url "$t/o.url" http://inside.example/
entry=$t/o.url partner=$work/partner-file
cp -p "$private/secret.url" "$partner"
python3 -c 'import os,sys; os.setxattr(sys.argv[1], "user.favicon",
  b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0\x1f\x15\xc4\x89PRIVATE-ICON")' "$partner" 2>/dev/null
touch -d @978307200 "$partner"
second_read "$changed"

# --- A shortcut swapped with a link to /dev/null: no device opened -------------
tree device
url "$t/d.url" http://inside.example/
entry=$t/d.url partner=$work/partner-device
ln -s /dev/null "$partner"
if strace -o /dev/null true 2>/dev/null; then
  "$swapper" "$entry" "$partner" &
  swapping=$!
  track "$swapping"
  for ((i = 0; i < runs * 2; i++)); do
    rm -f "$out"
    format=page
    [ $((i % 2)) = 1 ] && format=netscape
    (cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
       ASAN_OPTIONS="$traced_asan" timeout 20 strace -f -y -qq -o "$work/trace" -e trace=open,openat \
       "$plain" --no-window --format=$format -o "$out" "$t" \
       > /dev/null 2> "$work/err")
    status=$?
    check
    grep -F '</dev/null>' "$work/trace" | grep -v O_PATH &&
      fail "run $i: the device was opened"
  done
  stop_swapping
  # Swapped at the bookmark file's read again, surely.
  i="shim second read"
  (cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
     DEZIVOZ_FAULTS="open:SWAP/d.url@2" DEZIVOZ_SWAP_WITH="$partner" \
     ASAN_OPTIONS="$traced_asan" LD_PRELOAD="$shim" timeout 20 strace -f -y -qq -o "$work/trace" \
     -e trace=open,openat "$plain" --no-window --format=netscape -o "$out" \
     "$t" > /dev/null 2> "$work/err")
  status=$?
  check
  [ "$status" = 3 ] || fail "$i: status $status, the swap not named"
  grep -F '</dev/null>' "$work/trace" | grep -v O_PATH &&
    fail "$i: the device was opened"
  "$swapper" --once "$entry" "$partner" || fail "$i: not swapped back"
else
  fail "strace cannot trace here: what is opened cannot be checked"
fi

# --- An icon folder swapped with a link to a private folder --------------------
tree icons
mkdir -p "$t/icons"
printf '\xFF\xD8\xFFinside-picture' > "$t/icons/p.jpg"
for n in $(seq 1 40); do
  printf '[InternetShortcut]\r\nURL=http://i%s.example/\r\nIconFile=icons\\p.jpg\r\n' \
    "$n" > "$t/i$n.url"
done
entry=$t/icons partner=$work/partner-icons
ln -s "$private/folder" "$partner"
"$swapper" "$entry" "$partner" &
swapping=$!
track "$swapping"
for prog in "$program" "$plain"; do
  for ((i = 0; i < runs; i++)); do
    run "$prog" netscape
    check
  done
done
stop_swapping

# --- A shortcut swapped with a FIFO fed an address ------------------------------
tree fifo
url "$t/f.url" http://inside.example/
entry=$t/f.url partner=$work/partner-fifo
mkfifo "$partner"
# A writer that feeds whoever opens the FIFO to read, for ever: it holds
# the FIFO open itself, whatever name it has.
(exec 7<> "$partner"
 while :; do
   printf '[InternetShortcut]\r\nURL=http://from-fifo.example/\r\n' >&7
 done) 2>/dev/null &
track $!
race
# As the walk opens it.
shimmed 1 "$changed"
end_tracked

finish e2e-races
