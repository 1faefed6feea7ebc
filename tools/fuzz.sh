#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 600),
# at most JOBS at once (default 4). New inputs go to the build folder, findings to
# <build>/fuzz-findings/<target>/; the committed seeds are only read.
# Usage: tools/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KESTRAPAD_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-600}"
shift || true
jobs="${KESTRAPAD_FUZZ_JOBS:-4}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_settings fuzz_menu fuzz_dib fuzz_dib_surface fuzz_dib_decoder fuzz_cp932 fuzz_profile)

declare -A corpus_of=([fuzz_settings]=settings [fuzz_menu]=menu [fuzz_dib]=dib [fuzz_dib_surface]=dib
                      [fuzz_dib_decoder]="dib dib-rows" [fuzz_cp932]=cp932
                      [fuzz_profile]="profile settings")

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DKESTRAPAD_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${targets[@]}" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
# Qt is not instrumented and keeps its allocations to the end; leaks are not what we look for.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local target="$1"
  local work="$build/fuzz-corpus/$target" findings="$build/fuzz-findings/$target"
  mkdir -p "$work" "$findings"
  local seeds=()
  for folder in ${corpus_of[$target]}; do seeds+=("$root/tests/fuzz/corpus/$folder"); done
  "$build/tests/fuzz/$target" "$work" "${seeds[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$build/fuzz-$target.log" 2>&1 || true
}

running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

status=0
for target in "${targets[@]}"; do
  log="$build/fuzz-$target.log"
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  found="$(find "$build/fuzz-findings/$target" -type f | wc -l)"
  printf '%-18s %12s executions  %3d findings  (%s)\n' "$target" "${runs:-?}" "$found" "$log"
  [ "$found" -eq 0 ] || status=1
done
exit "$status"
