#!/usr/bin/env bash
# Installs dependencies, builds, and runs every test: the engine tests
# (GoogleTest under ctest) and the Python interface tests (pytest), first in a
# Release build, then in a build with AddressSanitizer and UBSan.
#   scripts/test.sh          both builds
#   scripts/test.sh --quick  the Release build only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

run_suite() {  # $1: build dir, $2: "asan" or ""
  local dir=$1
  (cd "$dir" && ctest --output-on-failure -j "$(nproc)")
  if [ "$2" = "asan" ]; then
    LD_PRELOAD="$(g++ -print-file-name=libasan.so):$(g++ -print-file-name=libubsan.so)" \
    ASAN_OPTIONS=detect_leaks=0 KRELO_BUILD_DIR="$dir" \
      /usr/bin/python3 -m pytest -q -p no:cacheprovider "$root/tests/python"
  else
    KRELO_BUILD_DIR="$dir" /usr/bin/python3 -m pytest -q -p no:cacheprovider "$root/tests/python"
  fi
}

"$root/scripts/build.sh" >/dev/null
run_suite "$root/build" ""
if [ "${1:-}" != "--quick" ]; then
  "$root/scripts/build.sh" --sanitize >/dev/null
  run_suite "$root/build-asan" asan
fi
