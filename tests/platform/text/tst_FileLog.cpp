// SPDX-License-Identifier: MIT
#include "DesktopEntry.h"
#include "DibImage.h"
#include "FileLog.h"
#include "LauncherData.h"
#include "MenuFile.h"
#include "SettingsFile.h"

#include <QtTest>

#include <cstring>

// What the readers leave out, as the kestrapad.files category tells it.
class TestFileLog : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds its work by slot name: initTestCase() runs once before everything, cleanup()
    // after each test function and after each data row, and a slot ending in _data fills the table
    // for the slot it is named after. Renaming one half of such a pair breaks the link between
    // them.
    void initTestCase();
    void cleanup();
    void silentByDefault();
    void namesFileLineAndReason_data();
    void namesFileLineAndReason();
    void readingStaysTheSame();
};

namespace {

// A filter rule that switches on the debug messages of this one category and leaves the other
// categories as they are.
const QString kLogOn = QLatin1String(kFilesLogCategory) + QLatin1String(".debug=true");
constexpr char kPictureName[] = "picture.bmp";
constexpr char kEntryName[] = "entry.desktop";
// The test's sizes build on this being 54 bytes, the two headers with no padding between or inside
// them.
constexpr int kHeadersSize = sizeof(BitmapFileHeader) + sizeof(BitmapInfoHeader);

// Shared by all tests: Capture() appends to it, and cleanup() empties it so that no row sees the
// messages of the row before.
QStringList Messages;

// Stands in for Qt's own message output. A message of another category is dropped rather than
// passed on, so a stray Qt warning neither shows up nor upsets the comparison with the expected
// list.
void Capture(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (qstrcmp(context.category, kFilesLogCategory) == 0)
        Messages << message;
}

// True only if the file opened and took every byte. The QFile closes as it leaves scope, so the
// content is flushed before a reader opens the same path.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Reads `name` of `folder` as the panel does: the settings, the menu, the
// background or a desktop entry a link names.
LauncherData ReadAs(const QString& name, const QTemporaryDir& folder)
{
    LauncherData data;
    // Each call starts from a freshly initialised model, which lets two reads of the same file be
    // compared with each other.
    InitLauncherData(data);
    // The settings and menu readers are given the folder with its closing slash and no file name;
    // the other two readers get the full path of the file.
    const std::string path = LocalPath(folder.path() + QLatin1Char('/'));
    if (name == QLatin1String(kSettingsFileName)) {
        LoadSettings(data, path);
    } else if (name == QLatin1String(kMenuFileName)) {
        ReadMenuFile(data, path);
    } else if (name == QLatin1String(kEntryName)) {
        // The entry itself is dropped, since callers coming through here look at the messages
        // alone. The returned model then holds just its initial values, as it does after a
        // picture.
        ReadDesktopEntry(LocalPath(folder.filePath(name)));
    } else {
        DibImage image;
        image.Load(LocalPath(folder.filePath(name)).c_str());
    }
    return data;
}

// A bitmap's two headers and `length - 54` bytes after them; only the
// headers are looked at when the picture is loaded.
QByteArray BitmapBytes(const QByteArray& signature, quint32 declaredSize, int length)
{
    QByteArray bytes(length, '\0');
    bytes.replace(0, signature.size(), signature);
    // The declared size takes bytes 2 to 5, directly after the two signature bytes and in
    // little-endian order on any host. A shorter array has no room for it.
    if (length >= 6)
        qToLittleEndian(declaredSize, bytes.data() + 2);
    // Putting a two-byte signature into a one-byte array would make it grow; this brings it back
    // to the length asked for.
    return bytes.left(length);
}

QByteArray Repeated(char c, int count) { return QByteArray(count, c); }

// Every kind of line the readers leave out, in one file each.
const QByteArray kBadMenu = "0,0,first,/bin/true,\r\n"
                            "0,1,too few\r\n"
                            "5,0,page,/bin/true,\r\n"
                            "0,0,again,/bin/true,\r\n"
                            "0,2," + Repeated('n', 300) + ",/bin/true,\r\n"
                            "1,0,long," + Repeated('l', 600) + "," + Repeated('i', 700) + "\r\n";
// In order: a key before any section, a page name of 70 bytes where 63 fit, a header without its
// bracket, words that are no key, an overlong value, and the same key again in other letter case.
const QByteArray kBadSettings = "Font=before\r\n"
                                "[Index]\r\n"
                                "Name=" + Repeated('p', 70) + ",Two\r\n"
                                "[Display\r\n"
                                "[Display]\r\n"
                                "stray words\r\n"
                                "BmpFile=" + Repeated('b', 520) + "\r\n"
                                "bmpfile=second.bmp\r\n";

}  // namespace

void TestFileLog::initTestCase()
{
    // The handler stays in place for the whole run, so the tests only have to switch the category
    // on and off.
    qInstallMessageHandler(Capture);
    LogFileDrops();
}

void TestFileLog::cleanup()
{
    // An empty rule set takes back kLogOn. Doing it here also covers a row that failed, because a
    // failing QVERIFY or QCOMPARE returns from the test function at once.
    QLoggingCategory::setFilterRules(QString());
    Messages.clear();
}

void TestFileLog::silentByDefault()
{
    // Checked before any file is read, so that a category switched on from outside, for instance
    // by QT_LOGGING_RULES, is told apart from a reader that ignores the setting.
    QVERIFY(!FilesLog().isDebugEnabled());
    QTemporaryDir folder;
    QVERIFY(WriteFile(folder.filePath(kMenuFileName), kBadMenu));
    QVERIFY(WriteFile(folder.filePath(kSettingsFileName), kBadSettings));
    // The header claims 20 bytes, less than the 54 of the headers alone, which is one of the cases
    // that are logged once the category is on.
    QVERIFY(WriteFile(folder.filePath(kPictureName), BitmapBytes("BM", 20, kHeadersSize + 10)));
    ReadAs(kMenuFileName, folder);
    ReadAs(kSettingsFileName, folder);
    ReadAs(kPictureName, folder);
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('\n')));
}

// The expected messages name the file relative to the test's folder.
void TestFileLog::namesFileLineAndReason_data()
{
    // `name` also selects the reader, through ReadAs(); `content` is the raw file; `expected`
    // lists the messages in the order they must arrive.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    const QString menu = kMenuFileName;
    // Covers what must stay quiet: empty lines ending in CRLF or LF, the highest position, 14, and
    // a last line without a line end.
    QTest::newRow("menu-good-and-blank-lines") << menu << QByteArray("0,0,a,/bin/true,\r\n\r\n\n1,14,b,/bin/true,icon.png")
                                                << QStringList();
    QTest::newRow("menu-too-few-fields") << menu << QByteArray("0,0,a,/bin/true,\r\n0,1,b\r\n")
                                          << QStringList{"Menu.dat:2: fewer than 5 fields: skipped"};
    // One page past each end of the range 0 to 4.
    QTest::newRow("menu-page-out-of-range") << menu << QByteArray("5,0,a,/bin/true,\n-1,0,b,/bin/true,\n")
                                             << QStringList{"Menu.dat:1: page 5, position 0 names no entry (pages 0 to 4, positions 0 to 14): skipped",
                                                            "Menu.dat:2: page -1, position 0 names no entry (pages 0 to 4, positions 0 to 14): skipped"};
    QTest::newRow("menu-position-out-of-range") << menu << QByteArray("0,15,a,/bin/true,\r\n")
                                                 << QStringList{"Menu.dat:1: page 0, position 15 names no entry (pages 0 to 4, positions 0 to 14): skipped"};
    QTest::newRow("menu-place-given-again") << menu << QByteArray("2,3,a,/bin/true,\r\n0,0,b,/bin/true,\r\n2,3,c,/bin/true,\r\n")
                                             << QStringList{"Menu.dat:1: page 2, position 3 is given again on line 3: replaced"};
    // Each field is one byte over its limit. The line itself has 4 + 256 + 1 + 500 + 1 + 500 =
    // 1262 bytes, below the 1269 at which a line is cut, so just the three field messages appear.
    QTest::newRow("menu-fields-cut") << menu << QByteArray("0,0," + Repeated('n', 256) + "," + Repeated('l', 500) + "," + Repeated('i', 500) + "\r\n")
                                      << QStringList{"Menu.dat:1: name longer than 255 bytes: cut",
                                                     "Menu.dat:1: link longer than 499 bytes: cut",
                                                     "Menu.dat:1: icon file longer than 499 bytes: cut"};
    // The exact limits, 255 and 499 bytes, with an empty icon field as the fifth.
    QTest::newRow("menu-fields-that-fit") << menu << QByteArray("0,0," + Repeated('n', 255) + "," + Repeated('l', 499) + ",\r\n")
                                           << QStringList();
    QTest::newRow("menu-line-cut") << menu << QByteArray("0,0,a,/bin/true,\r\n0,1,b," + Repeated('x', 1300) + ",\r\n0,2,c,/bin/true,\r\n")
                                    << QStringList{"Menu.dat:2: fewer than 5 fields: skipped",
                                                   "Menu.dat:2: longer than 1269 bytes: cut, the rest is read as a line of its own",
                                                   "Menu.dat:2: fewer than 5 fields: skipped"};
    // 1269 and 1268 bytes before the line end, every field within its size.
    QTest::newRow("menu-line-that-fills-the-buffer") << menu << QByteArray("0,00000000001," + Repeated('n', 255) + "," + Repeated('l', 499) + "," + Repeated('i', 499) + "\r\n0,2\r\n")
                                                      << QStringList{"Menu.dat:2: fewer than 5 fields: skipped"};
    QTest::newRow("menu-cr-at-the-buffer-edge") << menu << QByteArray("0,0000000001," + Repeated('n', 255) + "," + Repeated('l', 499) + "," + Repeated('i', 499) + "\r\n0,2\r\n")
                                                 << QStringList{"Menu.dat:2: fewer than 5 fields: skipped"};
    // Here the LF itself is byte 1269, so the line ends exactly at the edge.
    QTest::newRow("menu-lf-at-the-buffer-edge") << menu << QByteArray("0,0000000001," + Repeated('n', 255) + "," + Repeated('l', 499) + "," + Repeated('i', 499) + "\n0,2\n")
                                                 << QStringList{"Menu.dat:2: fewer than 5 fields: skipped"};
    // The length is given because a QByteArray made from a plain C string would stop at the NUL.
    // Text after the NUL is not seen, which leaves the three fields 0, 0 and a, yet the next line
    // must still be number 2.
    QTest::newRow("menu-nul-byte-keeps-numbering") << menu << QByteArray("0,0,a\0b,/bin/true,\r\n0,1\r\n", 26)
                                                    << QStringList{"Menu.dat:1: fewer than 5 fields: skipped",
                                                                   "Menu.dat:2: fewer than 5 fields: skipped"};

    const QString settings = kSettingsFileName;
    // A line of spaces counts as blank, and a semicolon starts a comment.
    QTest::newRow("settings-good-comments-and-blanks") << settings << QByteArray("; mine\r\n\r\n[Display]\r\nFont=x\r\n  \r\n[Quick1]\r\nFlag=ON\r\n")
                                                        << QStringList();
    QTest::newRow("settings-key-before-section") << settings << QByteArray("Font=x\r\n[Display]\r\n")
                                                  << QStringList{"Kestrapad.ini:1: key before the first section: skipped"};
    // One message only: the key below the broken header draws none of its own.
    QTest::newRow("settings-header-without-bracket") << settings << QByteArray("[Display]\r\n[Quick1\r\nFlag=ON\r\n")
                                                      << QStringList{"Kestrapad.ini:2: section header without a closing ']': skipped"};
    // A # starts a comment in desktop entries but not in the settings file.
    QTest::newRow("settings-neither-key-nor-comment") << settings << QByteArray("[Display]\r\n# not ours\r\n")
                                                       << QStringList{"Kestrapad.ini:2: neither a section, a key nor a comment: skipped"};
    // Section and key names are compared without regard to case, and a section opened again
    // continues the earlier one. The first value stands; the message spells the names as the
    // rejected line does.
    QTest::newRow("settings-key-given-again") << settings << QByteArray("[Display]\r\nFont=a\r\n[Quick1]\r\n[display]\r\nFONT=b\r\n")
                                               << QStringList{"Kestrapad.ini:5: [display] FONT is given on line 2 already: skipped"};
    QTest::newRow("settings-value-cut") << settings << QByteArray("[Quick2]\r\nFlag=ON\r\nLink=" + Repeated('l', 500) + "\r\n")
                                         << QStringList{"Kestrapad.ini:3: [Quick2] Link longer than 499 bytes: cut"};
    // Page names are counted from 1 in the message, and the limit of 63 bytes holds for each name,
    // not for the whole value.
    QTest::newRow("settings-page-name-cut") << settings << QByteArray("[Index]\r\nName=One," + Repeated('p', 64) + "\r\n")
                                             << QStringList{"Kestrapad.ini:2: [Index] Name: page name 2 longer than 63 bytes: cut"};
    QTest::newRow("settings-position-cut") << settings << QByteArray("[Position]\r\nPos_X=" + Repeated('1', 30) + "\r\n")
                                            << QStringList{"Kestrapad.ini:2: [Position] Pos_X longer than 29 bytes: cut"};

    const QString entry = kEntryName;
    // A key repeated in a group other than [Desktop Entry] is no matter for the log.
    QTest::newRow("entry-good") << entry << QByteArray("# mine\n[Desktop Entry]\nType=Application\n\nExec=true\n[Other]\nExec=x\nExec=y\n")
                                << QStringList();
    // The fault comes after a complete entry group and still costs the whole entry.
    QTest::newRow("entry-bad-group-header") << entry << QByteArray("[Desktop Entry]\nExec=true\n[Bad]x\n")
                                            << QStringList{"entry.desktop:3: group header that is not [name]: the entry is not read"};
    QTest::newRow("entry-first-group-other") << entry << QByteArray("# mine\n[Other]\n[Desktop Entry]\nExec=true\n")
                                             << QStringList{"entry.desktop:2: the first group is not [Desktop Entry]: the entry is not read"};
    QTest::newRow("entry-key-before-group") << entry << QByteArray("Exec=true\n[Desktop Entry]\n")
                                            << QStringList{"entry.desktop:1: key before the first group: the entry is not read"};
    QTest::newRow("entry-neither-key-nor-comment") << entry << QByteArray("[Desktop Entry]\r\nwords\r\n")
                                                   << QStringList{"entry.desktop:2: neither a group, a key nor a comment: the entry is not read"};
    QTest::newRow("entry-value-without-key") << entry << QByteArray("[Desktop Entry]\n=true\n")
                                             << QStringList{"entry.desktop:2: value without a key: the entry is not read"};
    // This finding belongs to the file as a whole, so the message carries no line number.
    QTest::newRow("entry-no-group") << entry << QByteArray("# only a comment\n")
                                    << QStringList{"entry.desktop: no group: the entry is not read"};
    // The last Exec is the one that counts. Each earlier one is reported with the line that
    // overrides it: 2 by 4, then 4 by 5.
    QTest::newRow("entry-key-given-again") << entry << QByteArray("[Desktop Entry]\nExec=a\nName=n\nExec=b\nExec=c\n")
                                           << QStringList{"entry.desktop:2: Exec is given again on line 4: not read",
                                                          "entry.desktop:4: Exec is given again on line 5: not read"};
    // The byte 0xe9 opens a three-byte sequence in UTF-8, so a line end right after it makes the
    // value invalid. Only Name is lost, not the entry.
    QTest::newRow("entry-not-utf8") << entry << QByteArray("[Desktop Entry]\nName=caf\xe9\nExec=true\n")
                                    << QStringList{"entry.desktop:2: Name is not UTF-8: taken as missing"};

    const QString picture = kPictureName;
    QTest::newRow("picture-whole") << picture << BitmapBytes("BM", kHeadersSize + 8, kHeadersSize + 8) << QStringList();
    // The declared 60 bytes do not match the 40 present either, but the missing headers are the
    // only thing reported.
    QTest::newRow("picture-shorter-than-headers") << picture << BitmapBytes("BM", 60, 40)
                                                  << QStringList{"picture.bmp: shorter than the bitmap headers (40 bytes): not shown"};
    QTest::newRow("picture-without-signature") << picture << BitmapBytes("MB", 60, 60)
                                               << QStringList{"picture.bmp: no \"BM\" signature: not shown"};
    QTest::newRow("picture-size-too-small") << picture << BitmapBytes("BM", 20, 60)
                                            << QStringList{"picture.bmp: the header gives a file size of 20 bytes (54 to 268435456 are read): not shown"};
    // This row and the next are the mismatches that are reported without refusing the picture: too
    // many bytes are cut off, missing ones are not drawn.
    QTest::newRow("picture-cut-to-header") << picture << BitmapBytes("BM", 60, 70)
                                           << QStringList{"picture.bmp: the header gives a file size of 60 bytes, the file holds 70 bytes: cut to the header's size"};
    QTest::newRow("picture-shorter-than-header-says") << picture << BitmapBytes("BM", 90, 70)
                                                      << QStringList{"picture.bmp: the header gives a file size of 90 bytes, the file holds 70 bytes: what it lacks is not drawn"};
}

void TestFileLog::namesFileLineAndReason()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QTemporaryDir folder;
    QVERIFY(WriteFile(folder.filePath(name), content));
    // Switched on after the file is written and left on; cleanup() switches it off.
    QLoggingCategory::setFilterRules(kLogOn);

    ReadAs(name, folder);

    // The folder differs on every run, so its path can be put before the expected messages only
    // here.
    QStringList named;
    for (const QString& message : std::as_const(expected))
        named << folder.path() + QLatin1Char('/') + message;
    // Comparing whole lists also catches a message too many, a repeated one or a wrong order.
    QCOMPARE(Messages, named);
}

// The same files read with the category off and on fill the model alike.
void TestFileLog::readingStaysTheSame()
{
    QTemporaryDir folder;
    QVERIFY(WriteFile(folder.filePath(kMenuFileName), kBadMenu));
    QVERIFY(WriteFile(folder.filePath(kSettingsFileName), kBadSettings));
    for (const char* name : {kSettingsFileName, kMenuFileName}) {
        const LauncherData silent = ReadAs(name, folder);
        QLoggingCategory::setFilterRules(kLogOn);
        const LauncherData logged = ReadAs(name, folder);
        QLoggingCategory::setFilterRules(QString());
        // Without this the comparison below could pass simply because nothing was logged in the
        // second read.
        QVERIFY2(!Messages.isEmpty(), name);
        // Compares every byte of the two models, which works as long as LauncherData keeps its
        // text inside itself: pointers to separately allocated text would differ between two equal
        // reads.
        QVERIFY2(std::memcmp(&silent, &logged, sizeof silent) == 0, name);
        // Emptied within the loop, or the messages from the settings would satisfy the check made
        // for the menu.
        Messages.clear();
    }

    const QString entryPath = folder.filePath(kEntryName);
    // A name that is not UTF-8 and a repeated Exec give the reader two things to report while the
    // entry stays readable.
    QVERIFY(WriteFile(entryPath, "[Desktop Entry]\nType=Application\nName=caf\xe9\nExec=a\nExec=b\nIcon=x.png\n"));
    const std::optional<DesktopEntry> silent = ReadDesktopEntry(LocalPath(entryPath));
    QLoggingCategory::setFilterRules(kLogOn);
    const std::optional<DesktopEntry> logged = ReadDesktopEntry(LocalPath(entryPath));
    QVERIFY(!Messages.isEmpty());
    // Both reads must have produced an entry before the fields below are reached through the
    // optionals.
    QVERIFY(silent && logged);
    QCOMPARE(logged->Name.has_value(), silent->Name.has_value());
    QCOMPARE(logged->Exec, silent->Exec);
    QCOMPARE(logged->Icon, silent->Icon);
    QCOMPARE(logged->Type, silent->Type);
}

QTEST_GUILESS_MAIN(TestFileLog)
#include "tst_FileLog.moc"
