#pragma once

#include "DibImage.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Writes `bytes` as picture.bmp in `folder` and loads it into `image`.
inline bool LoadBmp(DibImage& image, const QTemporaryDir& folder, const QByteArray& bytes)
{
    const QString path = folder.filePath(QStringLiteral("picture.bmp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return image.Load(QFile::encodeName(path).constData()) == 1;
}
