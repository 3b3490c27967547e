#!/bin/bash
# The Windows program under Wine in one system code page (run it under
# with-xvfb.sh): a Favorites folder and a program folder named outside the
# code page, a tree of Cyrillic, Greek, Japanese, Polish and emoji names and
# a 300-character path. Every file is listed once and counted; each label is
# in the code page's bytes, with "&#N;" for what the code page lacks.
# Usage: e2e-wine-codepage.sh dezivoz.exe winprobe.exe LOCALE CODEPAGE
#   e.g. ... ru_RU.UTF-8 1251
set -u
program=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")
locale_name=$3
codepage=$4
. "$(dirname "$0")/lib.sh"
make_work wine-cp

# The locale Wine takes its code page from, made in a folder of our own.
use_locale "$locale_name"

. "$(dirname "$0")/wine-env.sh"

# A label as the page must hold it: each character in the code page when it
# has it exactly, "&#N;" otherwise. Worked on UTF-32 code points, so that it
# does not hang on the shell's own locale.
in_codepage() {
  local out="" hex code
  for hex in $(printf '%s' "$1" | iconv -f UTF-8 -t UTF-32BE | od -An -v -tx1 |
               tr -s ' \n' '  ' | sed 's/\([0-9a-f]\{2\}\) \([0-9a-f]\{2\}\) \([0-9a-f]\{2\}\) \([0-9a-f]\{2\}\)/\1\2\3\4/g'); do
    code() { printf "\\x${hex:0:2}\\x${hex:2:2}\\x${hex:4:2}\\x${hex:6:2}"; }
    if code | iconv -f UTF-32BE -t "CP$codepage" > /dev/null 2>&1 &&
       [ "$(code | iconv -f UTF-32BE -t "CP$codepage" | iconv -f "CP$codepage" -t UTF-32BE | od -An -v -tx1 | tr -d ' \n')" = "$hex" ]; then
      out+=$(code | iconv -f UTF-32BE -t "CP$codepage")
    else
      out+="&#$((16#$hex));"
    fi
  done
  printf '%s' "$out"
}

# The Favorites folder, named outside every code page, set for the shell.
fav_name='Избранное-東京-😀'
favorites=$WINEPREFIX/drive_c/users/$wine_user/$fav_name
mkdir -p "$favorites"
"$wine" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
  /v Favorites /t REG_EXPAND_SZ /d "C:\\users\\$wine_user\\$fav_name" /f > /dev/null 2>&1
"$wine" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' \
  /v Favorites /d "C:\\users\\$wine_user\\$fav_name" /f > /dev/null 2>&1

names=('Москва.url' 'Αθήνα.url' '東京.url' 'Łódź.url' 'Lódz.url' '😀 smile.url' 'café.url')
declare -A want=()
n=0
for folder in '' 'Папка/' 'Ελλάδα 📁/'; do
  mkdir -p "$favorites/$folder"
  for name in "${names[@]}"; do
    n=$((n + 1))
    printf '[InternetShortcut]\r\nURL=http://site%d.example/\r\n' "$n" \
      > "$favorites/$folder$name"
    label=$folder$name
    want["http://site$n.example/"]=$(in_codepage "${label//\//\\}")
  done
done
deep=long
while [ ${#deep} -lt 300 ]; do deep+=/$(printf 'd%.0s' $(seq 1 40)); done
mkdir -p "$favorites/$deep"
printf '[InternetShortcut]\nURL=http://deep.example/\n' > "$favorites/$deep/deep.url"
want["http://deep.example/"]=${deep//\//\\}\\deep.url
n=$((n + 1))

prog=$work/prog-Łódź-東京
mkdir -p "$prog"
cp "$program" "$prog/dezivoz.exe"
cp "$probe_exe" "$work/winprobe.exe"
caption='Dezivoz v.1.0'
probe() { "$wine" "$work/winprobe.exe" "$@"; }

start_and_wait "$prog" "$work/winprobe.exe" "$caption"
grep -qx "label1: Found: $n Link/s" "$work/texts" ||
  fail "count: $(grep label1 "$work/texts")"
page_win="$("$wine" winepath -w "$prog" 2>/dev/null)\\mylinks.html"
grep -qxF "label2: FILE CREATED AT: $page_win" "$work/texts" ||
  fail "label2: $(grep label2 "$work/texts"), not $page_win"

page=$prog/mylinks.html
items=$(LC_ALL=C grep -ao '<li type=1>' "$page" 2>/dev/null | wc -l)
[ "$items" = "$n" ] || fail "$items items, not $n"
for address in "${!want[@]}"; do
  item="<A HREF=\"$address\">${want[$address]}</A>"
  count=$(LC_ALL=C grep -aoF "$item" "$page" | wc -l)
  [ "$count" = 1 ] || fail "$count times: $item"
done
probe exit "$caption"
wait_end "$pid" 20 > /dev/null

finish "e2e-wine-codepage $locale_name"
