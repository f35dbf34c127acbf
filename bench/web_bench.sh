#!/usr/bin/env bash
# The browser build beside the desktop build (see bench/web_bench.mjs for what is measured).
#   bench/web_bench.sh            (tools/web.sh bench builds the browser build first)
#   RUNS=5 BENCH_SECONDS=20 bench/web_bench.sh
# The desktop figures come from build/ci/bayline (built here when missing), under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${DESKTOP:-build/ci/bayline}
if [ ! -x "$exe" ]; then
  cmake --preset ci >/dev/null
  cmake --build --preset ci -j "${BAYLINE_JOBS:-4}" --target bayline
fi
[ -f build/web/site/index.html ] || { echo "no browser build: run tools/web.sh" >&2; exit 2; }
exec node bench/web_bench.mjs build/web/site "$exe"
