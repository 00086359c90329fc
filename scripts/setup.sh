#!/usr/bin/env bash
# Installs what Tavolex needs from Debian's packages, builds it, and then runs
# the sample job ("run") or all tests ("test"), or builds the Debian package
# ("package"). Works as root without sudo and without a display.
set -euo pipefail

mode=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVOLEX_BUILD_DIR:-$root/build}

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev libxml2-dev libxml2-utils libgtest-dev
  breeze-icon-theme
  fonts-liberation2 fonts-dejavu-core fonts-roboto-unhinted
  ghostscript libgs-common poppler-utils time
  libqpdf-dev qpdf
  liblcms2-dev argyll icc-profiles-free
  cups-daemon cups-client cups-filters-core-drivers printer-driver-cups-pdf qt6-image-formats-plugins
  xvfb xauth
  dpkg-dev file appstream
)
# The package check needs lintian, nothing else does.
[ "$mode" != package ] || packages+=(lintian)
# Only the test that shows the showcase export in a browser needs chromium;
# without it that test is skipped.
[ "$mode" != test ] || packages+=(chromium)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The test command fails on any compiler warning; a user's build does not.
werror=OFF
[ "$mode" != test ] || werror=ON
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLEX_WERROR=$werror >/dev/null
# The main job needs the two programs only, not the test programs.
targets=()
[ "$mode" != run ] || targets=(--target tavolex tavolex-cli)
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"

case "$mode" in
  build) ;;
  run) exec bash "$root/scripts/run-sample.sh" "$build" ;;
  test)
    export QT_QPA_PLATFORM=offscreen
    ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
    ;;
  package)
    (cd "$build" && cpack -G DEB -B "$build/package" >/dev/null)
    deb=$(ls "$build"/package/tavolex_*.deb)
    lintian --fail-on error "$deb"
    echo "Paket: $deb"
    ;;
  *) echo "usage: $0 [build|run|test|package]" >&2; exit 2 ;;
esac
