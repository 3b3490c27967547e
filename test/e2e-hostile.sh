#!/bin/bash
# End to end: trees and outputs made by someone else, against the headless
# Linux program. Each case is a tree of its own; each asserts the exit
# status, the lines on standard error and the page or bookmark file:
#   - links that lead to one folder several times (two links, a chain of
#     two links per level, A <-> B): every shortcut listed once;
#   - links to a device, a pipe and /proc files: never opened (strace);
#   - links out of the tree: named, not followed unless asked; /proc and
#     /sys never walked, even when asked (strace);
#   - icons that lead out of the tree, or to a device: never embedded;
#   - outputs that name a descriptor, lie in the tree by another name, end
#     with a separator; closed standard descriptors;
#   - names with a newline, a terminal's escape, U+202E: nothing raw on
#     standard error, one bookmark a line; an IconFile= in Windows-1251.
# Usage: e2e-hostile.sh path/to/dezivoz
set -u
program=$(readlink -f "$1")
. "$(dirname "$0")/lib.sh"
make_work hostile
mkdir -p "$work/run" "$work/home"
chmod 755 "$work"

# tree NAME: a fresh tree in $t.
tree() { case=$1; t=$work/trees/$1; mkdir -p "$t"; }
# run ARGS...: the headless program on them, its status, output and errors.
run() {
  (cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
     timeout 60 "$program" --no-window "$@" > "$work/out" 2> "$work/err")
  status=$?
}
# expect STATUS LAST-TEXT: the status and the last status text.
expect() {
  [ "$status" = "$1" ] || fail "status $status, not $1: $(head -c 600 "$work/err")"
  [ "$(tail -n 1 "$work/out")" = "$2" ] ||
    fail "last text '$(tail -n 1 "$work/out")', not '$2'"
}
# labels FILE: the page's labels, one a line, in order.
labels() { grep -o '<A HREF="[^"]*">[^<]*</A>' "$1" | sed 's/.*">//; s/<\/A>//'; }
url() { printf '[InternetShortcut]\r\nURL=%s\r\n' "$2" > "$1"; }
# traced CALLS ARGS...: as run, under strace for CALLS (-y: each
# descriptor's file named), the trace in $work/trace.
traced() {
  local calls=$1
  shift
  (cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
     ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
     timeout 60 strace -f -y -qq -o "$work/trace" -e trace="$calls" \
     "$program" --no-window "$@" > "$work/out" 2> "$work/err")
  status=$?
}
page=$work/page.html
created="FILE CREATED AT: $page"

# --- Each folder once --------------------------------------------------------
tree two-links
mkdir -p "$t/real"
url "$t/real/x.url" http://x/
ln -s real "$t/a-link"
ln -s "$t/real" "$t/b-link"
run -o "$page" "$t"
expect 0 "$created"
[ "$(labels "$page")" = "a-link/x.url" ] || fail "labels: $(labels "$page")"

tree a-and-b
mkdir -p "$t/A" "$t/B"
url "$t/A/a.url" http://a/
url "$t/B/b.url" http://b/
ln -s ../B "$t/A/toB"
ln -s ../A "$t/B/toA"
run -o "$page" "$t"
expect 0 "$created"
[ "$(labels "$page")" = "A/a.url
A/toB/b.url" ] || fail "labels: $(labels "$page")"

# Twenty levels of two links each to the next: 2^20 ways, 20 folders.
tree chain
for i in $(seq 0 19); do
  mkdir -p "$t/n$i"
  url "$t/n$i/s.url" "http://s$i/"
  if [ "$i" -lt 19 ]; then
    ln -s "../n$((i + 1))" "$t/n$i/l1"
    ln -s "../n$((i + 1))" "$t/n$i/l2"
  fi
done
run -o "$page" "$t"
expect 0 "$created"
[ "$(grep -o 'li type=1' "$page" | wc -l)" = 20 ] ||
  fail "$(grep -o 'li type=1' "$page" | wc -l) links, not 20"
[ "$(labels "$page" | sort -u | wc -l)" = 20 ] || fail "a link listed twice"

# --- Nothing but regular files opened ------------------------------------------
tree specials
url "$t/good.url" http://good/
mkfifo "$t/pipe.url"
ln -s /dev/zero "$t/zero.url"
ln -s /proc/self/status "$t/status.url"
ln -s /proc/kmsg "$t/kmsg.url"
mkdir -p "$t/sub"
ln -s ../pipe.url "$t/sub/pipe-link.url"
if strace -o /dev/null true 2>/dev/null; then
  # Even asked to follow links out of the tree.
  traced open,openat --follow-links -o "$page" "$t"
  expect 0 "$created"
  # (An open refused, as one without following a link is, opens nothing.)
  grep -E 'open(at)?\(.*(zero|status|kmsg|pipe)' "$work/trace" | grep -v O_PATH |
    grep -v O_DIRECTORY | grep -v ' = -1 E' && fail "a special file was opened"
  [ ! -s "$work/err" ] || fail "standard error: $(cat "$work/err")"
  [ "$(labels "$page")" = good.url ] || fail "labels: $(labels "$page")"
else
  fail "strace cannot trace here: what is opened cannot be checked"
fi

# --- Links out of the tree ------------------------------------------------------
# Not followed unless asked; the system's pseudo file systems never walked,
# even when asked: bounded in time, nothing below /proc or /sys opened.
tree out-links
mkdir -p "$work/home/private" "$t/in"
printf 'x\r\nhttps://ana:S3cretPass@bank.example/login\r\n' > "$work/home/private/login.url"
url "$t/in/ok.url" http://ok/
ln -s "$work/home/private" "$t/home"
ln -s "$work/home/private/login.url" "$t/in/bank.url"
ln -s ../in "$t/inside"
ln -s /proc/self "$t/self"
ln -s /sys "$t/sys"
ln -s /dev "$t/dev"
run -o "$page" "$t"
expect 3 "1 FILE, 4 FOLDERS NOT READ !!! $created"
grep -q S3cret "$page" && fail "a file out of the tree was read"
for link in home in/bank.url self sys dev; do
  grep -qxF "dezivoz: cannot read '$t/$link': a link out of the folder, not followed" "$work/err" ||
    fail "$link not named: $(cat "$work/err")"
done
[ "$(labels "$page")" = in/ok.url ] || fail "labels: $(labels "$page")"
case=follow-links
traced open,openat --follow-links -o "$page" "$t"
expect 3 "3 FOLDERS NOT READ !!! $created"
grep -q 'S3cret' "$page" || fail "asked to follow, the link out was not read"
# The devices' own file system shows the type of tmpfs: known by its mount.
for link in self sys dev; do
  grep -qE "^dezivoz: cannot read '$t/$link': a system's pseudo file system \((proc|sysfs|devtmpfs)\), not followed; nothing below it was read\$" "$work/err" ||
    fail "$link: $(cat "$work/err")"
done
grep -E 'openat\(.*"/dev/' "$work/trace" | grep -v O_PATH | grep -v '"/dev/null"' &&
  fail "something below /dev was opened"
# (The program opens by openat; a sanitizer's runtime reads /proc/self by
# open, before main. The program reads its mounts' table to know a tmpfs
# that is the devices'.)
grep -E 'openat\(.*"/(proc|sys)/' "$work/trace" | grep -v O_PATH |
  grep -vE '"/proc/self/(fd/[0-9]+|mountinfo)"|"/sys/devices/system/cpu/online"' &&
  fail "something below /proc or /sys was opened"

# --- A fault during the write leaves no temporary file ------------------------
# A file size limit ends the program with SIGXFSZ in the middle of the
# page: the old page stays, nothing beside it.
tree fault
for i in $(seq 1 200); do url "$t/s$i.url" "http://site$i.example/"; done
mkdir -p "$work/faulted"
echo old > "$work/faulted/page.html"
(cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
   timeout 60 prlimit --fsize=2000 "$program" --no-window -o "$work/faulted/page.html" "$t" \
   > "$work/out" 2> "$work/err")
status=$?
[ "$status" -gt 128 ] || fail "status $status, not ended by the limit"
[ "$(cat "$work/faulted/page.html")" = old ] || fail "the old page was changed"
[ "$(ls -A "$work/faulted")" = page.html ] || fail "left beside it: $(ls -A "$work/faulted")"

# --- A run killed while it writes leaves nothing ---------------------------------
# SIGKILL at twenty moments spread over a whole run of a large bookmark
# file: the old file intact, nothing else beside it.
tree killed
for d in $(seq 1 20); do
  mkdir -p "$t/d$d"
  for n in $(seq 1 150); do
    printf '[InternetShortcut]\r\nURL=http://k%s.example/%s%0900d\r\n' \
      "$d" "$n" 0 > "$t/d$d/k$n.url"
  done
done
mkdir -p "$work/killed"
killed=$work/killed/bookmarks.html
printf 'old bookmarks' > "$killed"
start=$(date +%s%N)
run --format=netscape -o "$work/killed/whole.html" "$t"
whole=$(( ($(date +%s%N) - start) / 1000 ))
[ "$status" = 0 ] || { fail "status $status"; whole=0; }
rm -f "$work/killed/whole.html"
for k in $(seq 1 $((whole > 0 ? 20 : 0))); do
  (cd / && exec env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
     "$program" --no-window --format=netscape -o "$killed" "$t" \
     > /dev/null 2>&1) &
  pid=$!
  sleep "$(awk -v us=$((whole * k / 20)) 'BEGIN {printf "%.6f", us / 1e6}')"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  left=$(ls -A "$work/killed")
  [ "$left" = bookmarks.html ] || fail "killed at $k/20: left $left"
  if ! cmp -s "$killed" <(printf 'old bookmarks'); then
    grep -q '</DL>' "$killed" || fail "killed at $k/20: a half-written file"
    printf 'old bookmarks' > "$killed"
  fi
done

# --- A hive that can change while it is read ------------------------------------
# Copied whole into the program's own memory before the library maps it: no
# mapping of the file itself (strace -y names each mapping's file), so a
# truncation cannot end the run with SIGBUS.
tree hive
mkdir -p "$t/Favorites/Sub"
url "$t/Favorites/a.url" http://a/
url "$t/Favorites/Sub/b.url" http://b/
order_key='Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Favorites'
python3 "$(dirname "$0")/make-hive.py" "$t/NTUSER.DAT" \
  "$order_key" Order order 'Sub|a.url' || fail "no hive made"
traced mmap --format=netscape -o "$page" "$t/Favorites"
expect 0 "$created"
grep -q 'NTUSER' "$work/trace" && fail "the hive file was mapped: $(grep NTUSER "$work/trace")"
grep -q 'dezivoz-hive' "$work/trace" || fail "the hive was not read from memory"
# The owner's order came through: Sub before a.
[ "$(grep -o '>Sub</H3>\|>a</A>' "$page" | head -n 1)" = '>Sub</H3>' ] ||
  fail "the order was not read: $(cat "$page")"

# A hive or a settings file that is a device or a FIFO is never opened:
# reached without being opened, and left there.
case=hive-device
ln -sf /dev/null "$t/NTUSER.DAT"
mkdir -p "$work/home/.config/dezivoz"
mkfifo "$work/home/.config/dezivoz/dezivoz.conf"
traced open,openat --format=netscape -o "$page" "$t/Favorites"
[ "$status" = 0 ] || fail "status $status: $(cat "$work/err")"
grep -qF "cannot read the registry hive '$t/NTUSER.DAT': not a regular file" \
  "$work/err" || fail "standard error: $(cat "$work/err")"
grep -E '(/dev/null|dezivoz\.conf)' "$work/trace" | grep -v O_PATH |
  grep -v ' = -1 E' && fail "a device or a FIFO was opened"
rm -f "$t/NTUSER.DAT" "$work/home/.config/dezivoz/dezivoz.conf"

# --- Nothing from outside the tree ---------------------------------------------
tree icons
mkdir -p "$work/outside" "$t/Favorites/sub-real"
{ png_header; printf SECRET; } > "$work/outside/s.png"
printf '\0\0\1\0SECRET' > "$work/outside/abs.ico"
f=$t/Favorites
ln -s ../../../outside/s.png "$f/evil.png"
ln -s "$work/outside" "$f/sub"
ln -s /dev/zero "$f/zero.ico"
printf '[InternetShortcut]\r\nURL=http://rel/\r\nIconFile=evil.png\r\n' > "$f/rel.url"
printf '[InternetShortcut]\r\nURL=http://abs/\r\nIconFile=C:\\Users\\x\\Favorites\\sub\\abs.ico\r\n' > "$f/abs.url"
printf '[InternetShortcut]\r\nURL=http://dev/\r\nIconFile=zero.ico\r\n' > "$f/dev.url"
# In the code page, with its Unicode form.
printf '[InternetShortcut]\r\nURL=http://cyr/\r\nIconFile=http://\xf2\xe5\xf1\xf2.\xf0\xf4/i.ico\r\n[InternetShortcut.W]\r\nURL=http://cyr/\r\nIconFile=http://+BEIENQRBBEI-.+BEAERA-/i.ico\r\n' > "$f/cyr.url"
run --format=netscape -o "$page" "$f"
grep -q SECRET "$page" && fail "an outside file's bytes were embedded"
grep -q 'ICON=' "$page" && fail "an icon from outside the tree: $(grep ICON= "$page")"
grep -q 'ICON_URI="http://xn--e1aybc.xn--p1ai/i.ico"' "$page" ||
  fail "ICON_URI not as HREF: $(grep cyr "$page")"
iconv -f UTF-8 -t UTF-8 "$page" > /dev/null 2>&1 || fail "the bookmark file is not UTF-8"

# --- Output places ---------------------------------------------------------------
tree outputs
url "$t/o.url" http://o/
mkdir -p "$t/sub"
url "$t/sub/p.url" http://p/
# A name ending with a separator, on a folder that is not there.
run -o "$work/missing/" "$t"
expect 1 "ERROR - FILE NOT CREATED !!!"
grep -qF "cannot write '$work/missing/': Not a directory" "$work/err" ||
  fail "trailing slash: $(cat "$work/err")"
[ -e "$work/missing" ] && fail "trailing slash: a file was made"
# Standard output redirected into the tree.
(cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
   timeout 60 "$program" --no-window -o - "$t" > "$t/sub/page.html" 2> "$work/err")
status=$?
[ "$status" = 1 ] || fail "-o - into the tree: status $status"
grep -qF "will not write standard output inside '$t'" "$work/err" ||
  fail "-o - into the tree: $(cat "$work/err")"
[ -s "$t/sub/page.html" ] && fail "-o - into the tree: the page was written"
rm -f "$t/sub/page.html"
# A descriptor by its name: written into, never replaced.
case=dev-fd
run -o /dev/fd/1 "$t"
[ "$status" = 0 ] || fail "status $status"
grep -q 'HREF="http://o/"' "$work/out" || fail "no page through /dev/fd/1"
# A descriptor the caller never gave (the lock's, or /dev/null put on a
# closed standard output): refused, nothing walked or written.
case=fd-not-given
run -o /dev/fd/7 "$t"
[ "$status" = 2 ] || fail "/dev/fd/7: status $status"
grep -qxF "dezivoz: cannot write '/dev/fd/7': descriptor 7 was not open when the program started" "$work/err" ||
  fail "/dev/fd/7: $(cat "$work/err")"
[ -s "$work/run/dezivoz.lock" ] && fail "/dev/fd/7: the page went into the lock file"
(cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
   timeout 60 "$program" --no-window -o - "$t" >&- 2> "$work/err")
status=$?
[ "$status" = 2 ] || fail "-o - closed: status $status"
grep -qxF "dezivoz: cannot write standard output: descriptor 1 was not open when the program started" "$work/err" ||
  fail "-o - closed: $(cat "$work/err")"
# Standard error closed at the start: /dev/fd/2 is then the program's own
# /dev/null, never given.
(cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
   timeout 60 "$program" --no-window -o /dev/fd/2 "$t" > "$work/out" 2>&-)
status=$?
[ "$status" = 2 ] || fail "-o /dev/fd/2 closed: status $status"
grep -q 'FILE CREATED' "$work/out" && fail "-o /dev/fd/2 closed: said written"
case=closed-descriptors
: > "$work/run/dezivoz.lock"
(cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
   timeout 60 "$program" --no-window -o "$page" "$t" 0<&- 1>&- 2>&-)
status=$?
[ "$status" = 0 ] || fail "status $status"
[ -s "$work/run/dezivoz.lock" ] && fail "texts went into the lock file"
grep -q 'HREF="http://o/"' "$page" || fail "no page"
# And with something to say on standard error: said nowhere, but never
# into the lock file.
mkdir -p "$work/no-links"
(cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
   timeout 60 "$program" --no-window -o "$page" "$work/no-links" 0<&- 1>&- 2>&-)
status=$?
[ "$status" = 1 ] || fail "no links, all closed: status $status"
[ -s "$work/run/dezivoz.lock" ] && fail "an error went into the lock file"
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  # /dev/stdout where /dev is writable, and a bind mount of a folder of the
  # tree as the output's folder: both in a private mount namespace.
  case=dev-stdout
  mkdir -p "$work/bind"
  (cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
     unshare -m sh -c '
       mount -t tmpfs none /dev && ln -s /proc/self/fd /dev/fd &&
       ln -s /proc/self/fd/1 /dev/stdout && touch /dev/null &&
       timeout 60 "$1" --no-window -o /dev/stdout "$2" > "$3/stdout.html";
       echo $? > "$3/status"; [ -L /dev/stdout ] && echo link > "$3/kept"
       mount --bind "$2/sub" "$3/bind" &&
       timeout 60 "$1" --no-window -o "$3/bind/page.html" "$2" > "$3/out" 2> "$3/err";
       echo $? > "$3/bind-status"' sh "$program" "$t" "$work")
  [ "$(cat "$work/status")" = 0 ] || fail "status $(cat "$work/status")"
  [ -f "$work/kept" ] || fail "/dev/stdout was replaced"
  grep -q 'HREF="http://o/"' "$work/stdout.html" || fail "no page on standard output"
  case=bind-mount
  [ "$(cat "$work/bind-status")" = 1 ] || fail "status $(cat "$work/bind-status")"
  grep -qF "will not write '$work/bind/page.html': its folder is read by this run, reached from '$t' through a link or a mount" "$work/err" ||
    fail "standard error: $(cat "$work/err")"
  [ -e "$t/sub/page.html" ] && fail "the page was written into the tree"
else
  echo "e2e-hostile: not root, or no mount namespace; /dev/stdout and the bind mount are not tried"
fi

# --- No output is ever an input --------------------------------------------------
# Onto the hive beside the tree (in both formats), --registry's file, the
# settings file, the lock, the socket and the program, by their names or
# by a link to them: refused before anything is read, each unchanged.
tree profile
mkdir -p "$t/Favorites" "$work/home/.config/dezivoz"
url "$t/Favorites/f.url" http://f/
printf 'regf-not-really-a-hive' > "$t/NTUSER.DAT"
printf 'other-hive' > "$work/hive.dat"
printf 'last=/x\n' > "$work/home/.config/dezivoz/dezivoz.conf"
: > "$work/run/dezivoz.lock"
python3 -c 'import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' \
  "$work/run/dezivoz.sock"
ln -sf "$t/NTUSER.DAT" "$work/hive-link"
mkdir -p "$work/prog"
cp "$program" "$work/prog/dezivoz"
sums() {
  sha256sum "$t/NTUSER.DAT" "$work/hive.dat" \
    "$work/home/.config/dezivoz/dezivoz.conf" "$work/run/dezivoz.lock" \
    "$work/prog/dezivoz"
}
before=$(sums)
while IFS='|' read -r what output options; do
  case="output is input: $what"
  # shellcheck disable=SC2086
  (cd / && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
     XDG_CONFIG_HOME= timeout 60 "$work/prog/dezivoz" --no-window $options \
     -o "$output" "$t/Favorites" > "$work/out" 2> "$work/err")
  status=$?
  [ "$status" = 2 ] || fail "status $status: $(cat "$work/err")"
  grep -qF "dezivoz: will not write '$output': it is $what '" "$work/err" ||
    fail "standard error: $(cat "$work/err")"
  [ "$(sums)" = "$before" ] || fail "an input was changed"
  [ -S "$work/run/dezivoz.sock" ] || fail "the socket was replaced"
done <<EOF_CASES
the registry hive|$t/NTUSER.DAT|--format=netscape
the registry hive|$t/NTUSER.DAT|--format=page
the registry hive|$work/hive-link|--format=netscape
the registry hive|$work/hive.dat|--format=netscape --registry=$work/hive.dat
the program's settings|$work/home/.config/dezivoz/dezivoz.conf|
the program's lock|$work/run/dezivoz.lock|--format=netscape
the program's handover socket|$work/run/dezivoz.sock|
the program itself|$work/prog/dezivoz|
EOF_CASES
rm -f "$work/run/dezivoz.sock" "$work/hive-link"

# --- Names with controls ---------------------------------------------------------
tree names
url "$t/ok.url" http://ok/
url "$t/two"$'\n'"lines.url" http://nl/
url "$t/"$'\e]0;OWNED\a\e[2K\rdezivoz: all written\e[8m.url' http://esc/
url "$t/gpj"$'\xe2\x80\xae'"exe.url" http://rlo/
mkdir -p "$t/folder"$'\n'"name"
url "$t/folder"$'\n'"name/in.url" http://in/
# No address: named on standard error.
printf 'x\r\nnothing here\r\n' > "$t/bad"$'\e[2J\n'".url"
run --format=netscape -o "$page" "$t"
expect 3 "1 FILE NOT READ !!! $created"
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$work/err" &&
  fail "a raw control byte on standard error: $(cat -v "$work/err")"
grep -qF "cannot read \$'$t/bad\\033[2J\\n.url': it holds no address" "$work/err" ||
  fail "the name is not quoted: $(cat -v "$work/err")"
grep -q $'\xe2\x80\xae' "$page" && fail "U+202E in the bookmark file"
LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$page" && fail "a control byte in the bookmark file"
[ "$(grep -c '<DT><A HREF' "$page")" = 5 ] || fail "not one bookmark a line: $(cat -v "$page")"
grep -q '<DT><H3[^>]*>folder name</H3>' "$page" || fail "the folder's name: $(cat -v "$page")"
grep -q '>two lines</A>' "$page" || fail "the newline's name"
# The page's labels carry none either.
run -o "$page" "$t"
LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$page" && fail "a control byte in the page"
grep -q $'\xe2\x80\xae' "$page" && fail "U+202E in the page"

finish e2e-hostile
