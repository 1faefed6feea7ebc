// SPDX-License-Identifier: MIT
#pragma once

#include "Services.h"

#include <QFont>
#include <QString>

class QFontDialog;

// The common dialogs on Qt: QFileDialog, QColorDialog, QFontDialog, QMessageBox.
class QtCommonDialogs : public CommonDialogs {
public:
    std::optional<QString> OpenFile(QWidget* parent, const QString& defaultExtension, const QString& initialName,
                                    const QString& filter, const QString& currentPath = QString(),
                                    const PathRefusal& refusal = PathRefusal()) override;
    std::optional<ColorRef> ChooseColor(QWidget* parent, ColorRef initial) override;
    std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& current) override;
    bool AskYesNo(QWidget* parent, const QString& caption, const QString& question) override;
    void ReportError(QWidget* parent, const QString& caption, const QString& message) override;

private:
    QString LastFolder;  // where the last confirmed file dialog ended
};

// A report shows at most these lines and characters of its text, the rest
// behind the message box's details button: the system's words for a refusal
// can run to a whole traceback.
constexpr int kShownReportLines = 5;
constexpr int kShownReportCharacters = 600;

// Our platform's form of a Windows filter, as Qt name filters joined by ";;":
// "Application Files (*.exe)|*.exe|All Files (*.*)|*.*||" ->
// "Application Files (*);;All Files (*)", the first narrowed to programs by
// kind when the dialog shows it. See QtCommonDialogs.cpp for each pattern.
QString ToQtFileFilter(const QString& windowsFilter);

// Whether the file dialog's "Application Files" lists `path`: an executable
// file or a desktop entry. Folders are listed by every filter.
bool IsProgramFile(const QString& path);

// "No initial folder" on Linux: the nearest existing folder of the path in
// `fieldText` (an absolute path, possibly quoted or followed by arguments),
// else `lastFolder` while it exists, else the home folder.
QString StartFolder(const QString& fieldText, const QString& lastFolder);

// Face, size in tenths of a point, weight on the 100-900 scale, italic. The
// face is the family alone: Qt's " [Foundry]" suffix is not part of a face name.
FontChoice ToFontChoice(const QFont& font);
QFont FromFontChoice(const FontChoice& choice);
