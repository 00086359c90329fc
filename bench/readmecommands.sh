#!/usr/bin/env bash
# Times the README's two commands on a clean clone of this checkout:
#   bash bench/readmecommands.sh [run|test|both]
# Each command runs in a fresh clone (nothing built before). Where the Debian
# packages are already installed the figure is the build and the job; on a
# fresh machine it includes apt. Prints wall, user and system seconds and the
# peak memory of the largest process.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-both}
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

time_command() {
  local mode=$1 clone=$work/$1
  git clone -q "$root" "$clone"
  local log=$work/$mode.log times=$work/$mode.time
  if ! (cd "$clone" && /usr/bin/time -f '%e %U %S %M' -o "$times" \
          env CI=true bash scripts/setup.sh "$mode" </dev/null >"$log" 2>&1); then
    tail -n 40 "$log" >&2
    echo "bash scripts/setup.sh $mode failed" >&2
    exit 1
  fi
  read -r wall user sys peak <"$times"
  printf '%-28s wall %7.1f s   user %7.1f s   sys %6.1f s   peak %5d MiB\n' \
    "bash scripts/setup.sh $mode" "$wall" "$user" "$sys" $((peak / 1024))
  if [ "$mode" = test ]; then
    # CTest's own account of the test part alone.
    grep -E 'tests passed|Total Test time' "$log" || true
  fi
  rm -rf "$clone"
}

echo "$(nproc) cores, $(git -C "$root" rev-parse --short HEAD)"
case "$which" in
  run) time_command run ;;
  test) time_command test ;;
  both) time_command run; time_command test ;;
  *) echo "usage: $0 [run|test|both]" >&2; exit 2 ;;
esac
