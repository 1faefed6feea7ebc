// SPDX-License-Identifier: MIT
#pragma once

#include "ProgramVersion.h"

#include <QString>

// The program's name: the caption of every message box it shows, whatever
// the name of its file.
inline const QString kProgramName = QStringLiteral("Kestrapad");

// The name with the version, as the panel's title shows it, and the line the
// version box and --version give.
inline const QString kProgramTitle = kProgramName + QStringLiteral(" Ver") + QLatin1String(kProgramVersion);
inline const QString kVersionLine = kProgramTitle + QStringLiteral(" for Linux");
inline const QString kCopyrightLine = QStringLiteral("(C) ") + kProgramName + QStringLiteral(" Team");

// The program's command: what its messages on the terminal begin with and
// the name the window system knows its windows' class by.
constexpr char kCommandName[] = "kestrapad";

// The help file, read from the program's folder.
constexpr char kHelpFileName[] = "Kestrapad.hlp";
