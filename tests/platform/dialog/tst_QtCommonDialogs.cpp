// SPDX-License-Identifier: MIT
#include "QtCommonDialogs.h"

#include "Cp932.h"
#include "FontFaces.h"
#include "FontFactory.h"
#include "QtTranslation.h"
#include "RequiredTools.h"
#include "ScopedEnv.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

constexpr int kDialogTimeoutMs = 10000;
constexpr int kPollMs = 10;
// Windows form: description and patterns alternate between bars, and a double bar ends the list.
// This string holds two pairs, one for programs and one for all files.
const QString kWindowsFilter = QStringLiteral("Application Files (*.exe)|*.exe|All Files (*.*)|*.*||");
const QString kIconFilter = QStringLiteral("Icon Files (*.ico)|*.ico|All Files (*.*)|*.*||");
const QString kBitmapFilter = QStringLiteral("Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||");

// Acts on the next modal dialog of type D once it shows; gives up after the timeout.
template <typename D>
void WhenShown(std::function<void(D*)> act)
{
    // Both live on the heap because WhenShown returns before the dialog exists. The timer then
    // fires inside the event loop that the blocking dialog call runs.
    auto* timer = new QTimer;
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, act] {
        // A modal widget of another type casts to null and counts as not there yet, so a
        // QMessageBox wait can be armed while a file dialog is still in front.
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        *waited += kPollMs;
        // Each tick adds 10 ms, so the wait ends after 1000 ticks. On a timeout `act` is not
        // called and the test's variables keep their starting values.
        if (!dialog && *waited < kDialogTimeoutMs)
            return;
        // The timer must stop before `act` runs: `act` may open another dialog with an event loop
        // of its own, in which this timer would fire again and use the freed counter.
        timer->stop();
        // Deletion waits until control is back in the event loop that fired the timer. Deleting it
        // here would destroy the closure that holds `act` while it is still running.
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
    // The folder is set first because the name field gets only the bare file name, which the
    // dialog resolves against its current folder.
    dialog->setDirectory(QFileInfo(path).path());
    dialog->selectFile(path);
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(QFileInfo(path).fileName());
    // QFileDialog declares accept() protected, while QDialog has it public. The call is virtual,
    // so the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
    // Nothing is stuck when the dialog has closed or when another modal widget is in front of it.
    if (!dialog->isVisible() || QApplication::activeModalWidget() != dialog)
        return;
    stuck = QStringLiteral("the file dialog stayed open on %1 with %2")
                .arg(path, dialog->selectedFiles().join(QLatin1Char(',')));
    // Ends the blocking call with no file picked, so the test goes on to its check of `stuck`.
    dialog->reject();
}

// Creates an empty file and gives its full path, or an empty string when it cannot be created;
// callers check for that before they open a dialog.
QString MakeFile(const QTemporaryDir& folder, const QString& name)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    return file.fileName();
}

QString MakeExecutable(const QTemporaryDir& folder, const QString& name)
{
    const QString path = MakeFile(folder, name);
    // Adds the owner's execute bit, the only thing that sets this file apart from one made by
    // MakeFile.
    if (path.isEmpty() || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return {};
    return path;
}

// The names the dialog lists in `folder` under its current filter, once
// they are `expected`: the model reads the folder and the proxy follows its
// rows in steps of their own. The last names listed when they never are.
QStringList ListedNames(QFileDialog& dialog, const QString& folder, const QStringList& expected)
{
    QAbstractProxyModel* proxy = dialog.proxyModel();
    // The rows on view belong to the proxy and the folder is read by the model beneath it, so both
    // are needed. Without either of them the list comes back empty and the caller's comparison
    // fails.
    auto* files = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
    if (!files)
        return {};
    const QModelIndex sourceFolder = files->index(folder);
    // A folder not read yet has no rows, just like an empty one, so `folder` must hold at least
    // one entry or this wait runs to its timeout.
    if (!QTest::qWaitFor([&] { return files->rowCount(sourceFolder) > 0 && !files->canFetchMore(sourceFolder); },
                         kDialogTimeoutMs))
        return {QStringLiteral("(the folder was never listed)")};
    QStringList names;
    QTest::qWaitFor(
        [&] {
            // Looked up again on each poll, because the proxy's index for the folder can change
            // while rows arrive.
            const QModelIndex shown = proxy->mapFromSource(sourceFolder);
            names.clear();
            for (int row = 0; row < proxy->rowCount(shown); ++row)
                names << proxy->index(row, 0, shown).data().toString();
            // Sorting takes the view's order out of the comparison, so `expected` must be given
            // sorted too.
            names.sort();
            return names == expected;
        },
        kDialogTimeoutMs);
    return names;
}

// The filter entry whose name starts with `name`, selected as the user would.
void SelectFilter(QFileDialog& dialog, const QString& name)
{
    for (const QString& entry : dialog.nameFilters()) {
        if (entry.startsWith(name)) {
            dialog.selectNameFilter(entry);
            // selectNameFilter() changes the entry without sending this signal, which Qt sends for
            // a user's choice. Code that listens for the signal would otherwise miss the change.
            emit dialog.filterSelected(entry);
            return;
        }
    }
}

// Types `text` into the file name field and presses Enter, as the user does.
void TypeNameAndEnter(QFileDialog& dialog, const QString& text)
{
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name)
        return;
    name->setFocus();
    // The dialog may open with a name already filled in; with everything selected the typed text
    // replaces it instead of being added to it.
    name->selectAll();
    QTest::keyClicks(name, text);
    QTest::keyClick(name, Qt::Key_Return);
    // Still being visible after Enter means that the name was not taken. Rejecting lets the
    // blocking call return, and the dialog's result then differs from Accepted.
    if (dialog.isVisible()) {
        qWarning("typed %s; still open, name field %s", qPrintable(text), qPrintable(name->text()));
        dialog.reject();
    }
}

QLineEdit* SizeField(QFontDialog& dialog)
{
    // Finds the size field by its traits, not by an object name: it has a validator and can be
    // typed into. Gives null when no field has both.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (edit->validator() && !edit->isReadOnly())
            return edit;
    }
    return nullptr;
}

// Clicks the item named `text` in whichever of the font dialog's lists holds
// it, as a user picks a face, a style or a size; false when none does.
bool ClickListItem(QFontDialog& dialog, const QString& text)
{
    for (QListView* list : dialog.findChildren<QListView*>()) {
        // Looks from row 0 for one exact match, so "Bold" does not stop at "Bold Oblique". If two
        // lists hold the same text, the first list found is the one clicked.
        const QModelIndexList found =
            list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
        if (found.isEmpty())
            continue;
        // The click goes to a point in the viewport, and an item scrolled out of sight has its
        // rectangle outside it, so the item is brought into view first.
        list->scrollTo(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found.first()).center());
        return true;
    }
    return false;
}

// The family is on this machine, from any foundry ("URW Bookman [urw]").
bool FamilyInstalled(const QString& family)
{
    InstallFontSubstitutions();
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(), [&family](const QString& installed) {
        // The space and bracket belong to the test: "URW Bookman" accepts "URW Bookman [urw]" but
        // not a longer family name such as "URW Bookman L".
        return installed == family || installed.startsWith(family + QStringLiteral(" ["));
    });
}

}  // namespace

// The dialog calls block, so a test first arms WhenShown, then makes the call, and compares
// afterwards what the callback stored by reference. The comparisons stay out of the callbacks
// because a failing QCOMPARE returns only from the function it stands in: inside a lambda it would
// leave the test running.
class TestQtCommonDialogs : public QObject {
    Q_OBJECT

private slots:
    void ConvertsWindowsFilters_data();
    void ConvertsWindowsFilters();
    void ConvertsFontsToWindowsTerms_data();
    void ConvertsFontsToWindowsTerms();
    void OpenFileReturnsThePickedPath();
    void OpenFileGivesBackPathsCp932CannotHold();
    void RefusedPathKeepsTheFileDialogOpen();
    void ChooseColorStartsAtAndReturnsColorRef();
    void AskYesNoAsksWithQuestionIcon_data();
    void AskYesNoAsksWithQuestionIcon();

    // Our platform's form of the Windows pickers.
    void ProgramFilterListsProgramsByKind();
    void TypedNameIsTakenAsTyped_data();
    void TypedNameIsTakenAsTyped();
    void StartsInTheFieldsFolder_data();
    void StartsInTheFieldsFolder();
    void NextDialogStartsInTheLastFolder();
    void FaceNameCarriesNoFoundry_data();
    void FaceNameCarriesNoFoundry();
    void FontDialogOpensAtTheCurrentFont_data();
    void FontDialogOpensAtTheCurrentFont();
    void FontDialogTakesFractionalSizes();
    void FontDialogKeepsTheStylePicked_data();
    void FontDialogKeepsTheStylePicked();
    void LongPathInAReportWraps_data();
    void LongPathInAReportWraps();
    void ReportShowsABoundedPartOfTheSystemsWords_data();
    void ReportShowsABoundedPartOfTheSystemsWords();
    // Qt Test runs the slots in the order of their declaration. This one loads translations into
    // the application, so it stands last and the tests before it see the untranslated dialogs.
    void StockDialogsReadJapanese();
};

void TestQtCommonDialogs::ConvertsWindowsFilters_data()
{
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("qt");

    // The *.exe pattern turns into * both in the list and in the description, because programs are
    // told by their kind and not by a suffix.
    QTest::newRow("programs-by-kind-and-all") << kWindowsFilter << "Application Files (*);;All Files (*)";
    // *.ico alone grows to five patterns, with *.bmp as the last of them.
    QTest::newRow("icons-as-linux-image-kinds") << kIconFilter << "Icon Files (*.ico *.png *.svg *.xpm *.bmp);;All Files (*)";
    QTest::newRow("bitmaps-stay") << kBitmapFilter << "Bitmap Files (*.bmp);;All Files (*)";
    // Semicolons become spaces. *.ico brings its further image kinds along, but *.bmp is already
    // in the list and is not added a second time.
    QTest::newRow("several-patterns") << "Pictures (*.bmp;*.ico)|*.bmp;*.ico||"
                                      << "Pictures (*.bmp *.ico *.png *.svg *.xpm)";
    // A description that does not show its patterns gets them appended in brackets, since Qt reads
    // the patterns from there.
    QTest::newRow("description-without-patterns") << "Bitmaps|*.bmp||" << "Bitmaps (*.bmp)";
    QTest::newRow("missing-final-bars") << "Bitmaps (*.bmp)|*.bmp" << "Bitmaps (*.bmp)";
    // A description with no patterns after it makes no pair and is dropped, while the pair before
    // it is kept.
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
    // Sizes are counted in tenths of a point, so the half point survives in a whole number: 10.5
    // gives 105.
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
    // Qt's weights run on the same scale as the Windows ones, so Normal is expected as 400 and
    // Bold as 700.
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
    // The Japanese name also shows that the path comes back with its characters unchanged.
    const QString tool = MakeFile(folder, QString::fromUtf8("ツール.exe"));
    QVERIFY(!tool.isEmpty());
    QStringList filters;
    QString selectedFilter;
    QString stuck;
    // Filters are read before the pick, while the dialog is still open; `dialog` must not be used
    // once the call has returned.
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        PickAndOpen(dialog, tool, stuck);
    });

    QtCommonDialogs dialogs;
    const std::optional<QString> picked = dialogs.OpenFile(nullptr, "exe", "*.exe", kWindowsFilter);
    // Checked first, so that a dialog that would not close is reported with its reason and not as
    // a missing path.
    QVERIFY2(stuck.isEmpty(), qPrintable(stuck));
    QCOMPARE(filters, (QStringList{"Application Files (*)", "All Files (*)"}));
    // The first entry is the one preselected, and its name reads without the pattern that
    // nameFilters() still carries.
    QCOMPARE(selectedFilter, QStringLiteral("Application Files"));
    QVERIFY(picked);
    QCOMPARE(*picked, tool);

    // Cancelling must give an empty optional, not an empty path.
    WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QVERIFY(!dialogs.OpenFile(nullptr, "exe", "*.exe", kWindowsFilter));
}

// Whether a path can be stored is for the picker that stores it to say: the
// file dialog gives back what the user picked.
void TestQtCommonDialogs::OpenFileGivesBackPathsCp932CannotHold()
{
    QTemporaryDir folder;
    // The emoji has no code in CP932, so a conversion to that code page on the way would change
    // the name and fail the comparison.
    const QString tool = MakeFile(folder, QString::fromUtf8("tool-😀.exe"));
    QVERIFY(!tool.isEmpty());
    QString stuck;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) { PickAndOpen(dialog, tool, stuck); });

    QtCommonDialogs dialogs;
    const std::optional<QString> picked = dialogs.OpenFile(nullptr, "exe", "*.exe", kWindowsFilter);
    QVERIFY2(stuck.isEmpty(), qPrintable(stuck));
    QVERIFY(picked);
    QCOMPARE(*picked, tool);
}

// The refusal is said over the file dialog, which stays open in its folder;
// the next choice is the one returned.
void TestQtCommonDialogs::RefusedPathKeepsTheFileDialogOpen()
{
    QTemporaryDir folder;
    const QString refused = MakeFile(folder, QStringLiteral("refused.exe"));
    const QString taken = MakeFile(folder, QStringLiteral("taken.exe"));
    QVERIFY(!refused.isEmpty() && !taken.isEmpty());
    // The function answers with the words to show for a path it refuses and with an empty string
    // for one it accepts.
    const PathRefusal refusal = [&refused](const QString& path) {
        return path == refused ? QStringLiteral("使えません:\n") + path : QString();
    };
    QString told, stuck;
    bool openAfterMessage = false;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        // Armed before accept() below, because that call does not return while the message box is
        // open. The file dialog in front until then is no QMessageBox, so the inner timer keeps
        // waiting.
        WhenShown<QMessageBox>([&told](QMessageBox* box) {
            // The shown text may carry zero-width spaces as places to break a long path; they are
            // taken out before the words are compared.
            told = box->text().remove(QChar(0x200B));
            box->accept();
        });
        dialog->setDirectory(folder.path());
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(refused).fileName());
        static_cast<QDialog*>(dialog)->accept();
        // Read after the message box has closed: the file dialog must be visible and be the front
        // modal widget again.
        openAfterMessage = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
        // The second pick happens only in a dialog that stayed open; otherwise `picked` and the
        // flag show the failure.
        if (openAfterMessage)
            PickAndOpen(dialog, taken, stuck);
    });

    QtCommonDialogs dialogs;
    const std::optional<QString> picked = dialogs.OpenFile(nullptr, "exe", "*.exe", kWindowsFilter, QString(), refusal);
    QCOMPARE(told, QStringLiteral("使えません:\n") + refused);
    QVERIFY(openAfterMessage);
    QVERIFY2(stuck.isEmpty(), qPrintable(stuck));
    QCOMPARE(picked, std::optional<QString>(taken));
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
    // A ColorRef holds blue, green and red from the high byte down, so 0x00CCBBAA must be shown as
    // red AA, green BB and blue CC.
    const std::optional<ColorRef> chosen = dialogs.ChooseColor(nullptr, 0x00CCBBAA);
    QCOMPARE(shown, QColor(0xAA, 0xBB, 0xCC));
    QVERIFY(chosen);
    // The same order on the way back: red 12, green 34 and blue 56 give 0x00563412.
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
    // Starts at a value the test does not expect, so a callback that never ran cannot pass for the
    // right icon.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttonCount = box->buttons().size();
        // The button is found by its role and not by its text, so the language of the box does not
        // matter.
        box->button(sayYes ? QMessageBox::Yes : QMessageBox::No)->click();
    });

    QtCommonDialogs dialogs;
    const QString question = QString::fromUtf8("再起動するん？");
    QCOMPARE(dialogs.AskYesNo(nullptr, "kestrapad", question), sayYes);
    QCOMPARE(caption, QStringLiteral("kestrapad"));
    QCOMPARE(text, question);
    QCOMPARE(icon, QMessageBox::Question);
    // Yes and No are the whole choice; a third button such as Cancel would fail here.
    QCOMPARE(buttonCount, 2);
}

// Windows filters name kinds by extension; "Application Files" here are
// executable files and desktop entries, whatever their names.
void TestQtCommonDialogs::ProgramFilterListsProgramsByKind()
{
    QTemporaryDir folder;
    QVERIFY(!MakeExecutable(folder, "tool").isEmpty());
    QVERIFY(!MakeFile(folder, "editor.desktop").isEmpty());
    // Has the suffix of a Windows program but no execute bit, so it must be absent under the
    // program filter and present under the other.
    QVERIFY(!MakeFile(folder, "setup.exe").isEmpty());
    QVERIFY(!MakeFile(folder, "notes.txt").isEmpty());
    // Folders stay listed under both filters, or the user could not move to another place.
    QVERIFY(QDir(folder.path()).mkdir("folder"));
    const QStringList programFiles{"editor.desktop", "folder", "tool"};
    const QStringList allFiles{"editor.desktop", "folder", "notes.txt", "setup.exe", "tool"};
    QStringList programs, everything;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        // The listing is taken while the dialog is open, since its models go away with it. The
        // program filter is the one in force at the start, so only the second listing needs a
        // switch.
        programs = ListedNames(*dialog, folder.path(), programFiles);
        SelectFilter(*dialog, "All Files");
        everything = ListedNames(*dialog, folder.path(), allFiles);
        dialog->reject();
    });

    QtCommonDialogs dialogs;
    // The field's path makes the dialog open in the test folder; the callback cancels it, so no
    // path may come back.
    QVERIFY(!dialogs.OpenFile(nullptr, "exe", "*.exe", kWindowsFilter, folder.filePath("tool")));
    QCOMPARE(programs, programFiles);
    QCOMPARE(everything, allFiles);
}

// No default extension is appended and no picker insists on an existing file.
void TestQtCommonDialogs::TypedNameIsTakenAsTyped_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("typed");  // relative to the folder unless absolute

    // An absolute path is taken from outside the folder in which the dialog opened.
    QTest::newRow("program-by-full-path") << kWindowsFilter << "exe" << "/usr/bin/true";
    // "tool" must come back as it is, although "exe" is passed as the default extension.
    QTest::newRow("program-in-folder") << kWindowsFilter << "exe" << "tool";
    QTest::newRow("icon-png") << kIconFilter << "ico" << "picture.png";
    // This file is not created by the test, so the dialog has to accept a name that does not
    // exist.
    QTest::newRow("bitmap-not-yet-there") << kBitmapFilter << "bmp" << "new.bmp";
    QTest::newRow("bitmap-name-without-suffix") << kBitmapFilter << "bmp" << "background";
}

void TestQtCommonDialogs::TypedNameIsTakenAsTyped()
{
    QFETCH(QString, filter);
    QFETCH(QString, extension);
    QFETCH(QString, typed);
    QTemporaryDir folder;
    QVERIFY(!MakeExecutable(folder, "tool").isEmpty());
    QVERIFY(!MakeFile(folder, "picture.png").isEmpty());
    // A relative name is expected in the folder of the field's path, which is where the dialog
    // opens.
    const QString expected = typed.startsWith('/') ? typed : folder.filePath(typed);
    bool stillOpen = false;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        TypeNameAndEnter(*dialog, typed);
        // TypeNameAndEnter rejects a dialog that is still open, so a result other than Accepted
        // means the name was refused.
        stillOpen = dialog->result() != QDialog::Accepted;
    });

    QtCommonDialogs dialogs;
    const std::optional<QString> picked =
        dialogs.OpenFile(nullptr, extension, "*." + extension, filter, folder.filePath("tool"));
    QVERIFY2(!stillOpen, "the dialog refused the typed name");
    QVERIFY(picked);
    QCOMPARE(*picked, expected);
}

void TestQtCommonDialogs::StartsInTheFieldsFolder_data()
{
    QTest::addColumn<QString>("field");  // "@" stands for the test folder
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("expected");  // "~" for the home folder

    // A folder found in the field wins over the last one used, here /usr.
    QTest::newRow("folder-of-the-path") << "@/sub/tool" << "/usr" << "@/sub";
    // Only the path of the program counts; the slashes in its argument must not lead to /nowhere.
    QTest::newRow("arguments-with-slashes") << "@/sub/tool --config=/nowhere/x.conf" << "" << "@/sub";
    QTest::newRow("quoted-path-with-space") << "\"@/with space/tool\" -x" << "" << "@/with space";
    // The folder named in the field is gone, so the search climbs from @/sub/gone to @/sub, the
    // nearest one that exists.
    QTest::newRow("gone-folder-gives-nearest") << "@/sub/gone/tool" << "" << "@/sub";
    QTest::newRow("no-path-takes-last-folder") << "Default.bmp" << "/usr" << "/usr";
    QTest::newRow("empty-field-takes-last-folder") << "" << "@/sub" << "@/sub";
    // The command names a program without a folder and there is no last folder either, which
    // leaves the home folder.
    QTest::newRow("nothing-gives-home") << "xterm -e top" << "" << "~";
    // Unlike a path in the field, a last folder that is gone is not climbed from: the result is
    // the home folder and not "@", its parent.
    QTest::newRow("gone-last-folder-gives-home") << "" << "@/gone" << "~";
}

void TestQtCommonDialogs::StartsInTheFieldsFolder()
{
    QFETCH(QString, field);
    QFETCH(QString, last);
    QFETCH(QString, expected);
    QTemporaryDir folder, home;
    QVERIFY(QDir(folder.path()).mkpath("sub"));
    QVERIFY(QDir(folder.path()).mkpath("with space"));
    // Points HOME at an empty folder of the test, so the expected home does not depend on who runs
    // it.
    const ScopedEnv homeVariable("HOME", home.path().toUtf8());
    // Takes its text by value because replace() changes the string in place. A lone "~" is the
    // only text that stands for the home folder.
    const auto resolve = [&](QString text) {
        return text == "~" ? home.path() : text.replace('@', folder.path());
    };
    QCOMPARE(StartFolder(resolve(field), resolve(last)), resolve(expected));
}

void TestQtCommonDialogs::NextDialogStartsInTheLastFolder()
{
    QTemporaryDir folder, home, data;
    const ScopedEnv homeVariable("HOME", home.path().toUtf8());
    // The user's own data folder does not exist and the system list holds a single folder made
    // here, so the only applications folder to be found is the one created below.
    const ScopedEnv dataHome("XDG_DATA_HOME", home.filePath("no-such-data").toUtf8());
    const ScopedEnv dataDirs("XDG_DATA_DIRS", data.path().toUtf8());
    QVERIFY(QDir(data.path()).mkdir("applications"));
    const QString tool = MakeExecutable(folder, "tool");
    QVERIFY(!tool.isEmpty());
    QString firstStart, secondStart;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        firstStart = dialog->directory().absolutePath();
        // The tool is typed by its full path, so accepting it moves the dialogs from the
        // applications folder to the tool's folder.
        TypeNameAndEnter(*dialog, tool);
    });
    QtCommonDialogs dialogs;
    QVERIFY(dialogs.OpenFile(nullptr, "exe", "*.exe", kWindowsFilter, QString()));

    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        secondStart = dialog->directory().absolutePath();
        // Cancelled on purpose: the start folder has been read already, and the last folder comes
        // from the first, accepted dialog.
        dialog->reject();
    });
    QVERIFY(!dialogs.OpenFile(nullptr, "exe", "*.exe", kWindowsFilter, QString()));
    QCOMPARE(firstStart, data.filePath("applications"));  // the installed applications, at first
    QCOMPARE(secondStart, folder.path());
}

void TestQtCommonDialogs::FaceNameCarriesNoFoundry_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("face");
    QTest::newRow("foundry-dropped") << "C059 [UKWN]" << "C059";
    // Only the bracketed part and the space before it go; the spaces inside the family name stay.
    QTest::newRow("foundry-after-spaces") << "Noto Sans Mono [GOOG]" << "Noto Sans Mono";
    QTest::newRow("plain-family") << "IPAPGothic" << "IPAPGothic";
}

void TestQtCommonDialogs::FaceNameCarriesNoFoundry()
{
    QFETCH(QString, family);
    QFETCH(QString, face);
    QCOMPARE(ToFontChoice(QFont(family)).Face, face);
}

// Lets a FontChoice be stored in a test data column and fetched from it again. It has to come
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(FontChoice)

// The dialog shows the stored font; OK without a choice gives it back as it
// was, also a face the machine lacks and shows under another name.
void TestQtCommonDialogs::FontDialogOpensAtTheCurrentFont_data()
{
    QTest::addColumn<FontChoice>("current");
    QTest::addColumn<QString>("shownFamily");
    QTest::addColumn<int>("shownPoints");
    QTest::addColumn<bool>("shownBold");
    QTest::addColumn<bool>("shownItalic");

    // The values are face, tenths of a point, weight and italic, so 140 is shown as 14 points.
    QTest::newRow("installed-face-bold") << FontChoice{"DejaVu Sans", 140, 700, false} << "DejaVu Sans" << 14 << true
                                         << false;
    // The family names its upright style "Book" and lists "Oblique" first.
    QTest::newRow("installed-face-upright") << FontChoice{"DejaVu Sans", 110, 400, false} << "DejaVu Sans" << 11 << false
                                            << false;
    QTest::newRow("installed-face-italic") << FontChoice{"DejaVu Sans", 110, 400, true} << "DejaVu Sans" << 11 << false
                                           << true;
    QTest::newRow("installed-face-bold-italic") << FontChoice{"DejaVu Sans", 110, 700, true} << "DejaVu Sans" << 11
                                                << true << true;
    // A family with no style of weight 400 or 700 (Light 300, Demi 600, each
    // also italic, "Demi Italic" first): the nearest weight of the same slant.
    QTest::newRow("nearest-weight-upright") << FontChoice{"URW Bookman", 110, 400, false} << "URW Bookman" << 11
                                            << false << false;
    // Demi at 600 is 100 away from 700 and Light at 300 is 400 away, so Demi is shown; QFont
    // counts weights above 500 as bold. For 400 in the row before, Light is 100 away and Demi 200,
    // so the font shows as not bold.
    QTest::newRow("nearest-weight-bold") << FontChoice{"URW Bookman", 110, 700, false} << "URW Bookman" << 11 << true
                                         << false;
    // The stand-in face has no italic: the dialog shows it upright, and the
    // stored italic style survives all the same.
    QTest::newRow("substituted-face-italic")
        << FontChoice{Cp932::ToQString(FontFaces::kPGothic), 90, 400, true} << "IPAPGothic" << 9 << false << false;
}

void TestQtCommonDialogs::FontDialogOpensAtTheCurrentFont()
{
    QFETCH(FontChoice, current);
    QFETCH(QString, shownFamily);
    QFETCH(int, shownPoints);
    QFETCH(bool, shownBold);
    QFETCH(bool, shownItalic);
    if (!FamilyInstalled(shownFamily)) {
        // A missing family fails the test where all tools are required and skips the row
        // elsewhere.
        QVERIFY2(!AllToolsRequired(), qPrintable(shownFamily + " is not installed"));
        QSKIP(qPrintable(shownFamily + " is not installed"));
    }
    QFont shown;
    // Both start as true, the failing value, so a callback that never ran cannot pass.
    bool effectsOffered = true, writingSystemsOffered = true;
    int sampleHeight = 0, sampleTextHeight = 0;
    WhenShown<QFontDialog>([&](QFontDialog* dialog) {
        shown = dialog->currentFont();
        for (const QGroupBox* box : dialog->findChildren<QGroupBox*>()) {
            // The sample is known by its shape, a group box with a line edit in it. isVisibleTo()
            // asks whether the box was hidden within the dialog, whatever the state of the dialog
            // itself.
            if (const auto* sample = box->findChild<QLineEdit*>(); sample && box->isVisibleTo(dialog)) {
                sampleHeight = sample->height();
                sampleTextHeight = QFontMetrics(sample->font()).height();
            }
        }
        effectsOffered = false;
        // One check box on view is enough to make this true, so all of them have to be hidden.
        for (const QCheckBox* box : dialog->findChildren<QCheckBox*>())
            effectsOffered = effectsOffered || box->isVisibleTo(dialog);
        writingSystemsOffered = false;
        for (const QComboBox* combo : dialog->findChildren<QComboBox*>())
            writingSystemsOffered = writingSystemsOffered || combo->isVisibleTo(dialog);
        dialog->accept();
    });

    QtCommonDialogs dialogs;
    const std::optional<FontChoice> chosen = dialogs.ChooseFont(nullptr, current);
    // ToFontChoice() drops a foundry such as "[urw]", which the dialog's family may carry and the
    // expected name does not.
    QCOMPARE(ToFontChoice(shown).Face, shownFamily);
    QCOMPARE(shown.pointSize(), shownPoints);
    QCOMPARE(shown.bold(), shownBold);
    QCOMPARE(shown.italic(), shownItalic);
    QVERIFY(!effectsOffered);
    QVERIFY(!writingSystemsOffered);
    // The sample field must be at least as high as a line of its own font, or the letters would be
    // cut off. Zero means that no sample was found.
    QVERIFY2(sampleTextHeight > 0 && sampleHeight >= sampleTextHeight,
             qPrintable(QStringLiteral("a sample %1 px high for text %2 px high").arg(sampleHeight).arg(sampleTextHeight)));
    QVERIFY(chosen);
    // From here on the comparison is with the stored font and not with the shown one: the last row
    // shows IPAPGothic upright and must still return its own face with italic set.
    QCOMPARE(chosen->Face, current.Face);
    QCOMPARE(chosen->PointSizeTenths, current.PointSizeTenths);
    QCOMPARE(chosen->Weight, current.Weight);
    QCOMPARE(chosen->Italic, current.Italic);
}

void TestQtCommonDialogs::FontDialogTakesFractionalSizes()
{
    QString typedSize;
    WhenShown<QFontDialog>([&](QFontDialog* dialog) {
        if (QLineEdit* size = SizeField(*dialog)) {
            size->setFocus();
            size->selectAll();
            QTest::keyClicks(size, "10.5");
            // Kept to see what the field let through: a validator for whole numbers would swallow
            // the point and leave "105".
            typedSize = size->text();
        }
        dialog->accept();
    });

    QtCommonDialogs dialogs;
    const std::optional<FontChoice> chosen = dialogs.ChooseFont(nullptr, FontChoice{"IPAPGothic", 120, 400, false});
    QCOMPARE(typedSize, QStringLiteral("10.5"));
    QVERIFY(chosen);
    // 10.5 points come back as 105 tenths, neither rounded to 100 nor to 110.
    QCOMPARE(chosen->PointSizeTenths, 105);
    QCOMPARE(chosen->Face, QStringLiteral("IPAPGothic"));
}

// A style counts as chosen by the user's picks alone, never by comparing the
// result with what the dialog showed: picking the style shown (the stand-in
// face has no italic) or coming back to it after another is a choice too.
void TestQtCommonDialogs::FontDialogKeepsTheStylePicked_data()
{
    QTest::addColumn<FontChoice>("current");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");

    const FontChoice book{"DejaVu Sans", 110, 400, false};
    // The last pick decides: Oblique replaces Bold as a whole, so the weight goes back to 400 and
    // is not kept at 700.
    QTest::newRow("bold-then-oblique") << book << "DejaVu Sans" << QStringList{"Bold", "Oblique"} << 400 << true;
    // The first pick is the style already shown and the second leaves it, so the result is the
    // upright 400 of "Book".
    QTest::newRow("bold-oblique-then-book") << FontChoice{"DejaVu Sans", 110, 700, true} << "DejaVu Sans"
                                            << QStringList{"Bold Oblique", "Book"} << 400 << false;
    QTest::newRow("none-keeps-the-stored-style") << FontChoice{"DejaVu Sans", 110, 700, true} << "DejaVu Sans"
                                                 << QStringList{} << 700 << true;
    // The dialog already shows this face upright, so the pick changes nothing on view, yet it must
    // clear the stored italic.
    QTest::newRow("stand-in-face-upright-picked")
        << FontChoice{Cp932::ToQString(FontFaces::kPGothic), 90, 400, true} << "IPAPGothic" << QStringList{"Regular"}
        << 400 << false;
}

void TestQtCommonDialogs::FontDialogKeepsTheStylePicked()
{
    QFETCH(FontChoice, current);
    QFETCH(QString, family);
    QFETCH(QStringList, picks);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    if (!FamilyInstalled(family)) {
        QVERIFY2(!AllToolsRequired(), qPrintable(family + " is not installed"));
        QSKIP(qPrintable(family + " is not installed"));
    }
    QStringList missed;
    WhenShown<QFontDialog>([&](QFontDialog* dialog) {
        // Clicked in the given order. Styles that no list offers are collected, so that a font
        // with other style names is reported as such and not as a wrong weight.
        for (const QString& style : std::as_const(picks))
            if (!ClickListItem(*dialog, style))
                missed << style;
        dialog->accept();
    });

    QtCommonDialogs dialogs;
    const std::optional<FontChoice> chosen = dialogs.ChooseFont(nullptr, current);
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(", ") + " not offered"));
    QVERIFY(chosen);
    QCOMPARE(chosen->Weight, weight);
    QCOMPARE(chosen->Italic, italic);
    QCOMPARE(chosen->Face, current.Face);
    QCOMPARE(chosen->PointSizeTenths, current.PointSizeTenths);
}

void TestQtCommonDialogs::LongPathInAReportWraps_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("many-folders") << QStringLiteral("/home/user/a-portable-copy-of-the-launcher-with-a-long-folder-name/"
                                                    "and/several/more/folders/below/it/Kestrapad.ini");
    // A single folder name of 200 letters, so breaking the path at its slashes alone would still
    // leave one very wide piece.
    QTest::newRow("one-long-folder-name") << QStringLiteral("/home/user/") + QString(200, QLatin1Char('a')) +
                                                 QStringLiteral("/Kestrapad.ini");
}

// A path has no spaces to break at: its narrowest layout (each piece that
// cannot break on a line of its own) still fits the box's text.
void TestQtCommonDialogs::LongPathInAReportWraps()
{
    QFETCH(QString, path);
    QRect label, box;
    int narrowest = 0, neededHeight = 0;
    QString shownText;
    WhenShown<QMessageBox>([&](QMessageBox* shown) {
        // This is the object name QMessageBox gives its text label. If it is not found, `label`
        // stays empty and the first check after the call fails.
        if (auto* text = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            label = text->geometry();
            // For a wrapping label the minimum width is set by its widest piece that cannot break,
            // the value compared below with the width it really got.
            narrowest = text->minimumSizeHint().width();
            // The height the text takes when wrapped at the label's present width; a lower label
            // would cut off the last lines.
            neededHeight = text->heightForWidth(text->width());
        }
        shownText = shown->text();
        box = shown->rect();
        shown->accept();
    });
    QtCommonDialogs dialogs;
    dialogs.ReportError(nullptr, "Kestrapad", QStringLiteral("ファイルに書き込めませんでした。\n") + path);
    QVERIFY(!label.isEmpty());
    QVERIFY(box.contains(label));
    QVERIFY2(narrowest <= label.width(),
             qPrintable(QStringLiteral("a piece %1 px wide in a label %2 px wide").arg(narrowest).arg(label.width())));
    QVERIFY2(neededHeight <= label.height(),
             qPrintable(QStringLiteral("the text needs %1 px, the label has %2").arg(neededHeight).arg(label.height())));
    // Without the zero-width spaces the text must equal the message, so nothing else may be added
    // to it or lost from it.
    shownText.remove(QChar(0x200B));
    QCOMPARE(shownText, QStringLiteral("ファイルに書き込めませんでした。\n") + path);
}

void TestQtCommonDialogs::ReportShowsABoundedPartOfTheSystemsWords_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("cut");
    QStringList traceback{QStringLiteral("Traceback (most recent call last):")};
    // Forty frames after the heading make 41 lines, too many for the box though each line is of
    // ordinary length.
    for (int frame = 0; frame < 40; ++frame)
        traceback << QStringLiteral("  File \"/usr/lib/python3/dist-packages/dbusmock/mockobject.py\", line %1, in method").arg(frame);
    QTest::newRow("traceback-of-41-lines") << traceback.join(QLatin1Char('\n')) << true;
    // The opposite case: hardly any line breaks, so only the limit on characters can cut it.
    QTest::newRow("one-line-of-3000-characters") << QString(3000, QLatin1Char('x')) << true;
    QTest::newRow("short-reason-whole") << QStringLiteral("Permission denied") << false;
    // Short enough to be shown whole. Read as markup, the tags would vanish from the view, so the
    // text must be shown as it is.
    QTest::newRow("angle-brackets-as-text") << QStringLiteral("<b>org.freedesktop.DBus.Error</b> <<Back") << false;
}

// A refusal the system words at length (a mock's traceback) filled a box the
// size of the screen: the box shows the first lines, the whole behind 詳細.
void TestQtCommonDialogs::ReportShowsABoundedPartOfTheSystemsWords()
{
    QFETCH(QString, reason);
    QFETCH(bool, cut);
    const QString message = QStringLiteral("セッションを終了できませんでした。\n") + reason;
    QString shownText, details;
    bool detailsShownAtOnce = true;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        shownText = box->text().remove(QChar(0x200B));
        details = box->detailedText();
        // The prefix makes the later comparisons fail in every row and says why in the message
        // they print.
        if (box->textFormat() != Qt::PlainText)
            shownText = QStringLiteral("(read as markup) ") + shownText;
        detailsShownAtOnce = false;
        // The details sit in a text edit that stays hidden until the user unfolds it, so none may
        // be visible when the box opens.
        for (const QTextEdit* edit : box->findChildren<QTextEdit*>())
            detailsShownAtOnce = detailsShownAtOnce || edit->isVisible();
        box->accept();
    });
    QtCommonDialogs dialogs;
    dialogs.ReportError(nullptr, "Kestrapad", message);

    // Fewer line breaks than the limit means at most kShownReportLines lines, as the last line has
    // no break after it.
    QVERIFY2(shownText.count(QLatin1Char('\n')) < kShownReportLines, qPrintable(shownText));
    QVERIFY2(shownText.size() <= kShownReportCharacters + 1, qPrintable(QString::number(shownText.size())));
    QVERIFY(!detailsShownAtOnce);
    if (cut) {
        // The cut must keep the beginning: the first 60 characters, or fewer if the limit is
        // lower, have to match the message.
        QVERIFY2(shownText.startsWith(message.left(qMin(kShownReportCharacters, 60))), qPrintable(shownText));
        // The details hold the complete message with its first line, not just the part that was
        // cut off.
        QCOMPARE(details, message);
    } else {
        QCOMPARE(shownText, message);
        // A message shown in full gets no details, so the box has nothing to unfold.
        QCOMPARE(details, QString());
    }
}

void TestQtCommonDialogs::StockDialogsReadJapanese()
{
    // Fails instead of skipping when the translation is absent, as the texts compared below come
    // from it.
    QVERIFY2(InstallQtJapanese(*QCoreApplication::instance()), "qtbase_ja is not installed (qt6-translations-l10n)");

    QStringList answers;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            answers << button->text();
        box->button(QMessageBox::No)->click();
    });
    QtCommonDialogs dialogs;
    QVERIFY(!dialogs.AskYesNo(nullptr, "Kestrapad", QString::fromUtf8("ログオフ？")));
    // The order of the buttons depends on the platform's style, so both lists are sorted before
    // they are compared.
    answers.sort();
    QCOMPARE(answers, (QStringList{QString::fromUtf8("いいえ(&N)"), QString::fromUtf8("はい(&Y)")}));

    QString fileTitle;
    QStringList fileButtons;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        fileTitle = dialog->windowTitle();
        // The file dialog can own push buttons that it does not show; only those on view count.
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisibleTo(dialog))
                fileButtons << button->text();
        dialog->reject();
    });
    QVERIFY(!dialogs.OpenFile(nullptr, "exe", "*.exe", kWindowsFilter));
    QCOMPARE(fileTitle, QString::fromUtf8("開く"));
    fileButtons.sort();
    QCOMPARE(fileButtons, (QStringList{QString::fromUtf8("キャンセル"), QString::fromUtf8("開く(&O)")}));

    QString fontTitle;
    WhenShown<QFontDialog>([&](QFontDialog* dialog) {
        fontTitle = dialog->windowTitle();
        dialog->reject();
    });
    // A rejected font dialog gives no font at all, not the one it was opened with.
    QVERIFY(!dialogs.ChooseFont(nullptr, FontChoice{"IPAPGothic", 120, 400, false}));
    QCOMPARE(fontTitle, QString::fromUtf8("フォントの選択"));
}

QTEST_MAIN(TestQtCommonDialogs)
#include "tst_QtCommonDialogs.moc"
