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
