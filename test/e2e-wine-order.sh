#!/bin/bash
# The Windows program under Wine (run it under with-xvfb.sh) writing a
# bookmark file of the user's own Favorites: the order the menu was given,
# written into the prefix's registry as Windows keeps it, comes from the
# program's own registry read; the registry's name for the Favorites bar
# makes that folder the toolbar; a shell link gives its target; links and
# folders carry their dates (the earlier of made and changed).
# Usage: e2e-wine-order.sh dezivoz.exe winprobe.exe
set -u
program=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")
. "$(dirname "$0")/lib.sh"
make_work wine-order
. "$(dirname "$0")/wine-env.sh"

mkdir -p "$favorites/Sub" "$favorites/Barre" "$work/prog" "$work/out"
for name in a b c Sub/x Sub/y Barre/l; do
  printf '[InternetShortcut]\r\nURL=http://%s.example/\r\n' "${name##*/}" \
    > "$favorites/$name.url"
done
python3 "$(dirname "$0")/make-lnk.py" "$favorites/site.lnk" url \
  'https://lnk.example/' || fail "no shell link made"
touch -d @1000000000 "$favorites/a.url"
touch -d @1100000000 "$favorites/Sub"
cp "$program" "$work/prog/dezivoz.exe"
cp "$probe_exe" "$work/winprobe.exe"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Favorites'
order() { python3 "$(dirname "$0")/make-hive.py" --order-hex "$1"; }
"$wine" reg add "$key" /v Order /t REG_BINARY \
  /d "$(order 'c.url|Sub|site.lnk|a.url')" /f > /dev/null 2>&1 &&
  "$wine" reg add "$key\\Sub" /v Order /t REG_BINARY /d "$(order 'y.url|x.url')" \
    /f > /dev/null 2>&1 &&
  "$wine" reg add 'HKCU\Software\Microsoft\Internet Explorer\Toolbar' \
    /v LinksFolderName /d Barre /f > /dev/null 2>&1 ||
  fail "reg add failed"

out_win="$("$wine" winepath -w "$work/out" 2>/dev/null)\\b.html"
caption='Dezivoz v.1.0'
start_and_wait "$work/prog" "$work/winprobe.exe" "$caption" \
  --format=netscape -o "$out_win"
file=$work/out/b.html
# Folders and links by name, in the file's order: the menu's order first,
# then what it does not name (b, Barre), by name.
names=$(grep -o '<DT><[AH][^>]*>[^<]*' "$file" | sed 's/.*>//' | tr '\n' ' ')
[ "$names" = "c Sub y x site a b Barre l " ] || fail "order: $names"
grep -q '<DT><H3[^>]*PERSONAL_TOOLBAR_FOLDER="true">Barre</H3>' "$file" ||
  fail "Barre is not the toolbar: $(grep Barre "$file")"
grep -q '<DT><A HREF="https://lnk.example/"[^>]*>site</A>' "$file" ||
  fail "the shell link: $(grep site "$file")"
grep -q '<DT><A HREF="http://a.example/" ADD_DATE="1000000000" LAST_MODIFIED="1000000000">a</A>' "$file" ||
  fail "a's dates: $(grep '>a<' "$file")"
grep -q '<DT><H3 ADD_DATE="1100000000" LAST_MODIFIED="1100000000">Sub</H3>' "$file" ||
  fail "Sub's dates: $(grep Sub "$file")"
"$wine" "$work/winprobe.exe" exit "$caption"
wait_end "$pid" 20 > /dev/null

finish e2e-wine-order
