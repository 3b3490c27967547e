# Sourced by the Wine test scripts: a fresh Wine prefix of its own, removed
# on exit, with Wine's loader in $wine. With DEZIVOZ_WINE32 set, the loader is
# the private 32-bit Wine that tools/wine32.sh made there (with the system's
# server), for the 32-bit program; where that kernel runs no 32-bit program,
# the test is skipped (77).
if [ -n "${DEZIVOZ_WINE32:-}" ]; then
  if [ -e "$DEZIVOZ_WINE32/.none" ]; then
    echo "skipped: $(cat "$DEZIVOZ_WINE32/.none")"
    exit 77
  fi
  wine=$DEZIVOZ_WINE32/usr/lib/wine/wine
  [ -x "$wine" ] || { echo "no 32-bit Wine in $DEZIVOZ_WINE32 (tools/wine32.sh)" >&2; exit 1; }
  export WINELOADER=$wine WINESERVER=$DEZIVOZ_WINE32/usr/lib/wine/wineserver
  export WINEDLLPATH=$DEZIVOZ_WINE32/usr/lib/i386-linux-gnu/wine
  export LD_LIBRARY_PATH=$DEZIVOZ_WINE32/usr/lib/i386-linux-gnu:$DEZIVOZ_WINE32/lib/i386-linux-gnu
else
  wine=$(command -v wine64 || true)
  [ -n "$wine" ] || wine=$(dpkg -L wine64 2>/dev/null | grep -m1 '/wine64$')
  [ -x "$wine" ] || { echo "wine64 not found" >&2; exit 1; }
fi
export WINEPREFIX=$(mktemp -d /tmp/dezivoz-wine-XXXXXX)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=$(dirname "$wine")/wineserver
wine_cleanup() {
  "$wineserver" -k 2>/dev/null
  case $WINEPREFIX in  # only the prefix made above
    /tmp/dezivoz-wine-??????) rm -rf --one-file-system -- "$WINEPREFIX" ;;
  esac
}
# One server for the whole script: it stays 30 s after its last program
# ends, so that the programs a test starts one after another never meet a
# server on its way out (and it still goes by itself if the script is killed).
"$wineserver" -p30 || { echo "wineserver failed" >&2; wine_cleanup; exit 1; }
# The prefix's first start now and then fails at once on a loaded machine:
# tried again, with a fresh server, before the test gives up.
for try in 1 2 3; do
  "$wine" wineboot -i > /dev/null 2>&1 && break
  if [ "$try" = 3 ]; then echo "wineboot failed" >&2; wine_cleanup; exit 1; fi
  "$wineserver" -k 2>/dev/null
  sleep 2
  "$wineserver" -p30 || { echo "wineserver failed" >&2; wine_cleanup; exit 1; }
done
# Wine draws the windows' frames itself, as Windows does, even with no window
# manager on the display.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d Y /f > /dev/null 2>&1
# Wine's own fonts (fonts-wine: Tahoma, Marlett for the caption buttons),
# which this Wine does not look for by itself.
if [ -d /usr/share/wine/fonts ]; then
  "$wine" reg add 'HKCU\Software\Wine\Fonts' /v Path /d 'Z:\usr\share\wine\fonts' /f > /dev/null 2>&1
fi
wine_user=$(id -un)
favorites=$WINEPREFIX/drive_c/users/$wine_user/Favorites

# Waits up to 60 s for a visible window captioned $1, found by the helper
# winprobe.exe at $2. Gives 0 when it shows; otherwise prints what the helper
# (or Wine) said and gives 1. A helper that Wine failed to run at all, rather
# than one that saw no window, is run once more.
wait_window() {
  local said try
  for try in 1 2; do
    said=$("$wine" "$2" wait "$1" 60 2>&1 > /dev/null) && return 0
    case $said in *"winprobe: no window"*) break ;; esac
  done
  printf '%s\n' "$said" | tr -d '\r'
  return 1
}

# Reads the texts of the window captioned $1 (through the helper $2) into
# $work/texts until its Label2 starts with $3, for up to 30 s.
wait_label2() {
  local _
  for _ in $(seq 60); do
    "$wine" "$2" texts "$1" | tr -d '\r' > "$work/texts"
    grep -q "^label2: $3" "$work/texts" && return 0
    sleep 0.5
  done
  return 1
}

# Starts dezivoz.exe from the folder $1 as a double-click does (with the
# words after $3 as its command line), tracked in $pid, and waits (through
# the helper winprobe.exe at $2) for its window, captioned $3, and for its
# Label2 to start with "FILE CREATED AT" (the window's texts then in
# $work/texts). Gives 1, having said why, when either never comes.
start_and_wait() {
  local said
  (cd "$1" && shift 3 && exec "$wine" dezivoz.exe "$@") > /dev/null 2>&1 &
  pid=$!
  track "$pid"
  said=$(wait_window "$3" "$2") || { fail "no window captioned '$3': $said"; return 1; }
  wait_label2 "$3" "$2" 'FILE CREATED AT' ||
    { fail "no page: $(grep label2 "$work/texts")"; return 1; }
}
