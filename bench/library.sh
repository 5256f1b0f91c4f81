#!/usr/bin/env bash
# The library at 10,000 projects and the picture cache, with the figures beside their peers:
# - the projects screen and the history sheet (bench_library screens): first frame after the
#   tap, scrolling frame times, resident memory at the end; each beside 10 projects or entries;
# - `brisma projects --json` beside the plain listing, at 10,000 projects: wall time and peak
#   resident memory of the whole process;
# - the disk cache after 20,000 distinct pictures against its bound.
#
#   bash bench/library.sh [projects] [runs]      (default 10000 projects, 7 runs)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
projects="${1:-10000}"
runs="${2:-7}"
cd "$root"
# BRISMA_BENCH_BUILD names a build folder made already (its build type is then the reader's
# business); by default the Release one of the bench preset is built here.
build="${BRISMA_BENCH_BUILD:-build-bench}"
if [ -z "${BRISMA_BENCH_BUILD:-}" ]; then
    cmake --preset bench >/dev/null
    cmake --build build-bench -j2 --target brisma bench_library >/dev/null
fi

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build"/bench/bench_library screens "$projects" "$runs"
"$build"/bench/bench_library disk-cache 20000

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"$build"/bench/bench_library fill-store "$data" "$projects"
python3 - "$root/$build/Brisma/brisma" "$data" "$runs" "$projects" <<'PY'
import os, statistics, subprocess, sys, time
app, data, runs, projects = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])

def once(args):
    start = time.perf_counter()
    child = subprocess.Popen([app, "--data-dir", data] + args, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"brisma {' '.join(args)} failed")
    return (time.perf_counter() - start) * 1000.0, usage.ru_maxrss / 1024.0

for args in (["projects"], ["projects", "--json"]):
    once(args)  # warm the page cache
    times, peaks = [], []
    for _ in range(runs):
        ms, mb = once(args)
        times.append(ms)
        peaks.append(mb)
    print(f"brisma {' '.join(args):18} at {projects} projects: median {statistics.median(times):7.1f} ms, "
          f"peak resident {statistics.median(peaks):6.1f} MB")
PY
