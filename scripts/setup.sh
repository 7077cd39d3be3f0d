#!/usr/bin/env bash
# Installs what the build needs from Debian's packages; does nothing when all is present.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev fonts-dejavu-core
  libquantlib0-dev libcurl4-openssl-dev libsqlite3-dev libxlsxwriter-dev clang-format
  python3-pyftpdlib libgtest-dev libbenchmark-dev xvfb xauth
  libreoffice-calc-nogui libreoffice-dev python3-uno clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
