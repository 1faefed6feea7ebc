// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QStringList>

// Icons made at their first use. Qt's SVG icon engine parses its file as
// soon as an icon is made, and the first one loads the SVG module; even a
// picture read asks for Qt's list of image plugins. An icon that is drawn
// only once its window is up need not cost any of that before.

// The icon of the picture or SVG file at `path`.
QIcon IconOfFileLater(const QString& path);

// One icon of the .bmp files at `paths`, one size each, read by Qt's BMP
// reader alone: left to guess, the reader would load every image plugin to
// ask about the data.
QIcon IconOfBitmapsLater(const QStringList& paths);
