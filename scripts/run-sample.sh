#!/usr/bin/env bash
# The main job on the bundled sample data: it imports the sample export and
# writes it as a transfer file into the build's out/ folder (with
# tavoform.xsd beside it), prints the posters of that transfer file to PDF;
# then with a display the program opens with the sample export imported;
# without one the same import runs headless and prints what it read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bin=$build/bin
sample=$root/examples/karlsruhe-hbf.csv
out=$build/out
transfer=$out/karlsruhe-hbf.xml

mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Qt wants a private runtime folder, which a machine without a desktop
# session lacks; without one it warns on every start.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$scratch/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
QT_QPA_PLATFORM=offscreen "$bin/tavolex-cli" convert "$sample" "$transfer"
QT_QPA_PLATFORM=offscreen "$bin/tavolex-cli" validate "$transfer"
echo "Transferdatei geschrieben: $transfer"

# The posters of the saved sample, one PDF per track.
QT_QPA_PLATFORM=offscreen "$bin/tavolex-cli" print "$transfer" --all --pdf "$out/plakat.pdf"
echo "Plakate des Beispiels (PDF): $out/plakat-*.pdf"
# The same poster with the sample banner on every sheet (the banner route).
QT_QPA_PLATFORM=offscreen "$bin/tavolex-cli" print "$transfer" --track "ohne Gleisnummer" \
  --banner "$root/examples/banner.eps" --pdf "$out/plakat-banner.pdf"
echo "Plakat mit Werbebanner (PDF): $out/plakat-banner.pdf"
echo

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$bin/tavolex" --import "$sample"
  exit
fi

export QT_QPA_PLATFORM=offscreen
"$bin/tavolex-cli" config --summary
echo
"$bin/tavolex-cli" dump "$sample" --summary
echo
"$bin/tavolex-cli" dump "$transfer" --summary
echo
cells=$scratch/cells.json
"$bin/tavolex-cli" cells "$sample" --track "ohne Gleisnummer" >"$cells"
echo "Gitter des Gleises \"ohne Gleisnummer\" (Auszug, $(grep -c '"row"' "$cells") Zellen):"
head -40 "$cells"
