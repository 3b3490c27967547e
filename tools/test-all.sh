#!/bin/bash
# Installs what is missing, builds every target and runs every test:
#   linux        the logic, the POSIX platform, the headless and windowed
#                program;
#   linux-asan   the same suite, unit and end to end, under AddressSanitizer
#                and UndefinedBehaviorSanitizer (any report fails it);
#   linux-tsan   the unit and end-to-end tests under ThreadSanitizer (the
#                walk runs on several threads; any report fails it);
#   linux-fuzz   each fuzz target for a bounded time (a minute by default);
#   windows-x64  built, then tested under Wine (unit tests and end to end);
#   windows-x86  the classic target, tested as the 64-bit one under a
#                private 32-bit Wine (tools/wine32.sh; skipped where the
#                kernel runs no 32-bit program);
# then the release packages (tools/package.sh).
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
for preset in linux linux-asan linux-tsan linux-fuzz windows-x64 windows-x86; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
# The release packages, from the builds above.
bash tools/package.sh
