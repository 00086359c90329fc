#!/usr/bin/env bash
# Builds and runs the benchmarks: import speed and memory, grid building,
# scrolling a 300-train track, the poster of 56 and 300 trains to PDF, and
# opening and saving a 5,000-train transfer file beside xmllint validating and
# formatting it (--benchmark_filter='Transfer|Xmllint'), and the PostScript
# route with the EPS banner next to Ghostscript alone.
# Extra arguments go to Google Benchmark, e.g. --benchmark_filter=Scroll.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench

bash "$root/scripts/setup.sh" build
if ! dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed"; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends libbenchmark-dev
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVOLEX_BENCH=ON -DTAVOLEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target tavolex_bench
QT_QPA_PLATFORM=offscreen "$build/bin/tavolex_bench" "$@"
