#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for a set time, starting from its seed corpus under tests/data/fuzz.
# A crash, a hang (-timeout) or memory beyond the limit (-rss_limit_mb, -malloc_limit_mb) stops a
# target with its reproducer in build-fuzz/findings/<target>/.
#
#   bench/fuzz.sh                      every target, FUZZ_SECONDS (default 60) each
#   FUZZ_RUNS=1000000 bench/fuzz.sh    every target for that many executions instead
#   bench/fuzz.sh ServiceFormats       only the targets named
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

seconds="${FUZZ_SECONDS:-60}"
runs="${FUZZ_RUNS:-}"
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(PropertyListCodec ServiceFormats GenerationForm)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISMA_BUILD_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen

status=0
for target in "${targets[@]}"; do
    corpus="build-fuzz/corpus/$target"
    findings="build-fuzz/findings/$target"
    mkdir -p "$corpus" "$findings"
    limit=(-max_total_time="$seconds")
    [[ -n "$runs" ]] && limit=(-runs="$runs")
    log="build-fuzz/$target.log"
    echo "== $target (${runs:+$runs runs}${runs:-$seconds s})"
    if ! "build-fuzz/tests/fuzz/fuzz_$target" "$corpus" "tests/data/fuzz/$target" "${limit[@]}" \
        -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 -max_len=65536 \
        -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1; then
        echo "   FAILED: see $log and $findings/"
        status=1
    fi
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb|stat::average_exec_per_sec" "$log" | sed 's/^/   /'
done
exit $status
