#!/usr/bin/env bash
# Configures and builds the project.
#   scripts/build.sh            -> build/        (Release, everything)
#   scripts/build.sh --module   -> build/        (Release, the Python module only)
#   scripts/build.sh --sanitize -> build-asan/   (AddressSanitizer + UBSan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build"
extra=(-DKRELO_TESTS=ON)
target=()
case "${1:-}" in
  --sanitize)
    dir="$root/build-asan"
    extra+=(-DKRELO_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  --module)
    # Only the module: no engine tests, so GoogleTest need not be installed.
    extra=(-DKRELO_TESTS=OFF)
    target=(--target _krelo) ;;
esac
cmake -S "$root" -B "$dir" -DPython3_EXECUTABLE=/usr/bin/python3 "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" "${target[@]}"
echo "$dir"
