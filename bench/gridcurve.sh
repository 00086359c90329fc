#!/usr/bin/env bash
# The grid-build curve: imports the sample export repeated to 1,800, 7,200,
# 14,400 and 30,000 trains with "tavolex-cli cells" (parse, build every grid,
# write the cells as JSON) and prints trains, seconds and peak memory per run.
# A whole station's export lands in one track, so the time must grow linearly
# with the trains. Optional argument: the tavolex-cli to measure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/bin/tavolex-cli}
sample=$root/examples/karlsruhe-hbf.csv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

per_copy=$(grep -c Zugende "$sample")
printf '%8s %10s %12s\n' trains seconds peak_MiB
for trains in 1800 7200 14400 30000; do
  file=$work/scaled-$trains.csv
  copies=$(((trains + per_copy - 1) / per_copy))
  { head -n 2 "$sample"; for ((i = 0; i < copies; i++)); do tail -n +3 "$sample"; done; } >"$file"
  /usr/bin/time -f '%e %M' -o "$work/time" "$cli" cells "$file" >/dev/null
  read -r seconds kib <"$work/time"
  printf '%8d %10s %12d\n' "$((copies * per_copy))" "$seconds" "$((kib / 1024))"
done
