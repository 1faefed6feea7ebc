// SPDX-License-Identifier: MIT
#include "FixedText.h"
#include "FontFaces.h"
#include "SettingsFile.h"

#include "ModelTestFiles.h"

#include <QtTest>

#include <cstring>

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void firstRunWithoutFile_data();
    void firstRunWithoutFile();
    void savedDefaultsByteForByte();
    void pageNames_data();
    void pageNames();
    void displayValues_data();
    void displayValues();
    void quickEntries_data();
    void quickEntries();
    void saveKeepsOtherLinesInPlace();
    void unregisteredQuickKeepsOldKeys();
    void positions_data();
    void positions();
    void positionAppendedAfterExistingSections();
    void positionFollowsTheFileAfterItWasRead();
    void failedSave_data();
    void failedSave();
    void failedSaveLeavesOldFile();
    void cp932TextsSurviveSaveAndLoad();
};

namespace {

const QByteArray kDefaultsFile = "[Index]\r\n"
                                 "Name=No Entry1,No Entry2,No Entry3,No Entry4,No Entry5,Setting\r\n"
                                 "[Display]\r\n"
                                 "BmpFile=Default.bmp\r\n"
                                 "Font=" + QByteArray(FontFaces::kPGothic) + "\r\n"
                                 "FontSize=12\r\n"
                                 "FontStyle=0\r\n"
                                 "FontColor=0,0,0\r\n"
                                 "TextBkColor=255,255,255\r\n"
                                 "[Quick1]\r\n"
                                 "Flag=OFF\r\n"
                                 "[Quick2]\r\n"
                                 "Flag=OFF\r\n"
                                 "[Quick3]\r\n"
                                 "Flag=OFF\r\n";

QString SettingsPathIn(const QTemporaryDir& dir) { return dir.filePath(kSettingsFileName); }

LauncherData Defaults()
{
    LauncherData data;
    InitLauncherData(data);
    return data;
}

LauncherData LoadedFrom(const QTemporaryDir& dir, const QByteArray& text)
{
    WriteFileBytes(SettingsPathIn(dir), text);
    LauncherData data = Defaults();
    LoadSettings(data, FolderOf(dir.path()));
    return data;
}

QList<QByteArray> PageNames(const LauncherData& data)
{
    QList<QByteArray> names;
    for (const MenuPage& page : data.Pages)
        names << QByteArray(page.Name, static_cast<int>(strnlen(page.Name, sizeof page.Name)));
    return names;
}

const QList<QByteArray> kDefaultNames = {"No Entry1", "No Entry2", "No Entry3", "No Entry4", "No Entry5", "Setting"};

}  // namespace

void TestSettingsFile::firstRunWithoutFile_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no-file") << false << QByteArray();
    QTest::newRow("empty-file") << true << QByteArray();
    QTest::newRow("only-foreign-sections") << true << QByteArray("[Other]\r\nName=x\r\nPos_X=5\r\n");
}

void TestSettingsFile::firstRunWithoutFile()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, text);

    QTemporaryDir dir;
    if (fileExists)
        QVERIFY(WriteFileBytes(SettingsPathIn(dir), text));
    LauncherData data = Defaults();
    QCOMPARE(LoadSettings(data, FolderOf(dir.path())), 1);

    const LauncherData defaults = Defaults();
    QVERIFY(std::memcmp(&data, &defaults, sizeof data) == 0);
    QCOMPARE(PageNames(data), kDefaultNames);
    QCOMPARE(QByteArray(data.Display.Font), QByteArray(FontFaces::kPGothic));
    for (const QuickEntry& quick : data.QuickEntries)
        QCOMPARE(quick.Flag, 0);
    const PanelPosition position = LoadPosition(FolderOf(dir.path()));
    QCOMPARE(position.X, 0);
    QCOMPARE(position.Y, 0);
}

void TestSettingsFile::savedDefaultsByteForByte()
{
    QTemporaryDir dir;
    std::string reason;
    QCOMPARE(SaveSettings(Defaults(), FolderOf(dir.path()), reason), 1);
    QCOMPARE(ReadFileBytes(SettingsPathIn(dir)), kDefaultsFile);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{kSettingsFileName});
}

void TestSettingsFile::pageNames_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QList<QByteArray>>("expected");

    QTest::newRow("two-fields-rename-two-pages")
        << QByteArray("A,B") << QList<QByteArray>{"A", "B", "No Entry3", "No Entry4", "No Entry5", "Setting"};
    QTest::newRow("empty-value-empties-page-0")
        << QByteArray("") << QList<QByteArray>{"", "No Entry2", "No Entry3", "No Entry4", "No Entry5", "Setting"};
    QTest::newRow("missing-marker-keeps-names") << QByteArray("-1:Error") << kDefaultNames;
    QTest::newRow("name-with-comma-shifts-the-rest")
        << QByteArray("a,b,c,x,y,d,e,Setting") << QList<QByteArray>{"a", "b", "c", "x", "y", "d,e,Setting"};

    // Six names of 49 bytes and five commas: the 255-byte read holds five
    // whole names and five bytes of the sixth.
    QList<QByteArray> names;
    for (char c = 'a'; c < 'a' + 6; ++c)
        names << QByteArray(49, c);
    QTest::newRow("joined-names-cut-at-255")
        << names.join(',') << QList<QByteArray>{names[0], names[1], names[2], names[3], names[4], QByteArray(5, 'f')};

    QTest::newRow("pages-beyond-the-cut-keep-their-names") << "A," + QByteArray(300, 'c') + ",D"
                                                           << QList<QByteArray>{"A", QByteArray(63, 'c'), "No Entry3",
                                                                                "No Entry4", "No Entry5", "Setting"};

    // 62 ASCII bytes, then ゴ: its lead byte would be the 63rd byte.
    QTest::newRow("long-name-cut-before-double-byte")
        << QByteArray(62, 'x') + "\x83\x53" << QList<QByteArray>{QByteArray(62, 'x'), "No Entry2", "No Entry3", "No Entry4",
                                                                 "No Entry5", "Setting"};
    QTest::newRow("long-name-cut-at-63") << QByteArray(100, 'x') + ",B"
                                         << QList<QByteArray>{QByteArray(63, 'x'), "B", "No Entry3", "No Entry4",
                                                              "No Entry5", "Setting"};
}

void TestSettingsFile::pageNames()
{
    QFETCH(QByteArray, value);
    QFETCH(QList<QByteArray>, expected);

    QTemporaryDir dir;
    const LauncherData data = LoadedFrom(dir, "[Index]\r\nName=" + value + "\r\n");
    QCOMPARE(PageNames(data), expected);
}

void TestSettingsFile::displayValues_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<int>("fontStyle");
    QTest::addColumn<uint>("fontColor");
    QTest::addColumn<uint>("textBkColor");

    QTest::newRow("font-style-258-is-italic") << QByteArray("FontStyle=258") << 12 << 2 << 0x000000u << 0xFFFFFFu;
    QTest::newRow("font-style-3") << QByteArray("FontStyle=3") << 12 << 3 << 0x000000u << 0xFFFFFFu;
    QTest::newRow("font-color-two-fields") << QByteArray("FontColor=255,128") << 12 << 0 << 0x0080FFu << 0xFFFFFFu;
    QTest::newRow("color-256-wraps") << QByteArray("TextBkColor=256") << 12 << 0 << 0x000000u << 0x000000u;
    QTest::newRow("color-minus-1-wraps") << QByteArray("FontColor=-1") << 12 << 0 << 0x0000FFu << 0xFFFFFFu;
    QTest::newRow("color-with-spaces") << QByteArray("FontColor= 1, 2, 3") << 12 << 0 << 0x030201u << 0xFFFFFFu;
    QTest::newRow("missing-marker-keeps-values")
        << QByteArray("FontSize=-1:Error\r\nFontStyle=-1:Error\r\nFontColor=-1:Error\r\nTextBkColor=-1:Error") << 12 << 0
        << 0x000000u << 0xFFFFFFu;
    QTest::newRow("font-size-not-a-number") << QByteArray("FontSize=big") << 0 << 0 << 0x000000u << 0xFFFFFFu;
    QTest::newRow("font-size-negative") << QByteArray("FontSize=-20") << -20 << 0 << 0x000000u << 0xFFFFFFu;
}

void TestSettingsFile::displayValues()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, fontSize);
    QFETCH(int, fontStyle);
    QFETCH(uint, fontColor);
    QFETCH(uint, textBkColor);

    QTemporaryDir dir;
    const LauncherData data = LoadedFrom(dir, "[Display]\r\n" + lines + "\r\n");
    QCOMPARE(data.Display.FontSize, fontSize);
    QCOMPARE(static_cast<int>(data.Display.FontStyle), fontStyle);
    QCOMPARE(data.Display.FontColor, static_cast<ColorRef>(fontColor));
    QCOMPARE(data.Display.TextBkColor, static_cast<ColorRef>(textBkColor));
    QCOMPARE(QByteArray(data.Display.BmpFile), QByteArray("Default.bmp"));
}

void TestSettingsFile::quickEntries_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("link");

    QTest::newRow("on") << QByteArray("Flag=ON\r\nName=Term\r\nLink=xterm") << 1 << QByteArray("Term") << QByteArray("xterm");
    QTest::newRow("lower-case-on-registers") << QByteArray("Flag=on\r\nName=T\r\nLink=x") << 1 << QByteArray("T") << QByteArray("x");
    QTest::newRow("one-registers") << QByteArray("Flag=1\r\nName=T\r\nLink=x") << 1 << QByteArray("T") << QByteArray("x");
    QTest::newRow("lower-case-off-registers") << QByteArray("Flag=off") << 1 << QByteArray() << QByteArray();
    QTest::newRow("off-ignores-stale-keys") << QByteArray("Flag=OFF\r\nName=T\r\nLink=x") << 0 << QByteArray() << QByteArray();
    QTest::newRow("no-flag-is-off") << QByteArray("Name=T\r\nLink=x") << 0 << QByteArray() << QByteArray();
    QTest::newRow("missing-marker-name-unchanged") << QByteArray("Flag=ON\r\nName=-1:Error\r\nLink=x") << 1 << QByteArray()
                                                   << QByteArray("x");
    QTest::newRow("long-link-cut-at-499") << "Flag=ON\r\nLink=" + QByteArray(600, 'l') << 1 << QByteArray()
                                          << QByteArray(499, 'l');
}

void TestSettingsFile::quickEntries()
{
    QFETCH(QByteArray, section);
    QFETCH(int, flag);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, link);

    QTemporaryDir dir;
    const LauncherData data = LoadedFrom(dir, "[Quick2]\r\n" + section + "\r\n");
    QCOMPARE(data.QuickEntries[1].Flag, flag);
    QCOMPARE(QByteArray(data.QuickEntries[1].Name), name);
    QCOMPARE(QByteArray(data.QuickEntries[1].Link), link);
    QCOMPARE(data.QuickEntries[0].Flag, 0);
    QCOMPARE(data.QuickEntries[2].Flag, 0);
}

void TestSettingsFile::saveKeepsOtherLinesInPlace()
{
    QTemporaryDir dir;
    QVERIFY(WriteFileBytes(SettingsPathIn(dir), "; written by hand\n"
                                                "[Position]\n"
                                                "Pos_X=10\n"
                                                "Pos_Y=20\n"
                                                "\n"
                                                "[display]\n"
                                                "FontSize=30\n"
                                                "Extra=keep me\n"
                                                "\n"
                                                "[Other]\n"
                                                "a=b\n"));
    LauncherData data = Defaults();
    data.Display.FontSize = 14;
    std::string reason;
    QCOMPARE(SaveSettings(data, FolderOf(dir.path()), reason), 1);
    QCOMPARE(ReadFileBytes(SettingsPathIn(dir)), QByteArray("; written by hand\r\n"
                                                            "[Position]\r\n"
                                                            "Pos_X=10\r\n"
                                                            "Pos_Y=20\r\n"
                                                            "\r\n"
                                                            "[display]\r\n"
                                                            "FontSize=14\r\n"
                                                            "Extra=keep me\r\n"
                                                            "BmpFile=Default.bmp\r\n"
                                                            "Font=" + QByteArray(FontFaces::kPGothic) + "\r\n"
                                                            "FontStyle=0\r\n"
                                                            "FontColor=0,0,0\r\n"
                                                            "TextBkColor=255,255,255\r\n"
                                                            "\r\n"
                                                            "[Other]\r\n"
                                                            "a=b\r\n"
                                                            "[Index]\r\n"
                                                            "Name=No Entry1,No Entry2,No Entry3,No Entry4,No Entry5,Setting\r\n"
                                                            "[Quick1]\r\n"
                                                            "Flag=OFF\r\n"
                                                            "[Quick2]\r\n"
                                                            "Flag=OFF\r\n"
                                                            "[Quick3]\r\n"
                                                            "Flag=OFF\r\n"));
}

void TestSettingsFile::unregisteredQuickKeepsOldKeys()
{
    QTemporaryDir dir;
    const std::string folder = FolderOf(dir.path());
    LauncherData data = Defaults();
    data.QuickEntries[0].Flag = 1;
    CopyText(data.QuickEntries[0].Name, "Term");
    CopyText(data.QuickEntries[0].Link, "xterm");
    std::string reason;
    QCOMPARE(SaveSettings(data, folder, reason), 1);
    data.QuickEntries[0].Flag = 0;
    QCOMPARE(SaveSettings(data, folder, reason), 1);

    QVERIFY(ReadFileBytes(SettingsPathIn(dir)).contains("[Quick1]\r\nFlag=OFF\r\nName=Term\r\nLink=xterm\r\n[Quick2]"));
    LauncherData loaded = Defaults();
    LoadSettings(loaded, folder);
    QCOMPARE(loaded.QuickEntries[0].Flag, 0);
    QCOMPARE(QByteArray(loaded.QuickEntries[0].Name), QByteArray());
}

void TestSettingsFile::positions_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("positive") << 640 << 12;
    QTest::newRow("negative") << -150 << -3;
    QTest::newRow("zero") << 0 << 0;
}

void TestSettingsFile::positions()
{
    QFETCH(int, x);
    QFETCH(int, y);

    QTemporaryDir dir;
    const std::string folder = FolderOf(dir.path());
    std::string reason;
    QCOMPARE(SavePosition(PanelPosition{x, y}, folder, reason), 1);
    QCOMPARE(ReadFileBytes(SettingsPathIn(dir)),
             QByteArray("[Position]\r\nPos_X=") + QByteArray::number(x) + "\r\nPos_Y=" + QByteArray::number(y) + "\r\n");
    const PanelPosition position = LoadPosition(folder);
    QCOMPARE(position.X, x);
    QCOMPARE(position.Y, y);
}

void TestSettingsFile::positionAppendedAfterExistingSections()
{
    QTemporaryDir dir;
    const std::string folder = FolderOf(dir.path());
    std::string reason;
    QCOMPARE(SaveSettings(Defaults(), folder, reason), 1);
    QCOMPARE(SavePosition(PanelPosition{-7, 9}, folder, reason), 1);
    QCOMPARE(ReadFileBytes(SettingsPathIn(dir)), kDefaultsFile + "[Position]\r\nPos_X=-7\r\nPos_Y=9\r\n");
    QCOMPARE(SaveSettings(Defaults(), folder, reason), 1);
    QCOMPARE(ReadFileBytes(SettingsPathIn(dir)), kDefaultsFile + "[Position]\r\nPos_X=-7\r\nPos_Y=9\r\n");
}

// The position read with the settings is used only while the file is the
// one that was read: a save or an edit in place gives the new position.
void TestSettingsFile::positionFollowsTheFileAfterItWasRead()
{
    QTemporaryDir dir;
    const std::string folder = FolderOf(dir.path());
    QVERIFY(WriteFileBytes(SettingsPathIn(dir), "[Position]\r\nPos_X=11\r\nPos_Y=22\r\n"));
    LauncherData data = Defaults();
    LoadSettings(data, folder);
    QCOMPARE(LoadPosition(folder).X, 11);

    QFile inPlace(SettingsPathIn(dir));
    QVERIFY(inPlace.open(QIODevice::ReadWrite));
    QVERIFY(inPlace.write("[Position]\r\nPos_X=33\r\nPos_Y=44\r\n") > 0);
    inPlace.close();
    PanelPosition read = LoadPosition(folder);
    QCOMPARE(read.X, 33);
    QCOMPARE(read.Y, 44);

    std::string reason;
    QCOMPARE(SavePosition(PanelPosition{-5, 6}, folder, reason), 1);
    read = LoadPosition(folder);
    QCOMPARE(read.X, -5);
    QCOMPARE(read.Y, 6);
}

void TestSettingsFile::failedSave_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("settingsIsFolder");
    QTest::newRow("settings-path-is-a-folder") << QString() << true;
    QTest::newRow("folder-missing") << QString("missing") << false;
}

void TestSettingsFile::failedSave()
{
    QFETCH(QString, folder);
    QFETCH(bool, settingsIsFolder);

    QTemporaryDir dir;
    if (settingsIsFolder)
        QVERIFY(QDir(dir.path()).mkdir(kSettingsFileName));
    const std::string target = FolderOf(folder.isEmpty() ? dir.path() : dir.filePath(folder));
    const std::string path = target + kSettingsFileName;

    std::string reason;
    QCOMPARE(SaveSettings(Defaults(), target, reason), 0);
    QVERIFY2(reason.rfind(path + ": ", 0) == 0, reason.c_str());
    reason.clear();
    QCOMPARE(SavePosition(PanelPosition{1, 2}, target, reason), 0);
    QVERIFY2(reason.rfind(path + ": ", 0) == 0, reason.c_str());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             settingsIsFolder ? QStringList{kSettingsFileName} : QStringList());
}

void TestSettingsFile::failedSaveLeavesOldFile()
{
    QTemporaryDir dir;
    const std::string folder = FolderOf(dir.path());
    const QByteArray old = "[Index]\r\nName=Old\r\n";
    QVERIFY(WriteFileBytes(SettingsPathIn(dir), old));

    std::string reason;
    {
        FileSizeLimit limit(static_cast<rlim_t>(old.size()));
        QCOMPARE(SaveSettings(Defaults(), folder, reason), 0);
    }
    QVERIFY2(reason.find(kSettingsFileName) != std::string::npos, reason.c_str());
    QCOMPARE(ReadFileBytes(SettingsPathIn(dir)), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{kSettingsFileName});
}

void TestSettingsFile::cp932TextsSurviveSaveAndLoad()
{
    QTemporaryDir dir;
    const std::string folder = FolderOf(dir.path());
    LauncherData data = Defaults();
    // ソ and 表 end in 0x5C, the byte of a backslash.
    const char* const quickName = "\x83\x5c\x83\x74\x83\x67\x95\x5c";
    const char* const quickLink = "/opt/\x83\x5c/\xd2\xc6\xad\xb0 -x";
    CopyText(data.Pages[0].Name, DefaultText::kSettingCommandNames[1]);
    CopyText(data.Pages[kSettingPage].Name, DefaultText::kSettingCommandNames[3]);
    CopyText(data.Display.Font, FontFaces::kGothic);
    data.QuickEntries[2].Flag = 1;
    CopyText(data.QuickEntries[2].Name, quickName);
    CopyText(data.QuickEntries[2].Link, quickLink);

    std::string reason;
    QCOMPARE(SaveSettings(data, folder, reason), 1);
    LauncherData loaded = Defaults();
    QCOMPARE(LoadSettings(loaded, folder), 1);
    QCOMPARE(QByteArray(loaded.Pages[0].Name), QByteArray(DefaultText::kSettingCommandNames[1]));
    QCOMPARE(QByteArray(loaded.Pages[kSettingPage].Name), QByteArray(DefaultText::kSettingCommandNames[3]));
    QCOMPARE(QByteArray(loaded.Display.Font), QByteArray(FontFaces::kGothic));
    QCOMPARE(QByteArray(loaded.QuickEntries[2].Name), QByteArray(quickName));
    QCOMPARE(QByteArray(loaded.QuickEntries[2].Link), QByteArray(quickLink));
    QVERIFY(std::memcmp(&loaded, &data, sizeof data) == 0);
}

QTEST_APPLESS_MAIN(TestSettingsFile)
#include "tst_SettingsFile.moc"
