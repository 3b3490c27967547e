#!/bin/bash
# The bookmark file of a Favorites tree on a real NTFS volume, read through
# ntfs-3g as Linux mounts it: each shortcut's favicon stream (an ICO, a PNG,
# one that is no image, an empty one, one past what an attribute gives) and
# the creation time NTFS keeps, older than the last change; then the same
# tree copied with `cp -a` to a tmpfs, which keeps the streams as
# attributes but not the creation times. Needs root, FUSE, mkntfs and
# ntfs-3g; skipped, and said, without them.
# Usage: e2e-ntfs.sh dezivoz
set -u
program=$(readlink -f "$1")
. "$(dirname "$0")/lib.sh"
if [ "$(id -u)" != 0 ] || [ ! -c /dev/fuse ] ||
   ! command -v mkntfs > /dev/null || ! command -v ntfs-3g > /dev/null; then
  echo "e2e-ntfs: skipped: needs root, /dev/fuse, mkntfs and ntfs-3g"
  exit 77
fi
make_work ntfs
ntfs=$work/ntfs
copy=$work/copy
mkdir "$ntfs" "$copy"
# Whatever happens, nothing stays mounted on the work folder.
unmount_all() {
  local m
  for m in "$ntfs" "$copy"; do
    mountpoint -q "$m" && umount "$m"
  done
  return 0
}
trap 'unmount_all; cleanup' EXIT

truncate -s 32M "$work/volume.img"
mkntfs -q -F -f -L Favorites "$work/volume.img" > /dev/null 2>&1 ||
  { echo "e2e-ntfs: skipped: mkntfs cannot make a volume here"; exit 77; }
if ! ntfs-3g -o streams_interface=windows "$work/volume.img" "$ntfs" 2> "$work/mount.err"; then
  echo "e2e-ntfs: skipped: ntfs-3g cannot mount here: $(cat "$work/mount.err")"
  exit 77
fi

# The shortcuts, each stream written by its Windows name.
fav=$ntfs/Favorites
mkdir -p "$fav/Sub"
ico=$(printf '\0\0\1\0\1\0\20\20\0\0\1\0\40\0\50\0\0\0\26\0\0\0ICO' | base64 -w0)
png=$({ png_header; printf PNG; } | base64 -w0)
shortcut() {
  printf '[InternetShortcut]\r\nURL=http://%s.example/\r\n' "$2" > "$fav/$1.url"
}
shortcut Sub/ico ico
printf '%s' "$ico" | base64 -d > "$fav/Sub/ico.url:favicon"
shortcut png png
printf '%s' "$png" | base64 -d > "$fav/png.url:favicon"
shortcut text text
printf '<html>' > "$fav/text.url:favicon"
shortcut empty empty
: > "$fav/empty.url:favicon"
shortcut big big
{ printf '\211PNG\r\n\032\n'; head -c 300000 /dev/zero; } > "$fav/big.url:favicon"
shortcut plain plain
# Last changed in 2004; made on 9 September 2001 (an NTFS time,
# little-endian), set after the change, which it leaves alone.
touch -d @1100000000 "$fav/Sub/ico.url" "$fav/png.url" "$fav/Sub"
python3 - "$fav/Sub/ico.url" "$fav/Sub" <<'EOF_PY' || fail "no creation time set"
import os, struct, sys
for path in sys.argv[1:]:
    os.setxattr(path, "system.ntfs_crtime",
                struct.pack("<Q", (1000000000 + 11644473600) * 10000000))
EOF_PY
umount "$ntfs" || fail "not unmounted"

# Mounted again the way Linux mounts it: streams as user.* attributes.
ntfs-3g "$work/volume.img" "$ntfs" || fail "not mounted again"
run() {
  (cd "$work" && "$program" --no-window --format=netscape -o "$work/$2" "$1") \
    > /dev/null 2> "$work/$2.err"
}
run "$fav" on-ntfs.html
status=$?
file=$work/on-ntfs.html
[ "$status" = 3 ] || fail "exit status $status, not 3 (the big icon said)"
grep -q "big.url': its favicon is larger than the 64 KiB an extended attribute gives: the link is written without it" \
  "$work/on-ntfs.html.err" || fail "the big icon not said: $(cat "$work/on-ntfs.html.err")"
[ "$(grep -c '<DT><A ' "$file")" = 6 ] || fail "not six links: $(cat "$file")"
check() {
  grep -qF "$1" "$file" || fail "$case: no '$1' in: $(grep -F "$2" "$file")"
}
case=ntfs
check '<DT><H3 ADD_DATE="1000000000" LAST_MODIFIED="1100000000">Sub</H3>' '>Sub<'
check "<DT><A HREF=\"http://ico.example/\" ADD_DATE=\"1000000000\" LAST_MODIFIED=\"1100000000\" ICON=\"data:image/x-icon;base64,$ico\">ico</A>" ico.example
check "<DT><A HREF=\"http://png.example/\" ADD_DATE=\"1100000000\" LAST_MODIFIED=\"1100000000\" ICON=\"data:image/png;base64,$png\">png</A>" png.example
for name in text empty big plain; do
  grep "http://$name.example/" "$file" | grep -q ICON= &&
    fail "$name has an icon: $(grep "$name.example" "$file")"
done

# A copy keeps the streams as attributes and the times of the last change;
# its creation times are the copy's own: the earlier is the owner's.
mount -t tmpfs -o size=16m dezivoz-copy "$copy" || fail "no tmpfs"
cp -a "$fav" "$copy/" || fail "not copied"
file=$work/copied.html
run "$copy/Favorites" copied.html
case=copy
check "<DT><A HREF=\"http://ico.example/\" ADD_DATE=\"1100000000\" LAST_MODIFIED=\"1100000000\" ICON=\"data:image/x-icon;base64,$ico\">ico</A>" ico.example
check "<DT><A HREF=\"http://png.example/\" ADD_DATE=\"1100000000\" LAST_MODIFIED=\"1100000000\" ICON=\"data:image/png;base64,$png\">png</A>" png.example
check '<DT><H3 ADD_DATE="1100000000" LAST_MODIFIED="1100000000">Sub</H3>' '>Sub<'
unmount_all
finish e2e-ntfs
