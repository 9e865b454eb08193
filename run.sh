#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the program
# with the given options.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps" build
cmake -S "$here" --preset release >/dev/null
log="$here/build/release/build.log"
if ! cmake --build "$here/build/release" -j "$(nproc)" >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "build failed; the whole log is $log" >&2
  exit 1
fi
program="$here/build/release/extract/saltmarch_extract"
[ -x "$here/build/release/game/saltmarch" ] && program="$here/build/release/game/saltmarch"
exec "$program" "$@"
