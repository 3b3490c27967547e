#!/bin/bash
# The benchmark: the headless Linux program against the floor (only the work
# no implementation can avoid) and `find | head -n 2`, on a synthetic
# Favorites tree of N files and of N/10, warm cache, interleaved runs.
# Usage: bench/run.sh [N] [RUNS]     (defaults: 100000 and 7)
set -eu
cd "$(dirname "$0")/.."
n=${1:-100000}
runs=${2:-7}
bash tools/setup.sh
missing=()
for tool in strace:strace time:/usr/bin/time; do
  [ -x "$(command -v "${tool#*:}")" ] || missing+=("${tool%%:*}")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" > /dev/null
fi
cmake --preset linux > /dev/null
cmake --build --preset linux --target dezivoz > /dev/null
work=$(mktemp -d /tmp/dezivoz-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
g++ -O2 -o "$work/gen" bench/gen.cc
cc -O2 -o "$work/floor" bench/floor.c

now() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ms() { awk -v ns="$1" 'BEGIN {printf "%.1f", ns / 1e6}'; }

measure() {  # size -> prints a report line, sets program_ns
  local size=$1 dir=$work/$1
  mkdir -p "$dir/home" "$dir/run" "$dir/prog"
  "$work/gen" "$dir/home/Favorites" "$size"
  cp build/linux/dezivoz "$dir/prog/dezivoz"
  local fav=$dir/home/Favorites
  prog() { env -u DISPLAY HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" "$dir/prog/dezivoz" > "$dir/out"; }
  flr() { "$work/floor" "$fav" > /dev/null; }
  fnd() { find "$fav" | head -n 2 > /dev/null; }
  prog; flr; fnd  # warm the cache
  local p=() f=() d=() t
  for ((i = 0; i < runs; i++)); do
    t=$(now); prog; p+=($(($(now) - t)))
    t=$(now); flr; f+=($(($(now) - t)))
    t=$(now); fnd; d+=($(($(now) - t)))
  done
  local pm fm dm listed rss calls
  pm=$(printf '%s\n' "${p[@]}" | median)
  fm=$(printf '%s\n' "${f[@]}" | median)
  dm=$(printf '%s\n' "${d[@]}" | median)
  listed=$(sed -n 's/^Found: \([0-9]*\) Link\/s$/\1/p' "$dir/out")
  rss=$(env -u DISPLAY HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" \
        /usr/bin/time -f %M "$dir/prog/dezivoz" 2>&1 > /dev/null | tail -n 1)
  env -u DISPLAY HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" \
    strace -c -f -o "$dir/strace" "$dir/prog/dezivoz" > /dev/null
  calls=$(awk '$NF == "total" {print $(NF-2)}' "$dir/strace")
  printf '%9s files  %9s listed  program %9s ms  floor %9s ms  ratio %5s  find|head %7s ms  peak RSS %6.1f MiB  syscalls/listed file %5s\n' \
    "$size" "$listed" "$(ms "$pm")" "$(ms "$fm")" \
    "$(awk -v a="$pm" -v b="$fm" 'BEGIN {printf "%.2f", a / b}')" "$(ms "$dm")" \
    "$(awk -v k="$rss" 'BEGIN {print k / 1024}')" \
    "$(awk -v c="$calls" -v l="$listed" 'BEGIN {printf "%.2f", c / l}')"
  program_ns=$pm
  rm -rf "$dir"
}

echo "machine: $(nproc) cores, $(uname -sr), $(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo); medians of $runs interleaved runs, warm cache"
measure $((n / 10)); small=$program_ns
measure "$n"; large=$program_ns
awk -v a="$large" -v b="$small" 'BEGIN {printf "growth: 10x the files took %.2fx the time\n", a / b}'
