// SPDX-License-Identifier: MIT
#pragma once

#include <QFileIconProvider>

// The file dialog's icons with each desktop entry shown by its own icon (a
// theme name or a file, as the menus show it); every other file as Qt's.
class ApplicationIcons : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override;
    using QFileIconProvider::icon;
};
