#!/usr/bin/env bash
# Builds a fuzz target with clang and runs it for the given number of seconds
# (default 60): the raw-data import on a corpus seeded from the sample
# exports, or with TAVOLEX_FUZZ_TARGET=transferxml the transfer-file reader,
# with TAVOLEX_FUZZ_TARGET=config the configuration reader, with
# TAVOLEX_FUZZ_TARGET=epsmerge the EPS banner's bounding box, placement and
# merge, each on the seeds in tests/fuzz/<target>-seeds.
#   [TAVOLEX_FUZZ_TARGET=rawimport|transferxml|config|epsmerge] tests/fuzz/run.sh [seconds] [extra libFuzzer options]
set -euo pipefail
seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${TAVOLEX_FUZZ_BUILD:-$root/build-fuzz}
target=${TAVOLEX_FUZZ_TARGET:-rawimport}
work=${TAVOLEX_FUZZ_WORK:-$build/fuzz-work}
[ "$target" = rawimport ] || work=${TAVOLEX_FUZZ_WORK:-$build/fuzz-work-$target}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVOLEX_FUZZ=ON -DTAVOLEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target "${target}_fuzz"

corpus=$work/corpus
mkdir -p "$corpus" "$work/artifacts"
if [ "$target" = rawimport ]; then
  seeds=("$root"/examples/*.csv "$root"/examples/edge/*.csv "$root"/tests/data/raw/*.csv)
else
  seeds=("$root"/tests/fuzz/$target-seeds/*)
fi
for seed in "${seeds[@]}"; do
  [ -f "$seed" ] && cp -f "$seed" "$corpus/"
done

# One input of at most 64 KiB must not take seconds or a single allocation of
# more than 64 MB. A small quarantine keeps the sanitizer's own memory from
# hiding growth of the importer's.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}
exec "$build/bin/${target}_fuzz" "$corpus" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=768 -malloc_limit_mb=64 \
  -dict="$root/tests/fuzz/$target.dict" -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$@"
