// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QString>

// Restores the process's working directory when it goes; given a folder, it
// moves there first.
class ScopedCurrentDir {
public:
    ScopedCurrentDir() : Saved(QDir::currentPath()) {}
    explicit ScopedCurrentDir(const QString& folder) : ScopedCurrentDir() { QDir::setCurrent(folder); }
    ~ScopedCurrentDir() { QDir::setCurrent(Saved); }
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

private:
    QString Saved;
};
