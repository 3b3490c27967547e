#!/bin/bash
# End to end: an installed copy. Installs the build into a DESTDIR, checks
# the files, the desktop entry (desktop-file-validate, silent), the AppStream
# metainfo (appstreamcli validate) and the manual page
# (groff, no warnings), then runs the installed program as a user who cannot
# write its folder: the page lands in that user's home folder, and the
# Favorites tree is untouched.
# Usage: e2e-install.sh BUILD-DIR
set -u
build=$(readlink -f "$1")
. "$(dirname "$0")/lib.sh"
make_work install

dest=$work/dest
DESTDIR=$dest cmake --install "$build" --prefix /usr/local > "$work/install.log" ||
  fail "install: $(cat "$work/install.log")"
share=$dest/usr/local/share
want="bin/dezivoz
share/applications/dezivoz.desktop
share/doc/dezivoz/README.md
share/doc/dezivoz/changelog.gz
share/doc/dezivoz/copyright
share/doc/dezivoz/docs/ARCHITECTURE.md
share/doc/dezivoz/docs/linux-window.png
share/doc/dezivoz/docs/windows-window.png
share/icons/hicolor/128x128/apps/dezivoz.png
share/icons/hicolor/16x16/apps/dezivoz.png
share/icons/hicolor/24x24/apps/dezivoz.png
share/icons/hicolor/256x256/apps/dezivoz.png
share/icons/hicolor/32x32/apps/dezivoz.png
share/icons/hicolor/48x48/apps/dezivoz.png
share/icons/hicolor/64x64/apps/dezivoz.png
share/icons/hicolor/scalable/apps/dezivoz.svg
share/man/man1/dezivoz.1.gz
share/metainfo/com.example.dezivoz.metainfo.xml"
got=$(cd "$dest/usr/local" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$want" ] || fail "installed files: $got"
# Everything the installed README shows or links to is installed beside it.
for image in $(grep -o '](docs/[^)]*)' "$share/doc/dezivoz/README.md" | sed 's/^](//; s/)$//'); do
  [ -f "$share/doc/dezivoz/$image" ] || fail "the README shows $image, not installed"
done

# Each PNG icon is the size its folder says, read by a real reader.
for size in 16 24 32 48 64 128 256; do
  [ "$(identify -format '%wx%h %[channels]' "$share/icons/hicolor/${size}x$size/apps/dezivoz.png" 2>&1)" = "${size}x$size srgba" ] ||
    fail "icon $size: $(identify "$share/icons/hicolor/${size}x$size/apps/dezivoz.png" 2>&1)"
done

case=desktop
desktop-file-validate "$share/applications/dezivoz.desktop" > "$work/validate" 2>&1 ||
  fail "$(cat "$work/validate")"
grep -qx 'Icon=dezivoz' "$share/applications/dezivoz.desktop" || fail "no icon"
# It takes a folder given to it (a launcher's drop, "Open With Other
# Application"), yet never becomes the desktop's folder opener: with no
# default list, xdg-utils would pick any entry that claims folders.
grep -qx 'Exec=dezivoz %f' "$share/applications/dezivoz.desktop" ||
  fail "the entry takes no folder"
grep -q '^MimeType=.*inode/directory' "$share/applications/dezivoz.desktop" &&
  fail "the entry claims folders"
mkdir -p "$work/xdg/data/applications" "$work/xdg/config"
cp "$share/applications/dezivoz.desktop" "$work/xdg/data/applications/"
update-desktop-database "$work/xdg/data/applications" 2> /dev/null
opener=$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION HOME="$work/xdg" \
  XDG_DATA_HOME="$work/xdg/data" XDG_DATA_DIRS="$work/xdg/data" \
  XDG_CONFIG_HOME="$work/xdg/config" XDG_CONFIG_DIRS="$work/xdg/config" \
  timeout 20 xdg-mime query default inode/directory)
[ -z "$opener" ] || fail "xdg-open opens folders with $opener"
[ -s "$work/validate" ] && fail "desktop-file-validate: $(cat "$work/validate")"
case=metainfo
appstreamcli validate --no-net --pedantic \
  "$share/metainfo/com.example.dezivoz.metainfo.xml" > "$work/appstream" 2>&1 ||
  fail "$(cat "$work/appstream")"
case=man
zcat "$share/man/man1/dezivoz.1.gz" | groff -man -ww -z > "$work/groff" 2>&1
[ $? = 0 ] && [ ! -s "$work/groff" ] || fail "groff: $(cat "$work/groff")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES 'EXIT STATUS' EXAMPLES; do
  zcat "$share/man/man1/dezivoz.1.gz" | grep -qx "\.SH \"*$section\"*" ||
    fail "no section $section"
done
zcat "$share/man/man1/dezivoz.1.gz" | grep -q "\"$("$dest/usr/local/bin/dezivoz" -V)\"" ||
  fail "the manual's version is not the program's"

# The installed program, run by a user who cannot write its folder.
case=installed
home=$work/home
mkdir -p "$home/Favorites/Sub" "$home/run"
printf '[InternetShortcut]\r\nURL=http://a.example/\r\n' > "$home/Favorites/Sub/a.url"
chmod 755 "$work"
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  chmod a-w "$dest/usr/local/bin"  # as a system's folder is to its users
  as_user=()
fi
before=$(snapshot "$home/Favorites")
(cd / && env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home/run" \
   "${as_user[@]}" timeout 20 "$dest/usr/local/bin/dezivoz" > "$work/out" 2>&1)
status=$?
[ "$status" = 0 ] || fail "status $status: $(cat "$work/out")"
[ "$(tail -n 1 "$work/out")" = "FILE CREATED AT: $home/mylinks.html" ] ||
  fail "texts: $(cat "$work/out")"
grep -q '>Sub/a.url</A>' "$home/mylinks.html" 2>/dev/null || fail "no page in the home folder"
[ "$(ls -A "$dest/usr/local/bin")" = dezivoz ] || fail "written beside the program"
[ "$(snapshot "$home/Favorites")" = "$before" ] || fail "the Favorites tree changed"
chmod -R u+w "$dest"
finish e2e-install
