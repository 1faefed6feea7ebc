#pragma once

#include "Services.h"

#include <QFont>

// The common dialogs on Qt: QFileDialog, QColorDialog, QFontDialog, QMessageBox.
class QtCommonDialogs : public CommonDialogs {
public:
    std::optional<QString> OpenFile(QWidget* parent, const QString& defaultExtension, const QString& initialName,
                                    const QString& filter) override;
    std::optional<ColorRef> ChooseColor(QWidget* parent, ColorRef initial) override;
    std::optional<FontChoice> ChooseFont(QWidget* parent) override;
    bool AskYesNo(QWidget* parent, const QString& caption, const QString& question) override;
    void ReportError(QWidget* parent, const QString& caption, const QString& message) override;
};

// "Application Files (*.exe)|*.exe|All Files (*.*)|*.*||" ->
// "Application Files (*.exe);;All Files (*)": "*.*" means every file, as on Windows.
QString ToQtFileFilter(const QString& windowsFilter);

// Face, size in tenths of a point, weight on the 100-900 scale, italic.
FontChoice ToFontChoice(const QFont& font);

QColor FromColorRef(ColorRef color);
ColorRef ToColorRef(const QColor& color);
