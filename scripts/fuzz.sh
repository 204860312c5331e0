#!/usr/bin/env bash
# Fuzzes the readers of outside files (comma-separated and contacts cards) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, starting from the corpus in fuzz/corpus and
# the findings in fuzz/findings. A crash, undefined behaviour, a hang (an input taking more than
# a few seconds: the readers are linear) or a round trip that does not read back the same stops
# it; the input is saved in fuzz/findings/<target>/, where the test command replays it from then
# on, and the script fails.
#
# Inputs go up to 1.5 MiB, past the readers' 64 KiB chunks and their 1 MiB limit on a record or
# a card; the large files of the corpus (fuzz/make_big_corpus.py) put mutations on both sides.
#
#   scripts/fuzz.sh                  10^7 runs of each target
#   scripts/fuzz.sh --runs N         N runs of each target
#   scripts/fuzz.sh --seconds S      S seconds of each target (the test command: 30)
#   ... --no-timing                  without the check of time against input size
#
# JOBS sets how many compilers build the targets (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-runs=10000000)
timing=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) limit=(-runs="$2"); shift 2 ;;
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    # The test command measures no time: its machine may be busy with anything.
    --no-timing) timing=0; shift ;;
    *) echo "usage: $0 [--runs N | --seconds S] [--no-timing]" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
      "${launcher[@]}" -DDIVIZE_FUZZ=ON -DDIVIZE_TESTS=OFF -DDIVIZE_BENCH=OFF > /dev/null
nice cmake --build build/fuzz -j"${JOBS:-$(nproc)}" --target csv_fuzz vcard_fuzz

status=0
for target in csv vcard; do
  work=$(mktemp -d)
  cp fuzz/corpus/$target/* "$work/"
  find fuzz/findings/$target -type f ! -name .keep -exec cp {} "$work/" \;
  echo "== fuzzing the $target reader (${limit[*]})"
  start=$(date +%s)
  # Inputs of a megabyte take a thousand times longer than most: they get less of the time.
  if ! build/fuzz/fuzz/${target}_fuzz "$work" "${limit[@]}" -max_len=1572864 -timeout=5 \
       -entropic_scale_per_exec_time=1 -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix="fuzz/findings/$target/"; then
    status=1
    echo "== the $target reader FAILED: the input is in fuzz/findings/$target/"
  fi
  echo "== the $target reader: $(( $(date +%s) - start )) s"
  rm -rf "$work"
done

# Linear time: an input 16 times longer takes no more than about 16 times as long.
if [ "$timing" -eq 0 ]; then
  exit $status
fi
echo "== time against input size"
python3 - <<'PY' || status=1
import subprocess, time, os, tempfile
for target, unit in (("csv", b'"a,""b""",c\r\n'), ("vcard", b"BEGIN:VCARD\r\nFN:A\r\n B\r\nEND:VCARD\r\n")):
    times = []
    for n in (10000, 160000):
        d = tempfile.mkdtemp()
        with open(os.path.join(d, "big"), "wb") as f:
            f.write(unit * n)
        start = time.time()
        subprocess.run([f"build/fuzz/fuzz/{target}_fuzz", os.path.join(d, "big")], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.time() - start)
    ratio = times[1] / max(times[0], 1e-3)
    print(f"{target}: {times[0]:.2f} s and {times[1]:.2f} s for 16 times the input ({ratio:.1f}x)")
    if ratio > 40:
        raise SystemExit(f"{target}: the time grows faster than the input")
PY
exit $status
