#!/usr/bin/env bash
# Cold start of brisma to the first painted frame of its root screen, beside a minimal Qt
# Widgets program that shows one window (the toolkit's floor). Whole-process wall time,
# offscreen, alternating the two programs; prints medians and the ratio (target: 1.5x or less).
#
#   bash bench/startup.sh [runs]      (default 40 runs of each)
#
# BRISMA_BENCH_BASELINE=/path/to/an/older/brisma adds that program's two cases to the same run,
# for a before-and-after figure under the same load.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-40}"
cd "$root"

# BRISMA_BENCH_BUILD names a build folder made already; by default the bench preset's is built.
build="${BRISMA_BENCH_BUILD:-build-bench}"
if [ -z "${BRISMA_BENCH_BUILD:-}" ]; then
    cmake --preset bench >/dev/null
    cmake --build build-bench --target brisma >/dev/null
fi
cmake -S bench/floor -B "$build"/startup-floor -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"/startup-floor >/dev/null

QT_QPA_PLATFORM=offscreen BRISMA_EXIT_AFTER_FIRST_FRAME=1 \
python3 - "$runs" "$root/$build/Brisma/brisma" "$root/$build/startup-floor/startup_floor" \
    ${BRISMA_BENCH_BASELINE:+"$BRISMA_BENCH_BASELINE"} <<'PY'
import os, plistlib, select, shutil, statistics, subprocess, sys, tempfile, time

runs, app, floor = int(sys.argv[1]), sys.argv[2], sys.argv[3]
baseline = sys.argv[4] if len(sys.argv) > 4 else None

def once(program, data=None):
    env = dict(os.environ)
    if data:
        env["BRISMA_DATA_DIR"] = data
    start = time.perf_counter()
    child = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    # Waited on through a pidfd: subprocess's own wait with a timeout polls in steps of up to
    # 50 ms, which rounded every figure up to the next step.
    pidfd = os.pidfd_open(child.pid)
    try:
        if not select.select([pidfd], [], [], 60)[0]:
            child.kill()
            raise RuntimeError(f"{program} did not end within 60 s")
    finally:
        os.close(pidfd)
    if child.wait() != 0:
        raise RuntimeError(f"{program} failed with {child.returncode}")
    return (time.perf_counter() - start) * 1000.0

# A returning user: the welcome tour was finished on an earlier launch.
returning = tempfile.mkdtemp()
with open(os.path.join(returning, "Preferences.plist"), "wb") as f:
    plistlib.dump({"AppTourCompleted": True, "SelectedTheme": 0}, f, fmt=plistlib.FMT_BINARY)

def first_launch(program):
    data = tempfile.mkdtemp()  # nothing stored yet: the welcome tour opens with its video
    try:
        return once(program, data)
    finally:
        shutil.rmtree(data, ignore_errors=True)

cases = {"returning user": lambda: once(app, returning), "first launch (welcome tour)": lambda: first_launch(app)}
if baseline:
    cases["baseline: returning user"] = lambda: once(baseline, returning)
    cases["baseline: first launch"] = lambda: first_launch(baseline)
cases["floor (one Qt window)"] = lambda: once(floor)
for run in cases.values():  # warm the page cache: the figures are for a cold process, not a cold disk
    run()
times = {name: [] for name in cases}
for _ in range(runs):
    for name, run in cases.items():
        times[name].append(run())
shutil.rmtree(returning, ignore_errors=True)

floor_median = statistics.median(times["floor (one Qt window)"])
print(f"runs per case: {runs}; whole process to the first painted frame, offscreen")
for name, values in times.items():
    median = statistics.median(values)
    print(f"{name:30} median {median:7.1f} ms (min {min(values):.1f}, max {max(values):.1f})  "
          f"{median / floor_median:5.2f}x the floor")
print("target: 1.5x the floor or less")
PY
