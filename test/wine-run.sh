#!/bin/bash
# Runs a Windows program under Wine in a fresh prefix; gives its exit status.
set -u
. "$(dirname "$0")/wine-env.sh"
trap wine_cleanup EXIT
"$wine" "$@"
