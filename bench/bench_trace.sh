#!/usr/bin/env bash
# Runs the tracing benchmark alone: installs the icon themes it reads and
# Pillow when missing, builds its driver (trace_driver) in build/ and runs
# bench/bench_trace.py.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/bench/install-bench-deps.sh"
build="${KRELO_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DPython3_EXECUTABLE=/usr/bin/python3 >/dev/null
cmake --build "$build" -j "$(nproc)" --target trace_driver >/dev/null
KRELO_BUILD_DIR="$build" /usr/bin/python3 "$root/bench/bench_trace.py"
