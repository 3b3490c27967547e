#!/bin/bash
# Installs what is missing, builds the Linux program and runs it.
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset linux
cmake --build --preset linux --target dezivoz
exec ./build/linux/dezivoz
