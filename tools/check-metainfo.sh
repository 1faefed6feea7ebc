#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a build folder into a temporary folder and checks its AppStream
# metadata as software centres read it: the metainfo file with the desktop
# entry it launches. Fails on any error or warning of appstreamcli.
# Usage: tools/check-metainfo.sh <build folder>
set -euo pipefail
build="$(cd "${1:?usage: check-metainfo.sh <build folder>}" && pwd)"
out="$(mktemp -d "${TMPDIR:-/tmp}/kestrapad-metainfo-XXXXXX")"
trap 'rm -rf "$out"' EXIT

cmake --install "$build" --prefix "$out/usr" >"$out/install.log" 2>&1 || { cat "$out/install.log" >&2; exit 1; }
metainfo="$out/usr/share/metainfo/kestrapad.metainfo.xml"
[ -f "$metainfo" ] || { echo "the install holds no $metainfo" >&2; exit 1; }
# The component is named after its desktop entry, kestrapad.desktop, which
# menus, favourites and autostart copies already know it by; a reverse-DNS
# name would need a domain the project does not have. That one warning is
# kept as a note; every other warning fails.
appstreamcli validate-tree --no-net --pedantic --override=cid-desktopapp-is-not-rdns=info "$out"
