#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
set -euo pipefail
packages=(cmake g++ ninja-build pkg-config ccache googletest libgtest-dev libgmock-dev
          libbenchmark-dev libsqlite3-dev libpugixml-dev mdbtools mdbtools-dev libedit-dev libpcre2-dev libgmime-3.0-dev
          clang libclang-rt-dev lld qt6-base-dev adwaita-icon-theme postgresql libpq-dev
          libcurl4-openssl-dev lighttpd lighttpd-mod-webdav
          libcairo2-dev libpango1.0-dev fonts-dejavu-core poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
