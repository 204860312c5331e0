#!/usr/bin/env bash
# Installs, with apt-get, what the program needs on a Debian 12 machine. Packages already there
# are left alone; running it again does nothing.
#   scripts/install-deps.sh          everything: building, running, testing, benchmarks, fuzzing
#   scripts/install-deps.sh --run    only what building and running the program need
set -euo pipefail

# Building and running the program.
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libqt6sql6-sqlite qt6-qpa-plugins libgl-dev
  libxlsxwriter-dev libsqlite3-dev iso-codes
  libpq-dev
  fonts-liberation fonts-dejavu-core
)
case "${1:-}" in
  --run) ;;
  "")
    # Testing, benchmarks and fuzzing.
    packages+=(
      googletest libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth
      poppler-utils sqlite3 time
      desktop-file-utils appstream libxml2-utils
      clang libclang-rt-14-dev
      postgresql
    )
    ;;
  *)
    echo "usage: scripts/install-deps.sh [--run]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
