#pragma once

#include <QString>

// The program's name: the caption of every message box it shows, whatever
// the name of its file.
inline const QString kProgramName = QStringLiteral("Kestrapad");

// The program's command: what its messages on the terminal begin with and
// the name the window system knows its windows' class by.
constexpr char kCommandName[] = "kestrapad";
