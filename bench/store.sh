#!/usr/bin/env bash
# Builds and runs the local-store benchmarks and prints their medians beside the targets, with
# Python's plistlib on the same history for comparison. The machine may be shared: the CPU
# column is the time the work itself took, the wall column includes waiting for the disk
# (the history write ends with an fsync) and for other processes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
cmake --preset bench >/dev/null
cmake --build build-bench -j2 --target bench_store >/dev/null

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
json="$(mktemp)"
trap 'rm -f "$json"' EXIT
build-bench/bench/bench_store --benchmark_repetitions=7 --benchmark_report_aggregates_only=true \
    --benchmark_out="$json" --benchmark_out_format=json >/dev/null 2>&1

python3 - "$json" <<'PY'
import json, sys
targets = {"BM_LoadProjects": 50.0, "BM_AddPromptToHistory": 35.0, "BM_SearchProjectsKeystroke": 20.0,
           "BM_SelectAllAndTrash": 1000.0, "BM_UndoTrashAll": 1000.0, "BM_StarOne": 20.0}
runs = json.load(open(sys.argv[1]))["benchmarks"]
print(f"{'benchmark':44} {'wall ms':>9} {'cpu ms':>9} {'target ms':>10}")
for run in runs:
    if run.get("aggregate_name") != "median":
        continue
    name = run["run_name"]
    base = name.split("/")[0]
    target = targets.get(base)
    print(f"{name:44} {run['real_time']:9.2f} {run['cpu_time']:9.2f} {target if target else '':>10}")
PY

python3 - <<'PY'
import plistlib, statistics, time
words = ["a", "lighthouse", "at", "dawn", "over", "stormy", "sea", "oil", "painting", "cinematic",
         "light", "fox", "in", "the", "snow", "intricate", "detail", "castle", "misty", "forest"]
def sentence(seed):
    return " ".join(words[(seed * 7 + i * 13 + i * seed) % len(words)] for i in range(10))
history = [{"id": int(1700000000 + (10000 - i) * 37.25), "prompt": sentence(i),
            "timeStamp": 1700000000.0 + (10000 - i) * 37.25} for i in range(10000)]
data = plistlib.dumps(history, fmt=plistlib.FMT_BINARY)
wall, cpu = [], []
for _ in range(7):
    start, start_cpu = time.perf_counter(), time.process_time()
    entries = plistlib.loads(data)
    entries.insert(0, {"id": 1, "prompt": "a red fox in the snow", "timeStamp": 1.5})
    plistlib.dumps(entries, fmt=plistlib.FMT_BINARY)
    wall.append((time.perf_counter() - start) * 1000)
    cpu.append((time.process_time() - start_cpu) * 1000)
print(f"{'plistlib decode+insert+encode, 10000 (no write)':44} {statistics.median(wall):9.2f} {statistics.median(cpu):9.2f}")
PY
