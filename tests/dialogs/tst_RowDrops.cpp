// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "Cp932.h"
#include "DialogTestSupport.h"
#include "FakeServices.h"
#include "MenuRegisterDialog.h"
#include "QuickRegisterDialog.h"

#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace DialogTest;

namespace {

// Drops files on the controls of a row, or picks them with its browse button, in both the menu and
// the quick register dialog, and checks which fields are filled. Which and Field let one data
// table serve both dialogs: MakeDialog() builds the dialog and FieldId() finds the control.
// DropFiles() then sends the drag events straight to that widget. The fixture files are written
// once, before the first test, and the tables refer to them by short words that the tests turn
// into paths.
enum class Which { Menu, Quick };
enum class Field { Name, Link, LinkBrowse, IconFile, IconBrowse };
// Not the first row, so code that filled row 0 whatever the target would fail.
constexpr int kRow = 1;

int FieldId(Which dialog, Field field)
{
    // The quick dialog has no icon controls here: anything but Name and Link gives the browse
    // button, so its data rows must not use the icon fields.
    if (dialog == Which::Quick)
        return field == Field::Name ? QuickNameId(kRow) : field == Field::Link ? QuickLinkId(kRow) : QuickBrowseId(kRow);
    switch (field) {
    case Field::Name: return MenuNameId(kRow);
    case Field::Link: return MenuLinkId(kRow);
    case Field::LinkBrowse: return MenuLinkBrowseId(kRow);
    case Field::IconFile: return MenuIconFileId(kRow);
    case Field::IconBrowse: return MenuIconBrowseId(kRow);
    }
    // Reached only by a value that is none of the enumerators.
    return 0;
}

// The dialog keeps using `dialogs`, so the caller must declare that object first and let it
// outlive the result.
std::unique_ptr<Dialog> MakeDialog(Which dialog, CommonDialogs& dialogs)
{
    if (dialog == Which::Menu)
        return std::make_unique<MenuRegisterDialog>(dialogs);
    return std::make_unique<QuickRegisterDialog>(dialogs);
}

// Drags `files` over `target` and drops them there, as Qt delivers a drag;
// true when the drop was taken.
bool DropFiles(QWidget& target, const QStringList& files, Qt::DropActions offered)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    const QPointF centre = QRectF(target.rect()).center();
    // The events keep only a pointer to `data`, which therefore has to live until both have been
    // delivered.
    QDragEnterEvent enter(centre.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    // Qt sends no drop to a widget that turned down the drag's entry, so the helper stops here as
    // well.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(centre, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    // An accepted drop that reports a move counts as not taken: a move tells the source that it
    // may delete its files.
    return drop.isAccepted() && drop.dropAction() != Qt::MoveAction;
}

}  // namespace

class TestRowDrops : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dropFillsItsRow_data();
    void dropFillsItsRow();
    void pickedEntryNamesAnEmptyRow_data();
    void pickedEntryNamesAnEmptyRow();

private:
    // Removed with its contents when the test object is destroyed, so the paths below hold for the
    // whole run.
    QTemporaryDir Files;
    QString Entry, Unholdable, Picture, Document;
};

// Runs once, ahead of all data rows; the tests only read these files.
void TestRowDrops::initTestCase()
{
    const auto write = [this](const QString& name, const QByteArray& text) {
        QFile file(Files.filePath(name));
        // QVERIFY cannot be used in here, because on failure it returns without a value and this
        // lambda returns a string.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write the fixture %s", qPrintable(file.fileName()));
        return file.fileName();
    };
    Entry = write(QStringLiteral("tool.desktop"), "[Desktop Entry]\nType=Application\nName=Tool\nExec=/bin/true\n");
    // An otherwise valid entry whose name has a character that code page 932 cannot hold.
    Unholdable = write(QStringLiteral("yoshinoya.desktop"),
                       "[Desktop Entry]\nType=Application\nName=\xF0\xA0\xAE\xB7\xE9\x87\x8E\xE5\xAE\xB6\nExec=/bin/true\n");
    Document = write(QStringLiteral("notes.txt"), "text\n");
    Picture = Files.filePath(QStringLiteral("icon.png"));
    // A real picture is drawn and saved, so the file holds image data and not just a matching
    // extension.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(Picture));
}

// `file` names one of the fixture's files; the texts expected after the drop.
void TestRowDrops::dropFillsItsRow_data()
{
    QTest::addColumn<Which>("dialog");
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<Qt::DropActions>("offered");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("link");  // "entry": the entry's path
    QTest::addColumn<QString>("icon");  // "picture": the picture's path
    QTest::addColumn<int>("errors");

    // Everything a file manager might offer; the dialog has to choose something other than a move.
    const Qt::DropActions any = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QTest::newRow("program-on-link-fills-link-and-empty-name")
        << Which::Menu << Field::Link << "entry" << "" << any << true << "Tool" << "entry" << "" << 0;
    // The entry's own name, "Tool", is only for an empty name field; here the link is filled and
    // "mine" stays.
    QTest::newRow("program-keeps-a-typed-name")
        << Which::Menu << Field::Link << "entry" << "mine" << any << true << "mine" << "entry" << "" << 0;
    QTest::newRow("program-on-name-field") << Which::Menu << Field::Name << "entry" << "" << any << true << "Tool" << "entry"
                                           << "" << 0;
    QTest::newRow("program-on-link-browse-button")
        << Which::Menu << Field::LinkBrowse << "entry" << "" << any << true << "Tool" << "entry" << "" << 0;
    QTest::newRow("picture-on-icon-field") << Which::Menu << Field::IconFile << "picture" << "" << any << true << "" << ""
                                           << "picture" << 0;
    QTest::newRow("picture-on-icon-browse-button")
        << Which::Menu << Field::IconBrowse << "picture" << "" << any << true << "" << "" << "picture" << 0;
    // Targets are particular about what they take: the icon controls refuse a program, and the
    // row's other controls refuse documents and pictures, in each case without a message.
    QTest::newRow("program-on-icon-field-refused")
        << Which::Menu << Field::IconFile << "entry" << "" << any << false << "" << "" << "" << 0;
    QTest::newRow("document-on-link-refused") << Which::Menu << Field::Link << "document" << "" << any << false << "" << ""
                                              << "" << 0;
    QTest::newRow("picture-on-link-refused") << Which::Menu << Field::Link << "picture" << "" << any << false << "" << ""
                                             << "" << 0;
    // Same file and field as the first row; only the offered action differs, and that alone gets
    // the drop refused.
    QTest::newRow("move-only-refused") << Which::Menu << Field::Link << "entry" << "" << Qt::DropActions(Qt::MoveAction)
                                       << false << "" << "" << "" << 0;
    // The drag is accepted, but the name then fails. Neither the name nor the link is filled, and
    // one message reports it.
    QTest::newRow("unholdable-name-reported") << Which::Menu << Field::Link << "unholdable" << "" << any << true << "" << ""
                                              << "" << 1;
    QTest::newRow("quick-program-on-link") << Which::Quick << Field::Link << "entry" << "" << any << true << "Tool"
                                           << "entry" << "" << 0;
    QTest::newRow("quick-program-on-browse-button")
        << Which::Quick << Field::LinkBrowse << "entry" << "mine" << any << true << "mine" << "entry" << "" << 0;
    QTest::newRow("quick-document-refused") << Which::Quick << Field::Name << "document" << "" << any << false << "" << ""
                                            << "" << 0;
}

void TestRowDrops::dropFillsItsRow()
{
    QFETCH(Which, dialog);
    QFETCH(Field, field);
    QFETCH(QString, file);
    QFETCH(QString, typedName);
    QFETCH(Qt::DropActions, offered);
    QFETCH(bool, taken);
    QFETCH(QString, name);
    QFETCH(QString, link);
    QFETCH(QString, icon);
    QFETCH(int, errors);

    // Declared before the dialog that refers to it, so it is destroyed last.
    FakeCommonDialogs fakes;
    const std::unique_ptr<Dialog> shown = MakeDialog(dialog, fakes);
    QVERIFY(ShowActive(*shown));
    shown->SetItemText(FieldId(dialog, Field::Name), typedName);
    // Any word other than the three tested here means the unholdable entry.
    const QString dropped = file == "entry" ? Entry : file == "picture" ? Picture : file == "document" ? Document : Unholdable;

    // The text document comes first in each drop. Rows that expect success thus show that an
    // unusable first file is passed over for a later one, while in the refused rows neither file
    // suits the target.
    QCOMPARE(DropFiles(*shown->Item(FieldId(dialog, field)), {Document, dropped}, offered), taken);
    QCOMPARE(shown->ItemText(FieldId(dialog, Field::Name)), typedName.isEmpty() ? name : typedName);
    QCOMPARE(shown->ItemText(FieldId(dialog, Field::Link)), link == "entry" ? Entry : QString());
    if (dialog == Which::Menu) {
        QCOMPARE(shown->ItemText(FieldId(dialog, Field::IconFile)), icon == "picture" ? Picture : QString());
        // The cast is sound because MakeDialog() returns this type for Which::Menu.
        auto& menu = static_cast<MenuRegisterDialog&>(*shown);
        QCOMPARE(menu.Pages[0].Entries[kRow].Link[0], '\0');  // nothing taken before 登録
    }
    QCOMPARE(fakes.Errors.size(), errors);
    // The message has to show the offending character. U+20BB7 lies beyond 16 bits, so it is built
    // with fromUcs4 and searched for as a surrogate pair.
    if (errors > 0)
        QVERIFY2(fakes.Errors.first().contains(QChar::fromUcs4(0x20BB7)), qPrintable(fakes.Errors.first()));
}

void TestRowDrops::pickedEntryNamesAnEmptyRow_data()
{
    QTest::addColumn<Which>("dialog");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("name");

    QTest::newRow("menu-entry-names-empty-row") << Which::Menu << "entry" << "" << "Tool";
    QTest::newRow("menu-typed-name-stays") << Which::Menu << "entry" << "mine" << "mine";
    // Unlike a drop, the picker takes a plain document as a link. It has no entry name to offer,
    // so the name field stays empty.
    QTest::newRow("menu-other-file-leaves-name") << Which::Menu << "document" << "" << "";
    QTest::newRow("quick-entry-names-empty-row") << Which::Quick << "entry" << "" << "Tool";
}

void TestRowDrops::pickedEntryNamesAnEmptyRow()
{
    QFETCH(Which, dialog);
    QFETCH(QString, file);
    QFETCH(QString, typedName);
    QFETCH(QString, name);

    FakeCommonDialogs fakes;
    const QString picked = file == "entry" ? Entry : Document;
    // Scripted before the click, as the browse button asks for its answer at once.
    fakes.FileAnswers.push_back(picked);
    const std::unique_ptr<Dialog> shown = MakeDialog(dialog, fakes);
    QVERIFY(ShowActive(*shown));
    shown->SetItemText(FieldId(dialog, Field::Name), typedName);
    // The browse button fills the link field and may fill the name as well, so both are compared;
    // the name typed before the click decides which outcome applies.
    Click(*shown, FieldId(dialog, Field::LinkBrowse));
    QCOMPARE(shown->ItemText(FieldId(dialog, Field::Link)), picked);
    QCOMPARE(shown->ItemText(FieldId(dialog, Field::Name)), name);
}

// Provides the application object that sendEvent() and the dialogs require.
QTEST_MAIN(TestRowDrops)
#include "tst_RowDrops.moc"
