#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Kestrapad and starts the panel.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/build.sh"
exec "${KESTRAPAD_BUILD_DIR:-$root/build}/app/kestrapad" "$@"
