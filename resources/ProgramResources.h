// SPDX-License-Identifier: MIT
#pragma once

// Registers the pictures compiled into this static library. The linker drops
// their initialiser unless someone names it, so whatever in resources/ hands
// out a picture (LoadResourceIcon, the version dialog's template) calls this
// first; calls after the first do nothing.
void InitProgramResources();
