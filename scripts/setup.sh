#!/usr/bin/env bash
# Installs the Debian packages the cash desk needs to build, run and test.
# Idempotent and non-interactive; run as root (or with sudo available).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qtbase5-dev qtbase5-dev-tools qtscript5-dev libqt5serialport5-dev
  qttools5-dev qttools5-dev-tools
  gsoap libgsoap-dev libntlm0-dev
  libmongoc-dev libbson-dev
  zlib1g-dev libssl-dev libhidapi-dev libqrcodegencpp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  socat xvfb xauth xdotool fonts-dejavu-core imagemagick
  python3 python3-mockupdb python3-pymongo openssl
  locales
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi
