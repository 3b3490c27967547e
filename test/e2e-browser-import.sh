#!/bin/bash
# End to end: the bookmark file of a fixture Favorites tree imported by a
# real browser. Firefox ESR imports it at its profile's first start
# (browser.places.importBookmarksHTML); its places.sqlite and
# favicons.sqlite, read back, must hold exactly the expected tree: titles,
# addresses, folder nesting, the toolbar, dates, the embedded icons (an icon
# file's, and the favicons kept with the shortcuts as NTFS streams show on
# Linux: extended attributes). Chromium's first-run import is tried the
# same way, in a mount namespace of its own over its initial preferences,
# where the machine allows it; closed through its window (it keeps the
# icons only then), its Favicons database must hold those icons too.
# Usage: e2e-browser-import.sh path/to/dezivoz
set -u
program=$(readlink -f "$1")
. "$(dirname "$0")/lib.sh"
make_work import

# --- The tree ------------------------------------------------------------------
fav=$work/Favorites
mkdir -p "$fav/Links" "$fav/Ссылки" "$fav/Empty" "$fav/News & <Views>/Deep" \
         "$fav/icons" "$work/run" "$work/home"
url() {  # url FILE ADDRESS SECONDS [MORE LINES]
  local file=$1 address=$2 seconds=$3
  shift 3
  { crlf '[InternetShortcut]' "URL=$address" "$@"; } > "$file"
  touch -d "@$seconds" "$file"
}
url "$fav/Links/bar.url" 'http://bar.example/' 1500000001
url "$fav/Ссылки/ru.url" 'http://ru.example/' 1500000002
# Windows writes desktop.ini in UTF-16 with its byte-order mark.
crlf '[.ShellClassInfo]' \
  'LocalizedResourceName=@%SystemRoot%\system32\shell32.dll,-21810' |
  iconv -f UTF-8 -t UTF-16 > "$fav/Ссылки/desktop.ini"
url "$fav/stamped.url" 'http://stamped.example/' 1600000000 \
  'Modified=50250A047FE9C601B2'
convert -size 16x16 xc:'#3366cc' "$fav/icons/site.png"
url "$fav/iconic.url" 'https://iconic.example/' 1500000003 \
  'IconFile=C:\Users\ana\Favorites\icons\site.png'
url "$fav/remote-icon.url" 'https://remote.example/' 1500000004 \
  'IconFile=https://remote.example/favicon.ico'
url "$fav/mirror.url" 'ftp://httpmirror.example/pub/' 1500000005
url "$fav/doc.url" 'file:///C:/docs/http/page.html' 1500000006
url "$fav/mail.url" 'mailto:ana@example.com?body=see%20http://x.example/' \
  1500000007
url "$fav/News & <Views>/Tom & \"Jerry\" <1>.url" 'http://tj.example/?a=1&b=2' \
  1500000008
url "$fav/News & <Views>/Deep/deep.url" 'http://deep.example/' 1500000009
# Favicons kept with the shortcuts, in each image type: as ntfs-3g shows an
# NTFS stream, and (the PNG) as Samba keeps one.
for type in ico png gif jpg bmp; do
  url "$fav/kept-$type.url" "https://$type.example/" 1500000013
  convert -size 16x16 xc:'#cc6633' "$type:$work/favicon.$type"
done
python3 - "$fav" "$work" <<'EOF_PY' || fail "no favicons kept"
import os, sys
fav, work = sys.argv[1:]
for kind in ("ico", "png", "gif", "jpg", "bmp"):
    name = "user.DosStream.favicon:$DATA" if kind == "png" else "user.favicon"
    with open(os.path.join(work, "favicon." + kind), "rb") as f:
        os.setxattr(os.path.join(fav, "kept-%s.url" % kind), name, f.read())
EOF_PY
# A folder and a link whose names hold a newline: each arrives, named with
# a space (a line-based reader sees one entry a line).
mkdir -p "$fav/two"$'\n'"lines"
url "$fav/two"$'\n'"lines/new"$'\n'"line.url" 'http://newline.example/' \
  1500000010
crlf '[InternetShortcut]' 'IconFile=http://only.example/favicon.ico' \
  > "$fav/icon-only.url"
printf 'L\0\0\0\1\24\2\0' > "$fav/binary.lnk"
# Shell links as Windows writes them: to a web address, to a folder on a
# network share.
python3 "$(dirname "$0")/make-lnk.py" "$fav/site.lnk" url \
  'https://lnk.example/p?q=1' &&
  python3 "$(dirname "$0")/make-lnk.py" "$fav/share.lnk" share '\\nas\docs' \
    'plans\2026 q1' || fail "no shell links made"
touch -d @1500000011 "$fav/site.lnk"
touch -d @1500000012 "$fav/share.lnk"
# Folders' times last, the deepest first.
touch -d @1400000003 "$fav/News & <Views>/Deep"
touch -d @1400000001 "$fav/Empty" "$fav/Links" "$fav/Ссылки" "$fav/icons" \
  "$fav/News & <Views>" "$fav/two"$'\n'"lines"

# The order the owner gave the menu on Windows, in the profile's registry
# hive beside the Favorites folder: three items of the top, and the two of
# a subfolder the other way round from their names'.
order_key='Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Favorites'
python3 "$(dirname "$0")/make-hive.py" "$work/NTUSER.DAT" \
  "$order_key" Order order 'stamped.url|News & <Views>|mirror.url' \
  "$order_key\News & <Views>" Order order 'Tom & "Jerry" <1>.url|Deep' ||
  fail "no hive made"
want_top='stamped|News & <Views>|mirror'
want_sub='Tom & "Jerry" <1>|Deep'

out=$work/bookmarks.html
(cd "$work" && env -u DISPLAY XDG_RUNTIME_DIR="$work/run" timeout 60 \
   "$program" --no-window --format=netscape --tags=folders -o "$out" "$fav" \
   > "$work/stdout" 2> "$work/stderr")
status=$?
# The icon file, the icon-only shortcut and the binary .lnk have no address:
# said, and the run is partial.
[ "$status" = 3 ] || fail "exit status $status: $(cat "$work/stderr")"
[ "$(cat "$work/stderr")" = "dezivoz: cannot read '$fav/binary.lnk': it holds no address
dezivoz: cannot read '$fav/icon-only.url': it holds no address
dezivoz: cannot read '$fav/icons/site.png': it holds no address" ] ||
  fail "standard error: $(cat "$work/stderr")"
grep -q 'HREF=""' "$out" && fail "an empty address"
grep -q 'HREF="file://nas/docs/plans/2026%20q1"' "$out" ||
  fail "no address for the link to a share"
grep -q 'ICON_URI="https://remote.example/favicon.ico"' "$out" ||
  fail "no ICON_URI for the remote icon"

# The tree a browser must end with: "folder PATH ADDED" and "link PATH
# ADDRESS ADDED MODIFIED", PATH from the browser's root folder (menu or
# toolbar). (A browser moves a folder's own last change to its newest
# entry's.) The icon file's folder holds no link: an empty folder.
cat > "$work/want" <<'EOF_WANT'
link menu/doc file:///C:/docs/http/page.html 1500000006 1500000006
folder menu/Empty 1400000001
link menu/iconic https://iconic.example/ 1500000003 1500000003
link menu/kept-bmp https://bmp.example/ 1500000013 1500000013
link menu/kept-gif https://gif.example/ 1500000013 1500000013
link menu/kept-ico https://ico.example/ 1500000013 1500000013
link menu/kept-jpg https://jpg.example/ 1500000013 1500000013
link menu/kept-png https://png.example/ 1500000013 1500000013
link menu/mail mailto:ana@example.com?body=see%20http://x.example/ 1500000007 1500000007
link menu/mirror ftp://httpmirror.example/pub/ 1500000005 1500000005
folder menu/icons 1400000001
folder menu/News & <Views> 1400000001
folder menu/News & <Views>/Deep 1400000003
link menu/News & <Views>/Deep/deep http://deep.example/ 1500000009 1500000009
link menu/News & <Views>/Tom & "Jerry" <1> http://tj.example/?a=1&b=2 1500000008 1500000008
link menu/remote-icon https://remote.example/ 1500000004 1500000004
link menu/share file://nas/docs/plans/2026%20q1 1500000012 1500000012
link menu/site https://lnk.example/p?q=1 1500000011 1500000011
link menu/stamped http://stamped.example/ 1160163516 1160163516
link toolbar/bar http://bar.example/ 1500000001 1500000001
link toolbar/ru http://ru.example/ 1500000002 1500000002
folder menu/two lines 1400000001
link menu/two lines/new line http://newline.example/ 1500000010 1500000010
EOF_WANT

# The tags Firefox must give the links (--tags=folders): each folder on a
# link's path, a name with blanks, commas or line ends as one tag.
cat > "$work/want-tags" <<'EOF_TAGS'
tag http://bar.example/ Links
tag http://deep.example/ Deep
tag http://deep.example/ News-&-<Views>
tag http://newline.example/ two-lines
tag http://ru.example/ Ссылки
tag http://tj.example/?a=1&b=2 News-&-<Views>
EOF_TAGS

# --- Firefox ---------------------------------------------------------------------
case=firefox
profile=$work/firefox
mkdir -p "$profile"
cat > "$profile/user.js" <<EOF_PREFS
user_pref("browser.places.importBookmarksHTML", true);
user_pref("browser.bookmarks.file", "$out");
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.page", 0);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.disabledForTesting", true);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("browser.safebrowsing.update.enabled", false);
user_pref("extensions.update.enabled", false);
EOF_PREFS
# Reads the profile's databases (copies: the browser holds them open) into
# the tree's lines, the embedded icon's page last.
read_places() {
  python3 - "$profile" "$work/copy" <<'EOF_PY'
import os, shutil, sqlite3, sys
profile, copy = sys.argv[1], sys.argv[2]
os.makedirs(copy, exist_ok=True)
for name in ("places.sqlite", "favicons.sqlite"):
    for ext in ("", "-wal"):
        if os.path.exists(os.path.join(profile, name + ext)):
            shutil.copy(os.path.join(profile, name + ext),
                        os.path.join(copy, name + ext))
db = sqlite3.connect(os.path.join(copy, "places.sqlite"))
rows = db.execute(
    "SELECT b.id, b.parent, b.type, b.title, p.url, b.dateAdded,"
    " b.lastModified, b.guid, b.position FROM moz_bookmarks b"
    " LEFT JOIN moz_places p ON b.fk = p.id").fetchall()
by_id = {r[0]: r for r in rows}
roots = {"menu________": "menu", "toolbar_____": "toolbar"}
def path(r):
    if r[7] in roots:
        return roots[r[7]]
    parent = by_id.get(r[1])
    return None if parent is None or parent[7] == "root________" \
        else (path(parent) and path(parent) + "/" + r[3])
lines = []
for r in rows:
    p = path(r)
    if p is None or r[7] in roots:
        continue
    if r[2] == 1:
        lines.append("link %s %s %d %d" % (p, r[4], r[5] // 1000000, r[6] // 1000000))
    elif r[2] == 2:
        lines.append("folder %s %d" % (p, r[5] // 1000000))
for line in sorted(lines, key=lambda l: l.split(" ", 1)[1].lower()):
    print(line)
# Each folder's items in the browser's own order.
for folder in rows:
    p = path(folder)
    if p is not None and folder[2] == 2:
        items = sorted((r for r in rows if r[1] == folder[0]), key=lambda r: r[8])
        print("order %s: %s" % (p, "|".join(r[3] or "" for r in items)))
# The tags each link carries: a folder below the tags root for each tag.
tags_root = [r[0] for r in rows if r[7] == "tags________"]
for tag in rows:
    if tags_root and tag[1] == tags_root[0] and tag[2] == 2:
        for r in rows:
            if r[1] == tag[0] and r[2] == 1:
                print("tag %s %s" % (r[4], tag[3]))
icons = os.path.join(copy, "favicons.sqlite")
if os.path.exists(icons):
    for (page,) in sqlite3.connect(icons).execute(
            "SELECT p.page_url FROM moz_icons i"
            " JOIN moz_icons_to_pages ip ON ip.icon_id = i.id"
            " JOIN moz_pages_w_icons p ON p.id = ip.page_id"
            " WHERE length(i.data) > 0"):
        print("icon " + page)
EOF_PY
}
if command -v firefox-esr > /dev/null; then
  (HOME=$work/home exec setsid firefox-esr --headless --no-remote \
     --profile "$profile" about:blank > "$work/firefox.log" 2>&1) &
  firefox=$!
  track "-$firefox"  # its whole process group
  # The import is done once every link is in, and the icon with it.
  links=$(grep -c '^link' "$work/want")
  for _ in $(seq 120); do
    sleep 0.5
    [ -f "$profile/places.sqlite" ] || continue
    read_places > "$work/got" 2> /dev/null || continue
    [ "$(grep -c '^link' "$work/got")" -ge "$links" ] &&
      [ "$(grep -c '^icon' "$work/got")" -ge 6 ] &&
      [ "$(grep -c '^tag' "$work/got")" -ge "$(wc -l < "$work/want-tags")" ] &&
      break
  done
  kill -- "-$firefox" 2>/dev/null
  # Firefox on Linux keeps no server in a file: address (the file holds
  # file://nas/...; checked above, and by Chromium below).
  grep '^tag' "$work/got" | LC_ALL=C sort > "$work/got-tags"
  LC_ALL=C sort "$work/want-tags" | diff - "$work/got-tags" > "$work/diff-tags" ||
    fail "Firefox's tags differ: $(cat "$work/diff-tags")"
  grep -v '^icon\|^order\|^tag' "$work/got" |
    sed 's|^link menu/share file:///docs/|link menu/share file://nas/docs/|' |
    LC_ALL=C sort > "$work/got-tree"
  LC_ALL=C sort "$work/want" > "$work/want-tree"
  diff "$work/want-tree" "$work/got-tree" > "$work/diff" ||
    fail "Firefox's tree differs: $(cat "$work/diff")"
  for page in iconic ico png gif jpg bmp; do
    grep -qx "icon https://$page.example/" "$work/got" ||
      fail "no embedded icon for $page: $(grep '^icon' "$work/got")"
  done
  # The menu as its owner arranged it: the ordered items first, the rest
  # after them by name.
  grep -q "^order menu: $want_top|" "$work/got" &&
    grep -qx "order menu/News & <Views>: $want_sub" "$work/got" ||
    fail "Firefox's order: $(grep '^order' "$work/got")"
else
  fail "firefox-esr is not installed"
fi

# --- Chromium ------------------------------------------------------------------
# Its first run (with a window: run this under with-xvfb.sh) imports the file
# its initial preferences name; those lie in /etc, so a mount namespace of
# this test's own lays another file over them. Its headless mode imports
# nothing.
case=chromium
prefs=/etc/chromium/master_preferences
if [ -z "${DISPLAY:-}" ] || ! command -v chromium > /dev/null ||
   [ ! -f "$prefs" ] || ! unshare -m true 2> /dev/null; then
  echo "e2e-browser-import: no display, Chromium or mount namespace here;" \
       "Chromium's import is not checked"
else
  printf '{"distribution": {"import_bookmarks_from_file": "%s",
  "suppress_first_run_bubble": true, "skip_first_run_ui": true}}\n' "$out" \
    > "$work/initial_preferences"
  (HOME=$work/home exec setsid unshare -m sh -c '
     mount --bind "$1" "$2" &&
     exec chromium --no-sandbox --disable-gpu --disable-background-networking \
       --disable-component-update --disable-sync --user-data-dir="$3" \
       about:blank' \
     sh "$work/initial_preferences" "$prefs" "$work/chromium" \
     > "$work/chromium.log" 2>&1) &
  chromium=$!
  track "-$chromium"
  bookmarks=$work/chromium/Default/Bookmarks
  for _ in $(seq 120); do
    sleep 0.5
    grep -q 'remote.example' "$bookmarks" 2> /dev/null && break
  done
  sleep 1  # the file is written whole, once
  # Closed as its user closes it: it writes the imported icons only then.
  window=$(timeout 10 xdotool search --sync --onlyvisible --class chromium | head -n 1)
  if [ -n "$window" ]; then
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --clearmodifiers ctrl+shift+w
  fi
  wait_end "$chromium" 30 > /dev/null || fail "Chromium not closed through its window"
  kill -- "-$chromium" 2>/dev/null
  python3 - "$work/chromium/Default/Favicons" > "$work/chromium-icons" <<'EOF_PY' ||
import sqlite3, sys
for (page,) in sqlite3.connect(sys.argv[1]).execute(
        "SELECT DISTINCT m.page_url FROM icon_mapping m"
        " JOIN favicon_bitmaps b ON b.icon_id = m.icon_id"
        " WHERE length(b.image_data) > 0 ORDER BY m.page_url"):
    print(page)
EOF_PY
    fail "no Favicons read back"
  for page in iconic ico png gif jpg bmp; do
    grep -qx "https://$page.example/" "$work/chromium-icons" ||
      fail "no icon for $page: $(cat "$work/chromium-icons")"
  done
  python3 - "$bookmarks" > "$work/chromium-got" <<'EOF_PY' ||
import json, sys
data = json.load(open(sys.argv[1], encoding="utf-8"))
def walk(node, path):
    print("order %s: %s" % (path, "|".join(c["name"] for c in node.get("children", []))))
    for child in node.get("children", []):
        p = path + "/" + child["name"]
        if child["type"] == "url":
            print("link %s %s" % (p, child["url"]))
        else:
            print("folder %s %d" % (p, len(child.get("children", []))))
            walk(child, p)
walk(data["roots"]["bookmark_bar"], "bar")
walk(data["roots"]["other"], "other")
EOF_PY
    fail "no bookmarks read back: $(tail -n 3 "$work/chromium.log")"
  # The toolbar's links on the bookmarks bar itself; every other link in the
  # imported tree. (Chromium's import leaves empty folders out, as it does
  # for any browser's file.)
  grep -qx 'link bar/bar http://bar.example/' "$work/chromium-got" &&
    grep -qx 'link bar/ru http://ru.example/' "$work/chromium-got" ||
    fail "the toolbar: $(cat "$work/chromium-got")"
  grep -q "^order [^:]*: $want_top|" "$work/chromium-got" &&
    grep -q "^order .*/News & <Views>: $want_sub\$" "$work/chromium-got" ||
    fail "Chromium's order: $(grep '^order' "$work/chromium-got")"
  python3 - "$work/want" "$work/chromium-got" > "$work/diff" <<'EOF_PY' ||
import sys
want = sorted(l.rsplit(" ", 3)[1] for l in open(sys.argv[1]) if l.startswith("link "))
got = sorted(l.rstrip("\n").rsplit(" ", 1)[1] for l in open(sys.argv[2]) if l.startswith("link "))
if want != got:
    print("want %s, got %s" % (want, got))
    sys.exit(1)
EOF_PY
    fail "Chromium's links differ: $(cat "$work/diff")"
fi

finish e2e-browser-import
