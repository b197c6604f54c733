#!/usr/bin/env bash
# Runs the SVG document round-trip benchmark alone: installs the icon theme it
# reads (Debian's breeze-icon-theme) when missing, builds its driver
# (svg_roundtrip_driver) in build/ and runs bench/bench_svg_roundtrip.py.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/bench/install-bench-deps.sh"
build="${KRELO_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DPython3_EXECUTABLE=/usr/bin/python3 >/dev/null
cmake --build "$build" -j "$(nproc)" --target svg_roundtrip_driver >/dev/null
KRELO_BUILD_DIR="$build" /usr/bin/python3 "$root/bench/bench_svg_roundtrip.py"
