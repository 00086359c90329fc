#!/usr/bin/env bash
# The main job on the bundled sample data: with a display the program opens
# with the sample export imported; without one the same import runs headless
# and prints what it read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bin=$build/bin
sample=$root/examples/karlsruhe-hbf.csv

# The posters of the sample, one PDF per track.
mkdir -p "$build/out"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bin/tavolex-cli" print "$sample" --all --pdf "$build/out/plakat.pdf"
echo "Plakate des Beispiels (PDF): $build/out/plakat-*.pdf"
# The same poster with the sample banner, through PostScript and Ghostscript.
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bin/tavolex-cli" print "$sample" --track "ohne Gleisnummer" \
  --banner "$root/examples/banner.eps" --pdf "$build/out/plakat-banner.pdf"
echo "Plakat mit Werbebanner (PDF): $build/out/plakat-banner.pdf"
echo

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/tavolex" --import "$sample"
fi

export QT_QPA_PLATFORM=offscreen
"$bin/tavolex-cli" config --summary
echo
"$bin/tavolex-cli" dump "$sample" --summary
echo
cells=$(mktemp)
trap 'rm -f "$cells"' EXIT
"$bin/tavolex-cli" cells "$sample" --track "ohne Gleisnummer" >"$cells"
echo "Gitter des Gleises \"ohne Gleisnummer\" (Auszug, $(grep -c '"row"' "$cells") Zellen):"
head -40 "$cells"
