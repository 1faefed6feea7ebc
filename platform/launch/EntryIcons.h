// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

// ExtractIconA(path, 0): the first icon of a file. An .ico gives its 32 x 32
// image (else its first); any picture Qt reads gives itself; a program gives
// the icon theme's icon of its file name; a .desktop file its Icon key.
// A null icon when there is none.
QIcon ExtractIconA(const char* cp932Path);
