#!/usr/bin/env bash
# Configures and builds the project.
#   scripts/build.sh            -> build/        (Release)
#   scripts/build.sh --sanitize -> build-asan/   (AddressSanitizer + UBSan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build"
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-asan"
  extra=(-DKRELO_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
cmake -S "$root" -B "$dir" -DPython3_EXECUTABLE=/usr/bin/python3 "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
echo "$dir"
