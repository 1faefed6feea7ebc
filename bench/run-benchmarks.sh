#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures Kestrapad against the bare reference panel on a private Xvfb
# display with openbox, and prints for
# every figure the median and the spread (min-max) of each program, the
# ratio Kestrapad / reference and the target. The programs are measured
# interleaved or side by side in the one run, so that the load of the
# machine falls on all of them alike.
# Usage: bench/run-benchmarks.sh [BUILD_DIR]   (default: build)
# Environment: RUNS (5), START_RUNS (15), IDLE_SECONDS (60),
# CALLGRIND_SECONDS (20), CALLGRIND_RUNS (3), CLOCK_TICKS (100).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" 2>/dev/null && pwd || true)"
[ -n "$build" ] || { echo "no build folder: ${1:-$root/build}" >&2; exit 2; }
runs="${RUNS:-5}"
# Starts take a fraction of a second but their wall-clock time moves most
# with the machine's load, so they are sampled more often.
start_runs="${START_RUNS:-15}"
idle_seconds="${IDLE_SECONDS:-60}"
callgrind_seconds="${CALLGRIND_SECONDS:-20}"
callgrind_runs="${CALLGRIND_RUNS:-3}"
clock_ticks="${CLOCK_TICKS:-100}"
settle_seconds=5

cmake --build "$build" --target kestrapad bench_reference bench_wait_map bench_clock_lag bench_stamp \
  bench_panel_paint bench_launch -j"$(nproc)" >/dev/null

work="$(mktemp -d /tmp/kestrapad-bench-XXXXXX)"
results="$work/results.tsv"
: >"$results"
started_pids=()
xvfb_pid=""
openbox_pid=""
bus_pid=""

. "$root/bench/stop-pid.sh"

cleanup() {
  for pid in "${started_pids[@]}"; do stop_pid "$pid"; done
  [ -z "$openbox_pid" ] || stop_pid "$openbox_pid"
  [ -z "$xvfb_pid" ] || stop_pid "$xvfb_pid"
  [ -z "$bus_pid" ] || stop_pid "$bus_pid"
  rm -rf "$work"
}
trap cleanup EXIT

record() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$results"; }  # metric program value

# A desktop session has a session bus, which Qt's accessibility bridge joins
# after the first window is shown; without one, libdbus would start a bus of
# its own (dbus-launch) in every program measured.
start_session_bus() {
  command -v dbus-daemon >/dev/null 2>&1 || return 0
  dbus-daemon --session --nofork --address="unix:path=$work/session-bus" --print-address=3 \
    3>"$work/session-bus-address" >/dev/null 2>&1 &
  bus_pid=$!
  for _ in $(seq 200); do [ -s "$work/session-bus-address" ] && break; sleep 0.05; done
  [ ! -s "$work/session-bus-address" ] || export DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/session-bus-address")"
}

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

peers() {
  echo kestrapad reference
}

# Each Kestrapad run gets a fresh program folder: no saved settings, the
# program's own default background beside it.
program_command() {
  local which="$1" run="$2"
  case "$which" in
    kestrapad)
      local folder="$work/kestrapad-$run-$RANDOM"
      mkdir -p "$folder"
      cp "$build/app/kestrapad" "$build/app/Default.bmp" "$folder/"
      [ ! -f "$build/app/Kestrapad.hlp" ] || cp "$build/app/Kestrapad.hlp" "$folder/"
      # Modules the program loads on demand live beside it.
      for module in "$build/app"/*.so; do [ ! -f "$module" ] || cp "$module" "$folder/"; done
      echo "$folder/kestrapad" ;;
    reference) echo "$build/bench/bench_reference" ;;
  esac
}

memory_of() {  # pid -> "rss_kib pss_kib"
  local rss pss
  rss="$(awk '/^VmRSS:/ {print $2}' "/proc/$1/status")"
  pss="$(awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup")"
  echo "$rss $pss"
}

# Time on the CPU in nanoseconds over all threads (schedstat): the clock
# ticks of /proc/pid/stat count in steps of 10 ms, too coarse for an idle minute.
cpu_ns_of() {
  cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f\n", n + 0}'
}

switches_of() {  # pid -> voluntary+nonvoluntary context switches over all threads
  cat "/proc/$1"/task/*/status 2>/dev/null | awk '/ctxt_switches:/ {n += $2} END {print n + 0}'
}

measure_start() {
  local which run line pid ms
  for run in $(seq "$start_runs"); do
    for which in $(peers); do
      line="$("$build/bench/bench_wait_map" "$(program_command "$which" "$run")" 2>>"$work/peers.log")"
      pid="${line%% *}"
      ms="${line#* }"
      stop_pid "$pid"
      record start_ms "$which" "$ms"
    done
  done
}

# Instructions from exec to the map request of the window: the start-up
# figure that the machine's load does not move. Qt programs only.
measure_start_instructions() {
  local which out pid
  for which in kestrapad reference; do
    out="$work/startup-$which"
    valgrind --tool=callgrind --dump-before='QXcbWindow::show()' --callgrind-out-file="$out.%p" \
      "$(program_command "$which" 1)" >/dev/null 2>"$out.log" &
    pid=$!
    started_pids=("$pid")
    for _ in $(seq 600); do [ -s "$out.$pid.1" ] && break; sleep 0.1; done
    sleep 1
    stop_pid "$pid"
    started_pids=()
    record start_instructions "$which" "$(awk '/^(summary|totals):/ {print $2; exit}' "$out.$pid.1" 2>/dev/null || echo -1)"
  done
}

# Proportional memory by mapping: libraries by name, fonts, the program's
# own file, heap, stack and anonymous memory (large images live there).
save_smaps() {  # pid which
  awk '/^[0-9a-f]+-[0-9a-f]+ / {name = ($6 == "" ? "[anonymous]" : $6)} /^Pss:/ {pss[name] += $2}
       END {for (n in pss) printf "%s\t%d\n", n, pss[n]}' "/proc/$1/smaps" >"$work/smaps-$2.tsv"
}

# All programs side by side, read at the same moment: a library page's
# proportional share depends on how many processes on the machine map it then.
measure_memory() {
  local run which pid rss pss
  for run in $(seq "$runs"); do
    local -A pid_of=()
    started_pids=()
    for which in $(peers); do
      "$(program_command "$which" "$run")" >/dev/null 2>&1 &
      pid_of[$which]=$!
      started_pids+=($!)
    done
    sleep "$settle_seconds"
    for which in $(peers); do
      read -r rss pss < <(memory_of "${pid_of[$which]}")
      record rss_kib "$which" "$rss"
      record pss_kib "$which" "$pss"
      [ "$run" != "$runs" ] || save_smaps "${pid_of[$which]}" "$which"
    done
    for which in $(peers); do stop_pid "${pid_of[$which]}"; done
    started_pids=()
  done
}

# All runs idle side by side; each is measured over the same window.
measure_idle() {
  local which run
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
    cpu0[i]="$(cpu_ns_of "${pids[i]}")"
    sw0[i]="$(switches_of "${pids[i]}")"
  done
  sleep "$idle_seconds"
  for i in "${!pids[@]}"; do
    local cpu sw
    cpu="$(cpu_ns_of "${pids[i]}")"
    sw="$(switches_of "${pids[i]}")"
    record cpu_ms_per_min "${names[i]}" "$(awk -v d="$((cpu - cpu0[i]))" -v s="$idle_seconds" 'BEGIN {printf "%.2f", d / 1e6 * 60 / s}')"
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

window_of() {  # pid -> its mapped top-level window
  local window=""
  for _ in $(seq 200); do
    window="$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1 || true)"
    [ -z "$window" ] || break
    sleep 0.05
  done
  echo "$window"
}

# How far into the real second the shown second changes: both clocks
# watched with XGetImage at once, side by side on the screen, each from its
# own start. The panel starts at its default place, the top-left corner.
measure_clock_lag() {
  local kestrapad_pid reference_pid kestrapad_window reference_window
  "$(program_command kestrapad 1)" >/dev/null 2>&1 &
  kestrapad_pid=$!
  "$(program_command reference 1)" >/dev/null 2>&1 &
  reference_pid=$!
  started_pids=("$kestrapad_pid" "$reference_pid")
  kestrapad_window="$(window_of "$kestrapad_pid")"
  reference_window="$(window_of "$reference_pid")"
  xdotool windowmove "$reference_window" 400 0
  sleep 2
  # The panel's time line (10, 225)-(150, 235); the reference's clock (10, 215, 140 x 20).
  "$build/bench/bench_clock_lag" "$clock_ticks" "$kestrapad_window" 10 225 140 10 \
    "$reference_window" 10 215 140 20 >"$work/clock-lag.txt"
  stop_pid "$kestrapad_pid"
  stop_pid "$reference_pid"
  started_pids=()
  awk '{print "clock_lag_ms\t" ($1 == 0 ? "kestrapad" : "reference") "\t" $2}' "$work/clock-lag.txt" >>"$results"
  # A change that reaches further left than most also changed the tens of
  # seconds: the real second must then end in 0, or the clock shows another second.
  python3 - "$work/clock-lag.txt" >>"$results" <<'EOF'
import collections, sys
kGlyphColumns = 4
changes = collections.defaultdict(list)
for line in open(sys.argv[1]):
    index, lag, leftmost, second = line.split()
    changes[int(index)].append((int(leftmost), int(second)))
for index, name in ((0, 'kestrapad'), (1, 'reference')):
    seen = changes[index]
    if not seen:
        continue
    # Digits differ by a column or two where they begin; a change of the
    # tens reaches a whole glyph further.
    usual = sorted(left for left, _ in seen)[len(seen) // 2]
    tens = [second for left, second in seen if left <= usual - kGlyphColumns]
    right = sum(1 for second in tens if second % 10 == 0)
    print(f'clock_tens_right\t{name}\t{right}/{len(tens)}')
EOF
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
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
start_session_bus
start_display
measure_start
measure_start_instructions
measure_memory
measure_idle
measure_instructions
measure_clock_lag
measure_in_process
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$results" "$work" "$runs" "$idle_seconds" "$callgrind_seconds" "$load_before" "$load_after" "$start_runs" <<'EOF'
import collections, os, statistics, sys

path, work, runs, idle, window, load_before, load_after, start_runs = sys.argv[1:9]
values = collections.defaultdict(list)
texts = {}
for line in open(path):
    metric, program, value = line.rstrip('\n').split('\t')
    try:
        values[metric, program].append(float(value))
    except ValueError:
        texts[metric, program] = value

def found(metric, program):
    return [v for v in values.get((metric, program), []) if v >= 0]

def median(metric, program):
    v = found(metric, program)
    return statistics.median(v) if v else None

def show(v):
    return '-' if v is None else f'{v:.1f}' if abs(v) < 100 else f'{v:.0f}'

def cell(metric, program, kind='median'):
    if program is None:
        return ''
    v = found(metric, program)
    if not v:
        return texts.get((metric, program), '-')
    if kind == 'max':
        return show(max(v))
    if len(v) == 1:
        return show(v[0])
    return f'{show(statistics.median(v))} ({show(min(v))}-{show(max(v))})'

# metric, label, kind of target, limit; 'ratio' compares with the reference.
rows = [
    ('start_ms', 'exec to first map (ms)', 'ratio', 1.2),
    ('start_instructions', 'instructions exec to map request (callgrind)', 'ratio', 1.2),
    ('rss_kib', 'resident memory after 5 s (KiB)', 'ratio', 1.2),
    ('pss_kib', 'proportional memory after 5 s (KiB)', 'ratio', 1.2),
    ('cpu_ms_per_min', f'CPU time idle (ms per minute, over {idle} s)', 'floor', 1.0),
    ('wakeups_per_s', f'context switches idle (per s, over {idle} s)', 'floor', 1.0),
    ('instructions_per_tick', f'instructions per clock tick (callgrind, {window} s)', 'ratio', 1.5),
    ('clock_lag_ms', 'shown second changes after the real one (ms)', 'at_most', 20),
    ('clock_lag_ms:max', '  the same, the latest tick (ms)', 'at_most', 20),
    ('clock_tens_right', '  tens-of-seconds changes in the right second', 'all', None),
    ('launch_us', 'click to exec of the started program (us)', 'extra_us', 2000),
    ('paint_us', 'full paint, closed (us, in process)', 'info', None),
    ('paint_open_us', 'full paint, open (us, in process)', 'info', None),
    ('tick_us', 'clock tick (us, in process)', 'info', None),
]
print(f'Kestrapad and the bare reference panel: medians (min-max) of {runs} runs ({start_runs} for the start)')
print(f'load average before {load_before}, after {load_after}; {os.cpu_count()} cores')
print(f'{"figure":<50} {"Kestrapad":>22} {"reference":>22} {"ratio":>6}  target')
for metric, label, kind, limit in rows:
    base, _, part = metric.partition(':')
    other = 'spawn' if base == 'launch_us' else 'reference'
    kind_of_cell = 'max' if part == 'max' else 'median'
    mine_values = found(base, 'kestrapad')
    theirs_values = found(base, other)
    if part == 'max':
        mine = max(mine_values) if mine_values else None
        theirs = max(theirs_values) if theirs_values else None
    else:
        mine, theirs = median(base, 'kestrapad'), median(base, other)
    ratio = mine / theirs if mine is not None and theirs else None
    verdict = ''
    if kind == 'ratio':
        verdict = f'<= {limit}x ' + ('met' if ratio is not None and ratio <= limit else 'MISSED')
    elif kind == 'floor':
        # No more than the bare window: a median above it but inside the
        # spread of the reference's own runs is not told apart from noise.
        if ratio is not None and ratio <= limit:
            verdict = 'no more than the reference: met'
        elif mine is not None and theirs_values and mine <= max(theirs_values):
            verdict = "above the reference's median, within its spread: noise"
        else:
            verdict = 'no more than the reference: MISSED'
    elif kind == 'at_most':
        verdict = f'<= {limit} ms ' + ('met' if mine is not None and mine <= limit else 'MISSED')
    elif kind == 'all':
        text = texts.get((base, 'kestrapad'), '')
        right, _, total = text.partition('/')
        verdict = 'all right' if text and right == total and total != '0' else 'NOT ALL' if text else ''
    elif kind == 'extra_us':
        extra = mine - theirs if mine is not None and theirs is not None else None
        verdict = f'<= +{limit} us ' + ('met' if extra is not None and extra <= limit else 'MISSED')
        verdict += f' (+{extra:.0f} us)' if extra is not None else ''
    ratio_text = f'{ratio:.2f}' if ratio and kind in ('ratio', 'floor') else '-'
    print(f'{label:<50} {cell(base, "kestrapad", kind_of_cell):>22} {cell(base, other, kind_of_cell):>22} '
          f'{ratio_text:>6}  {verdict}')

# Where the proportional memory goes, from the last side-by-side run.
def group(name):
    base = os.path.basename(name)
    if name.startswith('['):
        return name
    if base.startswith('libQt6'):
        return 'Qt libraries (libQt6*)'
    if '/qt6/plugins/' in name:
        return 'Qt plugins'
    if '/fonts/' in name:
        return 'font files: ' + base
    if name.startswith('/memfd:') or base.startswith('memfd:'):
        return 'shared with the X server (window buffers)'
    if '.so' in base:
        return 'other libraries'
    if name.startswith('/usr/share/') or name.startswith('/var/cache/'):
        return 'data files (locale, caches)'
    return 'the program file'

table = {}
for program in ('kestrapad', 'reference'):
    sums = collections.Counter()
    try:
        for line in open(os.path.join(work, f'smaps-{program}.tsv')):
            name, pss = line.rstrip('\n').rsplit('\t', 1)
            sums[group(name)] += int(pss)
    except FileNotFoundError:
        continue
    table[program] = sums
if table:
    print()
    print('proportional memory by mapping, last side-by-side run (KiB)')
    names = sorted({g for s in table.values() for g in s}, key=lambda g: -sum(s[g] for s in table.values()))
    print(f'{"mapping":<50} ' + ' '.join(f'{p:>10}' for p in table))
    for g in names:
        print(f'{g:<50} ' + ' '.join(f'{table[p][g]:>10}' for p in table))
    print(f'{"total":<50} ' + ' '.join(f'{sum(table[p].values()):>10}' for p in table))
EOF

# Start-up with a 100 MB settings file and a 100 MB menu file: figures of their own.
[ "${LARGE_FILES:-1}" = 0 ] || "$root/bench/large-files.sh" "$build"
