// SPDX-License-Identifier: MIT
#include "HelpWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QStringConverter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

constexpr int kDeepestListedHeading = 3;
constexpr int kWindowWidth = 760;
constexpr int kWindowHeight = 540;
constexpr int kHeadingListWidth = 220;
constexpr int kIndentPerLevel = 2;

QString KeyOf(const QString& helpFile)
{
    return QFileInfo(helpFile).absoluteFilePath();
}

// The help text is UTF-8 unless the file itself says otherwise.
QString DecodeHtml(const QByteArray& bytes)
{
    const QStringConverter::Encoding encoding =
        QStringConverter::encodingForHtml(bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decoder(encoding);
    return decoder.decode(bytes);
}

}  // namespace

HelpWindow::HelpWindow(const QString& helpFile, QWidget* parent)
    : QWidget(parent, Qt::Window), headings_(new QListWidget), contents_(new QTextBrowser)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kHelpWindowTitle);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(headings_);
    splitter->addWidget(contents_);
    splitter->setSizes({kHeadingListWidth, kWindowWidth - kHeadingListWidth});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    resize(kWindowWidth, kWindowHeight);

    headings_->setAccessibleName(kHeadingListName);
    contents_->setAccessibleName(kContentsName);
    // Links stay inside the help; nothing outside is opened from here.
    contents_->setOpenExternalLinks(false);
    Load(helpFile);
    connect(headings_, &QListWidget::currentRowChanged, this, &HelpWindow::ShowHeading);
}

void HelpWindow::Load(const QString& helpFile)
{
    QFile file(helpFile);
    if (!file.open(QIODevice::ReadOnly)) {
        contents_->setPlainText(kHelpMissingMessage.arg(helpFile));
        return;
    }
    contents_->setSearchPaths({QFileInfo(helpFile).absolutePath()});
    contents_->setHtml(DecodeHtml(file.readAll()));
    const QString title = contents_->document()->metaInformation(QTextDocument::DocumentTitle);
    if (!title.isEmpty())
        setWindowTitle(title);
    ListHeadings();
}

void HelpWindow::ListHeadings()
{
    for (QTextBlock block = contents_->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level < 1 || level > kDeepestListedHeading || block.text().trimmed().isEmpty())
            continue;
        headingBlocks_ << block.blockNumber();
        // Indented for the eye; a reader hears the heading and its level instead.
        const QString heading = block.text().trimmed();
        auto* item = new QListWidgetItem(QString(kIndentPerLevel * (level - 1), QLatin1Char(' ')) + heading, headings_);
        item->setData(Qt::AccessibleTextRole, heading);
        item->setData(Qt::AccessibleDescriptionRole, kHeadingLevelDescription.arg(level));
    }
}

void HelpWindow::ShowHeading(int row)
{
    if (row < 0 || row >= headingBlocks_.size())
        return;
    QTextDocument* document = contents_->document();
    const QTextBlock block = document->findBlockByNumber(headingBlocks_[row]);
    contents_->setTextCursor(QTextCursor(block));
    const qreal top = document->documentLayout()->blockBoundingRect(block).top();
    contents_->verticalScrollBar()->setValue(qRound(top));
}

// Windows that outlived the panel (their parent) go with the viewer.
HelpWindowViewer::~HelpWindowViewer()
{
    for (const QPointer<HelpWindow>& window : std::as_const(windows_))
        delete window.data();
}

void HelpWindowViewer::Quit(const QString& helpFile)
{
    const QPointer<HelpWindow> window = windows_.take(KeyOf(helpFile));
    if (window)
        window->close();
}

// The panel runs application-modal, so the window is made its owner's child:
// a stranger window would be blocked from all input while the panel runs.
void HelpWindowViewer::ShowContents(QWidget* owner, const QString& helpFile)
{
    auto* window = new HelpWindow(helpFile, owner);
    windows_[KeyOf(helpFile)] = window;
    window->show();
    window->raise();
    window->activateWindow();
}

HelpWindow* HelpWindowViewer::WindowShowing(const QString& helpFile) const
{
    return windows_.value(KeyOf(helpFile));
}
