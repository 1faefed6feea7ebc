#!/usr/bin/env bash
# Measures Kestrapad against the bare reference panel on a private Xvfb display
# with openbox and prints the medians, the ratio Kestrapad / reference and the
# target of each figure.
# Usage: bench/run-benchmarks.sh [BUILD_DIR]   (default: build)
# Environment: RUNS (5), IDLE_SECONDS (60), CALLGRIND_SECONDS (20), CALLGRIND_RUNS (3).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" 2>/dev/null && pwd || true)"
[ -n "$build" ] || { echo "no build folder: ${1:-$root/build}" >&2; exit 2; }
runs="${RUNS:-5}"
idle_seconds="${IDLE_SECONDS:-60}"
callgrind_seconds="${CALLGRIND_SECONDS:-20}"
callgrind_runs="${CALLGRIND_RUNS:-3}"
settle_seconds=5

cmake --build "$build" --target kestrapad bench_reference bench_wait_map bench_stamp bench_panel_paint bench_launch \
  -j"$(nproc)" >/dev/null

work="$(mktemp -d /tmp/kestrapad-bench-XXXXXX)"
results="$work/results.tsv"
: >"$results"
started_pids=()
xvfb_pid=""
openbox_pid=""

stop_pid() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  kill -9 "$1" 2>/dev/null || true
}

cleanup() {
  for pid in "${started_pids[@]}"; do stop_pid "$pid"; done
  [ -z "$openbox_pid" ] || stop_pid "$openbox_pid"
  [ -z "$xvfb_pid" ] || stop_pid "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

record() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$results"; }  # metric program value

start_display() {
  local fd_file="$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$fd_file" ] && break; sleep 0.05; done
  [ -s "$fd_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(tr -d '[:space:]' <"$fd_file")"
  openbox >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  for _ in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
}

# Each Kestrapad run gets a fresh program folder: no saved settings, the
# program's own default background beside it.
program_command() {
  local which="$1" run="$2"
  if [ "$which" = kestrapad ]; then
    local folder="$work/kestrapad-$run-$RANDOM"
    mkdir -p "$folder"
    cp "$build/app/kestrapad" "$build/app/Default.bmp" "$folder/"
    [ ! -f "$build/app/Kestrapad.hlp" ] || cp "$build/app/Kestrapad.hlp" "$folder/"
    echo "$folder/kestrapad"
  else
    echo "$build/bench/bench_reference"
  fi
}

memory_of() {  # pid -> "rss_kib pss_kib"
  local rss pss
  rss="$(awk '/^VmRSS:/ {print $2}' "/proc/$1/status")"
  pss="$(awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup")"
  echo "$rss $pss"
}

cpu_ticks_of() {  # pid -> utime+stime in clock ticks
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

switches_of() {  # pid -> voluntary+nonvoluntary context switches over all threads
  cat "/proc/$1"/task/*/status 2>/dev/null | awk '/ctxt_switches:/ {n += $2} END {print n + 0}'
}

measure_start() {
  local which run line pid ms
  for run in $(seq "$runs"); do
    for which in kestrapad reference; do
      line="$("$build/bench/bench_wait_map" "$(program_command "$which" "$run")")"
      pid="${line%% *}"
      ms="${line#* }"
      stop_pid "$pid"
      record start_ms "$which" "$ms"
    done
  done
}

# Both programs side by side, read at the same moment: a library page's
# proportional share depends on how many processes on the machine map it then.
measure_memory() {
  local run kestrapad_pid reference_pid
  for run in $(seq "$runs"); do
    "$(program_command kestrapad "$run")" >/dev/null 2>&1 &
    kestrapad_pid=$!
    "$(program_command reference "$run")" >/dev/null 2>&1 &
    reference_pid=$!
    started_pids=("$kestrapad_pid" "$reference_pid")
    sleep "$settle_seconds"
    read -r k_rss k_pss < <(memory_of "$kestrapad_pid")
    read -r r_rss r_pss < <(memory_of "$reference_pid")
    stop_pid "$kestrapad_pid"
    stop_pid "$reference_pid"
    started_pids=()
    record rss_kib kestrapad "$k_rss"
    record pss_kib kestrapad "$k_pss"
    record rss_kib reference "$r_rss"
    record pss_kib reference "$r_pss"
  done
}

# All runs idle side by side; each is measured over the same window.
measure_idle() {
  local which run pid hz
  hz="$(getconf CLK_TCK)"
  local -a pids=() names=() cpu0=() sw0=()
  for run in $(seq "$runs"); do
    for which in kestrapad reference; do
      "$(program_command "$which" "$run")" >/dev/null 2>&1 &
      pids+=($!)
      names+=("$which")
      started_pids+=($!)
    done
  done
  sleep "$settle_seconds"
  for i in "${!pids[@]}"; do
    cpu0[i]="$(cpu_ticks_of "${pids[i]}")"
    sw0[i]="$(switches_of "${pids[i]}")"
  done
  sleep "$idle_seconds"
  for i in "${!pids[@]}"; do
    local cpu sw
    cpu="$(cpu_ticks_of "${pids[i]}")"
    sw="$(switches_of "${pids[i]}")"
    record cpu_ms_per_min "${names[i]}" "$(( (cpu - cpu0[i]) * 1000 * 60 / hz / idle_seconds ))"
    record wakeups_per_s "${names[i]}" "$(awk -v d="$((sw - sw0[i]))" -v s="$idle_seconds" 'BEGIN {printf "%.3f", d / s}')"
  done
  for pid in "${pids[@]}"; do stop_pid "$pid"; done
  started_pids=()
}

# Instructions over a window of idle seconds after start-up: the panel does
# nothing then but its one clock tick a second.
measure_instructions() {
  local which run pid out
  for run in $(seq "$callgrind_runs"); do
    for which in kestrapad reference; do
      out="$work/callgrind-$which-$run"
      valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out.%p" \
        "$(program_command "$which" "$run")" >/dev/null 2>"$out.log" &
      pid=$!
      started_pids+=($pid)
      for _ in $(seq 600); do xdotool search --pid "$pid" >/dev/null 2>&1 && break; sleep 0.1; done
      sleep 3
      callgrind_control -i on "$pid" >/dev/null 2>&1
      sleep 2
      callgrind_control -z "$pid" >/dev/null 2>&1
      sleep "$callgrind_seconds"
      callgrind_control -d "$pid" >/dev/null 2>&1
      stop_pid "$pid"
      started_pids=()
      local ir
      ir="$(awk '/^(summary|totals):/ {print $2; exit}' "$out.$pid".* 2>/dev/null || true)"
      record instructions_per_tick "$which" "$(( ${ir:-0} / callgrind_seconds ))"
    done
  done
}

measure_in_process() {
  local csv
  csv="$(QT_QPA_PLATFORM=offscreen "$build/bench/bench_panel_paint" -median 9 -csv 2>/dev/null)"
  while IFS=, read -r name _ _ value _; do
    name="${name//\"/}"
    case "$name" in
      *fullPaint) record paint_us kestrapad "$(awk -v v="$value" 'BEGIN {print v * 1000}')" ;;
      *fullPaintOpen) record paint_open_us kestrapad "$(awk -v v="$value" 'BEGIN {print v * 1000}')" ;;
      *clockTick) record tick_us kestrapad "$(awk -v v="$value" 'BEGIN {print v * 1000}')" ;;
    esac
  done <<<"$csv"
  for run in $(seq "$runs"); do
    local output
    output="$(QT_QPA_PLATFORM=offscreen "$build/bench/bench_launch" 2>/dev/null)"
    record launch_us kestrapad "$(awk '/^launch-panel-us/ {print $2}' <<<"$output")"
    record launch_us spawn "$(awk '/^launch-spawn-us/ {print $2}' <<<"$output")"
  done
}

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
start_display
measure_start
measure_memory
measure_idle
measure_instructions
measure_in_process

python3 - "$results" "$runs" "$idle_seconds" "$callgrind_seconds" <<'EOF'
import statistics, sys
from collections import defaultdict

path, runs, idle, window = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
values = defaultdict(list)
for line in open(path):
    metric, program, value = line.rstrip('\n').split('\t')
    try:
        values[metric, program].append(float(value))
    except ValueError:
        pass

def median(metric, program):
    found = [v for v in values.get((metric, program), []) if v >= 0]
    return statistics.median(found) if found else None

# metric, label, other program, kind of target, limit
rows = [
    ('start_ms', 'exec to first map (ms)', 'reference', 'ratio', 1.2),
    ('rss_kib', 'resident memory after 5 s (KiB)', 'reference', 'ratio', 1.2),
    ('pss_kib', 'proportional memory after 5 s (KiB)', 'reference', 'ratio', 1.2),
    ('cpu_ms_per_min', f'CPU time idle (ms per minute, over {idle} s)', 'reference', 'info', None),
    ('wakeups_per_s', f'context switches idle (per s, over {idle} s)', 'reference', 'ratio', 1.0),
    ('instructions_per_tick', f'instructions per clock tick (callgrind, {window} s)', 'reference', 'ratio', 1.5),
    ('launch_us', 'click to exec of the started program (us)', 'spawn', 'extra_us', 2000),
    ('paint_us', 'full paint, closed (us, in process)', None, 'info', None),
    ('paint_open_us', 'full paint, open (us, in process)', None, 'info', None),
    ('tick_us', 'clock tick (us, in process)', None, 'info', None),
]
print(f'Kestrapad against the reference panel: medians of {runs} runs')
print(f'{"figure":<52} {"Kestrapad":>12} {"reference":>12} {"ratio":>7}  target')
for metric, label, other, kind, limit in rows:
    mine = median(metric, 'kestrapad')
    theirs = median(metric, other) if other else None
    ratio = mine / theirs if mine is not None and theirs else None
    if kind == 'ratio':
        verdict = f'<= {limit}x ' + ('met' if ratio is not None and ratio <= limit else 'MISSED')
    elif kind == 'extra_us':
        extra = mine - theirs if mine is not None and theirs is not None else None
        verdict = f'<= +{limit} us ' + ('met' if extra is not None and extra <= limit else 'MISSED')
        verdict += f' (+{extra:.0f} us)' if extra is not None else ''
    else:
        verdict = ''
    show = lambda v: '-' if v is None else f'{v:.1f}' if v < 100 else f'{v:.0f}'
    ratio_text = f'{ratio:.2f}' if ratio else '-'
    print(f'{label:<52} {show(mine):>12} {show(theirs):>12} {ratio_text:>7}  {verdict}')
EOF

# Start-up with a 100 MB settings file and a 100 MB menu file: figures of their own.
[ "${LARGE_FILES:-1}" = 0 ] || "$root/bench/large-files.sh" "$build"
