#pragma once

#include <QIcon>

// ExtractIconA(path, 0): the first icon of a file. An .ico gives its 32 x 32
// image (else its first); any picture Qt reads gives itself; a program gives
// the icon theme's icon of its file name; a .desktop file its Icon key.
// A null icon when there is none.
QIcon ExtractIconA(const char* cp932Path);

// The program's own icons (resources): AppIcon and the six Setting icons.
enum class ResourceIcon { App = 128, NewMenu = 135, Help = 136, Shutdown = 137, Version = 138, Quick = 140, Property = 141 };
QIcon LoadResourceIcon(ResourceIcon which);
