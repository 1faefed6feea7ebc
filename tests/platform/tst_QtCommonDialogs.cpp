/*
 * Checks the conversions of filters and fonts as plain input and output, and drives the real modal
 * dialogs from inside the test. A dialog call blocks in its own event loop, so each test first
 * arms WhenShown, whose timer fires within that loop, acts on the dialog and lets the call return.
 * What the callback saw is kept in locals captured by reference and compared only after the call,
 * when the dialog no longer blocks.
 */
#include "QtCommonDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

constexpr int kDialogTimeoutMs = 10000;
constexpr int kPollMs = 10;
// Windows style: description and patterns alternate between bars, and two bars end the list. This
// one holds two filters.
const QString kWindowsFilter = QStringLiteral("Application Files (*.exe)|*.exe|All Files (*.*)|*.*||");

// Acts on the next modal dialog of type D once it shows; gives up after the timeout.
template <typename D>
void WhenShown(std::function<void(D*)> act)
{
    // Timer and counter live on the heap because they must outlast this function: it returns at
    // once, and the first tick comes only when an event loop runs.
    auto* timer = new QTimer;
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        *waited += kPollMs;
        // Time is counted in ticks, so giving up takes 1000 polls of 10 ms. A modal widget of
        // another type counts as no dialog yet.
        if (!dialog && *waited < kDialogTimeoutMs)
            return;
        // Stopped before act runs, because act may open a further dialog with its own event loop,
        // and another tick there would use the deleted counter. deleteLater() waits until control
        // is back in the loop it was called from, so the lambda and its copy of act survive the
        // call.
        timer->stop();
        timer->deleteLater();
        delete waited;
        if (dialog)
            act(dialog);
    });
    timer->start(kPollMs);
}

// Picks `path` in the file dialog and presses its Open button. selectFile()
// leaves the name field alone while the field has the focus, and then the
// pick waits on the dialog's listing of the folder, which a thread fills in
// its own time; so the name goes into the field as a user would type it.
// Should the dialog stay open all the same, it is cancelled, so that the test
// fails on what it finds instead of waiting in the dialog for ever, and
// `stuck` says why.
void PickAndOpen(QFileDialog* dialog, const QString& path, QString& stuck)
{
    dialog->setDirectory(QFileInfo(path).path());
    dialog->selectFile(path);
    // This is the name field of Qt's own file dialog; a dialog without such a child relies on
    // selectFile() alone.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(QFileInfo(path).fileName());
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
    // A closed dialog, or one with another modal widget in front of it, is not stuck.
    if (!dialog->isVisible() || QApplication::activeModalWidget() != dialog)
        return;
    stuck = QStringLiteral("the file dialog stayed open on %1 with %2")
                .arg(path, dialog->selectedFiles().join(QLatin1Char(',')));
    dialog->reject();
}

// Makes an empty file and returns its full path, or an empty string if it cannot be opened, which
// callers must check.
QString MakeFile(const QTemporaryDir& folder, const QString& name)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    return file.fileName();
}

}  // namespace

class TestQtCommonDialogs : public QObject {
    Q_OBJECT

private slots:
    void ConvertsWindowsFilters_data();
    void ConvertsWindowsFilters();
    void ConvertsFontsToWindowsTerms_data();
    void ConvertsFontsToWindowsTerms();
    void OpenFileReturnsThePickedPath();
    void OpenFileRefusesPathsCp932CannotHold();
    void ChooseColorStartsAtAndReturnsColorRef();
    void AskYesNoAsksWithQuestionIcon_data();
    void AskYesNoAsksWithQuestionIcon();
};

void TestQtCommonDialogs::ConvertsWindowsFilters_data()
{
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("qt");

    // "*.*" has to become "*", since in a Qt filter it would match only names that contain a dot.
    QTest::newRow("programs-and-all") << kWindowsFilter << "Application Files (*.exe);;All Files (*)";
    QTest::newRow("several-patterns") << "Pictures (*.bmp;*.ico)|*.bmp;*.ico||" << "Pictures (*.bmp *.ico)";
    QTest::newRow("description-without-patterns") << "Bitmaps|*.bmp||" << "Bitmaps (*.bmp)";
    QTest::newRow("missing-final-bars") << "Bitmaps (*.bmp)|*.bmp" << "Bitmaps (*.bmp)";
    // A last description with no patterns after it is dropped.
    QTest::newRow("odd-trailing-description") << "Bitmaps (*.bmp)|*.bmp|Lonely" << "Bitmaps (*.bmp)";
    QTest::newRow("empty") << "" << "";
}

void TestQtCommonDialogs::ConvertsWindowsFilters()
{
    QFETCH(QString, windows);
    QFETCH(QString, qt);
    QCOMPARE(ToQtFileFilter(windows), qt);
}

void TestQtCommonDialogs::ConvertsFontsToWindowsTerms_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<int>("qtWeight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<int>("weight");

    QTest::newRow("regular-12") << 12.0 << int(QFont::Normal) << false << 120 << 400;
    // Half points are why the size is in tenths: 10.5 points give 105.
    QTest::newRow("bold-italic-10.5") << 10.5 << int(QFont::Bold) << true << 105 << 700;
    QTest::newRow("thin") << 9.0 << int(QFont::Thin) << false << 90 << 100;
    QTest::newRow("black") << 20.0 << int(QFont::Black) << false << 200 << 900;
}

void TestQtCommonDialogs::ConvertsFontsToWindowsTerms()
{
    QFETCH(qreal, points);
    QFETCH(int, qtWeight);
    QFETCH(bool, italic);
    QFETCH(int, tenths);
    QFETCH(int, weight);

    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(points);
    font.setWeight(static_cast<QFont::Weight>(qtWeight));
    font.setItalic(italic);
    const FontChoice choice = ToFontChoice(font);
    QCOMPARE(choice.Face, QStringLiteral("IPAPGothic"));
    QCOMPARE(choice.PointSizeTenths, tenths);
    QCOMPARE(choice.Weight, weight);
    QCOMPARE(choice.Italic, italic);
}

void TestQtCommonDialogs::OpenFileReturnsThePickedPath()
{
    QTemporaryDir folder;
    const QString tool = MakeFile(folder, QString::fromUtf8("ツール.exe"));
    QVERIFY(!tool.isEmpty());
    QStringList filters;
    QString selectedFilter;
    QString stuck;
    // Must be armed before OpenFile, which does not return until the dialog closes.
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        PickAndOpen(dialog, tool, stuck);
    });

    QtCommonDialogs dialogs;
    const std::optional<QString> picked = dialogs.OpenFile(nullptr, "exe", "*.exe", kWindowsFilter);
    // Checked first, because a cancelled dialog also fails the checks below, without saying why.
    QVERIFY2(stuck.isEmpty(), qPrintable(stuck));
    QCOMPARE(filters, (QStringList{"Application Files (*.exe)", "All Files (*)"}));
    QCOMPARE(selectedFilter, QStringLiteral("Application Files (*.exe)"));
    QVERIFY(picked);
    QCOMPARE(*picked, tool);

    // Cancelling must give an empty optional, not an empty path.
    WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QVERIFY(!dialogs.OpenFile(nullptr, "exe", "*.exe", kWindowsFilter));
}

void TestQtCommonDialogs::OpenFileRefusesPathsCp932CannotHold()
{
    QTemporaryDir folder;
    // CP932 has no code for the emoji, while the file system takes the name.
    const QString tool = MakeFile(folder, QString::fromUtf8("tool-😀.exe"));
    QVERIFY(!tool.isEmpty());
    QString warning;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString stuck;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        // Armed before the pick, so that the poll is already running when the warning appears,
        // whether that is during accept() or after it.
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            warning = box->text();
            icon = box->icon();
            box->accept();
        });
        PickAndOpen(dialog, tool, stuck);
    });

    QtCommonDialogs dialogs;
    QVERIFY(!dialogs.OpenFile(nullptr, "exe", "*.exe", kWindowsFilter));
    QVERIFY2(stuck.isEmpty(), qPrintable(stuck));
    QVERIFY2(warning.contains(tool), qPrintable(warning));
    QCOMPARE(icon, QMessageBox::Warning);
}

void TestQtCommonDialogs::ChooseColorStartsAtAndReturnsColorRef()
{
    QColor shown;
    WhenShown<QColorDialog>([&](QColorDialog* dialog) {
        shown = dialog->currentColor();
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });

    QtCommonDialogs dialogs;
    // A ColorRef keeps red in its lowest byte: 0x00CCBBAA is red AA, green BB, blue CC. On the way
    // back, 12, 34, 56 becomes 0x00563412.
    const std::optional<ColorRef> chosen = dialogs.ChooseColor(nullptr, 0x00CCBBAA);
    QCOMPARE(shown, QColor(0xAA, 0xBB, 0xCC));
    QVERIFY(chosen);
    QCOMPARE(*chosen, ColorRef(0x00563412));
}

void TestQtCommonDialogs::AskYesNoAsksWithQuestionIcon_data()
{
    QTest::addColumn<bool>("sayYes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestQtCommonDialogs::AskYesNoAsksWithQuestionIcon()
{
    QFETCH(bool, sayYes);
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttonCount = box->buttons().size();
        // Comes last, as the click closes the box; everything else is read while it is still open.
        box->button(sayYes ? QMessageBox::Yes : QMessageBox::No)->click();
    });

    QtCommonDialogs dialogs;
    const QString question = QString::fromUtf8("再起動するん？");
    QCOMPARE(dialogs.AskYesNo(nullptr, "kestrapad", question), sayYes);
    QCOMPARE(caption, QStringLiteral("kestrapad"));
    QCOMPARE(text, question);
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(buttonCount, 2);
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestQtCommonDialogs)
#include "tst_QtCommonDialogs.moc"
