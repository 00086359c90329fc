#!/usr/bin/env bash
# The main job on the bundled sample data: shows what the program read from
# its bundled configuration.
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
bin=$build/bin

"$bin/tavolex-cli" config --summary
