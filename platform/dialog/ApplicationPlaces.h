// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

#include <string>
#include <vector>

// Where the installed applications' desktop entries live, as the desktops'
// menus read them: applications/ under $XDG_DATA_HOME (the user's own) and
// under each of $XDG_DATA_DIRS, with the names the file dialog shows.
inline const QString kApplicationsPlaceName = QStringLiteral("アプリケーション");
inline const QString kOwnApplicationsPlaceName = QStringLiteral("アプリケーション (自分用)");

struct ApplicationPlace {
    QString Folder;
    QString Name;
};

// The folders that exist, the system's first in $XDG_DATA_DIRS order, then
// the user's own.
QList<ApplicationPlace> ApplicationPlaces();

// The folder the file dialog starts in for a first pick of a program: the
// first system folder, else the user's, else nothing.
QString FirstApplicationFolder();

// The names of the current desktop ($XDG_CURRENT_DESKTOP, ":"-separated).
std::vector<std::string> CurrentDesktops();
