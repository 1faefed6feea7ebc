#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up with a 100 MB Kestrapad.ini and a 100 MB Menu.dat beside the
# program, for each shape of settings file that make-large-files.py writes,
# against the same start-up with no data files: the model's reads alone
# (bench_large_files, in a fresh process each run) and the real panel on a
# private Xvfb with openbox (exec to first map, and peak resident memory VmHWM
# once mapped). Prints the medians. A figure, not a test.
# Usage: bench/large-files.sh [BUILD_DIR]
# Environment: RUNS (5), MEGABYTES (100),
#   SHAPES ("one-section in-display tiny-sections repeated-display"),
#   SETTINGS_ONLY (0; 1 leaves the Menu.dat out, so that the settings' share shows).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" 2>/dev/null && pwd || true)"
[ -n "$build" ] || { echo "no build folder: ${1:-$root/build}" >&2; exit 2; }
runs="${RUNS:-5}"
megabytes="${MEGABYTES:-100}"
shapes="${SHAPES:-one-section in-display tiny-sections repeated-display}"
settings_only="${SETTINGS_ONLY:-0}"

cmake --build "$build" --target kestrapad bench_wait_map bench_large_files -j"$(nproc)" >/dev/null

work="$(mktemp -d /tmp/kestrapad-large-XXXXXX)"
xvfb_pid=""
openbox_pid=""
panel_pid=""
. "$root/bench/stop-pid.sh"
cleanup() {
  [ -z "$panel_pid" ] || stop_pid "$panel_pid"
  [ -z "$openbox_pid" ] || stop_pid "$openbox_pid"
  [ -z "$xvfb_pid" ] || stop_pid "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/empty" "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
for shape in $shapes; do
  mkdir -p "$work/$shape"
  python3 "$root/bench/make-large-files.py" "$work/$shape" --megabytes "$megabytes" --shape "$shape"
  [ "$settings_only" = 0 ] || rm "$work/$shape/Menu.dat"
done
for kind in $shapes empty; do
  cp "$build/app/kestrapad" "$build/app/Default.bmp" "$work/$kind/"
done
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")" QT_QPA_PLATFORM=xcb
openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!
for _ in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done

results="$work/results"
: >"$results"
for run in $(seq "$runs"); do
  for kind in $shapes empty; do
    "$build/bench/bench_large_files" "$work/$kind/" 2>/dev/null | sed "s/^/$kind /" >>"$results"
    line="$("$build/bench/bench_wait_map" "$work/$kind/kestrapad")"
    panel_pid="${line%% *}"
    echo "$kind map-ms ${line#* }" >>"$results"
    echo "$kind panel-peak-kib $(awk '/^VmHWM:/ {print $2}' "/proc/$panel_pid/status")" >>"$results"
    stop_pid "$panel_pid"
    panel_pid=""
  done
done

python3 - "$results" "$runs" "$megabytes" "$settings_only" $shapes <<'PYTHON'
import statistics, sys
from collections import defaultdict
path, runs, megabytes, settings_only, shapes = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
values = defaultdict(list)
for line in open(path):
    kind, metric, value = line.split()
    values[kind, metric].append(float(value))
rows = [("settings-ms", "model: LoadSettings (ms)"), ("menu-ms", "model: ReadMenuFile (ms)"),
        ("position-ms", "model: LoadPosition after LoadSettings (ms)"), ("read-ms", "model: all three (ms)"),
        ("peak-settings-kib", "model: peak resident, settings read (KiB)"),
        ("peak-after-kib", "model: peak resident memory (KiB)"),
        ("map-ms", "panel: exec to first map (ms)"), ("panel-peak-kib", "panel: peak resident memory, mapped (KiB)")]
kinds = shapes + ["empty"]
menu = "no Menu.dat" if settings_only != "0" else f"a {megabytes} MB Menu.dat"
print(f"Start-up with a {megabytes} MB Kestrapad.ini of each shape and {menu}: medians of {runs} runs")
print(f'{"figure":<44}' + "".join(f"{kind if kind != 'empty' else 'no files':>18}" for kind in kinds))
for metric, label in rows:
    print(f"{label:<44}" + "".join(f"{statistics.median(values[kind, metric]):>18.1f}" for kind in kinds))
PYTHON
