#!/bin/bash
# End to end: the Debian package. Builds it with CPack from the build, runs
# lintian on it (no error allowed) and lists its files; it is never
# installed here.
# Usage: e2e-package.sh BUILD-DIR
set -u
build=$(readlink -f "$1")
. "$(dirname "$0")/lib.sh"
make_work package

(cd "$build" && cpack -G DEB -B "$work" > "$work/cpack.log" 2>&1) ||
  fail "cpack: $(tail -n 20 "$work/cpack.log")"
version=$("$build/dezivoz" --version | cut -d' ' -f2)
deb=$work/dezivoz_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work")"

case=control
control=$(dpkg-deb -f "$deb")
for field in 'Package: dezivoz' "Version: $version" 'Section: utils' \
             'Architecture: amd64' 'Maintainer: The Dezivoz developers'; do
  echo "$control" | grep -q "^$field" || fail "no '$field'"
done
# Dependencies found from the program's own libraries.
echo "$control" | grep -q '^Depends: .*libc6 (>= .*libfltk1.3' ||
  fail "dependencies: $(echo "$control" | grep ^Depends)"
echo "$control" | grep -q '^Depends: .*libhivex0' ||
  fail "no libhivex0, which reads a profile's hive: $(echo "$control" | grep ^Depends)"
echo "$control" | grep -q '^Depends: .*xdg-utils' ||
  fail "no xdg-utils, which opens every address: $(echo "$control" | grep ^Depends)"

case=lintian
lintian --fail-on error --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1 ||
  fail "$(cat "$work/lintian")"
grep '^E:' "$work/lintian" && fail "lintian errors"

case=files
dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' > "$work/files"
for f in ./usr/bin/dezivoz ./usr/share/applications/dezivoz.desktop \
         ./usr/share/icons/hicolor/scalable/apps/dezivoz.svg \
         ./usr/share/icons/hicolor/48x48/apps/dezivoz.png \
         ./usr/share/icons/hicolor/256x256/apps/dezivoz.png \
         ./usr/share/man/man1/dezivoz.1.gz ./usr/share/doc/dezivoz/README.md \
         ./usr/share/doc/dezivoz/copyright ./usr/share/doc/dezivoz/changelog.gz \
         ./usr/share/doc/dezivoz/docs/linux-window.png; do
  grep -q " root/root $f\$" "$work/files" || fail "not in the package: $f"
done
grep -q '^-rwxr-xr-x root/root ./usr/bin/dezivoz$' "$work/files" ||
  fail "program mode: $(grep bin/dezivoz "$work/files")"
cat "$work/files"
finish e2e-package
