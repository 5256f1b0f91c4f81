#!/usr/bin/env bash
# Resident memory of brisma right after start-up (a returning user, an empty library), beside
# the one-window Qt floor, offscreen and on a virtual X display. brisma runs for a few seconds,
# so that the work it leaves until after its first frame is counted too, then its resident set
# is read; the floor quits after its first paint and its peak is taken.
# Then, on the virtual display, the end of a long-time user's journey: brisma started on a library
# of 10,000 projects (thumbnails in its cache), the projects screen opened and scrolled from top to
# bottom with the mouse wheel, and its resident set read there.
#
#   bash bench/memory.sh [runs]      (default 5)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-5}"
cd "$root"
# BRISMA_BENCH_BUILD names a build folder made already (its build type is then the reader's
# business); by default the Release one of the bench preset is built here.
build="${BRISMA_BENCH_BUILD:-build-bench}"
if [ -z "${BRISMA_BENCH_BUILD:-}" ]; then
    cmake --preset bench >/dev/null
    cmake --build build-bench -j2 --target brisma bench_library >/dev/null
fi
cmake -S bench/floor -B "$build"/startup-floor -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"/startup-floor >/dev/null

display=":$((500 + RANDOM % 400))"
Xvfb "$display" -screen 0 500x950x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1

python3 - "$runs" "$root/$build/Brisma/brisma" "$root/$build/startup-floor/startup_floor" "$display" <<'PY'
import os, plistlib, shutil, statistics, subprocess, sys, tempfile, time
runs, app, floor, display = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]

def rss_after_start(platform, data):
    env = dict(os.environ, QT_QPA_PLATFORM=platform, DISPLAY=display, BRISMA_DATA_DIR=data)
    child = subprocess.Popen([app], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(3.0)
    with open(f"/proc/{child.pid}/status") as status:
        rss = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
    child.terminate()
    child.wait()
    return rss / 1024.0

def floor_peak(platform):
    env = dict(os.environ, QT_QPA_PLATFORM=platform, DISPLAY=display)
    child = subprocess.Popen([floor], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_maxrss / 1024.0

data = tempfile.mkdtemp()
with open(os.path.join(data, "Preferences.plist"), "wb") as f:
    plistlib.dump({"AppTourCompleted": True, "SelectedTheme": 0}, f, fmt=plistlib.FMT_BINARY)
for platform in ("offscreen", "xcb"):
    app_mb = statistics.median(rss_after_start(platform, data) for _ in range(runs))
    floor_mb = statistics.median(floor_peak(platform) for _ in range(runs))
    print(f"{platform:10} brisma after start-up {app_mb:6.1f} MB resident; floor (one Qt window, peak) "
          f"{floor_mb:6.1f} MB; target 80 MB")
shutil.rmtree(data, ignore_errors=True)
PY

# The library journey. The projects button sits at the top right of the create screen; a wheel
# notch scrolls 60 points, so 17,000 of them pass the end of 10,000 tiles in two columns.
library="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$library"' EXIT
"$build"/bench/bench_library fill-store "$library" 10000 2>/dev/null
python3 - "$root/$build/Brisma/brisma" "$library" "$display" <<'PY'
import os, plistlib, subprocess, sys, time
app, data, display = sys.argv[1], sys.argv[2], sys.argv[3]
with open(os.path.join(data, "Preferences.plist"), "wb") as f:
    plistlib.dump({"AppTourCompleted": True, "SelectedTheme": 0}, f, fmt=plistlib.FMT_BINARY)
env = dict(os.environ, QT_QPA_PLATFORM="xcb", DISPLAY=display, BRISMA_DATA_DIR=data,
           BRISMA_BACKEND_URL="http://127.0.0.1:9/")
xdo = lambda *args: subprocess.run(["xdotool", *args], env=env, check=True)

def rss(pid):
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:")) / 1024.0

child = subprocess.Popen([app], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    time.sleep(3.0)
    started = rss(child.pid)
    xdo("mousemove", "354", "28", "click", "1")
    time.sleep(1.5)
    opened = rss(child.pid)
    xdo("mousemove", "200", "500")
    xdo("click", "--repeat", "17000", "--delay", "1", "5")
    time.sleep(2.0)
    scrolled = rss(child.pid)
finally:
    child.terminate()
    child.wait()
print(f"xcb        library of 10,000 projects: {started:6.1f} MB after start-up, {opened:6.1f} MB with the "
      f"projects screen open, {scrolled:6.1f} MB scrolled end to end; target 150 MB")
PY
