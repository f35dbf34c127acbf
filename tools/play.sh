#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to bayline.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target bayline
exec build/default/bayline "$@"
