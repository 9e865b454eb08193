#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the program
# with the given options.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps" build
cmake -S "$here" --preset release >/dev/null
cmake --build "$here/build/release" -j "$(nproc)"
program="$here/build/release/extract/saltmarch_extract"
[ -x "$here/build/release/game/saltmarch" ] && program="$here/build/release/game/saltmarch"
exec "$program" "$@"
