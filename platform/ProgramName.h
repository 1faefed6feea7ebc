#pragma once

#include <QString>

// The program's name: the caption of every message box it shows, whatever
// the name of its file.
inline const QString kProgramName = QStringLiteral("Kestrapad");
