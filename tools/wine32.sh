#!/bin/bash
# Makes a private 32-bit Wine in the folder $1, for the tests of the 32-bit
# program, without adding the i386 architecture to the system (that would
# upgrade many of its packages): apt, in a throw-away state of its own, only
# downloads Debian's wine32:i386 (the version of the system's wine64) with its
# i386 libraries, and dpkg-deb unpacks them. What a package's scripts would
# have done, and what a loader outside /usr needs, is done here:
#  - zlib1.dll made from MinGW's as libwine's install script makes it;
#  - the loader's interpreter is the private ld-linux.so.2 (Wine finds its
#    own folders from the loader's real path);
#  - wine64 and wineserver beside it are the system's: one server for both.
# test/wine-env.sh then runs the 32-bit loader from there. Where this kernel
# cannot run 32-bit programs, $1/.none says so and the Wine tests are skipped.
# A folder already made is kept.
set -eu
dest=$1
[ -e "$dest/.made" ] || [ -e "$dest/.none" ] && exit 0
no32() {
  mkdir -p "$dest"
  echo "$1" > "$dest/.none"
  echo "wine32: $1: the 32-bit program's Wine tests are skipped"
  exit 0
}
config=$( (zcat /proc/config.gz || cat "/boot/config-$(uname -r)") 2>/dev/null || true)
case $config in
  *'# CONFIG_IA32_EMULATION is not set'*) no32 "this kernel does not run 32-bit programs" ;;
esac
[ -e "$dest" ] && { echo "wine32: $dest is there, but not made whole: remove it" >&2; exit 1; }
mkdir -p "$(dirname "$dest")"
state=$(mktemp -d /tmp/dezivoz-apt32-XXXXXX)
part=$(mktemp -d "$dest.part-XXXXXX")
cleanup() {
  case $state in /tmp/dezivoz-apt32-??????) rm -rf --one-file-system -- "$state" ;; esac
  case $part in "$dest".part-??????) if [ -d "$part" ]; then rm -rf --one-file-system -- "$part"; fi ;; esac
}
trap cleanup EXIT
mkdir -p "$state/lists/partial" "$state/archives/partial" "$state/parts"
: > "$state/status"
for f in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && cp "$f" "$state/parts/"
done
[ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$state/parts/system.list"
apt32() {
  apt-get -q -o APT::Architecture=i386 -o APT::Architectures::=i386 \
    -o Dir::State="$state" -o Dir::State::Lists="$state/lists" \
    -o Dir::State::status="$state/status" \
    -o Dir::Cache="$state" -o Dir::Cache::archives="$state/archives" \
    -o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$state/parts" \
    -o Debug::NoLocking=1 "$@" > "$state/apt.log" 2>&1 ||
    { cat "$state/apt.log" >&2; echo "wine32: apt-get $1 failed" >&2; exit 1; }
}
version=$(dpkg-query -W -f='${Version}' wine64)
apt32 update
apt32 install -y --download-only --no-install-recommends "wine32=$version"
for deb in "$state"/archives/*.deb; do dpkg-deb -x "$deb" "$part"; done
# A kernel that does not say, or says wrongly: the loader itself tells.
if ! "$part/lib/i386-linux-gnu/ld-linux.so.2" --version > /dev/null 2>&1; then
  no32 "this kernel does not run 32-bit programs"
fi
in=$part/usr/i686-w64-mingw32/lib/zlib1.dll
{ head -c 64 "$in"; printf 'Wine builtin DLL'; head -c 16 /dev/zero; tail -c +97 "$in"; } \
  > "$part/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll"
# Where the loader will be once the folder has its name.
interpreter=$(cd "$(dirname "$dest")" && pwd)/$(basename "$dest")/lib/i386-linux-gnu/ld-linux.so.2
patchelf --set-interpreter "$interpreter" "$part/usr/lib/wine/wine"
ln -sfn /usr/lib/wine/wine64 "$part/usr/lib/wine/wine64"
ln -sfn /usr/lib/wine/wineserver64 "$part/usr/lib/wine/wineserver"
chmod 755 "$part"
mv -T "$part" "$dest"
: > "$dest/.made"
echo "wine32: Wine $version for i386 in $dest ($(ls "$state"/archives/*.deb | wc -l) packages)"
