// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>

// What a file dropped on the panel or a registration row, or named to be
// added, registers as. One rule for every way in, so that each gives the same
// name and link for the same file.
enum class RegistrationRefusal {
    None,
    NotAProgram,         // neither a desktop entry that can start nor an executable file
    UnholdableCharacter, // its name or path holds a character code page 932 cannot
    PathTooLong,         // its path does not fit a link: cut, it would name another file
    UnkeepableCharacter, // its path holds a control character or a comma, which the data files' lines cannot keep
};

struct ProgramRegistration {
    RegistrationRefusal Refusal = RegistrationRefusal::None;
    std::string Name;  // code page 932, cut to the entry name's field
    std::string Link;  // code page 932: the file's path, quoted only where a link would split it
    QString Reason;    // for a refusal of a program: what the user is told
    bool Accepted() const { return Refusal == RegistrationRefusal::None; }
};

// A desktop entry the launcher can start gives its Name in the user's
// language (its file name when it has none), an executable file its file
// name; the link is the file's absolute path and the icon comes from it.
// A control character in the name becomes a space and a comma the
// full-width comma, so that the name stays one field of one line.
ProgramRegistration RegistrationOf(const QString& path);

// Whether `path` is a program at all (RegistrationOf does not answer
// NotAProgram), without converting anything.
bool IsRegistrableProgram(const QString& path);
