#!/usr/bin/env bash
# Fuzzes the readers of outside files (comma-separated and contacts cards) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, each for a set time, starting from the corpus in
# fuzz/corpus. A crash, a hang (an input taking more than a few seconds: the readers are linear)
# or a round trip that does not read back the same stops it; the input is saved in
# fuzz/findings/<target>/, where the test command replays it from then on.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]      default 60
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/install-deps.sh
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
      -DDIVIZE_FUZZ=ON -DDIVIZE_TESTS=OFF -DDIVIZE_BENCH=OFF > /dev/null
cmake --build build/fuzz --target csv_fuzz vcard_fuzz
status=0
for target in csv vcard; do
  work=$(mktemp -d)
  cp fuzz/corpus/$target/* "$work/"
  echo "== fuzzing the $target reader for $seconds s"
  if ! build/fuzz/fuzz/${target}_fuzz "$work" -max_total_time="$seconds" -timeout=5 \
       -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="fuzz/findings/$target/"; then
    status=1
  fi
  rm -rf "$work"
done
# Linear time: an input 16 times longer takes no more than about 16 times as long.
echo "== time against input size"
python3 - <<'PY' || status=1
import subprocess, time, os, tempfile
for target, unit in (("csv", b'"a,""b""",c\r\n'), ("vcard", b"BEGIN:VCARD\r\nFN:A\r\n B\r\nEND:VCARD\r\n")):
    times = []
    for n in (20000, 320000):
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
