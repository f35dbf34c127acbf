#!/usr/bin/env bash
# Whole-process figures of the bayline executable under Xvfb and Mesa's llvmpipe at 1280x720,
# in one run:
#   - first frame on screen, ms from the start of the process (the game's own start scene);
#   - the idle menu and a level driven by the autopilot (--autodrive), each at the 60 fps cap:
#     CPU as a share of one core over SECONDS s, resident memory at the end of that time,
#     frame time median and p99 (the frame's own work; the sleep to the cap left out),
#     triangles and draw calls of the last frame;
#   - the frame rate that level reaches with the cap lifted (every frame drawn).
# With --versus EXE a second bayline (an older build, say) is measured in the same run, turn
# about with the first, so both see the same load. With --peer, and Extreme Tux Racer
# (Debian's extremetuxracer) installed, its menu and a practice race are measured alike.
# The driver's own floor at that size (BUILD_DIR/driver_floor: a clear and 0, 1 or 3
# full-screen layers of the simplest shading, at 60 fps) is measured in the same run.
# With --cores N every program runs on the first N cores only (taskset), and llvmpipe draws
# with N threads: a small machine's view.
#
# Usage: bench/presentation_bench.sh [BUILD_DIR] [--versus EXE] [--peer] [--level MODE:N] [--cores N]
#   BUILD_DIR      default build/default (the bayline target built; driver_floor too, if
#                  the floor is wanted)
#   RUNS           each figure is taken RUNS times (default 3): the median is shown, and the
#                  spread (lowest to highest) in brackets
#   BENCH_SECONDS  how long CPU is counted (default 10)
# Other engineers' builds disturb CPU figures: compare only figures of the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default versus="" peer=0 level="Career:9" cores=""
while [ $# -gt 0 ]; do
  case "$1" in
    --versus) versus="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    --peer) peer=1; shift ;;
    --level) level="$2"; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    *) build="$1"; shift ;;
  esac
done
runs="${RUNS:-3}"
secs="${BENCH_SECONDS:-10}"
exe="$build/bayline"
[ -x "$exe" ] || { echo "no $exe: build the bayline target first" >&2; exit 1; }
[ -z "$versus" ] || [ -x "$versus" ] || { echo "--versus $versus is not an executable" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (tools/install-deps.sh)" >&2; exit 1; }
mode="${level%%:*}" levelNo="${level##*:}"
etr=/usr/games/etr
if [ "$peer" = 1 ] && [ ! -x "$etr" ]; then
  echo "(--peer: extremetuxracer is not installed; measuring bayline alone)" >&2
  peer=0
fi

display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work="$(mktemp -d)"
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
hz="$(getconf CLK_TCK)"
pin=()
if [ -n "$cores" ]; then
  pin=(taskset -c "0-$((cores - 1))")
  export LP_NUM_THREADS="$cores"
fi
floor="$build/driver_floor"

# "median [low-high]" of the numbers on stdin; "-" when there are none.
stats() {
  sort -n | awk '{v[NR]=$1} END {
    if (NR == 0) { printf "-"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    if (NR == 1) printf "%.1f", m; else printf "%.1f [%.1f-%.1f]", m, v[1], v[NR] }'
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_mib() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# The figures are for the full picture: "Auto" graphics quality (the default) would step
# down on a slow machine, so each data folder asks for "High" (older builds ignore the key).
high() { mkdir -p "$work/data-$1"; "$2" --data-dir "$work/data-$1" prefs set Quality 2 >/dev/null 2>&1 || true; }

# measure NAME EXE ARGS...: runs it for SECS s after a 3 s start, notes CPU and memory in
# $work/NAME.*, and its --stats lines.
measure() {
  local name="$1" bin="$2"; shift 2
  high "$name" "$bin"
  "${pin[@]}" "$bin" --data-dir "$work/data-$name" --mute --stats --seconds $((secs + 4)) "$@" 2>"$work/err" >/dev/null &
  local pid=$!
  sleep 3
  local t0; t0=$(cpu_ticks "$pid")
  sleep "$secs"
  local t1; t1=$(cpu_ticks "$pid")
  rss_mib "$pid" >>"$work/$name.rss"; echo >>"$work/$name.rss"
  wait "$pid" || true
  echo "$t0 $t1 $hz $secs" | awk '{printf "%.1f\n", ($2 - $1) / $3 / $4 * 100}' >>"$work/$name.cpu"
  sed -n 's/.*frame time \([0-9.]*\) ms median, \([0-9.]*\) ms p99.*/\1 \2/p' "$work/err" >>"$work/$name.ft"
  sed -n 's/.*last frame \([0-9]*\) triangles in \([0-9]*\) draw calls.*/\1 \2/p' "$work/err" >>"$work/$name.tri"
}

first_frame() {
  local name="$1" bin="$2"
  high "$name" "$bin"
  "${pin[@]}" "$bin" --data-dir "$work/data-$name" --mute --frames 2 --stats 2>&1 |
    sed -n 's/.*first frame on screen after \([0-9.]*\) ms.*/\1/p' >>"$work/$name.first"
}

uncapped() {
  local name="$1" bin="$2"
  high "$name" "$bin"
  "${pin[@]}" "$bin" --data-dir "$work/data-$name" --mute --redraw --fps 1000 --no-vsync --seconds 6 --stats \
    --mode "$mode" --level "$levelNo" --autodrive 2>&1 |
    sed -n 's/.*drawn frames took \([0-9.]*\) ms each.*/\1/p' | awk '$1 > 0 {printf "%.1f\n", 1000 / $1}' >>"$work/$name.fps"
}

# The peer: its menu as it starts, then a practice race on its first course (Return through
# the menus), measured the same way.
peer_run() {
  local home="$work/etr-home"
  touch "$work/peer-race.cpu" "$work/peer-race.rss"
  mkdir -p "$home"
  HOME="$home" "${pin[@]}" "$etr" >/dev/null 2>&1 &
  local pid=$!
  sleep 4
  local t0; t0=$(cpu_ticks "$pid"); sleep "$secs"; local t1; t1=$(cpu_ticks "$pid")
  echo "$t0 $t1 $hz $secs" | awk '{printf "%.1f\n", ($2 - $1) / $3 / $4 * 100}' >>"$work/peer-menu.cpu"
  rss_mib "$pid" >>"$work/peer-menu.rss"; echo >>"$work/peer-menu.rss"
  local menuRss; menuRss=$(rss_mib "$pid")
  python3 bench/xkeys.py Return:2 Return:2 Return:2 Return:6 || true
  # A race loads its course (some 40 MiB more); where a key was lost, Return again.
  local tries=0
  while awk -v r="$(rss_mib "$pid")" -v m="$menuRss" 'BEGIN { exit !(r < m + 20) }' && [ $tries -lt 4 ]; do
    python3 bench/xkeys.py Return:4 || true
    tries=$((tries + 1))
  done
  if awk -v r="$(rss_mib "$pid")" -v m="$menuRss" 'BEGIN { exit !(r < m + 20) }'; then
    echo "(the peer's race did not start in this run: not counted)" >&2
  else
    t0=$(cpu_ticks "$pid"); sleep "$secs"; t1=$(cpu_ticks "$pid")
    echo "$t0 $t1 $hz $secs" | awk '{printf "%.1f\n", ($2 - $1) / $3 / $4 * 100}' >>"$work/peer-race.cpu"
    rss_mib "$pid" >>"$work/peer-race.rss"; echo >>"$work/peer-race.rss"
  fi
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
}

floor_run() {
  for layers in 0 1 3; do
    "${pin[@]}" "$floor" --layers "$layers" --seconds "$secs" >"$work/floor.out"
    sed -n 's/.*CPU \([0-9.]*\) % of a core.*/\1/p' "$work/floor.out" >>"$work/floor-$layers.cpu"
    sed -n 's/.*resident \([0-9.]*\) MiB.*/\1/p' "$work/floor.out" >>"$work/floor.rss"
  done
}

names=(this)
declare -A bins=([this]="$exe")
[ -n "$versus" ] && names+=(versus) && bins[versus]="$versus"

echo "presentation bench: $(nproc) cores${cores:+ (run on $cores of them, llvmpipe with $cores threads)}, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; Xvfb 1280x720, llvmpipe; $runs runs, CPU over $secs s"
for _ in $(seq "$runs"); do
  for n in "${names[@]}"; do
    first_frame "$n" "${bins[$n]}"
    measure "$n-menu" "${bins[$n]}" --scene Menu
    measure "$n-level" "${bins[$n]}" --mode "$mode" --level "$levelNo" --autodrive
    uncapped "$n" "${bins[$n]}"
  done
  [ "$peer" = 1 ] && peer_run
  [ -x "$floor" ] && floor_run
done

col() { awk -v c="$1" '{print $c}' "$2" 2>/dev/null | stats; }
for n in "${names[@]}"; do
  echo
  echo "== ${bins[$n]}"
  echo "first frame on screen:       $(stats <"$work/$n.first") ms"
  for what in menu level; do
    f="$work/$n-$what"
    label=$([ "$what" = menu ] && echo "idle menu, 60 fps cap:" || echo "$mode $levelNo, autodrive, 60 fps:")
    printf '%-29s CPU %s %% of a core; memory %s MiB; frame %s ms median, %s ms p99; %s triangles, %s draw calls\n' \
      "$label" "$(stats <"$f.cpu")" "$(grep . "$f.rss" | stats)" "$(col 1 "$f.ft")" "$(col 2 "$f.ft")" \
      "$(col 1 "$f.tri")" "$(col 2 "$f.tri")"
  done
  echo "uncapped, $mode $levelNo:          $(stats <"$work/$n.fps") frames a second"
done
if [ "$peer" = 1 ]; then
  echo
  echo "== peer: Extreme Tux Racer ($etr)"
  echo "menu:                          CPU $(stats <"$work/peer-menu.cpu") % of a core; memory $(grep . "$work/peer-menu.rss" | stats) MiB"
  echo "practice race:                 CPU $(stats <"$work/peer-race.cpu") % of a core; memory $(grep . "$work/peer-race.rss" | stats) MiB"
fi
if [ -x "$floor" ]; then
  echo
  echo "== the driver's floor at 60 fps ($floor)"
  echo "clear and present:             CPU $(stats <"$work/floor-0.cpu") % of a core"
  echo "and one full-screen layer:     CPU $(stats <"$work/floor-1.cpu") % of a core"
  echo "and three full-screen layers:  CPU $(stats <"$work/floor-3.cpu") % of a core"
  echo "memory, one shader drawing:    $(stats <"$work/floor.rss") MiB"
fi
echo
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
