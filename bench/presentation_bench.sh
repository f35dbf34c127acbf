#!/usr/bin/env bash
# Whole-process figures of the bayline executable under Xvfb and Mesa's llvmpipe:
#   1. time from start to the first presented frame (the game's own start scene, and a 3D fixture)
#   2. resident memory after 10 s in a scene (total, and the part that is not shared library code)
#   3. CPU use of an idle scene with the frame cap (60 fps)
#   4. frame time of a 3D fixture at 1280x720, drawing every frame as fast as it can
# Usage: bench/presentation_bench.sh [BUILD_DIR]   (default build/default; needs xvfb-run's Xvfb)
# Each figure is taken RUNS times (default 5); the median and the best are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
exe="$build/bayline"
runs="${RUNS:-5}"
[ -x "$exe" ] || { echo "no $exe: build the bayline target first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (tools/install-deps.sh)" >&2; exit 1; }

display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
data="$(mktemp -d)"
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
sleep 1
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
hz="$(getconf CLK_TCK)"

stats() {  # median and best of numbers on stdin
  sort -n | awk '{v[NR]=$1} END {m=(NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2; printf "median %.1f, best %.1f", m, v[1]}'
}

first_frame() {
  for _ in $(seq "$runs"); do
    "$exe" --data-dir "$data" --mute --frames 2 --stats "$@" 2>&1 |
      sed -n 's/.*first frame on screen after \([0-9.]*\) ms.*/\1/p'
  done | stats
}
echo "first presented frame, ms from start: start scene $(first_frame); 3D fixture $(first_frame --scene fixtures/render)"

# Memory and idle CPU: the menu fixture stands still, so the renderer leaves the screen alone.
rss=() anon=() cpu=()
for _ in $(seq "$runs"); do
  "$exe" --data-dir "$data" --scene fixtures/menu --seconds 13 >/dev/null 2>&1 &
  pid=$!
  sleep 3
  t0=$(awk '{print $14+$15}' "/proc/$pid/stat")
  sleep 7
  t1=$(awk '{print $14+$15}' "/proc/$pid/stat")
  rss+=("$(awk '/VmRSS/ {print $2/1024}' "/proc/$pid/status")")
  anon+=("$(awk '/RssAnon/ {print $2/1024}' "/proc/$pid/status")")
  cpu+=("$(echo "$t0 $t1 $hz" | awk '{print ($2-$1)/$3/7*100}')")
  wait "$pid"
done
echo "resident memory after 10 s in the menu fixture, MiB: total $(printf '%s\n' "${rss[@]}" | stats); not shared code $(printf '%s\n' "${anon[@]}" | stats)"
echo "CPU of the idle menu fixture at the 60 fps cap, % of one core: $(printf '%s\n' "${cpu[@]}" | stats)"

frame_time() {
  for _ in $(seq "$runs"); do
    "$exe" --data-dir "$data" --mute --redraw --fps 1000 --no-vsync --seconds 4 --stats "$@" 2>&1 |
      sed -n 's/.*drawn frames took \([0-9.]*\) ms each.*/\1/p'
  done | stats
}
echo "frame time at 1280x720 under llvmpipe, ms: 3D fixture $(frame_time --scene fixtures/render); menu fixture $(frame_time --scene fixtures/menu)"
