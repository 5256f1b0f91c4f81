#!/usr/bin/env bash
# A person with a screen reader makes, saves and finds a picture: the application runs on a
# virtual display beside the reference backend, both on this machine, and atspi_journey.py drives
# it through the desktop's accessibility bus alone, as a screen reader does.
#   atspi_journey.sh APPLICATION BACKEND [--walk-only]
# Needs Xvfb, dbus, at-spi2-core and python3-pyatspi (scripts/packages.d/accessibility.txt).
set -euo pipefail
app=$1
backend=$2
shift 2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

work="$(mktemp -d)"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# A home of its own: the saved picture lands in its Pictures folder, nothing of the user's is read.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$work/backend"
chmod 700 "$XDG_RUNTIME_DIR"

display=""
for number in $(seq 140 240); do
    if [[ ! -e "/tmp/.X$number-lock" && ! -e "/tmp/.X11-unix/X$number" ]]; then display=":$number"; break; fi
done
[[ -n "$display" ]] || { echo "no free display number" >&2; exit 1; }
Xvfb "$display" -screen 0 600x1000x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break; sleep 0.1; done
export DISPLAY="$display"

port="$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$backend" --host 127.0.0.1 --port "$port" --data-dir "$work/backend" >"$work/backend.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
    sleep 0.1
done

export BRISMA_BACKEND_URL="http://127.0.0.1:$port/"
export BRISMA_ASYNC_SERVICE_URL="http://127.0.0.1:$port/"
export BRISMA_LINK_SHORTENER_URL="http://127.0.0.1:$port/api-create.php"
export BRISMA_DATA_DIR="$work/data"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 LC_ALL=C.UTF-8
export ATSPI_APP="$app" ATSPI_WORK="$work"

# A session bus of its own, and on it the accessibility bus; the application and the journey
# meet there and nowhere else.
dbus-run-session -- bash -c '
    set -euo pipefail
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    for _ in $(seq 1 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1 && break
        sleep 0.1
    done
    "$ATSPI_APP" >"$ATSPI_WORK/app.log" 2>&1 &
    application=$!
    status=0
    /usr/bin/python3 "$0" "$@" || status=$?
    kill "$application" 2>/dev/null || true
    wait "$application" 2>/dev/null || true
    kill "$launcher" 2>/dev/null || true
    if [[ $status -ne 0 ]]; then
        echo "--- application output"; tail -n 40 "$ATSPI_WORK/app.log"
    fi
    exit $status
' "$here/atspi_journey.py" "$@"
