#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of a build folder into a temporary folder and runs
# Debian's checker on it; fails on any error or warning that lintian reports.
# Usage: tools/check-package.sh <build folder>
set -euo pipefail
build="$(cd "${1:?usage: check-package.sh <build folder>}" && pwd)"
out="$(mktemp -d "${TMPDIR:-/tmp}/kestrapad-package-XXXXXX")"
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; exit 1; }
package="$(ls "$out"/*.deb)"
echo "checking $(basename "$package")"
# What a distribution and a software centre look for in the package.
contents="$(dpkg -c "$package" | awk '{ print $6 }')"
for shipped in ./usr/share/doc/kestrapad/copyright ./usr/share/metainfo/kestrapad.metainfo.xml \
               ./usr/share/man/man1/kestrapad.1.gz; do
  grep -qxF -- "$shipped" <<<"$contents" || { echo "the package lacks $shipped" >&2; exit 1; }
done
# Informational and pedantic tags are listed but do not fail the check; overridden
# tags (each with its reason in packaging/lintian-overrides) are not listed.
status=0
lintian --fail-on error,warning --display-info --pedantic "$package" >"$out/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$out/lintian.log" || true
exit "$status"
