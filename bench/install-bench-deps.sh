#!/usr/bin/env bash
# Installs what the benchmarks compare against or read (Debian packages):
# the pure-Python path library used as the path-data baseline and the icon
# themes used as real-world input. Idempotent.
set -euo pipefail
packages=(python3-svg.path breeze-icon-theme adwaita-icon-theme tango-icon-theme)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "installing: ${missing[*]}" >&2
  $sudo_cmd apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
