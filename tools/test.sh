#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
# Usage: tools/test.sh [preset]   (presets: ci (default), asan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"
tools/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
