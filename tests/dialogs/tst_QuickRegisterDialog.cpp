// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "DialogTestSupport.h"
#include "FakeServices.h"
#include "LauncherData.h"
#include "QuickRegisterDialog.h"

#include <QTimer>
#include <QtTest>

#include <memory>

using namespace DialogTest;

namespace {
// Checks how the quick register dialog moves its rows of name and link between QuickEntries and
// the fields. SetEntry() seeds entries in code page 932 before the dialog is shown, since that is
// when the fields are filled; the tests then type, browse or press keys, and compare the entries
// after OK or Cancel. An entry's texts are shown only when its Flag is 1, and OK sets Flag
// according to whether both fields hold text. init() renews Fakes and Dialog before each test and
// data row.
void SetEntry(QuickEntry& entry, int flag, const QString& name, const QString& link)
{
    entry.Flag = flag;
    CopyCp932(entry.Name, kEntryNameSize, name);
    CopyCp932(entry.Link, kLinkSize, link);
}
}  // namespace

class TestQuickRegisterDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void showsOnlyRegisteredRows();
    void registerRule_data();
    void registerRule();
    void byteCuts_data();
    void byteCuts();
    void browseFillsLinkFieldOfItsRow_data();
    void browseFillsLinkFieldOfItsRow();
    void tabSelectsWholeFieldsInRowOrder();
    void keysAndCloseRequestDoNothing_data();
    void keysAndCloseRequestDoNothing();
    void cancelEndsModalRunKeepingEntries();
    void browseStartsAtTheLinksPath();

private:
    // Has to outlive Dialog, which uses it by reference; members are destroyed in reverse order of
    // declaration.
    FakeCommonDialogs Fakes;
    std::unique_ptr<QuickRegisterDialog> Dialog;
};

void TestQuickRegisterDialog::init()
{
    // Clears scripted answers and recorded requests in place, so the reference held by the
    // outgoing dialog stays valid until the next line replaces it.
    Fakes = FakeCommonDialogs();
    Dialog = std::make_unique<QuickRegisterDialog>(Fakes);
}

void TestQuickRegisterDialog::showsOnlyRegisteredRows()
{
    SetEntry(Dialog->QuickEntries[0], 1, QStringLiteral("端末"), QStringLiteral("/usr/bin/xterm"));
    SetEntry(Dialog->QuickEntries[1], 0, QStringLiteral("old"), QStringLiteral("/bin/old"));
    // Flag is compared with 1, not tested for being non-zero: a row with 2 opens empty just like
    // the row with 0, though both have texts stored.
    SetEntry(Dialog->QuickEntries[2], 2, QStringLiteral("odd"), QStringLiteral("/bin/odd"));
    QVERIFY(ShowActive(*Dialog));
    QCOMPARE(Dialog->ItemText(QuickNameId(0)), QStringLiteral("端末"));
    QCOMPARE(Dialog->ItemText(QuickLinkId(0)), QStringLiteral("/usr/bin/xterm"));
    for (int row : {1, 2}) {
        QCOMPARE(Dialog->ItemText(QuickNameId(row)), QString());
        QCOMPARE(Dialog->ItemText(QuickLinkId(row)), QString());
    }
    QTRY_COMPARE(QApplication::focusWidget(), Dialog->Item(QuickNameId(0)));
}

// The entry starts as "old" and "/bin/old" in each row. OK replaces the texts only when both
// fields are filled; otherwise it clears the flag and leaves the old texts in the entry.
void TestQuickRegisterDialog::registerRule_data()
{
    QTest::addColumn<int>("oldFlag");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedLink");
    QTest::newRow("both-texts-replace-old") << 0 << "新" << "/bin/new" << 1 << "新" << "/bin/new";
    QTest::newRow("emptied-name-unregisters-keeping-texts") << 1 << "" << "/bin/new" << 0 << "old" << "/bin/old";
    QTest::newRow("emptied-link-unregisters-keeping-texts") << 1 << "new" << "" << 0 << "old" << "/bin/old";
    // The typed "only" ends up nowhere: the row stays unregistered and the stored name is still
    // "old".
    QTest::newRow("name-only-is-lost") << 0 << "only" << "" << 0 << "old" << "/bin/old";
}

void TestQuickRegisterDialog::registerRule()
{
    QFETCH(int, oldFlag);
    QFETCH(QString, name);
    QFETCH(QString, link);
    QFETCH(int, flag);
    QFETCH(QString, storedName);
    QFETCH(QString, storedLink);
    QuickEntry& entry = Dialog->QuickEntries[1];
    // Must come before show(). With an old flag of 0 the texts are in the entry but not in the
    // fields.
    SetEntry(entry, oldFlag, QStringLiteral("old"), QStringLiteral("/bin/old"));
    Dialog->show();
    Dialog->SetItemText(QuickNameId(1), name);
    Dialog->SetItemText(QuickLinkId(1), link);
    Click(*Dialog, IDOK);
    QCOMPARE(Dialog->result(), IDOK);
    QCOMPARE(entry.Flag, flag);
    QCOMPARE(QByteArray(entry.Name), Cp932Of(storedName));
    QCOMPARE(QByteArray(entry.Link), Cp932Of(storedLink));
    // The neighbouring row, whose fields are empty, stays unregistered: each row is judged by its
    // own two fields.
    QCOMPARE(Dialog->QuickEntries[0].Flag, 0);
}

void TestQuickRegisterDialog::byteCuts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedLink");
    const QString kanji = QStringLiteral("漢");
    // A name keeps at most 255 bytes and a link 499, each followed by a terminating null.
    QTest::newRow("ascii-at-255-and-499") << QString(300, 'n') << QString(600, 'l') << QString(255, 'n') << QString(499, 'l');
    // At two bytes a character, 127 fit in a name, 254 bytes, and 249 in a link, 498 bytes; the
    // last byte is not filled with half a character.
    QTest::newRow("double-byte-never-split") << kanji.repeated(200) << kanji.repeated(300) << kanji.repeated(127)
                                             << kanji.repeated(249);
    // The single-byte letter in front shifts the pairs so that they fill the limits exactly: 1 +
    // 127 * 2 = 255 and 1 + 249 * 2 = 499. Merely rounding the length down to an even number would
    // fail here.
    QTest::newRow("double-byte-after-odd-start") << "n" + kanji.repeated(200) << "l" + kanji.repeated(300)
                                                 << "n" + kanji.repeated(127) << "l" + kanji.repeated(249);
}

void TestQuickRegisterDialog::byteCuts()
{
    QFETCH(QString, name);
    QFETCH(QString, link);
    QFETCH(QString, storedName);
    QFETCH(QString, storedLink);
    Dialog->show();
    Dialog->SetItemText(QuickNameId(2), name);
    Dialog->SetItemText(QuickLinkId(2), link);
    Click(*Dialog, IDOK);
    // A text that had to be cut still registers its row.
    QCOMPARE(Dialog->QuickEntries[2].Flag, 1);
    QCOMPARE(QByteArray(Dialog->QuickEntries[2].Name), Cp932Of(storedName));
    QCOMPARE(QByteArray(Dialog->QuickEntries[2].Link), Cp932Of(storedLink));
}

// The ids are written as numbers, not taken from the id helpers, so a renumbering cannot go
// unnoticed. Buttons go up by one per row and link fields by two, with the name field just before
// its link.
void TestQuickRegisterDialog::browseFillsLinkFieldOfItsRow_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("linkField");
    QTest::newRow("row-1") << 1097 << 1053;
    QTest::newRow("row-2") << 1098 << 1055;
    QTest::newRow("row-3") << 1099 << 1057;
}

void TestQuickRegisterDialog::browseFillsLinkFieldOfItsRow()
{
    QFETCH(int, button);
    QFETCH(int, linkField);
    // One answer for two clicks: the second click finds the script empty and so acts as a
    // cancelled picker.
    Fakes.FileAnswers.push_back(QStringLiteral("/opt/ツール/run"));
    Dialog->show();
    Dialog->SetItemText(linkField - 1, QStringLiteral("name kept"));
    Click(*Dialog, button);
    QCOMPARE(Dialog->ItemText(linkField), QStringLiteral("/opt/ツール/run"));
    QCOMPARE(Dialog->ItemText(linkField - 1), QStringLiteral("name kept"));
    QCOMPARE(Fakes.FileRequests.size(), std::size_t(1));
    QCOMPARE(Fakes.FileRequests[0].DefaultExtension, QStringLiteral("exe"));
    QCOMPARE(Fakes.FileRequests[0].InitialName, QStringLiteral("*.exe"));
    QCOMPARE(Fakes.FileRequests[0].Filter, QStringLiteral("Application Files (*.exe)|*.exe|All Files (*.*)|*.*||"));

    Click(*Dialog, button);  // cancelled: the script is empty
    QCOMPARE(Dialog->ItemText(linkField), QStringLiteral("/opt/ツール/run"));
    QCOMPARE(Fakes.FileRequests.size(), std::size_t(2));
}

void TestQuickRegisterDialog::tabSelectsWholeFieldsInRowOrder()
{
    // Every field needs text, as a selection in an empty field could not be told from none.
    for (int row = 0; row < kQuickCount; ++row)
        SetEntry(Dialog->QuickEntries[row], 1, QStringLiteral("name%1").arg(row), QStringLiteral("/bin/link%1").arg(row));
    QVERIFY(ShowActive(*Dialog));
    QTRY_COMPARE(QApplication::focusWidget(), Dialog->Item(QuickNameId(0)));
    // Tab goes from a name to its link and on to the next row's name, without stopping at the
    // browse buttons.
    const int order[] = {QuickLinkId(0), QuickNameId(1), QuickLinkId(1), QuickNameId(2), QuickLinkId(2)};
    for (int id : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Dialog->Item(id));
        QCOMPARE(Edit(*Dialog, id)->selectedText(), Dialog->ItemText(id));
    }
    // Focus is on the last link by now. Clearing the selection first makes sure that the one found
    // afterwards comes from FocusItem().
    Edit(*Dialog, QuickNameId(1))->deselect();
    Dialog->FocusItem(QuickNameId(1));
    QCOMPARE(Edit(*Dialog, QuickNameId(1))->selectedText(), QStringLiteral("name1"));
}

void TestQuickRegisterDialog::keysAndCloseRequestDoNothing_data()
{
    AddEndAttemptRows();
}

void TestQuickRegisterDialog::keysAndCloseRequestDoNothing()
{
    QFETCH(EndAttempt, attempt);
    QVERIFY(ShowActive(*Dialog));
    QLineEdit* link = Edit(*Dialog, QuickLinkId(0));
    link->setFocus();
    // With both texts present, an attempt that acted as OK would register the row, so a Flag still
    // at 0 is real evidence.
    Dialog->SetItemText(QuickNameId(0), QStringLiteral("n"));
    QTest::keyClicks(link, QStringLiteral("/bin/x"));
    QSignalSpy entered(link, &QLineEdit::returnPressed);
    TryToEnd(*Dialog, link, attempt);
    QCOMPARE(entered.count(), 0);  // the key went nowhere
    QVERIFY(Dialog->isVisible());
    QCOMPARE(Dialog->result(), 0);
    QCOMPARE(Dialog->QuickEntries[0].Flag, 0);
    QCOMPARE(link->text(), QStringLiteral("/bin/x"));
}

void TestQuickRegisterDialog::cancelEndsModalRunKeepingEntries()
{
    SetEntry(Dialog->QuickEntries[0], 1, QStringLiteral("keep"), QStringLiteral("/bin/keep"));
    // Queued before DoModal() blocks, and run from its event loop.
    QTimer::singleShot(0, Dialog.get(), [this] {
        Dialog->SetItemText(QuickNameId(0), QStringLiteral("changed"));
        Click(*Dialog, IDCANCEL);
    });
    QCOMPARE(Dialog->DoModal(), IDCANCEL);
    QCOMPARE(QByteArray(Dialog->QuickEntries[0].Name), QByteArray("keep"));
    QCOMPARE(Dialog->QuickEntries[0].Flag, 1);
}

void TestQuickRegisterDialog::browseStartsAtTheLinksPath()
{
    Dialog->show();
    // The field's text, arguments included, is handed over as it stands; it is not cut down to the
    // program's path here.
    Dialog->SetItemText(QuickLinkId(1), QStringLiteral("/usr/bin/xterm -e top"));
    Click(*Dialog, QuickBrowseId(1));
    QCOMPARE(Fakes.FileRequests.size(), std::size_t(1));
    QCOMPARE(Fakes.FileRequests[0].CurrentPath, QStringLiteral("/usr/bin/xterm -e top"));
}

// Creates the QApplication before running the tests, which the widgets depend on.
QTEST_MAIN(TestQuickRegisterDialog)
#include "tst_QuickRegisterDialog.moc"
