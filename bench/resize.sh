#!/usr/bin/env bash
# Resizing the window across every width with 10,000 projects shown: frame times (target: the
# 95th percentile at 16 ms or less).
#
#   bash bench/resize.sh [projects] [sweeps]      (default 10000 projects, 3 sweeps)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${BRISMA_BENCH_BUILD:-build-bench}"
if [ -z "${BRISMA_BENCH_BUILD:-}" ]; then
    cmake --preset bench >/dev/null
    cmake --build build-bench -j2 --target bench_resize >/dev/null
fi
"$build"/bench/bench_resize "${1:-10000}" "${2:-3}"
