#!/usr/bin/env bash
# Builds the program in Release and installs it under a prefix: ~/.local by default, or the
# prefix given (for example /usr/local, with sudo when that needs it). An installed program keeps
# each user's school database in ~/.local/share/vevudivize.
#   scripts/install.sh [PREFIX]
# To remove it again: cmake --build build/release --target uninstall
set -euo pipefail
cd "$(dirname "$0")/.."
prefix="${1:-$HOME/.local}"
scripts/install-deps.sh --run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDIVIZE_TESTS=OFF -DDIVIZE_BENCH=OFF
# Only the program and its icons: the tools beside it are for developers.
cmake --build build/release --target vevudivize divize_icons -j"$(nproc)"
sudo=""
mkdir -p "$prefix" 2>/dev/null || true
if [ ! -w "$prefix" ] && [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
$sudo cmake --install build/release --prefix "$prefix"
echo "Installed under $prefix: start it with $prefix/bin/vevudivize or from the desktop's menu."
