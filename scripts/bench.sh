#!/usr/bin/env bash
# Measures the actions a desk waits for, on the school file and on a school server, each beside
# the bare engine returning the same rows, and prints one table. Makes the large sample school
# when it is missing (out/bench/large.mdb) and starts a throwaway PostgreSQL server for the run.
#   scripts/bench.sh [--repetitions N]
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=5
if [[ "${1:-}" == "--repetitions" ]]; then
  repetitions="$2"
fi
scripts/install-deps.sh
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DDIVIZE_TESTS=OFF -DDIVIZE_BENCH=ON \
  > /dev/null
cmake --build build/bench --target engines_bench samplegen -j"$(nproc)"
mkdir -p out/bench
school="$PWD/out/bench/large.mdb"
if [[ ! -f "$school" ]]; then
  echo "Making the large sample school (once): $school"
  build/bench/tools/samplegen/samplegen --size large --seed 1 "$school"
fi
results="$PWD/out/bench/engines.json"
bench="$PWD/build/bench/bench/engines_bench"
export DIVIZE_BENCH_DB="$school"
# The server's database is made empty for each run; the benchmark copies the school into it.
scripts/with-school-server.sh bash -c '
  set -euo pipefail
  psql -q -c "CREATE DATABASE bench_school"
  DIVIZE_BENCH_SERVER="$DIVIZE_TEST_SERVER dbname=bench_school" \
    "$0" --benchmark_repetitions="$1" --benchmark_report_aggregates_only=true \
         --benchmark_out="$2" --benchmark_out_format=json > /dev/null
' "$bench" "$repetitions" "$results"
python3 - "$results" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {}
counters = {}
for r in runs:
    if r.get("aggregate_name") != "median":
        continue
    name = r["run_name"]
    unit = {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[r["time_unit"]]
    median[name] = r["real_time"] * unit
    counters[name] = {k: v for k, v in r.items() if k in ("rows", "seconds")}
engines = {"0": "file", "1": "server"}
print(f"{'action':<30} {'engine':<7} {'ms':>9} {'bare ms':>9} {'ratio':>6} {'rows':>8}")
for name in median:
    base, _, rest = name.partition("/")
    arg = rest.split("/")[0]
    if base.startswith("Bare") or base.startswith("Copy") or base.endswith("Soak") or not arg:
        continue
    bare = median.get(f"Bare{base}/{rest}")
    figure = median[name]
    ratio = f"{figure / bare:.2f}" if bare else "-"
    rows = counters[name].get("rows", "")
    rows = f"{rows:.0f}" if rows != "" else ""
    bare_text = f"{bare:.3f}" if bare else "-"
    print(f"{base:<30} {engines.get(arg, arg):<7} {figure:>9.3f} {bare_text:>9} {ratio:>6} {rows:>8}")
for r in runs:
    if r["run_name"].startswith("CopyLargeSchoolToServer") and "seconds" in r:
        print(f"Copy of the large school to the server: {r['seconds']:.1f} s")
        break
for r in runs:
    if r["run_name"].startswith("ThreeDesksSoak") and r.get("aggregate_name") == "median":
        print("Three desks, 10,000 changes: "
              f"{r['real_time'] / 1000 if r['time_unit'] == 'ms' else r['real_time']:.1f} s, "
              f"{r['saves']:.0f} saves, {r['notes']:.0f} notes, {r['conflicts']:.0f} refused "
              f"over a real change, {r['false_conflicts']:.0f} refused without one, "
              f"{r['errors']:.0f} errors, {r['lost']:.0f} changes lost")
        break
PY
