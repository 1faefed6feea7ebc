#!/usr/bin/env bash
# Builds Kestrapad and starts the panel.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/build.sh"
exec "$root/build/app/kestrapad" "$@"
