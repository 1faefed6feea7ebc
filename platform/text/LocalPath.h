// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QString>

#include <string>

// A file in one of the program's folders, which hold the bytes the system
// gave (the locale's encoding), as a path for Qt.
inline QString LocalFilePath(const std::string& folder, const char* fileName)
{
    return QFile::decodeName(QByteArray::fromStdString(folder + fileName));
}

// A picture named without a folder (the default "Default.bmp") belongs to
// the program's folder, whatever folder the last launch entered. Both paths
// in the locale's encoding; an empty one stays empty.
inline QByteArray PicturePath(const QByteArray& path, const std::string& programFolder)
{
    if (path.isEmpty() || path.startsWith('/'))
        return path;
    return QByteArray::fromStdString(programFolder) + path;
}
