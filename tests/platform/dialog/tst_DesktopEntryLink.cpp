// SPDX-License-Identifier: MIT
#include "DesktopEntryLink.h"
#include "EntryIcons.h"
#include "LinkCommand.h"
#include "QtCommonDialogs.h"

#include "ScopedEnv.h"

#include <QtTest>

namespace {

const QColor kEntryIconColour(0x30, 0x90, 0x50);

bool WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

}  // namespace

// What a desktop entry is, asked by the three places that must agree on it:
// starting the link runs the entry's Exec, its icon is the entry's Icon, and
// the program picker lists it.
class TestDesktopEntryLink : public QObject {
    Q_OBJECT

private slots:
    void LaunchIconAndPickerAgree_data();
    void LaunchIconAndPickerAgree();
};

void TestDesktopEntryLink::LaunchIconAndPickerAgree_data()
{
    QTest::addColumn<QString>("name");  // an entry file of that name in the fixture's folder
    QTest::addColumn<bool>("entry");

    QTest::newRow("entry") << "tool.desktop" << true;
    QTest::newRow("upper-case-suffix") << "TOOL.DESKTOP" << true;
    QTest::newRow("mixed-case-suffix") << "Tool.Desktop" << true;
    QTest::newRow("bare-suffix") << ".desktop" << false;
    QTest::newRow("suffix-inside") << "tool.desktop.sh" << false;
    QTest::newRow("no-suffix") << "tool" << false;
    QTest::newRow("folder-named-as-entry") << "folder.desktop/" << false;
}

void TestDesktopEntryLink::LaunchIconAndPickerAgree()
{
    QFETCH(QString, name);
    QFETCH(bool, entry);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString picture = folder.filePath("icon.png");
    QImage image(QSize(32, 32), QImage::Format_RGB32);
    image.fill(kEntryIconColour);
    QVERIFY(image.save(picture));
    ScopedEnv path("PATH", "/usr/bin:/bin");
    const QString file = folder.filePath(name);
    if (name.endsWith('/'))
        QVERIFY(QDir().mkpath(file));
    else
        QVERIFY(WriteFile(file, "[Desktop Entry]\nType=Application\nExec=true from-the-entry\nIcon=" +
                                    picture.toUtf8() + "\n"));
    const std::string local = QFile::encodeName(QDir::cleanPath(file)).toStdString();

    QCOMPARE(IsDesktopEntryLink(local), entry);
    const std::optional<ProgramCall> call = LinkCommand(local);
    QCOMPARE(call.has_value() && call->Argv.size() == 2 && call->Argv[1] == "from-the-entry", entry);
    const QIcon icon = ExtractIconA(local.c_str());
    QCOMPARE(!icon.isNull() && icon.pixmap(QSize(32, 32)).toImage().pixelColor(16, 16) == kEntryIconColour, entry);
    QCOMPARE(IsProgramFile(QDir::cleanPath(file)), entry);
}

QTEST_MAIN(TestDesktopEntryLink)
#include "tst_DesktopEntryLink.moc"
