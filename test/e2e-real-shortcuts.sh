#!/bin/bash
# Both programs on real users' shortcut files, copied into a test home (the
# folder is kept outside the project; without it the test is skipped):
#   e2e-real-shortcuts.sh FOLDER linux dezivoz
#     every listed file gives a link with a scheme; the page is valid UTF-8
#   e2e-real-shortcuts.sh FOLDER wine dezivoz.exe winprobe.exe   (under Xvfb)
#     in code page 1251 every file is listed once and counted
set -u
source_dir=$1 mode=$2
[ -d "$source_dir/Favorites" ] || { echo "no real shortcut files at $source_dir: skipped"; exit 77; }
program=$(readlink -f "$3")
. "$(dirname "$0")/lib.sh"
make_work real

# The files the walk must accept below $1: a length above zero, not ending
# in desktop.ini or index.dat, a dot somewhere in the path.
accepted() {
  (cd "$1" && find . -type f -size +0 ! -iname '*desktop.ini' ! -iname '*index.dat' |
     grep -c '\.[^/]*$\|\./.*\..*/')
}

if [ "$mode" = linux ]; then
  mkdir -p "$work/home" "$work/prog" "$work/run"
  cp -r "$source_dir/Favorites" "$work/home/Favorites"
  cp "$program" "$work/prog/dezivoz"
  HOME=$work/home XDG_RUNTIME_DIR=$work/run DISPLAY= "$work/prog/dezivoz" > "$work/out"
  want=$(accepted "$work/home/Favorites")
  grep -qx "Found: $want Link/s" "$work/out" || fail "count: $(grep Found "$work/out"), want $want"
  page=$work/prog/mylinks.html
  iconv -f UTF-8 -t UTF-8 "$page" > /dev/null 2>&1 || fail "the page is not valid UTF-8"
  items=$(LC_ALL=C grep -ao '<li type=1>' "$page" | wc -l)
  [ "$items" = "$want" ] || fail "$items items, not $want"
  bad=$(grep -ao '<A HREF="[^"]*"' "$page" | grep -vc '^<A HREF="[A-Za-z][A-Za-z0-9+.-]*:')
  [ "$bad" = 0 ] || fail "$bad links without a scheme"
  echo "linux: $items links, all with a scheme"
  # The bookmark file: a link for every shortcut with an address, each with
  # its scheme; a file without one is said, never written as a link.
  HOME=$work/home XDG_RUNTIME_DIR=$work/run DISPLAY= "$work/prog/dezivoz" \
    --format=netscape -o "$work/bookmarks.html" > /dev/null 2> "$work/err"
  status=$?
  said=$(grep -c "it holds no address$" "$work/err")
  [ "$(grep -vc "it holds no address$" "$work/err")" = 0 ] ||
    fail "standard error: $(cat "$work/err")"
  [ "$status" = $((said > 0 ? 3 : 0)) ] || fail "bookmarks: exit status $status"
  links=$(grep -c '<DT><A HREF=' "$work/bookmarks.html")
  [ "$links" = $((want - said)) ] ||
    fail "$links bookmarks for $want files, $said without an address"
  bad=$(grep -ao '<DT><A HREF="[^"]*"' "$work/bookmarks.html" |
        grep -vc 'HREF="[A-Za-z][A-Za-z0-9+.-]*:')
  [ "$bad" = 0 ] || fail "$bad bookmarks without a scheme"
  echo "linux: $links bookmarks, all with a scheme; $said files without an address"
  # Read by what bookmark managers are written with: every web address's
  # host valid to PHP's parser and URL check, and to Python's urlsplit.
  if command -v php > /dev/null &&
     [ -f /usr/share/php/Shaarli/NetscapeBookmarkParser/autoload.php ]; then
    read=$(php "$(dirname "$0")/read-bookmarks.php" "$work/bookmarks.html" 2> "$work/php-err") ||
      fail "PHP: $(head -5 "$work/php-err")"
    [ "$read" = "$links" ] || fail "PHP's parser read $read of $links bookmarks"
    echo "linux: PHP's parser and URL check take all $read"
  else
    echo "linux: no PHP bookmark parser here: that reader skipped"
  fi
  python3 - "$work/bookmarks.html" <<'EOF_PY' || fail "Python's urlsplit"
import html, re, sys, urllib.parse
text = open(sys.argv[1], encoding="utf-8").read()
bad = []
for url in re.findall(r'(?:HREF|ICON_URI)="([^"]*)"', text):
    parts = urllib.parse.urlsplit(html.unescape(url))
    if parts.scheme.lower() in ("http", "https", "ftp"):
        host = parts.hostname or ""
        if not host.isascii() or "%" in host:
            bad.append(url)
if bad:
    sys.exit("hosts not in their ASCII form: " + " ".join(bad[:5]))
EOF_PY
  finish e2e-real-shortcuts-linux
fi

probe_exe=$(readlink -f "$4")
use_locale ru_RU.UTF-8
. "$(dirname "$0")/wine-env.sh"
mkdir -p "$favorites" "$work/prog"
cp -r "$source_dir/Favorites/." "$favorites/"
cp "$program" "$work/prog/dezivoz.exe"
want=$(accepted "$favorites")
caption='Dezivoz v.1.0'
start_and_wait "$work/prog" "$probe_exe" "$caption"
grep -qx "label1: Found: $want Link/s" "$work/texts" ||
  fail "count: $(grep label1 "$work/texts"), want $want"
page=$work/prog/mylinks.html
items=$(LC_ALL=C grep -ao '<li type=1>' "$page" | wc -l)
labels=$(LC_ALL=C grep -ao '">[^<]*</A>' "$page" | LC_ALL=C sort -u | wc -l)
[ "$items" = "$want" ] && [ "$labels" = "$want" ] ||
  fail "$items items, $labels distinct labels, not $want"
echo "wine, code page 1251: $items of $want files listed"
"$wine" "$probe_exe" exit "$caption"
wait_end "$pid" 20 > /dev/null
finish e2e-real-shortcuts-wine
