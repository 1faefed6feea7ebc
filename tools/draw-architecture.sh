#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the program's libraries and the links between them, as the build
# declares them (what CMakeGraphVizOptions.cmake keeps of `cmake --graphviz`),
# into docs/architecture.dot and docs/architecture.svg. With --check, only
# tells whether docs/architecture.dot still matches the build.
# Usage: tools/draw-architecture.sh [--check] [build folder]   (default: build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check=false
if [ "${1:-}" = "--check" ]; then check=true; shift; fi
build="${1:-${KESTRAPAD_BUILD_DIR:-$root/build}}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$build" && cmake --graphviz="$work/architecture.dot" . >/dev/null)

if $check; then
  if ! cmp -s "$work/architecture.dot" "$root/docs/architecture.dot"; then
    diff -u "$root/docs/architecture.dot" "$work/architecture.dot" || true
    echo "docs/architecture.dot no longer matches the build: run tools/draw-architecture.sh" >&2
    exit 1
  fi
  exit 0
fi
cp "$work/architecture.dot" "$root/docs/architecture.dot"
dot -Tsvg "$root/docs/architecture.dot" -o "$root/docs/architecture.svg"
