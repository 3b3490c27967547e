# Sourced by the end-to-end scripts.

failures=0
# Counts and reports a failed check; $case names the case when set.
fail() { echo "FAIL${case:+ [$case]}: $*"; failures=$((failures + 1)); }

# Waits up to $2 seconds for the child process $1 to end; gives its exit
# status, or 124 when it is still running.
wait_end() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.1
  done
  return 124
}

# Prints the closing line and gives the script's exit status.
finish() {
  [ "$failures" = 0 ] && echo "$1: all checks passed"
  exit $((failures > 0))
}

# The page the program must write: page_start, then one page_item ADDRESS
# LABEL per link (both as they stand in the page), then page_end.
page_start() {
  printf '%s' '<HTML><head><basefont size="2"family="Times New Roman"></head>'
  printf '%s' '<BODY bgcolor= "black"text= "white"link= "aqua"vlink= "yellow">'
  printf '%s' '<b><p align="center" > Page created with <a href="http://www.example.com" > Dezivoz</a> - your favorites on one page</p></b><hr><ol>'
}
page_item() { printf '<b><li type=1><A HREF="%s">%s</A><BR>' "$1" "$2"; }
page_end() { printf '%s' '<br><hr></BODY></HTML>'; }

# Removes the test's own work folder $1, made by mktemp with the prefix $2:
# nothing else, and only when it is that folder.
remove_work() {
  case $1 in
    "$2"??????) [ -d "$1" ] && rm -rf --one-file-system -- "$1" ;;
    *) echo "not removed: '$1'" >&2 ;;
  esac
}
