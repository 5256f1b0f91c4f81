#!/usr/bin/env bash
# Builds and runs the generation core's benchmarks and times ImageMagick on the same photo.
# Prints medians (10 repetitions each) and the ratio ImageMagick / ours.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# The Debian package itself, called by its own path: another "convert" earlier on PATH is not
# what is being compared.
convert=/usr/bin/convert
if ! dpkg-query -W -f='${Status}' imagemagick 2>/dev/null | grep -q 'install ok installed' || [ ! -x "$convert" ]; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y imagemagick >/dev/null; else sudo apt-get install -y imagemagick >/dev/null; fi
fi

cmake --preset bench >/dev/null
cmake --build build-bench --target bench_core -j2 >/dev/null
bench="$root/build-bench/bench/bench_core"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== bench_core (medians of 10 repetitions; scaling runs on worker threads, so wall time is what counts)"
"$bench" --benchmark_format=json --benchmark_out="$work/core.json" --benchmark_out_format=json >/dev/null
python3 - "$work/core.json" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        extra = "".join(f"  {k}={int(v)}" for k, v in b.items() if k in ("form_bytes", "reply_bytes"))
        print(f'{b["run_name"]:<45} {b["real_time"]:10.3f} {b["time_unit"]} wall'
              f'  {b["cpu_time"]:10.3f} {b["time_unit"]} main-thread CPU{extra}')
PY

echo "== ImageMagick: convert IN -resize 1024x768! -quality 100 OUT, whole process, 10 runs"
"$bench" --write-sample="$work/photo.jpg"
times=()
for run in $(seq 1 10); do
    start=$(date +%s%N)
    "$convert" "$work/photo.jpg" -resize '1024x768!' -quality 100 "$work/out.jpg"
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
done
python3 - "$work/core.json" "${times[@]}" <<'PY'
import json, statistics, sys
magick = statistics.median(int(t) for t in sys.argv[2:]) / 1000.0
ours = {b["run_name"].split("/")[0]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
prepared = ours["BM_PrepareAndEncodePhoto"]
from_file = ours["BM_DecodePrepareEncodePhotoFile"]
print(f"{'ImageMagick convert (median)':<45} {magick:10.3f} ms")
print(f"ratio ImageMagick / prepare+encode            {magick / prepared:10.2f}")
print(f"ratio ImageMagick / decode+prepare+encode     {magick / from_file:10.2f}")
print(f"target prepare+encode <= 80 ms: {'met' if prepared <= 80 else 'NOT met'} ({prepared:.1f} ms)")
PY
