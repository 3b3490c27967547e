#!/bin/bash
# The benchmark: the headless Linux program (io_uring, and the plain-call
# copy that stands for systems that refuse io_uring) against the floor (a
# one-thread program doing only the work no implementation can avoid: list
# every folder, open, read one block of and close every file) and
# `find | head -n 2`, on synthetic Favorites trees of 10 000 and 100 000
# files (and 1 000 000 with --million), warm cache and cold cache (the page
# cache dropped before each cold run, where the machine allows it),
# interleaved runs; the bookmark file of each tree (warm: its time, memory
# and system calls; DEZIVOZ_BEFORE=path/to/another/dezivoz measures that
# program's too, interleaved); then a 1 GiB shortcut's time, memory and
# page size, and deep trees (5 000 levels, and 600 levels of 250-byte
# names) in both formats.
# Usage: bench/run.sh [--million] [RUNS]     (RUNS defaults to 7)
set -eu
cd "$(dirname "$0")/.."
sizes=(10000 100000)
if [ "${1:-}" = --million ]; then
  sizes+=(1000000)
  shift
fi
runs=${1:-7}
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
cmake --build --preset linux --target dezivoz dezivoz-plain > /dev/null
. test/lib.sh
make_work bench
g++ -O2 -o "$work/gen" bench/gen.cc
cc -O2 -o "$work/floor" bench/floor.c

cold=yes
sync
echo 3 2> /dev/null > /proc/sys/vm/drop_caches || cold=

now() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ms() { awk -v ns="$1" 'BEGIN {printf "%.0f", ns / 1e6}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

declare -A program_ns
measure() {  # size -> prints report lines
  local size=$1 dir=$work/$1
  mkdir -p "$dir/home" "$dir/run" "$dir/prog"
  "$work/gen" "$dir/home/Favorites" "$size"
  cp build/linux/dezivoz build/linux/dezivoz-plain "$dir/prog/"
  local fav=$dir/home/Favorites
  run() { env -u DISPLAY HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" "$@"; }
  prog() { run "$dir/prog/dezivoz" > "$dir/out"; }
  plain() { run "$dir/prog/dezivoz-plain" > /dev/null; }
  flr() { "$work/floor" "$fav" > /dev/null; }
  fnd() { find "$fav" | head -n 2 > /dev/null; }
  time_ns() { local t; t=$(now); "$@"; echo $(($(now) - t)); }
  drop() { sync; echo 3 > /proc/sys/vm/drop_caches; }

  prog; plain; flr; fnd  # warm the cache
  local p=() q=() f=() d=()
  for ((i = 0; i < runs; i++)); do
    p+=($(time_ns prog)); q+=($(time_ns plain))
    f+=($(time_ns flr)); d+=($(time_ns fnd))
  done
  local pm qm fm dm
  pm=$(printf '%s\n' "${p[@]}" | median)
  qm=$(printf '%s\n' "${q[@]}" | median)
  fm=$(printf '%s\n' "${f[@]}" | median)
  dm=$(printf '%s\n' "${d[@]}" | median)
  program_ns[$size]=$pm

  local cold_line="cold: not measured (the page cache cannot be dropped here)"
  if [ -n "$cold" ]; then
    local cp=() cq=() cf=() cruns=$(( runs < 5 ? runs : 5 ))
    for ((i = 0; i < cruns; i++)); do
      drop; cp+=($(time_ns prog))
      drop; cq+=($(time_ns plain))
      drop; cf+=($(time_ns flr))
    done
    local cpm cqm cfm
    cpm=$(printf '%s\n' "${cp[@]}" | median)
    cqm=$(printf '%s\n' "${cq[@]}" | median)
    cfm=$(printf '%s\n' "${cf[@]}" | median)
    cold_line="cold: program $(ms "$cpm") ms ($(ratio "$cpm" "$cfm")), plain calls $(ms "$cqm") ms ($(ratio "$cqm" "$cfm")), floor $(ms "$cfm") ms; medians of $cruns"
  fi

  local listed rss rss_plain calls calls_plain
  listed=$(sed -n 's/^Found: \([0-9]*\) Link\/s$/\1/p' "$dir/out")
  rss=$(run /usr/bin/time -f %M "$dir/prog/dezivoz" 2>&1 > /dev/null | tail -n 1)
  rss_plain=$(run /usr/bin/time -f %M "$dir/prog/dezivoz-plain" 2>&1 > /dev/null | tail -n 1)
  run strace -c -f -o "$dir/strace" "$dir/prog/dezivoz" > /dev/null
  calls=$(awk '$NF == "total" {print $(NF-2)}' "$dir/strace")
  run strace -c -f -o "$dir/strace" "$dir/prog/dezivoz-plain" > /dev/null
  calls_plain=$(awk '$NF == "total" {print $(NF-2)}' "$dir/strace")
  per() { awk -v c="$1" -v l="$listed" 'BEGIN {printf "%.2f", c / l}'; }
  mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }

  echo "$size files, $listed listed"
  echo "  warm: program $(ms "$pm") ms ($(ratio "$pm" "$fm")), plain calls $(ms "$qm") ms ($(ratio "$qm" "$fm")), floor $(ms "$fm") ms, find|head $(ms "$dm") ms"
  echo "  $cold_line"
  echo "  peak RSS: program $(mib "$rss") MiB, plain calls $(mib "$rss_plain") MiB"
  echo "  system calls per listed file: program $(per "$calls"), plain calls $(per "$calls_plain")"

  # The bookmark file: each shortcut read again for its fields, its times
  # and its favicon.
  book() {
    run "${1:-$dir/prog/dezivoz}" --no-window --format=netscape \
      -o "$dir/b.html" "$fav" > /dev/null 2>&1
  }
  book; [ -n "${DEZIVOZ_BEFORE:-}" ] && book "$DEZIVOZ_BEFORE"
  local b=() o=()
  for ((i = 0; i < runs; i++)); do
    b+=($(time_ns book))
    [ -n "${DEZIVOZ_BEFORE:-}" ] && o+=($(time_ns book "$DEZIVOZ_BEFORE"))
  done
  local bm rss_book calls_book
  bm=$(printf '%s\n' "${b[@]}" | median)
  rss_book=$(run /usr/bin/time -f %M "$dir/prog/dezivoz" --no-window \
    --format=netscape -o "$dir/b.html" "$fav" 2>&1 > /dev/null | tail -n 1)
  run strace -c -f -o "$dir/strace" "$dir/prog/dezivoz" --no-window \
    --format=netscape -o "$dir/b.html" "$fav" > /dev/null 2>&1
  calls_book=$(awk '$NF == "total" {print $(NF-2)}' "$dir/strace")
  echo "  bookmark file, warm: $(ms "$bm") ms, peak RSS $(mib "$rss_book") MiB, system calls per listed file $(per "$calls_book")"
  if [ -n "${DEZIVOZ_BEFORE:-}" ]; then
    local om
    om=$(printf '%s\n' "${o[@]}" | median)
    echo "  bookmark file by $DEZIVOZ_BEFORE, warm: $(ms "$om") ms"
  fi
  rm -rf "$dir"
}

# A shortcut of 1 GiB (sparse) whose second line never ends: the run reads
# a bounded part of it, in bounded time and memory.
huge() {
  local dir=$work/huge
  mkdir -p "$dir/home/Favorites" "$dir/run" "$dir/prog"
  cp build/linux/dezivoz "$dir/prog/"
  printf 'x\r\nURL=http://huge.example/' > "$dir/home/Favorites/huge.url"
  truncate -s 1G "$dir/home/Favorites/huge.url"
  local t rss
  t=$(now)
  rss=$(env -u DISPLAY HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" \
        /usr/bin/time -f %M "$dir/prog/dezivoz" 2>&1 > /dev/null | tail -n 1)
  t=$(($(now) - t))
  echo "1 GiB shortcut: $(ms "$t") ms, peak RSS $(awk -v k="$rss" 'BEGIN {printf "%.1f", k / 1024}') MiB, page of $(stat -c %s "$dir/prog/mylinks.html") bytes"
  rm -rf "$dir"
}

# Deep trees: a chain of 5 000 folders with short names, and one of 600
# with 250-byte names, a shortcut on each level: time and memory of each
# format (the work grows with the total length of the paths).
deep() {
  local levels=$1 length=$2 dir=$work/deep
  mkdir -p "$dir/run" "$dir/home"
  "$work/gen" --deep "$dir/tree" "$levels" "$length"
  local format t rss
  for format in page netscape; do
    local times=()
    for ((i = 0; i < 3; i++)); do
      t=$(now)
      env -u DISPLAY HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" \
        build/linux/dezivoz --no-window --format=$format -o "$dir/out.html" "$dir/tree" > /dev/null
      times+=($(($(now) - t)))
    done
    rss=$(env -u DISPLAY HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" \
          /usr/bin/time -f %M build/linux/dezivoz --no-window --format=$format \
          -o "$dir/out.html" "$dir/tree" 2>&1 > /dev/null | tail -n 1)
    echo "deep tree, $levels levels of $length-byte names, $format: $(ms "$(printf '%s\n' "${times[@]}" | median)") ms, peak RSS $(awk -v k="$rss" 'BEGIN {printf "%.1f", k / 1024}') MiB"
  done
  rm -rf "$dir"
}

echo "machine: $(nproc) cores, $(uname -sr), $(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo); medians of $runs interleaved runs; (x) is the ratio to the floor"
for size in "${sizes[@]}"; do measure "$size"; done
huge
deep 5000 1
deep 600 250
growth() {
  awk -v a="${program_ns[$2]}" -v b="${program_ns[$1]}" -v x="$1" -v y="$2" \
    'BEGIN {printf "growth: %d to %d files took %.2fx the time\n", x, y, a / b}'
}
growth 10000 100000
[ -n "${program_ns[1000000]:-}" ] && growth 100000 1000000
exit 0
