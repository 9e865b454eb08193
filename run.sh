#!/usr/bin/env bash
# Installs what the build needs, builds the program (release, without tests or
# benchmarks) and starts it with the given options: the game, or, when the
# first argument is one of the installer's commands (install, list, dump,
# video), the installer and inspector.
# The build's progress goes to the terminal's error stream, so the program's
# own output stays clean; every run's build output is kept, appended, in
# build/run/build.log (the previous log moves to build.log.1 past 10 MB).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="$here/build/run"
log="$build/build.log"

# Asked again only when the list or the installed packages have changed.
checked="$build/.packages-checked"
if [ ! "$checked" -nt "$here/scripts/packages/build.txt" ] || [ ! "$checked" -nt /var/lib/dpkg/status ]; then
  "$here/scripts/install-deps" build
  mkdir -p "$build"
  touch "$checked"
fi

# Configured once; ninja itself runs cmake again when a CMakeLists changes.
if [ ! -f "$build/build.ninja" ]; then
  mkdir -p "$build"
  echo "configuring $build (the output is in $log)" >&2
  if ! cmake -S "$here" --preset run >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "configuring failed; the whole log is $log" >&2
    exit 1
  fi
fi

# The first line is the game; the installer's commands start their own line.
case "${1:-}" in
  install | list | dump | video) wanted=saltmarch_extract ;;
  *) wanted=$(head -n 1 "$build/programs.txt" | cut -d ' ' -f 1) ;;
esac
target=""
program=""
while read -r name path; do
  if [ "$name" = "$wanted" ]; then
    target=$name
    program=$path
  fi
done <"$build/programs.txt"
if [ -z "$target" ]; then
  echo "run.sh: no program $wanted in $build/programs.txt" >&2
  exit 1
fi

# ninja would start a job per core; a first build's units take up to about
# 2 GB each, so no more jobs start than the free memory holds (the saved-record
# and JSON units have their own, smaller pool on top).
jobs=$(nproc)
free_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
if [ -n "$free_kb" ]; then
  fit=$((free_kb / (2 << 20)))
  [ "$fit" -ge 1 ] || fit=1
  [ "$fit" -ge "$jobs" ] || jobs=$fit
fi

# ninja's lines go to the terminal and the log as they come; a build with
# nothing to do shows and keeps nothing.
if [ -f "$log" ] && [ "$(stat -c %s "$log")" -gt $((10 << 20)) ]; then mv -f "$log" "$log.1"; fi
stamp="=== $(date '+%F %T') ninja $target"
if ! ninja -C "$build" -j "$jobs" "$target" 2>&1 | awk -v logfile="$log" -v header="$stamp" '
  !working && /^ninja: Entering directory|Re-checking globbed directories|^ninja: no work to do/ {
    held = held $0 "\n"
    next
  }
  !working {
    working = 1
    printf "%s\n%s", header, held >>logfile
    printf "%s", held >"/dev/stderr"
  }
  { print >>logfile; fflush(logfile); print >"/dev/stderr"; fflush("/dev/stderr") }'; then
  echo "build failed; the whole log is $log" >&2
  exit 1
fi
exec "$program" "$@"
