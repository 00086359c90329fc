#!/usr/bin/env bash
# The main job on a machine without a desktop session: it succeeds and its
# output holds no warning of Qt's.
set -euo pipefail
root=$1 build=$2
output=$(env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY bash "$root/scripts/run-sample.sh" "$build" 2>&1) ||
  { echo "$output"; echo "FAIL: the main job failed" >&2; exit 1; }
if grep -E 'QStandardPaths|XDG_RUNTIME_DIR|^Q[A-Za-z]+::|^qt\.' <<<"$output"; then
  echo "FAIL: the main job prints Qt's warnings" >&2
  exit 1
fi
echo "main job ran quietly"
