// SPDX-License-Identifier: MIT
#pragma once

#include "EntryPlacement.h"
#include "LauncherData.h"

#include <QString>

#include <string>

// A file registered from the command line: what it registers as is the
// drop's rule (RegistrationOf), where it goes is the target's first free
// place. Nothing is saved here: the caller saves the file the place
// belongs to (Menu.dat for a page, Kestrapad.ini for a Quick button).
struct ProgramAddition {
    bool Added = false;
    Placement Place;  // where it went
    QString Line;     // where it went, or why it was not added: one line
};

// Registers the file at `path` (absolute) in `data`; a refusal leaves
// `data` as it was.
ProgramAddition AddProgram(LauncherData& data, const QString& path, const PlacementTarget& target);

// Why an addition that could not be saved was not made.
QString SaveFailureLine(const char* fileName, const std::string& reason);

// Why an addition was not taken while a dialog of the panel is open: the
// dialog's copy of the data would undo it.
QString DialogOpenLine();
