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
