// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

// The program's own icons: AppIcon and the six Setting icons, by their
// resource ids.
enum class ResourceIcon { App = 128, NewMenu = 135, Help = 136, Shutdown = 137, Version = 138, Quick = 140, Property = 141 };

// The icon, made at its first use. Registers the compiled pictures first,
// so no caller can find them missing; a picture missing from the build is
// reported (and stops a debug build) instead of giving a blank icon.
QIcon LoadResourceIcon(ResourceIcon which);
