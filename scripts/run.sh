#!/usr/bin/env bash
# Installs what is missing, builds, and opens the application.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh"
echo "The reference backend and the screens are not built yet: the application opens a placeholder window."
exec "$root/build/Brisma/brisma" "$@"
