#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent and non-interactive: it only calls apt when something is missing.
#   tools/install-deps.sh        the desktop build
#   tools/install-deps.sh web    that, and the browser build's (tools/web.sh): Emscripten,
#                                Chromium, Node, and Debian's source packages' index
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config python3
  libbullet-dev libsdl2-dev libepoxy-dev libsqlite3-dev zlib1g-dev nlohmann-json3-dev libtweeny-dev
  libglm-dev libspdlog-dev libfmt-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 libglx-mesa0 xdg-utils
  clang libclang-rt-dev
  dpkg-dev appstream lintian desktop-file-utils
)

web=0
if [ "${1:-}" = web ]; then
  web=1
  packages+=(emscripten node-acorn binaryen chromium tcl)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# Bullet, SDL2 and SQLite for WebAssembly are built from Debian's own source packages:
# apt needs a deb-src entry beside each deb one.
if [ $web -eq 1 ] && ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  src=/etc/apt/sources.list.d/debian.sources
  [ -f "$src" ] || { echo "no $src to take a deb-src entry from" >&2; exit 1; }
  sed -E 's/^Types:.*/Types: deb-src/' "$src" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/bayline-src.sources >/dev/null
  "${sudo_cmd[@]}" apt-get update -q
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
