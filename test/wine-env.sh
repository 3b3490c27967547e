# Sourced by the Wine test scripts: a fresh Wine prefix of its own, removed
# on exit, with Wine's loader in $wine.
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=$(dpkg -L wine64 2>/dev/null | grep -m1 '/wine64$')
[ -x "$wine" ] || { echo "wine64 not found" >&2; exit 1; }
export WINEPREFIX=$(mktemp -d /tmp/dezivoz-wine-XXXXXX)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_cleanup() {
  "$(dirname "$wine")/wineserver" -k 2>/dev/null
  rm -rf "$WINEPREFIX"
}
"$wine" wineboot -i > /dev/null 2>&1 || { echo "wineboot failed" >&2; exit 1; }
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
