#!/usr/bin/env bash
# Measures the time from process start to the main window shown, on the demo and on the large
# sample school, and the generator's time for the large school. Runs under Xvfb.
#   scripts/measure-startup.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDIVIZE_TESTS=OFF -DDIVIZE_BENCH=OFF
cmake --build build/release --target startup_probe samplegen -j"$(nproc)"
for size in demo large; do
  folder="out/measure-$size"
  mkdir -p "$folder"
  if [ ! -f "$folder/vevudivize.mdb" ]; then
    echo "== generating the $size school"
    /usr/bin/time -f "generator: %e s, peak memory %M KB" \
      build/release/tools/samplegen/samplegen --size "$size" --seed 1 "$folder/vevudivize.mdb"
  fi
  echo "== start-up on the $size school (5 runs)"
  for i in 1 2 3 4 5; do
    xvfb-run -a -s "-screen 0 1440x900x24" build/release/tools/startup_probe --folder "$folder"
  done
done
