#!/usr/bin/env bash
# Builds the Debian package from the ci build (only the game itself, which the test run has
# built already), checks it (lintian, appstreamcli, desktop-file-validate), installs it,
# starts the installed game the way the menu entry does, headless over one level, and
# removes it again, checking that nothing of it is left.
# Usage: tools/package.sh            (installing needs root, or sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci --target bayline bl_packaging_docs -j "$(nproc)"
rm -f build/ci/bayline_*.deb
(cd build/ci && cpack -G DEB >/dev/null)
deb=$(ls build/ci/bayline_*.deb)
echo "package: $deb, $(du -k "$deb" | cut -f1) KiB"

appstreamcli validate --no-net packaging/app.bayline.Bayline.metainfo.xml
desktop-file-validate packaging/app.bayline.Bayline.desktop
# Errors and warnings fail; the few informational tags left are explained in packaging/README.md.
lintian --fail-on error,warning "$deb"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "./$deb" >/dev/null
files=$(dpkg -L bayline)
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/app.bayline.Bayline.desktop)
data=$(mktemp -d)
# From another folder, so nothing of the source tree can stand in for the installed content,
# with a desktop session's PATH (Debian's puts /usr/games on it; root's shells do not).
(cd / && export PATH="/usr/games:$PATH" && env -u BAYLINE_CONTENT_DIR $exec_line --version &&
  env -u BAYLINE_CONTENT_DIR $exec_line --headless --data-dir "$data" --mode Career --level 1 \
    --autoplay --exit-on-cleared --mute)
echo "installed game cleared Career 1"
"${sudo_cmd[@]}" apt-get remove --purge -y -q bayline >/dev/null
left=0
while read -r f; do
  if [ -f "$f" ] || [ -L "$f" ]; then echo "left behind: $f"; left=1; fi
done <<<"$files"
rm -rf "$data"
[ "$left" -eq 0 ] && echo "removed cleanly"
