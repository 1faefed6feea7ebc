// SPDX-License-Identifier: MIT
#pragma once

// PumpMessages: lets queued events (repaints above all) run from inside a
// long handler. Twenty attempts, each dispatching what is pending at most once.
void PumpMessages();

// Sleep for an animation step.
void SleepMilliseconds(int milliseconds);
