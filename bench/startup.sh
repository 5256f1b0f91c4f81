#!/usr/bin/env bash
# Cold start of brisma to the first painted frame of its root screen, beside a minimal Qt
# Widgets program that shows one window (the toolkit's floor). Whole-process wall time,
# offscreen, alternating the two programs; prints medians and the ratio (target: 1.5x or less).
#
#   bash bench/startup.sh [runs]      (default 40 runs of each)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-40}"
cd "$root"

cmake --preset bench >/dev/null
cmake --build build-bench --target brisma >/dev/null
cmake -S bench/floor -B build-bench/startup-floor -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench/startup-floor >/dev/null

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

QT_QPA_PLATFORM=offscreen BRISMA_EXIT_AFTER_FIRST_FRAME=1 BRISMA_DATA_DIR="$data" \
python3 - "$runs" "$root/build-bench/Brisma/brisma" "$root/build-bench/startup-floor/startup_floor" <<'PY'
import statistics, subprocess, sys, time

runs, app, floor = int(sys.argv[1]), sys.argv[2], sys.argv[3]

def once(program):
    start = time.perf_counter()
    subprocess.run([program], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    return (time.perf_counter() - start) * 1000.0

for program in (app, floor):  # warm the page cache: the figures are for a cold process, not a cold disk
    once(program)
times = {app: [], floor: []}
for _ in range(runs):
    for program in (app, floor):
        times[program].append(once(program))

median_app = statistics.median(times[app])
median_floor = statistics.median(times[floor])
print(f"runs per program: {runs}")
print(f"brisma to first frame: median {median_app:.1f} ms (min {min(times[app]):.1f}, max {max(times[app]):.1f})")
print(f"floor (one Qt window): median {median_floor:.1f} ms (min {min(times[floor]):.1f}, max {max(times[floor]):.1f})")
print(f"ratio: {median_app / median_floor:.2f}x (target 1.5x or less)")
PY
