# Sourced by the end-to-end scripts.

failures=0
# Counts and reports a failed check; $case names the case when set.
fail() { echo "FAIL${case:+ [$case]}: $*"; failures=$((failures + 1)); }

# Waits up to $2 seconds for the child process $1 to end; gives its exit
# status, or 124 when it is still running.
wait_end() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.1
  done
  return 124
}

# Waits up to $1 seconds for the command after it to succeed, trying it
# every tenth of a second; gives its last status.
wait_for() {
  local limit=$1 i
  shift
  for ((i = 1; i < limit * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# True when the file $1 holds $2 lines.
has_lines() { [ "$(wc -l < "$1" 2>/dev/null)" = "$2" ]; }

# Prints the closing line and gives the script's exit status.
finish() {
  [ "$failures" = 0 ] && echo "$1: all checks passed"
  exit $((failures > 0))
}

# The page the program must write: page_start [CHARSET], then one page_item
# ADDRESS LABEL per link (both as they stand in the page), then page_end.
# The Linux page declares its character set, utf-8; the Windows page none.
page_start() {
  local head
  head=$(cat "$page_head_file")
  if [ -n "${1:-}" ]; then
    head=${head/<head>/<head><meta charset=\"$1\">}
  fi
  printf '%s' "$head"
}
page_item() { printf "$(cat "$page_item_file")" "$1" "$2"; }
page_end() { printf '%s' '<br><hr></BODY></HTML>'; }

# Lines ended by CR LF, as Windows writes them.
crlf() { printf '%s\r\n' "$@"; }

# The fixture Favorites tree that the Linux and the Windows end-to-end tests
# both walk, into the folder $1: the three forms Windows writes, names to
# escape and beyond ASCII, names left out (desktop.ini, index.dat, no dot),
# an empty file, a folder named like a shortcut, LF-only lines, an address
# past the first block, a link back up the tree, second ways into two
# folders (each listed once, under its first path, the name filter judging
# that path).
make_fixture() {
  local f=$1
  mkdir -p "$f/Links" "$f/sub" "$f/v1.0" "$f/folder.url" "$f/loop"
  crlf '[DEFAULT]' 'BASEURL=http://www.example.org/' '[InternetShortcut]' \
       'URL=http://www.example.org/' > "$f/Links/Example.url"
  crlf '[InternetShortcut]' 'URL=https://example.com/?a=1&b=<2>' \
       > "$f/Tom & Jerry.url"
  crlf '[InternetShortcut]' 'URL=HTTP://EXAMPLE.NET/' > "$f/café.URL"
  crlf '[.ShellClassInfo]' 'x=http://no/' > "$f/Desktop.INI"
  crlf x http://no/ > "$f/sub/INDEX.DAT"
  crlf x http://no/ > "$f/sub/old-desktop.ini"
  crlf x http://no/ > "$f/sub/readme"
  : > "$f/empty.url"
  crlf 'line one' 'ftp://files.example/' > "$f/v1.0/readme"
  crlf x 'URL=http://inside/ page' > "$f/folder.url/in side.url"
  printf '[x]\nURL=http://lf/\n' > "$f/lf.url"
  { crlf '[x]'; printf 'URL=http://big.example/%s\r\n' "$(fixture_big)"; } \
    > "$f/big.url"
  ln -s .. "$f/loop/back"
  ln -s v1.0 "$f/w"
  ln -s folder.url "$f/zz"
}
# The smallest images a bookmark file takes as icons, whole up to their
# size: a PNG's signature and IHDR (1 by 1), a JPEG's header and frame.
png_header() {
  printf '\211PNG\r\n\032\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\10\6\0\0\0\37\25\304\211'
}
jpeg_header() {
  printf '\377\330\377\340\0\20JFIF\0\1\1\0\0\1\0\1\0\0'
  printf '\377\300\0\21\10\0\1\0\1\3\1\42\0\2\21\1\3\21\1'
}
fixture_big() { head -c 100000 /dev/zero | tr '\0' a; }
# How many links the fixture gives.
fixture_links=7
# The fixture's page: fixture_page SEPARATOR CAFE [CHARSET], where CAFE is
# the label "café.URL" as the platform writes it (UTF-8 on Linux, the code
# page on Windows), and CHARSET the one the page declares.
fixture_page() {
  local s=$1
  page_start "${3:-}"
  page_item "http://big.example/$(fixture_big)" 'big.url'
  page_item 'HTTP://EXAMPLE.NET/' "$2"
  page_item 'http://inside/ page' "folder.url${s}in side.url"
  page_item '' 'lf.url'
  page_item 'http://www.example.org/' "Links${s}Example.url"
  page_item 'https://example.com/?a=1&amp;b=&lt;2&gt;' 'Tom &amp; Jerry.url'
  page_item 'ftp://files.example/' "v1.0${s}readme"
  page_end
}

# What a tree holds, as one line to compare before and after: every name,
# kind, size, time, mode and link target, and the contents of every file it
# can read (from each file's own folder, so that paths past PATH_MAX work).
snapshot() {
  (cd "$1" && find . -printf '%p|%y|%s|%T@|%m|%u|%l\n' | LC_ALL=C sort &&
     find . -type f -readable -execdir sha256sum {} + | LC_ALL=C sort) |
    sha256sum
}

# The processes a script started, ended by their ids at its end (track
# PID; track -PGID for a whole process group of the script's own).
tracked=()
track() { tracked+=("$1"); }
end_tracked() {
  local p
  for p in "${tracked[@]}"; do kill -- "$p" 2>/dev/null; done
  tracked=()
}

# Builds the locale $1 (ll_CC.UTF-8) into the work folder and uses it, the
# system's own locales left alone.
use_locale() {
  mkdir -p "$work/locale"
  localedef -c -i "${1%%.*}" -f UTF-8 "$work/locale/$1" > /dev/null 2>&1
  [ -d "$work/locale/$1" ] || { echo "localedef $1 failed"; exit 1; }
  export LOCPATH=$work/locale LANG=$1 LC_ALL=$1
}

# The page's head, credit and list start, byte for byte, as the unit tests
# also read it.
page_head_file=$(dirname "${BASH_SOURCE[0]}")/page-head.html
# One item's form, a printf format of the address and the label, as the unit
# tests also read it.
page_item_file=$(dirname "${BASH_SOURCE[0]}")/page-item.txt

# Makes the script's own work folder, /tmp/dezivoz-$1-XXXXXX, into $work,
# and sets the script's one trap: at its end the processes it tracked are
# ended, its Wine prefix (if it made one) and its work folder removed.
make_work() {
  work_prefix=/tmp/dezivoz-$1-
  work=$(mktemp -d "${work_prefix}XXXXXX") || exit 1
  trap cleanup EXIT
}
cleanup() {
  end_tracked
  if declare -F wine_cleanup > /dev/null; then wine_cleanup; fi
  remove_work
}

# Removes the work folder make_work made: nothing else, and only when $work
# is still that folder. Folders a test closed to its reader are opened
# first, so that nothing of it is left behind.
remove_work() {
  case $work in
    "$work_prefix"??????)
      [ -d "$work" ] || return 0
      chmod -R u+rwx -- "$work" 2>/dev/null
      rm -rf --one-file-system -- "$work" ;;
    *) echo "not removed: '$work'" >&2 ;;
  esac
}
