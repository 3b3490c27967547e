#!/bin/bash
# End to end: the bookmark file (--format=netscape) of a tree with nested
# folders and names that need escaping, parsed back (folders, order, names,
# addresses, dates) and opened in headless Chromium.
# Usage: e2e-bookmarks.sh path/to/dezivoz
set -u
program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
make_work bookmarks

fav=$work/Fav
mkdir -p "$fav/News & <Views>/Deep \"er\"" "$fav/News & <Views>/Empty" \
         "$fav/zeta" "$work/run"
url() {  # url FILE ADDRESS SECONDS
  printf '[InternetShortcut]\r\nURL=%s\r\n' "$2" > "$1"
  touch -d "@$3" "$1"
}
url "$fav/b.url" 'http://b.example/?q=1&r=<2>' 1600000000
url "$fav/A.url" 'https://a.example/' 1500000000
url "$fav/News & <Views>/caf"$'\xc3\xa9'".url" 'http://cafe.example/' 1400000000
url "$fav/News & <Views>/Deep \"er\"/x.y.url" 'ftp://files.example/x' 1300000000
url "$fav/zeta/'quoted'.URL" 'http://z.example/"q"' 1200000000
printf 'x\r\nhttp://second.example/\r\n' > "$fav/news.url"
touch -d @1100000000 "$fav/news.url"

out=$work/bookmarks.html
(cd "$work" && XDG_RUNTIME_DIR=$work/run timeout 20 \
   "$program" --no-window --format=netscape -o "$out" "$fav" > "$work/stdout")
[ $? = 0 ] || fail "exit status"
[ "$(tail -n 1 "$work/stdout")" = "FILE CREATED AT: $out" ] ||
  fail "texts: $(cat "$work/stdout")"

# Folders as "H3 name" and "end", entries as "A address date name", in order.
cat > "$work/want" <<'EOF_WANT'
A https://a.example/ 1500000000 A
A http://b.example/?q=1&r=<2> 1600000000 b
H3 News & <Views>
A http://cafe.example/ 1400000000 café
H3 Deep "er"
A ftp://files.example/x 1300000000 x.y
end
H3 Empty
end
end
A http://second.example/ 1100000000 news
H3 zeta
A http://z.example/"q" 1200000000 'quoted'
end
EOF_WANT
python3 - "$out" > "$work/got" <<'EOF_PY' || fail "not a bookmark file"
import sys
from html.parser import HTMLParser
data = open(sys.argv[1], encoding="utf-8").read()  # strict: valid UTF-8
assert data.startswith("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"), "doctype"
assert '<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">' in data
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lines, self.text, self.item, self.depth = [], None, None, 0
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag in ("a", "h3"):
            self.item, self.text = (tag, a), ""
        elif tag == "dl":
            self.depth += 1
    def handle_endtag(self, tag):
        if tag == "a":
            a = self.item[1]
            self.lines.append("A %s %s %s" % (a["href"], a["add_date"], self.text))
            self.item = None
        elif tag == "h3":
            self.lines.append("H3 " + self.text)
            self.item = None
        elif tag == "dl":
            self.depth -= 1
            if self.depth > 0:
                self.lines.append("end")
    def handle_data(self, d):
        if self.item is not None:
            self.text += d
p = P()
p.feed(data)
p.close()
assert p.depth == 0, "lists not closed"
print("\n".join(p.lines))
EOF_PY
diff "$work/want" "$work/got" > "$work/diff" || fail "parsed back: $(cat "$work/diff")"

# Chromium reads it as a page: every folder and entry is in its document.
if command -v chromium > /dev/null; then
  case=chromium
  timeout 120 chromium --headless --no-sandbox --disable-gpu \
    --user-data-dir="$work/chrome" --dump-dom "file://$out" \
    > "$work/dom" 2> "$work/chrome.log"
  [ $? = 0 ] || fail "chromium failed: $(tail -n 5 "$work/chrome.log")"
  [ "$(grep -o '<a href=' "$work/dom" | wc -l)" = 6 ] || fail "links in the DOM"
  [ "$(grep -o '<h3' "$work/dom" | wc -l)" = 4 ] || fail "folders in the DOM"
  grep -q 'café</a>' "$work/dom" || fail "UTF-8 name"
  grep -q '<h3[^>]*>News &amp; &lt;Views&gt;</h3>' "$work/dom" || fail "escaped name"
else
  fail "chromium is not installed"
fi
finish e2e-bookmarks
