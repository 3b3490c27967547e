#!/bin/bash
# Runs one fuzz target for a bounded time on a copy of its seed corpus.
# Usage: fuzz/run.sh TARGET SEED-FOLDER SECONDS [more libFuzzer flags]
set -u
target=$(readlink -f "$1") seeds=$(readlink -f "$2") seconds=$3
shift 3
. "$(dirname "$0")/../test/lib.sh"
make_work fuzz
cp -r "$seeds" "$work/corpus"
cd "$work"
"$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
  -max_len=4096 -print_final_stats=1 "$@" "$work/corpus"
