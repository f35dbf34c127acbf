#!/usr/bin/env bash
# Whole-process figures of the bayline executable under Xvfb and Mesa's llvmpipe at 1280x720,
# beside a peer (Extreme Tux Racer, Debian's extremetuxracer) and the driver's own floor
# (BUILD_DIR/driver_floor: a clear and 0, 1 or 3 full-screen layers of the simplest shading,
# at exactly 60 fps), all in one run and interleaved round by round, so each round's figures
# saw the same load. The load (uptime) is printed at the start of each round.
#
# It leads with the figures that resist load:
#   - CPU per drawn frame with llvmpipe on one thread (LP_NUM_THREADS=1), for the idle menu,
#     a level driven by the autopilot (--autodrive), the peer's menu and race, and the floor:
#     the process's CPU over a span divided by the frames it presented in that span (counted
#     by a small preloaded library around SDL_GL_SwapWindow and glXSwapBuffers);
#   - ratios paired within a round: game over peer, game over floor.
# Then, as each program runs by itself (the game choosing its own renderer threads): CPU as
# a share of one core at the 60 fps cap, frame rate, resident memory, the game's frame time
# median and p99, first frame on screen, and the level's frame rate with the cap lifted.
#
# The peer runs with a null audio driver (ALSOFT_DRIVERS=null: with no sound device its
# OpenAL otherwise prints errors in a loop, which costs CPU and stalls its race); its race is
# reached through its menus with Return, checked by the memory its course loads, retried,
# and a round where it did not start says why and is not counted.
#
# Usage: bench/presentation_bench.sh [BUILD_DIR] [--versus EXE] [--no-peer] [--level MODE:N] [--cores N]
#   BUILD_DIR      default build/default (the bayline and driver_floor targets built)
#   --versus EXE   a second bayline (an older build, say) measured in the same rounds
#   --cores N      every program on the first N cores only (taskset); llvmpipe with N threads
#                  where a figure is not the one-thread one
#   RUNS           rounds (default 3): medians shown, the spread (lowest-highest) in brackets
#   BENCH_SECONDS  how long each figure's CPU is counted (default 6)
# The peer is installed with apt-get if missing and the bench runs as root.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default versus="" peer=1 level="Career:9" cores=""
while [ $# -gt 0 ]; do
  case "$1" in
    --versus) versus="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    --no-peer) peer=0; shift ;;
    --peer) peer=1; shift ;;
    --level) level="$2"; shift 2 ;;
    -h|--help) sed -n '2,29p' "$0"; exit 0 ;;
    *) build="$1"; shift ;;
  esac
done
runs="${RUNS:-3}"
secs="${BENCH_SECONDS:-6}"
exe="$build/bayline"
floor="$build/driver_floor"
[ -x "$exe" ] || { echo "no $exe: build the bayline target first" >&2; exit 1; }
[ -x "$floor" ] || { echo "no $floor: build the driver_floor target first" >&2; exit 1; }
[ -z "$versus" ] || [ -x "$versus" ] || { echo "--versus $versus is not an executable" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (tools/install-deps.sh)" >&2; exit 1; }
command -v cc >/dev/null || { echo "no C compiler (cc) for the frame counter" >&2; exit 1; }
mode="${level%%:*}" levelNo="${level##*:}"
etr=/usr/games/etr
if [ "$peer" = 1 ] && [ ! -x "$etr" ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "(installing the peer: apt-get install extremetuxracer)" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q extremetuxracer >/dev/null 2>&1 || true
  fi
  if [ ! -x "$etr" ]; then
    echo "(the peer is not installed and could not be: measuring bayline alone)" >&2
    peer=0
  fi
fi

work="$(mktemp -d)"
xvfb=""
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/swap_count.so" bench/floor/swap_count.c -ldl

# The server picks a display no one holds and writes its number once it listens.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")" SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
hz="$(getconf CLK_TCK)"
pin=()
shippedThreads=()
if [ -n "$cores" ]; then
  pin=(taskset -c "0-$((cores - 1))")
  shippedThreads=(LP_NUM_THREADS="$cores")
fi

# "median [low-high]" of the numbers on stdin; "-" when there are none.
stats() {
  sort -g | awk '{v[NR]=$1} END {
    if (NR == 0) { printf "-"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    if (NR == 1) printf "%.2f", m; else printf "%.2f [%.2f-%.2f]", m, v[1], v[NR] }'
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_mib() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
swaps() { od -An -t u8 "$1" 2>/dev/null | tr -d ' ' || echo 0; }

# sample KEY PID COUNTFILE: over BENCH_SECONDS s appends to $work/KEY.{cpu,fps,mspf,rss}
# the process's CPU (% of a core), frames a second, ms of CPU per presented frame, memory.
sample() {
  local key="$1" pid="$2" count="$3"
  local t0 f0 t1 f1 rss cpu fps mspf
  t0=$(cpu_ticks "$pid" 2>/dev/null) || t0=""
  f0=$(swaps "$count")
  sleep "$secs"
  t1=$(cpu_ticks "$pid" 2>/dev/null) || t1=""
  f1=$(swaps "$count")
  rss=$(rss_mib "$pid" 2>/dev/null) || rss=""
  if [ -z "$t0" ] || [ -z "$t1" ] || [ -z "$rss" ]; then
    echo "  $key: the program ended before its span was counted ($(tail -n1 "$work/err" 2>/dev/null)): not counted" >&2
    return 0
  fi
  cpu=$(awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$secs" 'BEGIN {printf "%.1f", (b - a) / hz / s * 100}')
  fps=$(awk -v a="$f0" -v b="$f1" -v s="$secs" 'BEGIN {printf "%.1f", (b - a) / s}')
  mspf=$(awk -v a="$t0" -v b="$t1" -v hz="$hz" -v f0="$f0" -v f1="$f1" \
    'BEGIN {if (f1 > f0) printf "%.2f", (b - a) / hz * 1000 / (f1 - f0)}')
  # every round's figures, and this round's own apart for the ratios paired within it
  mkdir -p "$work/now"
  for x in rss cpu fps mspf; do
    [ -n "${!x}" ] || continue
    echo "${!x}" >>"$work/$key.$x"
    echo "${!x}" >"$work/now/$key.$x"
  done
}

# The figures are for the full picture: "Auto" graphics quality (the default) would step
# down on a slow machine, so each data folder asks for "High" (older builds ignore the key).
high() { mkdir -p "$work/data-$1"; "$2" --data-dir "$work/data-$1" prefs set Quality 2 >/dev/null 2>&1 || true; }

# game KEY EXE THREADS ARGS...: the game for 3 s of start and one sample; its --stats lines
# give the frame time.
game() {
  local key="$1" bin="$2" threads="$3"; shift 3
  local env=()
  [ "$threads" = one ] && env=(LP_NUM_THREADS=1)
  [ "$threads" = shipped ] && env=("${shippedThreads[@]}")
  high "$key" "$bin"
  : >"$work/count"
  env "${env[@]}" SWAP_COUNT_FILE="$work/count" LD_PRELOAD="$work/swap_count.so" "${pin[@]}" \
    "$bin" --data-dir "$work/data-$key" --mute --stats --seconds $((secs + 4)) "$@" 2>"$work/err" >/dev/null &
  local pid=$!
  sleep 3
  sample "$key" "$pid" "$work/count"
  wait "$pid" || true
  sed -n 's/.*frame time \([0-9.]*\) ms median, \([0-9.]*\) ms p99.*/\1 \2/p' "$work/err" >>"$work/$key.ft"
  sed -n 's/.*last frame \([0-9]*\) triangles in \([0-9]*\) draw calls.*/\1 \2/p' "$work/err" >>"$work/$key.tri"
}

first_frame() {
  local key="$1" bin="$2"
  high "$key" "$bin"
  env "${shippedThreads[@]}" "${pin[@]}" "$bin" --data-dir "$work/data-$key" --mute --frames 2 --stats 2>&1 |
    sed -n 's/.*first frame on screen after \([0-9.]*\) ms.*/\1/p' >>"$work/$key.first"
}

uncapped() {
  local key="$1" bin="$2"
  high "$key" "$bin"
  env "${shippedThreads[@]}" "${pin[@]}" "$bin" --data-dir "$work/data-$key" --mute --redraw --fps 1000 --no-vsync \
    --seconds "$secs" --stats --mode "$mode" --level "$levelNo" --autodrive 2>&1 |
    sed -n 's/.*drawn frames took \([0-9.]*\) ms each.*/\1/p' | awk '$1 > 0 {printf "%.1f\n", 1000 / $1}' >>"$work/$key.fps-uncapped"
}

# peer PREFIX THREADS: its menu as it starts, then a practice race on its first course
# (Return through the menus), sampled alike.
peer_run() {
  local prefix="$1" threads="$2"
  local env=()
  [ "$threads" = one ] && env=(LP_NUM_THREADS=1)
  [ "$threads" = shipped ] && env=("${shippedThreads[@]}")
  local home="$work/etr-home"
  mkdir -p "$home"
  : >"$work/count"
  env "${env[@]}" HOME="$home" SWAP_COUNT_FILE="$work/count" LD_PRELOAD="$work/swap_count.so" "${pin[@]}" \
    "$etr" >"$work/etr.log" 2>&1 &
  local pid=$!
  sleep 3
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "  peer: it exited at its start ($(tail -n1 "$work/etr.log"))" >&2
    return
  fi
  sample "$prefix-menu" "$pid" "$work/count"
  local menuRss; menuRss=$(rss_mib "$pid")
  # A race loads its course (some 20 MiB more); where a key was lost, Return again.
  python3 bench/xkeys.py Return:1.5 Return:1.5 Return:1.5 Return:4 || true
  local tries=0
  while kill -0 "$pid" 2>/dev/null && awk -v r="$(rss_mib "$pid")" -v m="$menuRss" 'BEGIN { exit !(r < m + 12) }' &&
    [ $tries -lt 4 ]; do
    python3 bench/xkeys.py Return:3 || true
    tries=$((tries + 1))
  done
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "  peer: it exited on the way to its race ($(tail -n1 "$work/etr.log")): not counted" >&2
  elif awk -v r="$(rss_mib "$pid")" -v m="$menuRss" 'BEGIN { exit !(r < m + 12) }'; then
    echo "  peer: its race did not load after $((tries + 4)) presses of Return (memory $(rss_mib "$pid") MiB, menu $menuRss): not counted" >&2
  else
    sleep 1  # the course's first frames
    sample "$prefix-race" "$pid" "$work/count"
  fi
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
}

floor_run() {
  for layers in 0 1 3; do
    : >"$work/count"
    LP_NUM_THREADS=1 SWAP_COUNT_FILE="$work/count" LD_PRELOAD="$work/swap_count.so" "${pin[@]}" \
      "$floor" --layers "$layers" --seconds $((secs + 2)) >"$work/floor.out" &
    local pid=$!
    sleep 1.5
    sample "floor-$layers" "$pid" "$work/count"
    wait "$pid" || true
  done
}

# last KEY: the figure this round added (for the paired ratios), "" when none.
last() { grep . "$work/now/$1" 2>/dev/null | tail -n1; }
ratio() {  # ratio OUT A B: appends A/B of this round's last figures
  local a b; a=$(last "$2"); b=$(last "$3")
  [ -n "$a" ] && [ -n "$b" ] && awk -v a="$a" -v b="$b" 'BEGIN {if (b > 0) printf "%.3f\n", a / b}' >>"$work/$1" || true
}

names=(this)
declare -A bins=([this]="$exe")
[ -n "$versus" ] && names+=(versus) && bins[versus]="$versus"

echo "presentation bench: $(nproc) cores${cores:+ (run on $cores of them)}; Xvfb 1280x720 on $DISPLAY, llvmpipe; $runs rounds, CPU over $secs s; $mode $levelNo"
for round in $(seq "$runs"); do
  rm -rf "$work/now"
  echo "round $round:$(uptime | sed 's/.*load average/ load average/')"
  floor_run
  for n in "${names[@]}"; do
    game "$n-menu-1" "${bins[$n]}" one --scene Menu
    game "$n-level-1" "${bins[$n]}" one --mode "$mode" --level "$levelNo" --autodrive
  done
  [ "$peer" = 1 ] && peer_run peer-1 one
  for n in "${names[@]}"; do
    game "$n-menu" "${bins[$n]}" shipped --scene Menu
    game "$n-level" "${bins[$n]}" shipped --mode "$mode" --level "$levelNo" --autodrive
    first_frame "$n" "${bins[$n]}"
    uncapped "$n" "${bins[$n]}"
  done
  [ "$peer" = 1 ] && peer_run peer shipped
  for n in "${names[@]}"; do
    ratio "$n.r-menu-floor" "$n-menu-1.mspf" floor-1.mspf
    ratio "$n.r-level-floor" "$n-level-1.mspf" floor-1.mspf
    if [ "$peer" = 1 ]; then
      ratio "$n.r-menu-peer-1" "$n-menu-1.mspf" peer-1-menu.mspf
      ratio "$n.r-level-peer-1" "$n-level-1.mspf" peer-1-race.mspf
      ratio "$n.r-menu-peer" "$n-menu.cpu" peer-menu.cpu
      ratio "$n.r-level-peer" "$n-level.cpu" peer-race.cpu
    fi
    # memory above the floor's, both in this round
    a=$(last "$n-level.rss") b=$(last floor-1.rss)
    [ -n "$a" ] && [ -n "$b" ] && awk -v a="$a" -v b="$b" 'BEGIN {printf "%.1f\n", a - b}' >>"$work/$n.mem-above-floor"
    if [ -n "$versus" ] && [ "$n" = this ]; then
      ratio this.r-menu-versus this-menu-1.mspf versus-menu-1.mspf
      ratio this.r-level-versus this-level-1.mspf versus-level-1.mspf
    fi
  done
done

f() { if [ -s "$work/$1" ]; then grep . "$work/$1" | stats; else printf -- "-"; fi; }
col() { awk -v c="$1" '{print $c}' "$work/$2" 2>/dev/null | stats; }
echo
echo "== CPU per drawn frame, llvmpipe on one thread (ms; median [spread] over rounds)"
for n in "${names[@]}"; do
  printf '%-34s menu %s   %s %s %s\n' "${bins[$n]}:" "$(f "$n-menu-1.mspf")" "$mode" "$levelNo" "$(f "$n-level-1.mspf")"
done
[ "$peer" = 1 ] && printf '%-34s menu %s   race %s\n' "peer (Extreme Tux Racer):" "$(f peer-1-menu.mspf)" "$(f peer-1-race.mspf)"
printf '%-34s 0 layers %s   1 layer %s   3 layers %s\n' "driver floor:" "$(f floor-0.mspf)" "$(f floor-1.mspf)" "$(f floor-3.mspf)"
echo
echo "== ratios paired within each round (median [spread])"
for n in "${names[@]}"; do
  echo "${bins[$n]}:"
  echo "  per frame, one thread, over the floor's one layer:  menu $(f "$n.r-menu-floor")   level $(f "$n.r-level-floor")"
  if [ "$peer" = 1 ]; then
    echo "  per frame, one thread, over the peer:              menu $(f "$n.r-menu-peer-1")   level/race $(f "$n.r-level-peer-1")"
    echo "  CPU as each runs by itself, over the peer:         menu $(f "$n.r-menu-peer")   level/race $(f "$n.r-level-peer")"
  fi
  [ "$n" = this ] && [ -n "$versus" ] && echo "  per frame, one thread, over $versus:  menu $(f this.r-menu-versus)   level $(f this.r-level-versus)"
  echo "  resident memory in the level above the floor's:    $(f "$n.mem-above-floor") MiB"
done
echo
echo "== as each runs by itself${cores:+ (llvmpipe with $cores threads)}: CPU % of a core, fps, memory MiB"
for n in "${names[@]}"; do
  echo "${bins[$n]}:"
  for what in menu level; do
    k="$n-$what"
    label=$([ "$what" = menu ] && echo "idle menu:" || echo "$mode $levelNo autodrive:")
    printf '  %-20s CPU %s; %s fps; memory %s; frame %s ms median, %s ms p99; %s triangles, %s draw calls\n' \
      "$label" "$(f "$k.cpu")" "$(f "$k.fps")" "$(f "$k.rss")" "$(col 1 "$k.ft")" "$(col 2 "$k.ft")" \
      "$(col 1 "$k.tri")" "$(col 2 "$k.tri")"
  done
  echo "  first frame on screen: $(f "$n.first") ms; uncapped $mode $levelNo: $(f "$n.fps-uncapped") fps"
done
if [ "$peer" = 1 ]; then
  echo "peer (Extreme Tux Racer):"
  echo "  menu:                CPU $(f peer-menu.cpu); $(f peer-menu.fps) fps; memory $(f peer-menu.rss)"
  echo "  practice race:       CPU $(f peer-race.cpu); $(f peer-race.fps) fps; memory $(f peer-race.rss) ($(grep -c . "$work/peer-race.cpu" 2>/dev/null || echo 0) of $runs rounds reached it)"
fi
echo "driver floor (one thread): 0 / 1 / 3 layers CPU $(f floor-0.cpu) / $(f floor-1.cpu) / $(f floor-3.cpu); $(f floor-1.fps) fps; memory $(f floor-1.rss)"
echo
echo "load at the end:$(uptime | sed 's/.*load average/ load average/')"
