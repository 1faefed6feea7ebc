#pragma once

// Registers the pictures compiled into this static library. The linker drops
// their initialiser unless someone names it, so every user of a picture
// (the panel's icons, the version dialog's bitmap) calls this first; calls
// after the first do nothing.
void InitProgramResources();
