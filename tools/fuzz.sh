#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, ASan + UBSan) and runs each for a bounded time on
# the committed seed corpus. A crash fails the run and leaves its input in build/fuzz/crashes.
# Usage: tools/fuzz.sh [seconds per fuzzer]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
tools/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
# A budget per input. The heaviest input the load limits let through (100000 objects, a heap
# of 512 bodies) peaks at about 180 MB and 1.6 s here; a fuzzer's own peak is about 120 MB
# with ASan's quarantine held to 16 MB. Beyond the budget an input is a fault: a heap of 400
# bodies before the pair limit, or a load that multiplies its data, would have been one.
timeout=5
rss_mb=512
malloc_mb=128
crashes=build/fuzz/crashes
mkdir -p "$crashes"
status=0
for target in scene level catalogue input_script command_line replay; do
  found=$(mktemp -d)  # new inputs go here; the committed corpus is only read
  echo "fuzz_$target: ${seconds} s"
  if ! UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16 \
      "build/fuzz/fuzz_$target" "$found" "fuzz/corpus/$target" -max_total_time="$seconds" \
      -max_len=65536 -timeout="$timeout" -rss_limit_mb="$rss_mb" -malloc_limit_mb="$malloc_mb" \
      -artifact_prefix="$crashes/$target-" -print_final_stats=1 2>"build/fuzz/$target.log"; then
    echo "fuzz_$target found a fault (see build/fuzz/$target.log and $crashes)"
    tail -40 "build/fuzz/$target.log"
    status=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::new_units_added' "build/fuzz/$target.log" || true
  rm -rf "$found"
done
exit $status
