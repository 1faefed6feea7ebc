// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

// Collects a started child once it exits, without blocking the caller and
// without touching SIGCHLD (Qt and tests start children of their own).
// The child's pidfd is watched by the event loop; where there is no pidfd
// (Linux before 5.3) or no event loop, a detached thread waits for it.
void ReapWhenExited(pid_t child);
