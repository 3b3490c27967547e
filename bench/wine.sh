#!/bin/bash
# The Windows program under Wine against a Windows floor program run the
# same way (bench/floor-win32.c: one thread that lists every folder and
# opens, reads one block of and closes every file, with the wide calls), on
# a synthetic Favorites tree in a fresh Wine prefix, warm cache. Wine is not
# Windows: only the ratio means anything. Each time is from the start of the
# process to its end (the floor) or to the page's arrival (the program,
# whose window then stays; bench/page-wait.c waits for it through inotify,
# taking no processor from the program), less the start-up of a Wine process
# that does nothing (the floor on an empty folder), with a window of Wine
# kept open throughout so that no start waits for Wine's desktop.
# Usage: bench/wine.sh [N] [RUNS]     (defaults: 100000 and 5)
set -eu
cd "$(dirname "$0")/.."
n=${1:-100000}
runs=${2:-5}
bash tools/setup.sh
cmake --preset windows-x64 > /dev/null
cmake --build --preset windows-x64 --target dezivoz > /dev/null
. test/lib.sh
make_work bench-wine
g++ -O2 -o "$work/gen" bench/gen.cc
gcc -O2 -o "$work/page-wait" bench/page-wait.c
x86_64-w64-mingw32-gcc -municode -O2 -o "$work/floor.exe" bench/floor-win32.c
mkdir -p "$work/prog" "$work/empty"
cp build/windows-x64/dezivoz.exe "$work/prog/"
test/with-xvfb.sh bash -c '
  set -eu
  work=$1 n=$2 runs=$3
  . test/wine-env.sh
  trap wine_cleanup EXIT  # the prefix of this inner shell
  "$work/gen" "$favorites" "$n"
  fav_win=$("$wine" winepath -w "$favorites" 2> /dev/null)
  empty_win=$("$wine" winepath -w "$work/empty" 2> /dev/null)
  now() { date +%s%N; }
  median() { sort -n | awk "{a[NR]=\$1} END {print a[int((NR+1)/2)]}"; }
  floor() { "$wine" "$work/floor.exe" "$1" > /dev/null 2>&1; }
  program() {  # prints the time until the page is there; then ends it
    rm -f "$work/prog/mylinks.html"
    (cd "$work/prog" && "$work/page-wait" "$work/prog/mylinks.html" \
       "$wine" dezivoz.exe 2> /dev/null)
  }
  timed() { local t; t=$(now); "$@"; echo $(($(now) - t)); }
  # A window of Wine kept open throughout: otherwise the desktop process
  # Wine starts for the first window, and ends after the last, makes any
  # windowed start wait up to ten seconds, at random.
  "$wine" notepad > /dev/null 2>&1 &
  keeper=$!
  sleep 3
  floor "$fav_win"; program > /dev/null  # warm the cache
  s=() f=() p=()
  for ((i = 0; i < runs; i++)); do
    s+=($(timed floor "$empty_win"))
    f+=($(timed floor "$fav_win"))
    p+=($(program))
  done
  kill "$keeper"
  sm=$(printf "%s\n" "${s[@]}" | median)
  fm=$(printf "%s\n" "${f[@]}" | median)
  pm=$(printf "%s\n" "${p[@]}" | median)
  awk -v s="$sm" -v f="$fm" -v p="$pm" -v n="$n" -v r="$runs" "BEGIN {
    printf \"%d files under Wine, medians of %d runs, less %.0f ms of Wine start-up: program %.0f ms, floor %.0f ms, ratio %.2f\n\",
      n, r, s / 1e6, (p - s) / 1e6, (f - s) / 1e6, (p - s) / (f - s) }"
' _ "$work" "$n" "$runs"
