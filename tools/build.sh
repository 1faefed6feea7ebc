#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up the machine, then configures and builds Kestrapad into build/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"

# KESTRAPAD_BUILD_DIR lets several checkouts or engineers keep their own build folders.
build="${KESTRAPAD_BUILD_DIR:-$root/build}"
generator=()
# An existing build folder keeps the generator it was made with.
if [ ! -f "$build/CMakeCache.txt" ]; then
  if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); else generator=(-G "Unix Makefiles"); fi
fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
