#!/usr/bin/env bash
# The main job on the bundled sample data: it writes the sample export as a
# transfer file into the build's out/ folder (with tavoform.xsd beside it);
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
QT_QPA_PLATFORM=offscreen "$bin/tavolex-cli" convert "$sample" "$transfer"
QT_QPA_PLATFORM=offscreen "$bin/tavolex-cli" validate "$transfer"
echo "Transferdatei geschrieben: $transfer"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/tavolex" --import "$sample"
fi

export QT_QPA_PLATFORM=offscreen
"$bin/tavolex-cli" config --summary
echo
"$bin/tavolex-cli" dump "$sample" --summary
echo
"$bin/tavolex-cli" dump "$transfer" --summary
echo
cells=$(mktemp)
trap 'rm -f "$cells"' EXIT
"$bin/tavolex-cli" cells "$sample" --track "ohne Gleisnummer" >"$cells"
echo "Gitter des Gleises \"ohne Gleisnummer\" (Auszug, $(grep -c '"row"' "$cells") Zellen):"
head -40 "$cells"
