#!/bin/bash
# Installs what is missing, builds every target and runs every test.
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
# Linux: the logic, the POSIX platform, the headless and windowed program.
cmake --preset linux
cmake --build --preset linux
ctest --preset linux
# The same suite, unit and end to end, under AddressSanitizer and
# UndefinedBehaviorSanitizer: any report fails it.
cmake --preset linux-asan
cmake --build --preset linux-asan
ctest --preset linux-asan
# Each fuzz target for a bounded time (a minute by default).
cmake --preset linux-fuzz
cmake --build --preset linux-fuzz
ctest --preset linux-fuzz
# Windows, 64-bit: built, then tested under Wine (unit tests and end to end).
cmake --preset windows-x64
cmake --build --preset windows-x64
ctest --preset windows-x64
# Windows, 32-bit: the classic target; this kernel cannot run it, so it is
# built and its executable checked.
cmake --preset windows-x86
cmake --build --preset windows-x86
ctest --preset windows-x86
