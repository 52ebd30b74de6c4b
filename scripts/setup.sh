#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need. Does nothing when they
# are all present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev
  nlohmann-json3-dev libboost-url1.81-dev libboost-json1.81-dev libspdlog-dev
  libgtest-dev libgmock-dev
  xvfb xauth openbox xdotool wmctrl x11-utils imagemagick fonts-dejavu-core
  python3
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
