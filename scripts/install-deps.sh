#!/usr/bin/env bash
# Installs what building and testing need (Debian packages), plus any
# packages named as arguments. Idempotent: it only calls apt-get when a
# package is missing.
set -euo pipefail
# python3-pil, python3-scipy and python3-numpy serve as independent oracles
# in the tracing tests, which also read every PNG of the two icon themes;
# python3-skimage in the thinning test of centerline reconstruction.
# The render tests compare pixels drawn by rsvg-convert (librsvg2-bin) with
# Pillow and numpy; their text fixtures need a font. The browser test of the
# sanitizer shows its outputs in headless Chromium, and its outputs are read
# again by an HTML5 tree builder (python3-html5lib). Measurement is checked
# against svgelements, svg.path and mpmath, and on breeze's icons.
packages=(g++ cmake make libexpat1-dev zlib1g-dev python3 python3-dev python3-pytest libgtest-dev
          python3-pil python3-scipy python3-numpy python3-skimage adwaita-icon-theme tango-icon-theme
          breeze-icon-theme librsvg2-bin fonts-dejavu-core chromium python3-html5lib python3-mpmath
          python3-svgelements python3-svg.path "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "installing: ${missing[*]}" >&2
  $sudo_cmd apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >&2
fi
