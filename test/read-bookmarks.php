<?php
// A bookmark file read as a bookmark manager written in PHP reads it: the
// Shaarli parser, then PHP's own URL check on every web address.
// Usage: php read-bookmarks.php FILE   (prints the count; status 1 when an
// address is refused)
require '/usr/share/php/Shaarli/NetscapeBookmarkParser/autoload.php';
use Shaarli\NetscapeBookmarkParser\NetscapeBookmarkParser;

$items = (new NetscapeBookmarkParser())->parseFile($argv[1]);
$refused = 0;
foreach ($items as $item) {
  $uri = $item['uri'];
  if (!preg_match('/^(https?|ftp):/i', $uri)) continue;
  if (filter_var($uri, FILTER_VALIDATE_URL) === false) {
    $refused++;
    fwrite(STDERR, "refused: $uri\n");
  }
}
echo count($items), "\n";
exit($refused ? 1 : 0);
