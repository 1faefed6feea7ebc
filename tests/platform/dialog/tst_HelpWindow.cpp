// SPDX-License-Identifier: MIT
#include "HelpWindow.h"

#include "ProgramName.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

namespace {

// LongHelp numbers the paragraphs from 0, so the last one reads 79. ShowsContentsAndHeadings looks
// for that number and must follow a change here.
constexpr int kFillerParagraphs = 80;

// Headings far enough apart that showing the last one must scroll.
QByteArray LongHelp()
{
    // One filler goes in three times. The copy after the last heading leaves text below it, so the
    // view can scroll further for the third heading than for the second.
    QByteArray filler;
    for (int i = 0; i < kFillerParagraphs; ++i)
        filler += "<p>本文 " + QByteArray::number(i) + "</p>\n";
    return "<html><head><meta charset=\"utf-8\"><title>Kestrapad ヘルプ</title></head><body>\n"
           "<h1>使い方</h1>\n" + filler +
           "<h2>メニュー登録</h2>\n" + filler +
           "<h4>細目は載らない</h4>\n"
           "<h3>Quickﾒﾆｭｰ登録</h3>\n" + filler + "</body></html>\n";
}

// Gives the path of the written file, or an empty string if it could not be opened. The name is
// fixed, so two help files at once need two folders. Leaving the function closes the file, which
// puts its bytes on disk before a viewer reads them.
QString WriteHelp(const QTemporaryDir& folder, const QByteArray& html)
{
    QFile file(folder.filePath(kHelpFileName));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(html);
    return file.fileName();
}

QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text().trimmed();
    return texts;
}

// The words of an HTML source as its reader sees them: the head, the tags and
// white space dropped, the character references written out.
QString SourceWords(QString html)
{
    // Goes before the tags: with the head's own tags gone, the title would stay behind as body
    // text. The dot has to match line breaks because a head spans several lines.
    html.remove(QRegularExpression(QStringLiteral("<!DOCTYPE[^>]*>|<head>.*</head>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    // A letter must follow the bracket or its slash, so a lone "<" as in "1 < 2" stays as text.
    html.remove(QRegularExpression(QStringLiteral("</?[a-zA-Z][a-zA-Z0-9]*(\\s[^<>]*)?>")));
    // Written out after the tags are gone, or a "<" meant as text could be taken for one. The
    // ampersand comes last: "&amp;lt;" then ends as "&lt;", as a reader sees it, and not as "<".
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html.remove(QRegularExpression(QStringLiteral("\\s")));
}

QString WithoutSpace(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Where two long texts part, as a failure message.
QString WhereTheyPart(const QString& shown, const QString& written)
{
    // For "abcd" and "abxd" the walk stops at 2 and gives "cd" and "xd". If one text is the start
    // of the other, its part is empty.
    constexpr int kContext = 40;
    int at = 0;
    while (at < shown.size() && at < written.size() && shown[at] == written[at])
        ++at;
    return QStringLiteral("shown \"%1\", written \"%2\"").arg(shown.mid(at, kContext), written.mid(at, kContext));
}

}  // namespace

// Each test has its own folder and viewer, so no window or file carries over to the next.
class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void ShowsContentsAndHeadings();
    void HeadingScrollsToItsText();
    void QuitClosesOnlyThatFilesWindow();
    void MissingFileIsSaidInTheWindow();
    void ProgramHelpShowsEveryWordOfItsFile();
};

void TestHelpWindow::ShowsContentsAndHeadings()
{
    QTemporaryDir folder;
    const QString help = WriteHelp(folder, LongHelp());
    QVERIFY(!help.isEmpty());
    QWidget owner;
    HelpWindowViewer viewer;
    viewer.ShowContents(&owner, help);

    HelpWindow* window = viewer.WindowShowing(help);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->parentWidget(), &owner);
    QCOMPARE(window->windowTitle(), QString::fromUtf8("Kestrapad ヘルプ"));
    // The h4 just before the last heading is left out; the others come in document order whatever
    // their level.
    QCOMPARE(Texts(window->Headings()), (QStringList{"使い方", "メニュー登録", "Quickﾒﾆｭｰ登録"}));
    QVERIFY(window->Contents()->toPlainText().contains(QString::fromUtf8("本文 79")));
    viewer.Quit(help);
}

void TestHelpWindow::HeadingScrollsToItsText()
{
    QTemporaryDir folder;
    const QString help = WriteHelp(folder, LongHelp());
    HelpWindowViewer viewer;
    viewer.ShowContents(nullptr, help);
    HelpWindow* window = viewer.WindowShowing(help);
    QVERIFY(window);
    QScrollBar* scroll = window->Contents()->verticalScrollBar();
    QCOMPARE(scroll->value(), 0);

    // Rows are chosen from last to first, so each choice has to move the view back up.
    window->Headings()->setCurrentRow(2);
    const int third = scroll->value();
    QVERIFY2(third > 0, "choosing a heading did not scroll");
    // The text cursor has to go to the heading too, not just the view.
    QVERIFY(window->Contents()->textCursor().block().text().contains(QString::fromUtf8("Quickﾒﾆｭｰ登録")));
    window->Headings()->setCurrentRow(1);
    const int second = scroll->value();
    QVERIFY(second > 0 && second < third);
    window->Headings()->setCurrentRow(0);
    QVERIFY(scroll->value() < second);
    viewer.Quit(help);
}

void TestHelpWindow::QuitClosesOnlyThatFilesWindow()
{
    QTemporaryDir first;
    QTemporaryDir second;
    const QString firstHelp = WriteHelp(first, LongHelp());
    const QString secondHelp = WriteHelp(second, LongHelp());
    HelpWindowViewer viewer;
    viewer.ShowContents(nullptr, firstHelp);
    viewer.ShowContents(nullptr, secondHelp);
    // These turn null when the window is deleted, which tells a deleted window from a hidden one.
    QPointer<HelpWindow> firstWindow = viewer.WindowShowing(firstHelp);
    QPointer<HelpWindow> secondWindow = viewer.WindowShowing(secondHelp);
    QVERIFY(firstWindow && secondWindow);

    viewer.Quit(firstHelp);
    // Waits, since the deletion may need a turn of the event loop.
    QTRY_VERIFY(firstWindow.isNull());
    QVERIFY(secondWindow && secondWindow->isVisible());
    QVERIFY(!viewer.WindowShowing(firstHelp));

    // A Quit with no window open for the file must do nothing, and must not keep the file from
    // being shown again.
    viewer.Quit(firstHelp);
    viewer.ShowContents(nullptr, firstHelp);
    QVERIFY(viewer.WindowShowing(firstHelp));
    viewer.Quit(secondHelp);
    viewer.Quit(firstHelp);
    QTRY_VERIFY(secondWindow.isNull());
}

void TestHelpWindow::MissingFileIsSaidInTheWindow()
{
    QTemporaryDir folder;
    // Only the path is made; nothing is written there.
    const QString missing = folder.filePath(kHelpFileName);
    HelpWindowViewer viewer;
    viewer.ShowContents(nullptr, missing);

    HelpWindow* window = viewer.WindowShowing(missing);
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->Contents()->toPlainText(), kHelpMissingMessage.arg(missing));
    QCOMPARE(window->Headings()->count(), 0);
    viewer.Quit(missing);
}

// A "<" or ">" meant as text but read as markup takes the words after it
// out of the window.
void TestHelpWindow::ProgramHelpShowsEveryWordOfItsFile()
{
    QFile source(QStringLiteral(KESTRAPAD_HELP_SOURCE));
    QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
    const QString html = QString::fromUtf8(source.readAll());
    QTemporaryDir folder;
    // The copy is written from the decoded text, so the window and SourceWords start from the same
    // characters.
    const QString help = WriteHelp(folder, html.toUtf8());
    HelpWindowViewer viewer;
    viewer.ShowContents(nullptr, help);
    HelpWindow* window = viewer.WindowShowing(help);
    QVERIFY(window);

    // Layout changes line breaks and spaces, so both sides are compared without them.
    const QString shown = WithoutSpace(window->Contents()->toPlainText());
    const QString written = SourceWords(html);
    QVERIFY2(shown == written, qPrintable(WhereTheyPart(shown, written)));
    viewer.Quit(help);
}

QTEST_MAIN(TestHelpWindow)
#include "tst_HelpWindow.moc"
