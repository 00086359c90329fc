#!/usr/bin/env bash
# A region's timetable change: STATIONS (default 40) stations generated from
# the sample export, each with 20 to 80 trains on 5 to 14 marked tracks, run
# through "tavolex-cli batch" with -j 1 and -j 2. Prints seconds, stations
# per minute and the peak memory of a worker (the largest station's process
# measured alone, and the largest process of the whole run as /usr/bin/time
# sees it). Optional argument: the tavolex-cli to measure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/bin/tavolex-cli}
sample=$root/examples/karlsruhe-hbf.csv
stations=${STATIONS:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

list=$work/region.ini
echo "uebersicht = out/index.html" >"$list"
largest=""
most=0
for ((s = 1; s <= stations; s++)); do
  trains=$((20 + (s * 37) % 61))
  tracks=$((5 + (s * 7) % 10))
  # Records start with their quoted mark and the time; the mark is rewritten
  # so the trains spread over the station's tracks.
  LC_ALL=C awk -v n="$trains" -v k="$tracks" -v name="Station $s" -v q="'" '
    NR <= 2 { if (NR == 1) sub(/Karlsruhe Hbf/, name); print; next }
    $0 ~ "^\"[0-9]*\";" q { r++ }
    r { rec[r] = rec[r] $0 "\n" }
    END { for (i = 0; i < n; i++) { x = rec[i % r + 1]; sub(/^"[0-9]*"/, "\"" (i % k + 1) "\"", x); printf "%s", x } }
  ' "$sample" >"$work/station-$s.csv"
  printf '\n[Station %d]\neingabe = station-%d.csv\nausgabe = out/station-%d\ngleismarken = ja\n' \
    "$s" "$s" "$s" >>"$list"
  if ((trains > most)); then most=$trains; largest="Station $s"; fi
done

printf '%4s %10s %18s %16s\n' jobs seconds stations_per_min peak_run_MiB
for jobs in 1 2; do
  rm -rf "$work/out"
  /usr/bin/time -f '%e %M' -o "$work/time" "$cli" batch "$list" -j "$jobs" 2>"$work/progress" || true
  read -r seconds kib <"$work/time"
  done_stations=$(grep -c "^[0-9]*/$stations " "$work/progress" || true)
  rate=$(awk -v n="$done_stations" -v s="$seconds" 'BEGIN { printf "%.1f", (s > 0 ? n * 60 / s : 0) }')
  printf '%4d %10s %18s %16d\n' "$jobs" "$seconds" "$rate" "$((kib / 1024))"
done
/usr/bin/time -f '%e %M' -o "$work/time" "$cli" batch "$list" --station "$largest" >/dev/null
read -r seconds kib <"$work/time"
printf 'worker of the largest station (%s, %d trains): %s s, peak %d MiB\n' "$largest" "$most" "$seconds" "$((kib / 1024))"
