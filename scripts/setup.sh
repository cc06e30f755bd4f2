#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine, only what is missing.
# As root it uses apt-get; otherwise it names the packages to install and stops.
# Usage: scripts/setup.sh [extra-package...]   (the benchmark command passes its peers, the
# fuzz command its compiler and runtime)
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libgmp-dev zlib1g-dev libncurses-dev
          libicu-dev libgtest-dev libgmock-dev libbenchmark-dev "$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
else
  echo "setup: these packages are missing; install them as root:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi
