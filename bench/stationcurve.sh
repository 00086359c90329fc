#!/usr/bin/env bash
# Station-scale curves: the sample export repeated to whole-station sizes and
# measured from outside, CPU (user + system, median of the runs) and peak
# memory (largest of the runs) per work:
#   iconv       iconv -f CP1252 over the file, the floor of reading it
#   summary     tavolex-cli dump FILE --summary (import only)
#   dump        tavolex-cli dump FILE (import and the data set as JSON)
#   cells       tavolex-cli cells FILE (import, every grid, the cells as JSON)
#   window      tavolex --import FILE --screenshot (window with the grid built)
#   poster      tavolex-cli print FILE --track ... --pdf, as trains grow and,
#               for 1,000 trains, as sheets grow with fewer rows per sheet:
#               sheets go to the file as they are laid out, so memory should
#               follow the trains, not the sheets
# Beside each of these, the peer that does the same work with public tools:
#   read        tavolex-cli dump FILE.xml --summary (transfer file: parse,
#               schema check while reading, model) next to
#               xmllint --stream --schema tavoform.xsd FILE.xml
#   convert     tavolex-cli convert FILE.csv FILE.xml (raw export to transfer
#               file) next to xmllint --format of the same XML
#   cmyk        tavolex-cli print --cmyk next to the plain print of the same
#               sheets (CMYK_TRAINS, default 1,000 trains, at CMYK_ROWS,
#               default 40 and 3 rows a sheet: 48 and 345 sheets), with the
#               multiple of the plain print's time
#   start       tavolex-cli dump FILE --summary at 1,000 trains next to iconv
#               of the file: what a run costs before any work
# With INSTRUCTIONS=1, the instructions of iconv and of summary are counted
# under valgrind's callgrind as well (repeatable on a shared machine), with
# summary's multiple of iconv.
# Usage: stationcurve.sh [BINDIR [RUNS]]; BINDIR holds tavolex and tavolex-cli
# with their runtime files (default: build/bin), RUNS defaults to 3.
# TRAINS, POSTER_TRAINS and POSTER_ROWS (space-separated) override the sizes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/bin}
runs=${2:-3}
sample=$root/examples/karlsruhe-hbf.csv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

per_copy=$(grep -c Zugende "$sample")
scaled() { # trains -> file with at least that many trains
  local file=$work/scaled-$1.csv copies=$((($1 + per_copy - 1) / per_copy))
  [ -f "$file" ] || { head -n 2 "$sample"; for ((i = 0; i < copies; i++)); do tail -n +3 "$sample"; done; } >"$file"
  echo "$file"
}

# measure LABEL TRAINS COMMAND...: prints the median CPU seconds and peak MiB.
measure() {
  local label=$1 trains=$2 cpu=() peak=0 i
  shift 2
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; return 1; }
    read -r user system kib < <(tail -n 1 "$work/time")
    cpu+=("$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')")
    ((kib > peak)) && peak=$kib
  done
  local median
  median=$(printf '%s\n' "${cpu[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  printf '%-8s %8d %9s %9d\n' "$label" "$trains" "$median" "$((peak / 1024))"
}

printf '%-8s %8s %9s %9s\n' work trains cpu_s peak_MiB
for trains in ${TRAINS:-5000 30000}; do
  file=$(scaled "$trains")
  measure iconv "$trains" iconv -f CP1252 -t UTF-8 "$file"
  measure summary "$trains" "$bin/tavolex-cli" dump "$file" --summary
  measure dump "$trains" "$bin/tavolex-cli" dump "$file"
  measure cells "$trains" "$bin/tavolex-cli" cells "$file"
  measure window "$trains" "$bin/tavolex" --import "$file" --screenshot "$work/window.png"
done
measure version 0 "$bin/tavolex" --version

# The transfer file: reading it, and writing it from the raw export, each
# with its xmllint peer.
schema=$bin/tavoform.xsd
[ -f "$schema" ] || schema=$root/resources/runtime/tavoform.xsd
printf '\n%-8s %8s %9s %9s\n' work trains cpu_s peak_MiB
for trains in ${TRANSFER_TRAINS:-5000 30000}; do
  file=$(scaled "$trains")
  xml=$work/transfer-$trains/t.xml
  mkdir -p "$(dirname "$xml")"
  measure convert "$trains" "$bin/tavolex-cli" convert "$file" "$xml"
  measure xmlfmt "$trains" xmllint --format "$xml" --output "$work/formatted.xml"
  measure read "$trains" "$bin/tavolex-cli" dump "$xml" --summary
  measure xmlschm "$trains" xmllint --stream --noout --schema "$schema" "$xml"
  rm -f "$work/formatted.xml"
done
start=$(scaled 1000)
measure start 1000 "$bin/tavolex-cli" dump "$start" --summary
measure iconv 1000 iconv -f CP1252 -t UTF-8 "$start"

# instructions COMMAND...: the instructions callgrind counts for the command.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/Collected/ { print $4 }'
}

if [ "${INSTRUCTIONS:-0}" = 1 ] && ! command -v valgrind >/dev/null; then
  echo "INSTRUCTIONS=1 needs valgrind (Debian package valgrind)" >&2
elif [ "${INSTRUCTIONS:-0}" = 1 ]; then
  printf '\n%-8s %8s %15s %15s %7s\n' work trains iconv_instr summary_instr ratio
  for trains in ${TRAINS:-5000 30000}; do
    file=$(scaled "$trains")
    floor=$(instructions iconv -f CP1252 -t UTF-8 "$file")
    summary=$(instructions "$bin/tavolex-cli" dump "$file" --summary)
    printf '%-8s %8d %15d %15d %7s\n' summary "$trains" "$floor" "$summary" \
      "$(awk -v s="$summary" -v f="$floor" 'BEGIN { printf "%.1f", s / f }')"
  done
fi

# The poster: sheets grow with the trains, and with fewer rows per sheet;
# memory follows the trains only.
printf '\n%-8s %8s %7s %9s %9s\n' poster trains sheets cpu_s peak_MiB
for trains in ${POSTER_TRAINS:-300 1000 3000}; do
  file=$(scaled "$trains")
  line=$(measure poster "$trains" "$bin/tavolex-cli" print "$file" --track "ohne Gleisnummer" --pdf "$work/poster.pdf")
  sheets=$(pdfinfo "$work/poster.pdf" | awk '/^Pages:/ {print $2}')
  read -r _ _ cpu peak <<<"$line"
  printf '%-8s %8d %7d %9s %9d\n' poster "$trains" "$sheets" "$cpu" "$peak"
done
for rows in ${POSTER_ROWS:-40 10 3}; do
  file=$(scaled 1000)
  line=$(measure poster 1000 "$bin/tavolex-cli" print "$file" --track "ohne Gleisnummer" --rows "$rows" --pdf "$work/poster.pdf")
  sheets=$(pdfinfo "$work/poster.pdf" | awk '/^Pages:/ {print $2}')
  read -r _ _ cpu peak <<<"$line"
  printf '%-8s %8d %7d %9s %9d\n' "rows$rows" 1000 "$sheets" "$cpu" "$peak"
done

# CMYK beside the plain print of the same sheets: the print shop file is
# rewritten page by page as it is written, so its memory stays that of the
# plain print and its time within a fifth more.
printf '\n%-8s %8s %7s %9s %9s %7s\n' print trains sheets cpu_s peak_MiB ratio
for rows in ${CMYK_ROWS:-40 3}; do
  file=$(scaled "${CMYK_TRAINS:-1000}")
  plain=
  for mode in plain cmyk; do
    extra=()
    [ "$mode" = cmyk ] && extra=(--cmyk)
    line=$(measure "$mode" "${CMYK_TRAINS:-1000}" "$bin/tavolex-cli" print "$file" --track "ohne Gleisnummer" \
      --rows "$rows" "${extra[@]}" --pdf "$work/poster.pdf")
    sheets=$(pdfinfo "$work/poster.pdf" | awk '/^Pages:/ {print $2}')
    read -r _ _ cpu peak <<<"$line"
    [ "$mode" = plain ] && plain=$cpu
    printf '%-8s %8d %7d %9s %9d %7s\n' "$mode" "${CMYK_TRAINS:-1000}" "$sheets" "$cpu" "$peak" \
      "$(awk -v c="$cpu" -v p="$plain" 'BEGIN { printf "%.2f", (p > 0 ? c / p : 0) }')"
  done
done
