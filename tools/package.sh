#!/bin/bash
# Makes the release packages in build/packages/: the Debian package of the
# Linux program (dezivoz_VERSION_amd64.deb) and a zip of the two Windows
# programs with a short plain-text guide for Windows users
# (dezivoz-VERSION-windows.zip). Builds what is not built yet.
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
for preset in linux windows-x64 windows-x86; do
  echo "package: building $preset (a few minutes where nothing is built yet)"
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" > /dev/null
done
out=$PWD/build/packages
mkdir -p "$out"
echo "package: the Debian package"
(cd build/linux && cpack -G DEB -B "$out" > /dev/null)
rm -rf "$out/_CPack_Packages"

version=$(build/linux/dezivoz --version | cut -d' ' -f2)
name=dezivoz-$version-windows
. test/lib.sh
make_work zip
stage=$work
mkdir -p "$stage/$name/32-bit" "$stage/$name/64-bit"
cp build/windows-x86/dezivoz.exe "$stage/$name/32-bit/"
cp build/windows-x64/dezivoz.exe "$stage/$name/64-bit/"
# Windows users get a short plain-text guide of their own, in CR LF lines.
sed "s/\$/\r/" dist/windows/README.txt > "$stage/$name/README.txt"
echo "package: the Windows zip"
rm -f "$out/$name.zip"
(cd "$stage" && cmake -E tar cf "$out/$name.zip" --format=zip "$name")
ls -l "$out"/*.deb "$out/$name.zip"
# The zip holds the two programs and the Windows users' guide, nothing else.
python3 - "$out/$name.zip" "$name" <<'EOF_PY'
import sys, zipfile
names = sorted(n for n in zipfile.ZipFile(sys.argv[1]).namelist()
               if not n.endswith("/"))
want = sorted(sys.argv[2] + "/" + n for n in
              ("32-bit/dezivoz.exe", "64-bit/dezivoz.exe", "README.txt"))
if names != want:
    sys.exit("the zip holds %s, not %s" % (names, want))
print("\n".join(names))
EOF_PY
