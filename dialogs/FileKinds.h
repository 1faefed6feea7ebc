// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What a "参照" button asks the file-open dialog for.
struct FileKind {
    QString DefaultExtension;
    QString InitialName;
    QString Filter;  // the Windows form, "Desc (*.x)|*.x|All Files (*.*)|*.*||"
};

inline FileKind ProgramFiles()
{
    return {QStringLiteral("exe"), QStringLiteral("*.exe"),
            QStringLiteral("Application Files (*.exe)|*.exe|All Files (*.*)|*.*||")};
}

inline FileKind IconFiles()
{
    return {QStringLiteral("ico"), QStringLiteral("*.ico"), QStringLiteral("Icon Files (*.ico)|*.ico|All Files (*.*)|*.*||")};
}

inline FileKind BitmapFiles()
{
    return {QStringLiteral("bmp"), QStringLiteral("*.bmp"),
            QStringLiteral("Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||")};
}
