// SPDX-License-Identifier: MIT
#include "FixedText.h"
#include "MenuFile.h"

#include "ModelTestFiles.h"

#include <QtTest>

#include <cstring>

// Drives ReadMenuFile, WriteMenuFile and ReadLine over files in a temporary folder. The menu file
// has one line per registered entry: page, position, name, link and icon file, separated by commas
// and written with CR LF. Reading tests start from a default record and compare two things: the
// registered entries as text, and all the rest of the record byte for byte, so that a stray write
// is noticed. Writing tests compare the exact bytes of the file and, where the write must fail,
// the reason given and what is left in the folder.
class TestMenuFile : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void read_data();
    void read();
    void missingAndEmptyFile();
    void readLineEnds_data();
    void readLineEnds();
    void lineEndAtBufferEdge_data();
    void lineEndAtBufferEdge();
    void modelWithoutEntriesGivesEmptyFile();
    void failedWrite_data();
    void failedWrite();
    void failedWriteLeavesOldFile();
};

namespace {

const QByteArray kGo = "\x83\x53";  // ゴ

QString MenuPathIn(const QTemporaryDir& dir) { return dir.filePath(kMenuFileName); }

LauncherData Defaults()
{
    LauncherData data;
    InitLauncherData(data);
    return data;
}

// Page and position index the arrays unchecked. Texts go through CopyText, so one that is too long
// is cut to its field like any other.
void Register(LauncherData& data, int page, int position, const char* name, const char* link, const char* iconFile)
{
    MenuEntry& entry = data.Pages[page].Entries[position];
    entry.Flag = 1;
    CopyText(entry.Name, name);
    CopyText(entry.Link, link);
    CopyText(entry.IconFile, iconFile);
}

// "page,position:name|link|icon" of every registered entry of the entry pages.
QList<QByteArray> Registered(const LauncherData& data)
{
    QList<QByteArray> entries;
    // The result is ordered by page and position, not by the order of lines in the file, and
    // expected lists must follow that. The Setting page is left out.
    for (int page = 0; page < kEntryPageCount; ++page) {
        for (int position = 0; position < kEntriesPerPage; ++position) {
            const MenuEntry& entry = data.Pages[page].Entries[position];
            if (entry.Flag != 0)
                entries << QByteArray::number(page) + "," + QByteArray::number(position) + ":" + entry.Name + "|" + entry.Link
                               + "|" + entry.IconFile;
        }
    }
    return entries;
}

// Whether every byte of the model outside the registered entries of the entry
// pages is still the default: page names, empty entries, the Setting page,
// the display settings and the Quick entries.
bool OnlyRegisteredEntriesChanged(const LauncherData& data)
{
    const LauncherData defaults = Defaults();
    LauncherData rest;
    // Copied as raw bytes so that padding comes along too, since the final memcmp looks at it.
    std::memcpy(&rest, &data, sizeof rest);
    for (int page = 0; page < kEntryPageCount; ++page) {
        for (int position = 0; position < kEntriesPerPage; ++position) {
            MenuEntry& entry = rest.Pages[page].Entries[position];
            // Registered entries are overwritten with their defaults in the copy, so any
            // difference left lies elsewhere. Text written to an entry without setting its flag
            // therefore counts as a change.
            if (IsRegistered(entry.Flag))
                std::memcpy(&entry, &defaults.Pages[page].Entries[position], sizeof entry);
        }
    }
    return std::memcmp(&rest, &defaults, sizeof rest) == 0;
}

}  // namespace

void TestMenuFile::roundTrip()
{
    QTemporaryDir dir;
    const std::string folder = FolderOf(dir.path());
    LauncherData data = Defaults();
    // Registered out of order: the file must still list 0,14 before 1,3 before 4,0.
    Register(data, 1, 3, "Editor", "/usr/bin/edit", "");
    // The link contains a double-byte character whose second byte is 0x5C, the code of a
    // backslash, and must come back unaltered. The commas in the icon path need no escaping,
    // because that field is the last.
    Register(data, 0, 14, "\x83\x81\x83\x6a\x83\x85\x81\x5b", "/opt/\x83\x5c/run -x", "/icons/a,b.png");
    // An entry with an empty name is registered all the same; the flag decides, not the text.
    Register(data, 4, 0, "", "true", "");
    // The opposite case: a name without the flag, which must not reach the file.
    data.Pages[2].Entries[5].Flag = 0;
    CopyText(data.Pages[2].Entries[5].Name, "not registered");

    std::string reason;
    QCOMPARE(WriteMenuFile(data, folder, reason), 1);
    QCOMPARE(ReadFileBytes(MenuPathIn(dir)), QByteArray("0,14,\x83\x81\x83\x6a\x83\x85\x81\x5b,/opt/\x83\x5c/run -x,/icons/a,b.png\r\n"
                                                        "1,3,Editor,/usr/bin/edit,\r\n"
                                                        "4,0,,true,\r\n"));

    LauncherData loaded = Defaults();
    QCOMPARE(ReadMenuFile(loaded, folder), 1);
    QCOMPARE(Registered(loaded), Registered(data));
    for (int page = 0; page < kEntryPageCount; ++page) {
        for (int position = 0; position < kEntriesPerPage; ++position) {
            const MenuEntry& written = data.Pages[page].Entries[position];
            // Compares whole entries rather than strings, so the bytes behind each terminating
            // zero must match too.
            if (IsRegistered(written.Flag))
                QVERIFY(std::memcmp(&loaded.Pages[page].Entries[position], &written, sizeof written) == 0);
        }
    }
    QVERIFY(OnlyRegisteredEntriesChanged(loaded));
}

void TestMenuFile::read_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("expected");

    // The line is split into at most five fields from the left, so a comma in the name shifts what
    // follows: the link becomes "b" and the icon file takes all the rest.
    QTest::newRow("comma-in-name") << QByteArray("0,1,a,b,/bin/x,icon\r\n") << QList<QByteArray>{"0,1:a|b|/bin/x,icon"};
    QTest::newRow("commas-in-icon-file") << QByteArray("2,2,n,l,/i/a,b,c.ico\r\n") << QList<QByteArray>{"2,2:n|l|/i/a,b,c.ico"};
    QTest::newRow("last-line-without-line-end") << QByteArray("0,0,a,b,\r\n0,1,c,d,e") << QList<QByteArray>{"0,0:a|b|", "0,1:c|d|e"};
    // The later line wins completely: its empty icon field also replaces "fi" from the first.
    QTest::newRow("two-lines-for-one-position") << QByteArray("3,7,first,f,fi\r\n3,7,second,s,\r\n")
                                                << QList<QByteArray>{"3,7:second|s|"};
    // Four fields are too few, since an entry without an icon still needs the comma after its
    // link. Such lines are skipped and reading goes on.
    QTest::newRow("too-few-fields-and-blank-lines") << QByteArray("\r\n0,1,a,b\r\n\n1,1,x,y,z\r\n0\r\n")
                                                    << QList<QByteArray>{"1,1:x|y|z"};
    // Index 5 is the Setting page, which a line in the file must not be able to change.
    QTest::newRow("page-5-is-never-read") << QByteArray("5,0,evil,rm,\r\n") << QList<QByteArray>{};
    QTest::newRow("position-15-skipped") << QByteArray("0,15,a,b,\r\n0,14,c,d,\r\n") << QList<QByteArray>{"0,14:c|d|"};
    QTest::newRow("negative-skipped") << QByteArray("-1,0,a,b,\r\n0,-1,a,b,\r\n") << QList<QByteArray>{};
    // 65537 - 65536 = 1 and 65538 - 65536 = 2, so the cut happens before the range check and the
    // line lands in a valid slot.
    QTest::newRow("index-cut-to-16-bits") << QByteArray("65537,65538,a,b,\r\n") << QList<QByteArray>{"1,2:a|b|"};
    QTest::newRow("index-not-a-number-is-0") << QByteArray("x,y,a,b,\r\n") << QList<QByteArray>{"0,0:a|b|"};

    // Each text is one byte longer than its field, a double-byte character
    // straddling the cut of the name and of the icon file.
    const QByteArray name = QByteArray(254, 'n') + kGo;
    // Plain text is cut at the last byte that fits, 505 to 499. The name stops at 254 instead of
    // 255 and the icon file at 498 instead of 499, because half a character is not kept. The line
    // is 4 + 256 + 1 + 505 + 1 + 500 = 1267 bytes long, so it is still read in one piece.
    const QByteArray link = QByteArray(505, 'l');
    const QByteArray icon = QByteArray(498, 'i') + kGo;
    QTest::newRow("over-long-texts-cut-at-their-fields")
        << "0,0," + name + "," + link + "," + icon + "\r\n"
        << QList<QByteArray>{"0,0:" + QByteArray(254, 'n') + "|" + QByteArray(499, 'l') + "|" + QByteArray(498, 'i')};

    // The first 1269 bytes are one line; the rest is read as a line of its own.
    const QByteArray head = "0,1,a,b,";
    // One byte of the buffer is for the terminating zero. The 8 bytes of head and 1261 of filler
    // make up the other 1269, so "2,3,c,d,e" begins the next piece and registers an entry of its
    // own.
    const QByteArray filler(kMenuLineBufferSize - 1 - head.size(), 'x');
    QTest::newRow("rest-of-long-line-read-as-own-line") << head + filler + "2,3,c,d,e\r\n0,2,f,g,h\r\n"
                                                        << QList<QByteArray>{"0,1:a|b|" + QByteArray(499, 'x'), "0,2:f|g|h",
                                                                             "2,3:c|d|e"};
}

void TestMenuFile::read()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, expected);

    QTemporaryDir dir;
    QVERIFY(WriteFileBytes(MenuPathIn(dir), text));
    LauncherData data = Defaults();
    // The result is 1 even in rows where no line is usable: skipped lines do not count as a
    // failure.
    QCOMPARE(ReadMenuFile(data, FolderOf(dir.path())), 1);
    QCOMPARE(Registered(data), expected);
    QVERIFY2(OnlyRegisteredEntriesChanged(data), "a line wrote outside its entry");
}

void TestMenuFile::missingAndEmptyFile()
{
    QTemporaryDir dir;
    LauncherData data = Defaults();
    // Only a file that is not there gives 0. An empty one, below, is read successfully; in neither
    // case is an entry registered.
    QCOMPARE(ReadMenuFile(data, FolderOf(dir.path())), 0);
    QVERIFY(Registered(data).isEmpty());

    QVERIFY(WriteFileBytes(MenuPathIn(dir), QByteArray()));
    QCOMPARE(ReadMenuFile(data, FolderOf(dir.path())), 1);
    QVERIFY(Registered(data).isEmpty());
    const LauncherData defaults = Defaults();
    QVERIFY(std::memcmp(&data, &defaults, sizeof data) == 0);
}

void TestMenuFile::readLineEnds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("lines");

    QTest::newRow("cr-lf") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a", "b"};
    QTest::newRow("lf") << QByteArray("a\nb\n") << QList<QByteArray>{"a", "b"};
    QTest::newRow("no-final-line-end") << QByteArray("a\r\nb") << QList<QByteArray>{"a", "b"};
    QTest::newRow("lone-cr-kept") << QByteArray("a\rb\n") << QList<QByteArray>{"a\rb"};
    // The 6-byte buffer takes 5 characters and the terminating zero, so the line comes in two
    // pieces and nothing is lost.
    QTest::newRow("long-line-in-pieces") << QByteArray("abcdefgh\n") << QList<QByteArray>{"abcde", "fgh"};
}

void TestMenuFile::readLineEnds()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, lines);

    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    QVERIFY(WriteFileBytes(path, text));
    // Binary mode passes line ends through untranslated, so dealing with the CR is left to
    // ReadLine.
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "rb");
    QVERIFY(file != nullptr);
    QList<QByteArray> read;
    char buffer[6];
    // ReadLine returns 0 as long as it delivers a line, including a last one without a line end.
    while (ReadLine(buffer, sizeof buffer, file) == 0)
        read << QByteArray(buffer);
    std::fclose(file);
    QCOMPARE(read, lines);
}

// A hand-edited line with an over-long name, whose CR LF falls where the
// line buffer fills up: the CR still ends the line, so a save writes the
// line back with one CR LF, and the next line is read as it stands.
void TestMenuFile::lineEndAtBufferEdge_data()
{
    QTest::addColumn<int>("textLength");
    QTest::addColumn<QByteArray>("lineEnd");
    // A piece holds 1269 bytes. With CR LF, 1267 fits exactly, 1268 leaves the LF behind and 1269
    // leaves both, and in none of these cases may the leftover become a line or a stray CR.
    for (const int length : {1267, 1268, 1269}) {
        QTest::addRow("crlf-%d", length) << length << QByteArray("\r\n");
        QTest::addRow("lf-%d", length) << length << QByteArray("\n");
    }
}

void TestMenuFile::lineEndAtBufferEdge()
{
    QFETCH(int, textLength);
    QFETCH(QByteArray, lineEnd);

    const QByteArray name(600, 'n');
    const QByteArray link(164, 'l');
    const QByteArray start = "0,1," + name + "," + link + ",";
    // The start takes 4 + 600 + 1 + 164 + 1 = 770 bytes, which leaves 497 to 499 for the icon
    // file. That still fits its field, so only the name is cut and a lost or extra byte at the
    // line's end would show.
    const QByteArray icon(textLength - start.size(), 'i');
    QTemporaryDir dir;
    QVERIFY(WriteFileBytes(MenuPathIn(dir), start + icon + lineEnd + "1,2,next,/bin/true," + lineEnd));

    LauncherData data = Defaults();
    QCOMPARE(ReadMenuFile(data, FolderOf(dir.path())), 1);
    const QList<QByteArray> expected = {"0,1:" + name.left(255) + "|" + link + "|" + icon, "1,2:next|/bin/true|"};
    QCOMPARE(Registered(data), expected);

    std::string reason;
    QCOMPARE(WriteMenuFile(data, FolderOf(dir.path()), reason), 1);
    // The file is written with CR LF even if it was read with LF alone, and the name is saved in
    // its cut form.
    QCOMPARE(ReadFileBytes(MenuPathIn(dir)),
             "0,1," + name.left(255) + "," + link + "," + icon + "\r\n1,2,next,/bin/true,\r\n");
}

void TestMenuFile::modelWithoutEntriesGivesEmptyFile()
{
    QTemporaryDir dir;
    QVERIFY(WriteFileBytes(MenuPathIn(dir), "0,0,old,entry,\r\n"));
    std::string reason;
    // Having nothing to write is a success that replaces the old content, so deleted entries do
    // not come back at the next read.
    QCOMPARE(WriteMenuFile(Defaults(), FolderOf(dir.path()), reason), 1);
    QFileInfo written(MenuPathIn(dir));
    QVERIFY(written.exists());
    QCOMPARE(written.size(), 0);
}

void TestMenuFile::failedWrite_data()
{
    QTest::addColumn<bool>("menuIsFolder");
    QTest::newRow("menu-path-is-a-folder") << true;
    QTest::newRow("folder-missing") << false;
}

void TestMenuFile::failedWrite()
{
    QFETCH(bool, menuIsFolder);

    QTemporaryDir dir;
    std::string folder = FolderOf(dir.path());
    if (menuIsFolder)
        QVERIFY(QDir(dir.path()).mkdir(kMenuFileName));
    else
        folder = FolderOf(dir.filePath("missing"));
    LauncherData data = Defaults();
    Register(data, 0, 0, "a", "b", "");

    std::string reason;
    QCOMPARE(WriteMenuFile(data, folder, reason), 0);
    const std::string path = folder + kMenuFileName;
    // The reason must start with the full path of the menu file. The name is appended directly, so
    // the folder has to end with its separator.
    QVERIFY2(reason.rfind(path + ": ", 0) == 0, reason.c_str());
    // A failed write leaves nothing behind: no helper file beside the menu folder in the one case,
    // no newly created folder in the other.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             menuIsFolder ? QStringList{kMenuFileName} : QStringList());
}

void TestMenuFile::failedWriteLeavesOldFile()
{
    QTemporaryDir dir;
    const QByteArray old = "0,0,old,entry,\r\n";
    QVERIFY(WriteFileBytes(MenuPathIn(dir), old));
    LauncherData data = Defaults();
    // Fifteen lines of 28 or 29 bytes come to 425, far above the limit of 16 bytes, the length of
    // the old file, so the write cannot complete.
    for (int position = 0; position < kEntriesPerPage; ++position)
        Register(data, 0, position, "name", "/usr/bin/program", "");

    std::string reason;
    {
        // The limit object lives only in this block, around the write alone; the checks come after
        // it is gone.
        FileSizeLimit limit(static_cast<rlim_t>(old.size()));
        QCOMPARE(WriteMenuFile(data, FolderOf(dir.path()), reason), 0);
    }
    QVERIFY2(reason.find(kMenuFileName) != std::string::npos, reason.c_str());
    // The old content must survive in full, so new data may not touch the menu file before all of
    // it has been written. The folder listing then shows that no partial file stays behind.
    QCOMPARE(ReadFileBytes(MenuPathIn(dir)), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{kMenuFileName});
}

QTEST_APPLESS_MAIN(TestMenuFile)
#include "tst_MenuFile.moc"
