#!/usr/bin/env bash
# Installs what the benchmarks compare against or read (Debian packages):
# the pure-Python path libraries used as baselines (svg.path for path data,
# svgelements for measurement), scour as the SVG optimizer baseline, Pillow,
# the icon themes, the openclipart drawings and the Inkscape tutorials used
# as real-world input, and scikit-image with a font for the centerline
# benchmark (its thinning peer and its page of text).
# Idempotent.
set -euo pipefail
exec "$(dirname "$0")/../scripts/install-deps.sh" \
  python3-svg.path python3-svgelements python3-scour breeze-icon-theme adwaita-icon-theme tango-icon-theme \
  openclipart-svg inkscape-tutorials \
  python3-pil python3-skimage python3-numpy fonts-dejavu-core
