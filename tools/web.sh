#!/usr/bin/env bash
# The browser build: installs what is missing (tools/install-deps.sh web), builds Bullet, SDL2
# and SQLite for WebAssembly from Debian's source packages once (kept in build/web/deps), then
# the game into build/web/site, a folder any static web server can serve.
#   tools/web.sh          build
#   tools/web.sh serve    build, then serve it on http://127.0.0.1:8080/ (PORT=... for another)
#   tools/web.sh test     build, then check it in headless Chromium (tools/web/browser-test.mjs)
#   tools/web.sh bench    build, then measure it beside the desktop build (bench/web_bench.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-build}
case "$what" in build|serve|test|bench) ;; *) echo "usage: tools/web.sh [build|serve|test|bench]" >&2; exit 2 ;; esac

tools/install-deps.sh web
# Debian's emscripten runs its JavaScript tools on Debian's node modules (acorn).
NODE_PATH=$(dirname "$(dpkg -L node-acorn | grep '/acorn$' | head -1)")
export NODE_PATH
jobs=${BAYLINE_JOBS:-$(nproc)}
BAYLINE_JOBS=$jobs tools/web/build-libs.sh build/web/deps
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "built: build/web/site"

node_tools() {  # puppeteer-core, from the npm registry; it drives Debian's chromium
  if [ ! -d tools/web/node_modules/puppeteer-core ]; then
    (cd tools/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
}

case "$what" in
  serve) exec python3 tools/web/serve.py --port "${PORT:-8080}" build/web/site ;;
  test) node_tools; exec node tools/web/browser-test.mjs build/web/site ;;
  bench) node_tools; exec bench/web_bench.sh ;;
esac
