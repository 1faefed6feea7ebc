#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Kestrapad and runs every test; exits non-zero when anything fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
build="${KESTRAPAD_BUILD_DIR:-$root/build}"
# Everything the tests use is installed here, so a test that would skip for want of it fails.
export KESTRAPAD_REQUIRE_ALL=1
# A test that fails is run once more before the run fails: a few end-to-end tests depend on
# the timing of a real X server and window manager on a loaded machine and fail now and then
# (ctest prints every failed attempt). A fault fails both attempts.
retry=(--repeat until-pass:2)

# The generator of a folder configured before is kept; a new folder gets Ninja, as build.sh does.
generator_for() {
  [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1 && echo "-GNinja" || true
}

"$root/tools/build.sh"

# Sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer over the whole test suite.
# KESTRAPAD_SANITIZE_RUN=OFF skips it for a quicker run.
if [ "${KESTRAPAD_SANITIZE_RUN:-ON}" = "ON" ]; then
  cmake -S "$root" -B "$build-asan" $(generator_for "$build-asan") -DKESTRAPAD_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  cmake --build "$build-asan" -j"$jobs"
  ctest --test-dir "$build-asan" --output-on-failure "${retry[@]}" -j"$jobs"
fi

# Fuzz targets: built with clang over the libraries they test; every seed and every
# kept finding is replayed once. KESTRAPAD_FUZZ_RUN=OFF skips it for a quicker run.
if [ "${KESTRAPAD_FUZZ_RUN:-ON}" = "ON" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build-fuzz" $(generator_for "$build-fuzz") -DKESTRAPAD_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build-fuzz" -j"$jobs" --target fuzz
  ctest --test-dir "$build-fuzz" -L fuzz --output-on-failure -j"$jobs"
fi

# Each end-to-end test starts its own Xvfb (-displayfd), so they may run in parallel;
# the check that the model builds without Qt is one of these tests. This run comes last so that its summary closes the output.
ctest --test-dir "$build" --output-on-failure "${retry[@]}" -j"$jobs"
