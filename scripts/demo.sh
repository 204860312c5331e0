#!/usr/bin/env bash
# Starts the program on the demo school: a copy of the program in out/demo/ with a generated
# demo database beside it, so that a school's own database is never touched.
#   scripts/demo.sh          the small demo school
#   scripts/demo.sh large    ten busy years (takes a little while to generate the first time)
set -euo pipefail
cd "$(dirname "$0")/.."
size="${1:-demo}"
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDIVIZE_TESTS=OFF -DDIVIZE_BENCH=OFF
cmake --build build/release --target vevudivize samplegen -j"$(nproc)"
folder="out/$size"
mkdir -p "$folder"
cp build/release/src/vevudivize "$folder/"
cp resources/TIPOFDAY.TXT "$folder/"
if [ ! -f "$folder/vevudivize.mdb" ]; then
  build/release/tools/samplegen/samplegen --size "$size" --seed 1 "$folder/vevudivize.mdb"
fi
exec "$folder/vevudivize"
