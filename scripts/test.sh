#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DDIVIZE_SANITIZE=ON -DDIVIZE_BENCH=OFF
cmake --build build/asan -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build/asan
# Beside a throwaway school server of their own, which the server tests use.
../../scripts/with-school-server.sh ctest --output-on-failure -j"$(nproc)" --timeout 600
# The readers of outside files are then fuzzed for 30 s each from their corpus: a crash,
# undefined behaviour, a hang or a round trip that reads back otherwise fails the test command,
# and the input is kept in fuzz/findings/ (which the tests above replay from then on). libFuzzer
# needs clang, and a build has one compiler, so the fuzz targets build apart, in build/fuzz.
cd ../..
scripts/fuzz.sh --seconds 30 --no-timing
