#!/usr/bin/env bash
# Benchmarks of the reference backend: generation latency (Google Benchmark, in-process over
# loopback HTTP) and the styles catalogue's throughput under a load tool (wrk).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

cmake --preset bench >/dev/null
cmake --build build-bench -j2 --target bench_backend brisma-backend

if ! command -v wrk >/dev/null; then
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get install -y wrk >/dev/null
fi

echo "== Generation latency (median of repetitions; targets: 2 x 512x512 <= 150 ms, 8 x 1024x1024 <= 1.5 s)"
echo "   cpu_ms: processor time of the whole process per request, which a busy machine does not inflate"
echo "   load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
build-bench/bench/bench_backend --benchmark_format=console 2>&1 | grep -E "Benchmark|---|_(median|mean|stddev|cv) "

data="$(mktemp -d)"
log="$(mktemp)"
server=""
cleanup() {
    [[ -n "$server" ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$data" "$log"
}
trap cleanup EXIT

run_wrk() {
    local label="$1"
    shift
    build-bench/backend/brisma-backend --port 0 --data-dir "$data" "$@" >/dev/null 2>"$log" &
    server=$!
    local url=""
    for _ in $(seq 1 100); do
        url="$(grep -o 'http://127.0.0.1:[0-9]*/' "$log" | head -1 || true)"
        [[ -n "$url" ]] && break
        sleep 0.05
    done
    [[ -n "$url" ]] || { echo "brisma-backend did not start:"; cat "$log"; exit 1; }
    wrk -t2 -c16 -d3s "${url}api/data/styles" >/dev/null # warm up
    echo "== Styles catalogue, $label (target: 5000 requests/s or more)"
    wrk -t2 -c16 -d10s --latency "${url}api/data/styles" | grep -E "Requests/sec|Latency|50%|99%"
    kill "$server"
    wait "$server" 2>/dev/null || true
    server=""
}

run_wrk "access log on (the default)"
run_wrk "access log off (--quiet)" --quiet
