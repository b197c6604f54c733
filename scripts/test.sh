#!/usr/bin/env bash
# Installs dependencies (Debian packages: needs root or sudo when one is
# missing), builds, and runs every test: the engine tests (GoogleTest under
# ctest) and the Python interface tests (pytest), first in a Release build,
# then in a build with AddressSanitizer and UBSan. Both builds treat compiler
# warnings as errors. Each step prints its name and, when done, the time it
# took; a build shows its progress as one line per percent.
#   scripts/test.sh          both builds
#   scripts/test.sh --quick  the Release build only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *)
    echo "test.sh: unknown option '$1'" >&2
    echo "usage: scripts/test.sh [--quick]" >&2
    exit 2 ;;
esac

# Runs one step ($1: its name, then the command), timing it.
step() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: done in $(elapsed $((SECONDS - start)))"
}

elapsed() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

# A build, its output made compact: cmake's "[ NN%] ..." lines become one
# line per percent (with the time so far); every other line (warnings,
# errors, the build folder) is shown as it is.
build() {
  local start=$SECONDS shown="" line
  "$root/scripts/build.sh" --werror "$@" 2>&1 | while IFS= read -r line; do
    if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
      if [ "${BASH_REMATCH[1]}" != "$shown" ]; then
        shown=${BASH_REMATCH[1]}
        echo "   ${shown}% ($(elapsed $((SECONDS - start))))"
      fi
    elif [[ $line != "Consolidate compiler generated dependencies"* ]]; then
      printf '%s\n' "$line"
    fi
  done
}

# The sanitizer runtimes of the compiler that the build folder $1 was
# configured with, for LD_PRELOAD: the interpreter itself is not built with
# them, so they must be loaded first.
sanitizer_runtime() {
  local cxx
  cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$1/CMakeCache.txt")
  echo "$("$cxx" -print-file-name=libasan.so):$("$cxx" -print-file-name=libubsan.so)"
}

# The engine tests, their output made compact: passing tests show only as a
# count every tenth of the way; failures (with their output) and the summary
# are shown as they are.
engine_tests() {
  (cd "$1" && ctest --output-on-failure -j "$(nproc)") | awk '
    /^ *Start +[0-9]+: / { next }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$/ {
      split($1, count, "/")
      tenth = int(count[1] * 10 / count[2])
      if (tenth != shown) { shown = tenth; printf "   %d/%d tests\n", count[1], count[2]; fflush() }
      next
    }
    { print; fflush() }'
}

python_tests() {  # $1: build dir, $2: "asan" or ""
  if [ "$2" = "asan" ]; then
    LD_PRELOAD="$(sanitizer_runtime "$1")" ASAN_OPTIONS=detect_leaks=0 KRELO_BUILD_DIR="$1" \
      /usr/bin/python3 -m pytest -q -rs -p no:cacheprovider "$root/tests/python"
  else
    KRELO_BUILD_DIR="$1" /usr/bin/python3 -m pytest -q -rs -p no:cacheprovider "$root/tests/python"
  fi
}

total_start=$SECONDS
step "install dependencies" "$root/scripts/install-deps.sh"
step "Release build (build/)" build
step "engine tests, Release" engine_tests "$root/build"
step "Python tests, Release" python_tests "$root/build" ""
if [ "$quick" = 0 ]; then
  step "sanitizer build (build-asan/)" build --sanitize
  step "engine tests, sanitizers" engine_tests "$root/build-asan"
  step "Python tests, sanitizers" python_tests "$root/build-asan" asan
fi
echo "== all tests passed in $(elapsed $((SECONDS - total_start)))"
