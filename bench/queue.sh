#!/usr/bin/env bash
# The durable job queue: jobs per second through it (SQLite; PostgreSQL with 1 and 3 backends),
# the cost of keeping a job in the database, and how long a dead backend's job waits before it is
# taken over. A PostgreSQL server of its own is started in a temporary folder and stopped after.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

cmake --preset bench >/dev/null
cmake --build build-bench -j2 --target bench_queue >/dev/null

echo "== Throughput: 96 generations, 8 clients, 2 instant diffusion servers per backend (items_per_second)"
echo "== Persistence per generation: BM_JobBookkeeping (target: 5 ms or less at the median)"
echo "== Takeover: time from a backend's death to its job reaching another backend, against the lease"
echo "   load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
build-bench/bench/bench_queue --benchmark_format=console 2>&1 \
    | grep -E "Benchmark|---|_median|BM_Takeover"
