#!/usr/bin/env bash
# Runs the commands that README.md gives for the synthetic world and for the
# installer and inspector, as written, in a fresh copy of the repository (its
# tracked and new files, no build folder), the way a newcomer meets them:
# each must succeed. ~ is a home folder of the run's own, and the README's
# /tmp/ and /media/cdrom (the CD) are folders of the run's own too.
# A game line (`./run.sh --data ...`) runs the game program given as the
# second argument, the one this test run built, rather than a release build
# of the whole game once more; without it such a line is built and run as
# written.
# Usage: tests/readme_commands.sh [repository [game program]]   (default: the one holding this script)
set -euo pipefail
source_dir=$(cd "${1:-$(dirname "$0")/..}" && pwd)
game_program=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy="$work/saltmarch"
mkdir -p "$copy" "$work/home" "$work/tmp"

(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard) |
  (cd "$source_dir" && tar --null --ignore-failed-read -T - -cf - 2>/dev/null) |
  tar -xf - -C "$copy"

# The indented command lines of one README section.
commands_of() {
  awk -v title="$1" '
    /^## / { inside = ($0 == "## " title); next }
    inside && /^    [^ ]/ { sub(/^    /, ""); print }' "$copy/README.md"
}
world=$(commands_of "A game world without the CD")
inspector=$(commands_of "The installer and inspector")
if [ -z "$world" ] || [ -z "$inspector" ]; then
  echo "readme_commands: README.md has no commands under the expected titles" >&2
  exit 1
fi

log="$work/command.log"
count=0
run() {
  local line=$1 command
  command=${line//\/media\/cdrom/\/tmp\/harrowmere-cd}
  command=${command//\/tmp\//$work\/tmp\/}
  if [ -n "$game_program" ] && [[ $command == "./run.sh --data "* ]]; then
    command="SDL_AUDIODRIVER=dummy '$game_program' ${command#./run.sh }"
  fi
  echo "readme_commands: $line"
  if ! (cd "$copy" && HOME="$work/home" bash -euo pipefail -c "$command") >"$log" 2>&1 </dev/null; then
    tail -n 40 "$log" >&2
    echo "readme_commands: failed: $line" >&2
    exit 1
  fi
  count=$((count + 1))
}
# The world first: the installer's commands install its CD.
while IFS= read -r line; do run "$line"; done <<<"$world"
while IFS= read -r line; do run "$line"; done <<<"$inspector"
# run.sh's own path through the installer's line; the game's line would
# build the whole game once more, in release, beside the test run, while
# test.sh's g++ build already compiles every unit of it.
run "./run.sh dump --help"

# What the commands were to make is there.
home="$work/home/harrowmere"
for made in "$home/maplib.dkx" "$home/data/objects.dkx" "$home/video/intro.avi" \
  "$copy/frames/intro_00000.png" "$copy/frames/intro_00025.png" \
  "$work/tmp/harrowmere-menu.png" "$work/tmp/harrowmere-game.png"; do
  if [ ! -f "$made" ]; then
    echo "readme_commands: missing after the commands: ${made#"$work"/}" >&2
    exit 1
  fi
done
for folder in out ships; do
  if [ -z "$(ls -A "$copy/$folder")" ]; then
    echo "readme_commands: $folder/ is empty after the commands" >&2
    exit 1
  fi
done
echo "readme_commands: all $count commands worked"
