#!/bin/bash
# Installs what is missing, builds the Linux program and runs it: on your
# Favorites folder ($HOME/Favorites), or where you have none (a fresh
# machine) on the sample Favorites folder kept in samples/Favorites.
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset linux
cmake --build --preset linux --target dezivoz
if [ -d "$HOME/Favorites" ] || [ $# -gt 0 ]; then
  exec ./build/linux/dezivoz "$@"
fi
echo "run.sh: no Favorites folder at $HOME/Favorites; reading the sample" \
     "one in $PWD/samples/Favorites instead" >&2
exec ./build/linux/dezivoz "$PWD/samples/Favorites"
