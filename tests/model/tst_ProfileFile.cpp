// SPDX-License-Identifier: MIT
#include "ProfileFile.h"

#include "ModelTestFiles.h"
#include "WholeFile.h"

#include <QtTest>

#include <sys/stat.h>

class TestProfileFile : public QObject {
    Q_OBJECT
private slots:
    void get_data();
    void get();
    void set_data();
    void set();
    void missingFileGivesDefault();
    void fileBeyondTheBoundIsReadAsAbsent();
    void setsInSequenceKeepEverySectionFound();
    void setsFindTheSectionSetAdded();
    void manySectionsAreReadToTheLast_data();
    void manySectionsAreReadToTheLast();
    void repeatedSections_data();
    void repeatedSections();
    void setsAfterReadsOfRepeatedSectionsAreRead();
    void writeReplacesFileWithCrLf();
    void writeKeepsPermissionBits();
    void failedWriteNamesFileAndLeavesNoTemporary_data();
    void failedWriteNamesFileAndLeavesNoTemporary();
    void failedWriteLeavesOldFile();
};

namespace {

ProfileFile ProfileOf(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath("test.ini");
    WriteFileBytes(path, text);
    return ProfileFile::Read(path.toStdString());
}

}  // namespace

void TestProfileFile::get_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray file = "[A]\r\nk=v\r\n";
    QTest::newRow("plain") << file << QByteArray("A") << QByteArray("k") << 10 << QByteArray("v");
    QTest::newRow("section-case-insensitive") << file << QByteArray("a") << QByteArray("K") << 10 << QByteArray("v");
    QTest::newRow("missing-section") << file << QByteArray("B") << QByteArray("k") << 10 << QByteArray("dflt");
    QTest::newRow("missing-key") << file << QByteArray("A") << QByteArray("x") << 10 << QByteArray("dflt");
    QTest::newRow("key-of-other-section") << QByteArray("[A]\nk=1\n[B]\nj=2\n") << QByteArray("B") << QByteArray("k") << 10
                                          << QByteArray("dflt");
    QTest::newRow("empty-value-is-empty") << QByteArray("[A]\nk=\n") << QByteArray("A") << QByteArray("k") << 10 << QByteArray();
    QTest::newRow("lf-lines") << QByteArray("[A]\nk=v\n") << QByteArray("A") << QByteArray("k") << 10 << QByteArray("v");
    QTest::newRow("no-final-line-end") << QByteArray("[A]\r\nk=v") << QByteArray("A") << QByteArray("k") << 10 << QByteArray("v");
    QTest::newRow("spaces-around-key-and-value") << QByteArray("[A]\n  k  =  v w  \n") << QByteArray("A") << QByteArray("k") << 10
                                                 << QByteArray("v w");
    QTest::newRow("quotes-stripped") << QByteArray("[A]\nk=\" v \"\n") << QByteArray("A") << QByteArray("k") << 10
                                     << QByteArray(" v ");
    QTest::newRow("lone-quote-kept") << QByteArray("[A]\nk=\"a b\n") << QByteArray("A") << QByteArray("k") << 10
                                     << QByteArray("\"a b");
    QTest::newRow("comment-is-not-a-key") << QByteArray("[A]\n;k=c\nk=v\n") << QByteArray("A") << QByteArray("k") << 10
                                          << QByteArray("v");
    QTest::newRow("first-of-two-keys") << QByteArray("[A]\nk=1\nk=2\n") << QByteArray("A") << QByteArray("k") << 10
                                       << QByteArray("1");
    QTest::newRow("cut-at-size-less-one") << QByteArray("[A]\nk=abcdef\n") << QByteArray("A") << QByteArray("k") << 4
                                          << QByteArray("abc");
    QTest::newRow("cut-never-splits-double-byte") << QByteArray("[A]\nk=a\x83\x53\x83\x56\n") << QByteArray("A") << QByteArray("k")
                                                  << 5 << QByteArray("a\x83\x53");
    QTest::newRow("key-in-repeated-section") << QByteArray("[A]\nj=1\n[B]\nk=1\n[a]\nk=2\n") << QByteArray("A")
                                             << QByteArray("k") << 10 << QByteArray("2");
    // Two names of the same hash: the section read is the one of the name asked for.
    QTest::newRow("names-sharing-a-hash") << QByteArray("[Sec449599]\nk=1\n[Sec612382]\nk=2\n") << QByteArray("sec612382")
                                          << QByteArray("k") << 10 << QByteArray("2");
    QTest::newRow("key-that-begins-another-key") << QByteArray("[A]\nkey=1\n k =2\n") << QByteArray("A") << QByteArray("k")
                                                 << 10 << QByteArray("2");
    QTest::newRow("key-as-long-as-its-line-is-no-key") << QByteArray("[A]\nk\nk=2\n") << QByteArray("A") << QByteArray("k")
                                                       << 10 << QByteArray("2");
    QTest::newRow("bracket-without-close-is-no-section") << QByteArray("[A]\n[B\nk=v\n") << QByteArray("A")
                                                         << QByteArray("k") << 10 << QByteArray("v");
    QTest::newRow("default-cut-too") << file << QByteArray("B") << QByteArray("k") << 3 << QByteArray("df");
}

void TestProfileFile::get()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(int, bufferSize);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    const ProfileFile profile = ProfileOf(dir, text);
    const std::string value = profile.Get(section.toStdString(), key.toStdString(), "dflt", static_cast<std::size_t>(bufferSize));
    QCOMPARE(QByteArray::fromStdString(value), expected);
}

void TestProfileFile::set_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty-file") << QByteArray() << QByteArray("A") << QByteArray("k") << QByteArray("[A]\r\nk=new\r\n");
    QTest::newRow("replace-in-place") << QByteArray("; top\r\n[A]\r\nk=old\r\nj=1\r\n") << QByteArray("A") << QByteArray("K")
                                      << QByteArray("; top\r\n[A]\r\nk=new\r\nj=1\r\n");
    QTest::newRow("new-key-after-last-key-before-blank-lines")
        << QByteArray("[A]\r\nj=1\r\n; note\r\n\r\n[B]\r\nx=2\r\n") << QByteArray("A") << QByteArray("k")
        << QByteArray("[A]\r\nj=1\r\nk=new\r\n; note\r\n\r\n[B]\r\nx=2\r\n");
    QTest::newRow("new-key-in-empty-section") << QByteArray("[A]\r\n[B]\r\n") << QByteArray("b") << QByteArray("k")
                                              << QByteArray("[A]\r\n[B]\r\nk=new\r\n");
    QTest::newRow("new-section-at-end") << QByteArray("[A]\nj=1\n\n; tail\n") << QByteArray("C") << QByteArray("k")
                                        << QByteArray("[A]\r\nj=1\r\n\r\n; tail\r\n[C]\r\nk=new\r\n");
    QTest::newRow("key-text-normalised-on-replace") << QByteArray("[A]\r\n  k = old \r\n") << QByteArray("A") << QByteArray("k")
                                                    << QByteArray("[A]\r\nk=new\r\n");
    QTest::newRow("other-lines-kept-verbatim") << QByteArray("[A]\r\n  odd line  \r\nj = 1\r\n") << QByteArray("A")
                                               << QByteArray("k") << QByteArray("[A]\r\n  odd line  \r\nj = 1\r\nk=new\r\n");
}

void TestProfileFile::set()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    ProfileFile profile = ProfileOf(dir, text);
    profile.Set(section.toStdString(), key.toStdString(), "new");
    QCOMPARE(QByteArray::fromStdString(profile.Text()), expected);
    QCOMPARE(profile.Get(section.toStdString(), key.toStdString(), "dflt", 64), std::string("new"));
}

// Each new key moves the lines after it; the sections after it must still
// be found where they now are.
void TestProfileFile::setsInSequenceKeepEverySectionFound()
{
    QTemporaryDir dir;
    ProfileFile profile = ProfileOf(dir, "[A]\nj=1\n[B]\nx=2\n[A]\nq=9\n[C]\ny=3\n");
    profile.Set("A", "k1", "a");
    profile.Set("a", "k2", "b");
    profile.Set("B", "z", "c");
    profile.Set("C", "y", "d");
    profile.Set("D", "w", "e");
    profile.Set("B", "x", "f");
    QCOMPARE(QByteArray::fromStdString(profile.Text()),
             QByteArray("[A]\r\nj=1\r\nk1=a\r\nk2=b\r\n[B]\r\nx=f\r\nz=c\r\n[A]\r\nq=9\r\n[C]\r\ny=d\r\n[D]\r\nw=e\r\n"));
    const std::pair<const char*, const char*> keys[] = {{"A", "k2"}, {"A", "q"}, {"B", "z"}, {"C", "y"}, {"D", "w"}};
    const char* const values[] = {"b", "9", "c", "d", "e"};
    for (std::size_t i = 0; i < std::size(keys); ++i)
        QCOMPARE(profile.Get(keys[i].first, keys[i].second, "dflt", 10), std::string(values[i]));
}

// A section Set adds is the one later calls find, in any case of its name.
void TestProfileFile::setsFindTheSectionSetAdded()
{
    QTemporaryDir dir;
    ProfileFile profile = ProfileOf(dir, "[A]\nj=1\n");
    profile.Set("Quick1", "Flag", "ON");
    profile.Set("QUICK1", "Name", "x");
    QCOMPARE(QByteArray::fromStdString(profile.Text()), QByteArray("[A]\r\nj=1\r\n[Quick1]\r\nFlag=ON\r\nName=x\r\n"));
    QCOMPARE(profile.Get("quick1", "name", "dflt", 10), std::string("x"));
}

// Files grown by other tools: a look-up past hundreds of thousands of
// sections, and through every repeat of one section, finds the key where it is.
void TestProfileFile::manySectionsAreReadToTheLast_data()
{
    QTest::addColumn<QByteArray>("repeated");
    QTest::newRow("tiny-sections") << QByteArray("[Group%1]\r\nKey=%1\r\n");
    QTest::newRow("repeated-section") << QByteArray("[Display]\r\nEntry%1=%1\r\n");
}

void TestProfileFile::manySectionsAreReadToTheLast()
{
    QFETCH(QByteArray, repeated);
    constexpr int kSections = 300000;
    QByteArray text = "[Index]\r\nName=a\r\n";
    for (int i = 0; i < kSections; ++i)
        text += QString::fromLatin1(repeated).arg(i).toLatin1();
    text += "[Display]\r\nFont=Sans\r\n[Position]\r\nPos_X=7\r\n";
    QTemporaryDir dir;
    ProfileFile profile = ProfileOf(dir, text);
    QCOMPARE(profile.Get("Display", "Font", "dflt", 10), std::string("Sans"));
    QCOMPARE(profile.Get("Position", "Pos_X", "dflt", 10), std::string("7"));
    QCOMPARE(profile.Get("Index", "Name", "dflt", 10), std::string("a"));
    QCOMPARE(profile.Get("Display", "Pos_X", "dflt", 10), std::string("dflt"));
    profile.Set("Position", "Pos_Y", "9");
    QVERIFY(QByteArray::fromStdString(profile.Text()).endsWith("[Position]\r\nPos_X=7\r\nPos_Y=9\r\n"));
}

// A name given to several sections: a key is read from the first of them
// that holds it, and its line is that key's line.
void TestProfileFile::repeatedSections_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("line");

    QTest::newRow("key-only-in-a-later-section") << QByteArray("[D]\na=1\n[E]\nk=9\n[D]\nb=2\n[D]\nk=3\n") << QByteArray("k")
                                                 << QByteArray("3") << 8;
    QTest::newRow("key-in-first-and-later") << QByteArray("[D]\nk=1\n[D]\nk=2\n") << QByteArray("k") << QByteArray("1") << 2;
    QTest::newRow("first-of-two-keys-in-a-later-section") << QByteArray("[D]\na=1\n[D]\nk=2\nk=3\n[D]\nk=4\n")
                                                          << QByteArray("k") << QByteArray("2") << 4;
    QTest::newRow("empty-value-in-first") << QByteArray("[D]\nk=\n[D]\nk=2\n") << QByteArray("k") << QByteArray() << 2;
    QTest::newRow("key-only-in-other-sections") << QByteArray("[D]\na=1\n[E]\nk=9\n[D]\nb=2\n") << QByteArray("k")
                                                << QByteArray("dflt") << 0;
    QTest::newRow("key-that-begins-a-later-key") << QByteArray("[D]\nFont=a\n[D]\nFontSize=2\n") << QByteArray("FontSize")
                                                 << QByteArray("2") << 4;
    QTest::newRow("key-that-a-later-key-begins") << QByteArray("[D]\nFontSize=2\n[D]\nFont=a\n") << QByteArray("Font")
                                                 << QByteArray("a") << 4;
    QTest::newRow("key-cases-meet") << QByteArray("[D]\nx=1\n[D]\nFONT=a\n[D]\nfont=b\n") << QByteArray("Font")
                                    << QByteArray("a") << 4;
    QTest::newRow("section-cases-meet") << QByteArray("[d]\nx=1\n[ D ]\nk=2\n[d]\nk=3\n") << QByteArray("k")
                                        << QByteArray("2") << 4;
    QTest::newRow("ascii-letters-fold-even-after-a-lead-byte") << QByteArray("[D]\nk\x83\x61=1\n[D]\nk\x83\x41=2\n")
                                                                << QByteArray("k\x83\x41") << QByteArray("1") << 2;
    QTest::newRow("bytes-beyond-ascii-match-exactly") << QByteArray("[D]\nk\xc9=1\n[D]\nk\xe9=2\n") << QByteArray("k\xe9")
                                                      << QByteArray("2") << 4;
    QTest::newRow("blanks-around-key-in-later-section") << QByteArray("[D]\nx=1\n[ D ]\n\t k \t= \" v \" \n")
                                                        << QByteArray("k") << QByteArray(" v ") << 4;
    QTest::newRow("asked-name-with-a-blank-matches-nothing") << QByteArray("[D]\nx=1\n[D]\nk =2\n") << QByteArray("k ")
                                                             << QByteArray("dflt") << 0;
    QTest::newRow("comment-in-first-is-no-key") << QByteArray("[D]\n;k=1\n[D]\nk=2\n") << QByteArray("k") << QByteArray("2")
                                                << 4;
    QTest::newRow("unclosed-header-belongs-to-the-section-before") << QByteArray("[D]\nx=1\n[E]\n[D\nk=1\n[D]\nk=2\n")
                                                                  << QByteArray("k") << QByteArray("2") << 7;
    QTest::newRow("line-without-equals-is-no-key") << QByteArray("[D]\nk\n[D]\nk=2\n") << QByteArray("k") << QByteArray("2")
                                                   << 4;
    QTest::newRow("empty-key-name") << QByteArray("[D]\nx=1\n[D]\n =e\n") << QByteArray() << QByteArray("e") << 4;
    QTest::newRow("crlf-lines-and-no-final-end") << QByteArray("[D]\r\nx=1\r\n[D]\r\nk=2") << QByteArray("k")
                                                 << QByteArray("2") << 4;
}

void TestProfileFile::repeatedSections()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    QFETCH(int, line);

    QTemporaryDir dir;
    const ProfileFile profile = ProfileOf(dir, text);
    // Twice: the first look-up of a name may prepare what later ones use.
    for (int pass = 0; pass < 2; ++pass) {
        QCOMPARE(QByteArray::fromStdString(profile.Get("D", key.toStdString(), "dflt", 10)), expected);
        QCOMPARE(profile.LineOf("d", key.toStdString()), line);
    }
    QCOMPARE(profile.Get("D", "x", "dflt", 10), std::string(text.contains("x=1") ? "1" : "dflt"));
}

// Set writes to the first section of a name and moves the lines after a new
// key: later reads see the file as it now is.
void TestProfileFile::setsAfterReadsOfRepeatedSectionsAreRead()
{
    QTemporaryDir dir;
    ProfileFile profile = ProfileOf(dir, "[D]\na=1\n[E]\nb=5\n[D]\nk=2\nb=3\n");
    QCOMPARE(profile.Get("D", "k", "dflt", 10), std::string("2"));
    QCOMPARE(profile.Get("D", "b", "dflt", 10), std::string("3"));
    profile.Set("D", "b", "4");
    QCOMPARE(profile.Get("D", "b", "dflt", 10), std::string("4"));
    QCOMPARE(profile.Get("D", "k", "dflt", 10), std::string("2"));
    profile.Set("d", "k", "6");
    QCOMPARE(profile.Get("D", "k", "dflt", 10), std::string("6"));
    QCOMPARE(profile.Get("E", "b", "dflt", 10), std::string("5"));
    profile.Set("D", "a", "7");
    QCOMPARE(profile.Get("D", "a", "dflt", 10), std::string("7"));
    QCOMPARE(QByteArray::fromStdString(profile.Text()),
             QByteArray("[D]\r\na=7\r\nb=4\r\nk=6\r\n[E]\r\nb=5\r\n[D]\r\nk=2\r\nb=3\r\n"));
}

void TestProfileFile::missingFileGivesDefault()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("none.ini").toStdString();
    QCOMPARE(ProfileFile::Read(path).Get("A", "k", "dflt", 10), std::string("dflt"));

    ProfileFile loaded;
    std::string reason;
    QVERIFY(ProfileFile::Load(path, loaded, reason));
    QCOMPARE(loaded.Text(), std::string());
}

// A sparse file: its size is past the bound without a byte of disk.
void TestProfileFile::fileBeyondTheBoundIsReadAsAbsent()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.ini");
    QVERIFY(WriteFileBytes(path, "[Display]\r\nFont=Kept\r\n"));
    QVERIFY(QFile::resize(path, static_cast<qint64>(kLargestWholeFile) + 1));

    QCOMPARE(ProfileFile::Read(path.toStdString()).Get("Display", "Font", "dflt", 128), std::string("dflt"));
    ProfileFile loaded;
    std::string reason;
    QVERIFY(!ProfileFile::Load(path.toStdString(), loaded, reason));
    QVERIFY2(reason.find(path.toStdString()) == 0 && reason.find("larger than") != std::string::npos, reason.c_str());
    QCOMPARE(loaded.Text(), std::string());

    QVERIFY(QFile::resize(path, static_cast<qint64>(kLargestWholeFile)));
    QCOMPARE(ProfileFile::Read(path.toStdString()).Get("Display", "Font", "dflt", 128), std::string("Kept"));
}

void TestProfileFile::writeReplacesFileWithCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("test.ini");
    QVERIFY(WriteFileBytes(path, "[A]\nk=1\n"));
    ProfileFile profile = ProfileFile::Read(path.toStdString());
    profile.Set("A", "j", "2");
    std::string reason;
    QVERIFY2(profile.Write(path.toStdString(), reason), reason.c_str());
    QCOMPARE(ReadFileBytes(path), QByteArray("[A]\r\nk=1\r\nj=2\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"test.ini"});
}

void TestProfileFile::writeKeepsPermissionBits()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("test.ini");
    QVERIFY(WriteFileBytes(path, "[A]\r\n"));
    QVERIFY(chmod(path.toLocal8Bit().constData(), 0640) == 0);
    std::string reason;
    QVERIFY2(ProfileFile::Read(path.toStdString()).Write(path.toStdString(), reason), reason.c_str());
    struct stat status;
    QVERIFY(stat(path.toLocal8Bit().constData(), &status) == 0);
    QCOMPARE(status.st_mode & 07777, static_cast<mode_t>(0640));
}

void TestProfileFile::failedWriteNamesFileAndLeavesNoTemporary_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("target-is-a-folder") << QString("taken");
    QTest::newRow("folder-missing") << QString("missing/test.ini");
}

void TestProfileFile::failedWriteNamesFileAndLeavesNoTemporary()
{
    QFETCH(QString, relativePath);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("taken"));
    const std::string path = dir.filePath(relativePath).toStdString();
    ProfileFile profile;
    profile.Set("A", "k", "v");
    std::string reason;
    QVERIFY(!profile.Write(path, reason));
    QVERIFY2(reason.rfind(path + ": ", 0) == 0 && reason.size() > path.size() + 2, reason.c_str());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"taken"});
    QVERIFY(QDir(dir.filePath("taken")).isEmpty());
}

void TestProfileFile::failedWriteLeavesOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("test.ini");
    const QByteArray old = "[A]\r\nk=old\r\n";
    QVERIFY(WriteFileBytes(path, old));
    ProfileFile profile = ProfileFile::Read(path.toStdString());
    profile.Set("A", "k", std::string(4096, 'x'));
    std::string reason;
    {
        FileSizeLimit limit(1024);
        QVERIFY(!profile.Write(path.toStdString(), reason));
    }
    QVERIFY2(reason.find("test.ini: ") != std::string::npos, reason.c_str());
    QCOMPARE(ReadFileBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"test.ini"});
}

QTEST_APPLESS_MAIN(TestProfileFile)
#include "tst_ProfileFile.moc"
