# SPDX-License-Identifier: MIT
# Sourced by the benchmark scripts. stop_pid PID: ends a process this script
# started, by its id; one that ignores SIGTERM for five seconds gets SIGKILL.
stop_pid() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  kill -9 "$1" 2>/dev/null || true
}
