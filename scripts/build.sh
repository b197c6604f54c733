#!/usr/bin/env bash
# Configures and builds the project.
#   scripts/build.sh            -> build/       (Release: the module, the engine
#                                                tests and their tools, the
#                                                benchmark drivers)
#   scripts/build.sh --module   -> build/       (Release, the Python module only)
#   scripts/build.sh --sanitize -> build-asan/  (RelWithDebInfo with AddressSanitizer
#                                                and UBSan: what the tests use; no
#                                                benchmark drivers)
# With --werror compiler warnings are errors (scripts/test.sh, and so CI, builds
# that way), --no-werror turns that off again; without either the folder keeps
# its setting (off in a new folder). cmake's progress goes to standard output;
# the last line printed is the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  cat <<'EOF'
usage: scripts/build.sh [--module | --sanitize] [--werror | --no-werror]
  (no flag)     Release build of everything in build/
  --module      only the Python module, in build/ (no GoogleTest needed)
  --sanitize    AddressSanitizer + UBSan build of the module and tests in build-asan/
  --werror      make compiler warnings errors (kept by the build folder)
  --no-werror   make them warnings again
  -h, --help    show this help
EOF
}

kind=release
werror=()
for arg in "$@"; do
  case "$arg" in
    --module|--sanitize)
      if [ "$kind" != release ]; then
        echo "build.sh: --module and --sanitize do not go together" >&2
        usage >&2
        exit 2
      fi
      kind=${arg#--} ;;
    --werror) werror=(-DKRELO_WERROR=ON) ;;
    --no-werror) werror=(-DKRELO_WERROR=OFF) ;;
    -h|--help) usage; exit 0 ;;
    *)
      echo "build.sh: unknown option '$arg'" >&2
      usage >&2
      exit 2 ;;
  esac
done

dir="$root/build"
target=()
case "$kind" in
  release) extra=(-DKRELO_TESTS=ON -DKRELO_BENCH=ON) ;;
  module)
    # Only the module: no engine tests, so GoogleTest need not be installed.
    extra=(-DKRELO_TESTS=OFF)
    target=(--target _krelo) ;;
  sanitize)
    dir="$root/build-asan"
    extra=(-DKRELO_TESTS=ON -DKRELO_BENCH=OFF -DKRELO_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
esac
cmake -S "$root" -B "$dir" -DPython3_EXECUTABLE=/usr/bin/python3 "${extra[@]}" "${werror[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" "${target[@]}"
echo "$dir"
