#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the packages of tools/packages.txt that are missing; does nothing when all are there.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Names that installed packages answer to: their own and the virtual names they provide
# (libqt6svg6-dev, for instance, is provided by qt6-svg-dev).
present="$(dpkg-query -W -f='${db:Status-Status} ${Package},${Provides}\n' 2>/dev/null |
  awk '$1 == "installed" { sub(/^installed /, ""); gsub(/\([^)]*\)/, ""); gsub(/[ \t]/, "");
                           gsub(/:[a-z0-9]+/, ""); n = split($0, names, ","); for (i = 1; i <= n; i++) if (names[i] != "") print names[i] }' |
  sort -u)"

missing=()
while read -r package; do
  package="${package%%#*}"
  package="${package//[[:space:]]/}"
  [ -n "$package" ] || continue
  grep -qxF -- "$package" <<<"$present" || missing+=("$package")
done < "$here/packages.txt"

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

# The end-to-end tests run in the locale of a Japanese desktop, which a fresh
# machine often lacks (its name is listed as ja_JP.utf8).
locales="$(locale -a 2>/dev/null || true)"
if ! grep -qxi 'ja_JP\.utf-\?8' <<<"$locales"; then
  echo "Generating the locale ja_JP.UTF-8"
  "${sudo[@]}" localedef -i ja_JP -c -f UTF-8 -A /usr/share/locale/locale.alias ja_JP.UTF-8
fi
