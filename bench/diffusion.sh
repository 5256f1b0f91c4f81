#!/usr/bin/env bash
# The backend in front of fake diffusion servers: throughput with one and three servers, the
# latency the backend adds to one generation, and its memory with 100 generations waiting.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

cmake --preset bench >/dev/null
cmake --build build-bench -j2 --target bench_diffusion >/dev/null

echo "== Throughput, 12 generations of 100 ms (target: 3 servers about 3 times 1 server)"
echo "== Added latency: ThroughBackend minus DirectUpstream (target: 5 ms or less)"
echo "== Memory: rss_100_waiting_kib minus rss_idle_kib"
echo "   load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
build-bench/bench/bench_diffusion --benchmark_format=console 2>&1 \
    | grep -E "Benchmark|---|_median|BM_Memory"
