#!/usr/bin/env bash
# Installs what is missing, builds, starts the reference backend on a loopback port and opens the
# application against it; the backend stops when the application quits. Without a display it
# makes pictures for an example prompt on the command line instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh"

port="${BRISMA_BACKEND_PORT:-8787}"
data="${BRISMA_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Tolvane/Tolvane.Ai}"
mkdir -p "$data/backend"

"$root/build/backend/brisma-backend" --host 127.0.0.1 --port "$port" --data-dir "$data/backend" &
backend=$!
trap 'kill "$backend" 2>/dev/null; wait "$backend" 2>/dev/null || true' EXIT

for _ in $(seq 1 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
    if ! kill -0 "$backend" 2>/dev/null; then
        echo "The reference backend did not start (is port $port taken? set BRISMA_BACKEND_PORT)." >&2
        exit 1
    fi
    sleep 0.1
done

export BRISMA_BACKEND_URL="http://127.0.0.1:$port/"
export BRISMA_ASYNC_SERVICE_URL="http://127.0.0.1:$port/"
export BRISMA_LINK_SHORTENER_URL="http://127.0.0.1:$port/api-create.php"
export BRISMA_DATA_DIR="$data"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    "$root/build/Brisma/brisma" "$@"
else
    echo "No display found: making pictures for an example prompt on the command line instead."
    "$root/build/Brisma/brisma" create "A lighthouse on a cliff at sunset, warm golden light" --images 2
    echo "The pictures are kept under $data/backend/images;"
    echo "the project and the prompt are stored in $data (see: build/Brisma/brisma projects)."
fi
