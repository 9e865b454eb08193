#!/bin/bash
# Runs inside xvfb-run: starts the window driver, then grabs, moves, resizes
# and interrupts it as a player and a window manager would.
#   window_session.sh <driver> <data folder> <out folder>
set -u
# Job control: a background job of a script would otherwise ignore SIGINT.
set -m
driver=$1 data=$2 out=$3
export SDL_AUDIODRIVER=dummy
"$driver" "$data" "$out" >"$out/driver.log" 2>&1 &
pid=$!
wait_for() {
    for _ in $(seq 1 400); do
        [ -e "$1" ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
fail() {
    echo "$1" >"$out/failure"
    kill -INT "$pid" 2>/dev/null
    exit 1
}
wait_for "$out/ready" || fail "driver did not start"
window=$(xdotool search --sync --name '^Saltmarch' | head -n 1)
[ -n "$window" ] || fail "no window"
dump() {
    kill -USR1 "$pid"
    wait_for "$out/frame_$1.done" || fail "no frame $1"
}
grab() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    ffmpeg -hide_banner -loglevel error -nostdin -y -f x11grab -video_size "${WIDTH}x${HEIGHT}" \
        -i "$DISPLAY+$X,$Y" -frames:v 1 -update 1 "$out/grab_$1.png" || fail "no grab $1"
}
sleep 0.5
xdotool mousemove --window "$window" 200 150
sleep 0.3
dump 1
grab 1
kill -USR2 "$pid"
xdotool mousemove --window "$window" 400 300
sleep 0.3
dump 2
kill -USR2 "$pid"
xdotool windowsize "$window" 900 600
sleep 0.8
dump 3
grab 3
kill -USR2 "$pid"
sleep 2
dump 4
kill -USR2 "$pid"
kill -INT "$pid"
wait "$pid"
echo $? >"$out/status"
