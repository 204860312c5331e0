#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it. The program keeps its
# database (vevudivize.mdb) beside itself in build/release/src/; a build never replaces it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDIVIZE_TESTS=OFF -DDIVIZE_BENCH=OFF
cmake --build build/release --target vevudivize -j"$(nproc)"
exec build/release/src/vevudivize
