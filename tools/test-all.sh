#!/bin/bash
# Installs what is missing, builds every target and runs every test.
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset linux
cmake --build --preset linux
ctest --preset linux
