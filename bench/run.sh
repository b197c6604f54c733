#!/usr/bin/env bash
# Runs every benchmark against a Release build and prints the figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/bench/install-bench-deps.sh"
"$root/scripts/build.sh" >/dev/null
export KRELO_BUILD_DIR="$root/build"
for b in "$root"/bench/bench_*.py; do
  /usr/bin/python3 "$b"
done
