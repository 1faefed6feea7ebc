// SPDX-License-Identifier: MIT
#pragma once

#include "Services.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QListWidget;
class QTextBrowser;

const QString kHelpMissingMessage = QStringLiteral("ヘルプファイルが見つかりません: %1");
const QString kHelpWindowTitle = QStringLiteral("ヘルプ");
// What a screen reader calls the two halves of the window and a heading's level.
const QString kHeadingListName = QStringLiteral("見出し");
const QString kContentsName = QStringLiteral("本文");
const QString kHeadingLevelDescription = QStringLiteral("見出し %1");

// A help file's HTML beside the list of its h1-h3 headings; choosing a
// heading scrolls the text to it.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    HelpWindow(const QString& helpFile, QWidget* parent = nullptr);

    QListWidget* Headings() const { return headings_; }
    QTextBrowser* Contents() const { return contents_; }
    void ShowHeading(int row);

private:
    void Load(const QString& helpFile);
    void ListHeadings();

    QListWidget* headings_;
    QTextBrowser* contents_;
    QList<int> headingBlocks_;
};

// WinHelpA's HELP_QUIT and HELP_FINDER with our own window, one per help file.
class HelpWindowViewer : public HelpViewer {
public:
    HelpWindowViewer() = default;
    HelpWindowViewer(const HelpWindowViewer&) = delete;
    HelpWindowViewer& operator=(const HelpWindowViewer&) = delete;
    ~HelpWindowViewer() override;

    void Quit(const QString& helpFile) override;
    void ShowContents(QWidget* owner, const QString& helpFile) override;

    HelpWindow* WindowShowing(const QString& helpFile) const;

private:
    QMap<QString, QPointer<HelpWindow>> windows_;
};
