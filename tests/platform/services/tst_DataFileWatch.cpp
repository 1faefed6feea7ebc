// SPDX-License-Identifier: MIT
#include "DataFileWatch.h"

#include "LauncherData.h"
#include "MenuFile.h"
#include "SettingsFile.h"

#include <QtTest>

#include <cstdio>
#include <unistd.h>

// How another program changes the data folder, and what the watch makes of it.
enum class Change { ReplacedByRename, WrittenInPlace, Created, Removed, OtherFileWritten, Touched };
Q_DECLARE_METATYPE(Change)

class TestDataFileWatch : public QObject {
    Q_OBJECT
private slots:
    void changesOfOtherProgramsAreSeen_data();
    void changesOfOtherProgramsAreSeen();
    void ownSavesAreKnown();
    void watchOfAMissingFolderFails();
};

namespace {

// An upper bound for a failing run; the waits end as soon as their condition holds.
constexpr int kEventTimeoutMs = 5000;

// Truncates and refills the existing file, so the folder entry stays the same, unlike with a
// rename. A short write counts as failure, and the file is closed on return, before the caller
// goes on.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// False means that the change itself could not be made, so a test fails there and not later at the
// watch.
bool Apply(Change change, const QTemporaryDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    switch (change) {
    case Change::ReplacedByRename:
        // The new file is made in the same folder, so rename() can put it over the old one in one
        // step. QFile::rename would not do, as it refuses a target that exists.
        return Write(folder.filePath(QStringLiteral("incoming.tmp")), "[Index]\r\nName=A\r\n") &&
               std::rename(folder.filePath(QStringLiteral("incoming.tmp")).toLocal8Bit().constData(),
                           path.toLocal8Bit().constData()) == 0;
    case Change::WrittenInPlace: return Write(path, "0,0,Changed,/bin/true,\r\n");
    // Removing first makes the name point to a new file. The watch may hear of two events, but one
    // flag is expected.
    case Change::Created: return QFile::remove(path) && Write(path, "new\r\n");
    case Change::Removed: return QFile::remove(path);
    case Change::OtherFileWritten: return Write(folder.filePath(QStringLiteral("notes.txt")), "other\r\n");
    case Change::Touched: {
        // Opening and reading the file, as any reader does, is no change.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && !file.readAll().isEmpty();
    }
    }
    return false;
}

}  // namespace

void TestDataFileWatch::changesOfOtherProgramsAreSeen_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("file");
    // An int because the expected value is a combination of flags made with the | operator.
    QTest::addColumn<int>("changed");  // DataFiles
    QTest::addColumn<bool>("called");

    const QString settings = kSettingsFileName;
    const QString menu = kMenuFileName;
    QTest::newRow("settings-replaced-by-rename") << Change::ReplacedByRename << settings << int(kSettingsDataFile) << true;
    QTest::newRow("menu-replaced-by-rename") << Change::ReplacedByRename << menu << int(kMenuDataFile) << true;
    QTest::newRow("menu-written-in-place") << Change::WrittenInPlace << menu << int(kMenuDataFile) << true;
    QTest::newRow("settings-written-in-place") << Change::WrittenInPlace << settings << int(kSettingsDataFile) << true;
    QTest::newRow("menu-made-anew") << Change::Created << menu << int(kMenuDataFile) << true;
    QTest::newRow("settings-removed") << Change::Removed << settings << int(kSettingsDataFile) << true;
    // Apply ignores the file column for this change and writes notes.txt.
    QTest::newRow("other-file-written") << Change::OtherFileWritten << menu << int(kNoDataFile) << false;
    QTest::newRow("menu-read") << Change::Touched << menu << int(kNoDataFile) << false;
}

void TestDataFileWatch::changesOfOtherProgramsAreSeen()
{
    QFETCH(Change, change);
    QFETCH(QString, file);
    QFETCH(int, changed);
    QFETCH(bool, called);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(Write(folder.filePath(kSettingsFileName), "[Index]\r\n"));
    QVERIFY(Write(folder.filePath(kMenuFileName), "0,0,Tool,/bin/true,\r\n"));
    DataFileWatch watch(folder.path().toStdString() + "/");
    // Both files have to exist by now, or their making would later count as a change.
    watch.TakeAsKnown(kBothDataFiles);
    int calls = 0;
    // The callback only tells that something happened; which file it was is asked through
    // TakeChanged.
    QVERIFY(watch.Start([&calls] { ++calls; }));

    QVERIFY(Apply(change, folder, file));
    // A change that touches no data file is followed by one that does, so
    // that the wait ends; it must be the only one seen.
    const int marked = called ? kNoDataFile : kSettingsDataFile;
    // For "menu-read" the expected value becomes kNoDataFile | kSettingsDataFile, so a menu flag
    // set by mere reading would make the comparison fail.
    if (!called)
        QVERIFY(Write(folder.filePath(kSettingsFileName), "[Index]\r\nName=B\r\n"));
    // The callback comes through the event loop, which this wait keeps running. One change may
    // bring several calls, so the count is not fixed.
    QTRY_VERIFY_WITH_TIMEOUT(calls > 0, kEventTimeoutMs);
    QCOMPARE(watch.TakeChanged(), changed | marked);
    // Taking the changes also clears them.
    QCOMPARE(watch.TakeChanged(), int(kNoDataFile));
}

// The panel's saves replace the files too; once taken as known, they are
// no change, though the watch hears of them.
void TestDataFileWatch::ownSavesAreKnown()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string dataFolder = folder.path().toStdString() + "/";
    DataFileWatch watch(dataFolder);
    // The folder is still empty, so what is taken as known is that neither file exists.
    watch.TakeAsKnown(kBothDataFiles);
    int calls = 0;
    QVERIFY(watch.Start([&calls] { ++calls; }));

    LauncherDataHolder data = NewLauncherData();
    InitLauncherData(*data);
    std::string reason;
    QVERIFY2(SaveSettings(*data, dataFolder, reason) == 1, reason.c_str());
    // Done after the save and before the event loop runs again, so the callback finds the new file
    // already known.
    watch.TakeAsKnown(kSettingsDataFile);
    QVERIFY2(WriteMenuFile(*data, dataFolder, reason) == 1, reason.c_str());
    watch.TakeAsKnown(kMenuDataFile);
    // Waiting for a call proves that the watch did hear of the saves; without it, an empty result
    // could just mean that nothing had arrived yet.
    QTRY_VERIFY_WITH_TIMEOUT(calls > 0, kEventTimeoutMs);
    QCOMPARE(watch.TakeChanged(), int(kNoDataFile));

    // A save not taken as known is seen, as another program's would be.
    QVERIFY2(SaveSettings(*data, dataFolder, reason) == 1, reason.c_str());
    // Asked right after the save with no event loop in between, so TakeChanged has to find the
    // change without waiting for the callback.
    QCOMPARE(watch.TakeChanged(), int(kSettingsDataFile));
}

void TestDataFileWatch::watchOfAMissingFolderFails()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    DataFileWatch watch(folder.filePath(QStringLiteral("gone/")).toStdString());
    QVERIFY(!watch.Start([] {}));
    // After a failed start the watch can still be asked and reports no change.
    QCOMPARE(watch.TakeChanged(), int(kNoDataFile));
}

QTEST_GUILESS_MAIN(TestDataFileWatch)
#include "tst_DataFileWatch.moc"
