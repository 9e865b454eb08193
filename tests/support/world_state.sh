#!/bin/sh
# world_state.sh <folder>: every folder, link and file under <folder> by its
# relative name, each file with its checksum, in one order: two states of
# the same folder compare as text.
set -eu
cd "$1"
find . ! -type f | LC_ALL=C sort
find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum
