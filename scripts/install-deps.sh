#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they
# are missing. Run as root on Debian 12 or later.
set -euo pipefail

packages=(
  cmake g++ make pkgconf            # build
  libgtest-dev libgmock-dev          # engine tests
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
