// SPDX-License-Identifier: MIT
#include "AtomicFile.h"
#include "FixedText.h"
#include "MenuFile.h"
#include "SettingsFile.h"

#include "ModelTestFiles.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestAtomicFile : public QObject {
    Q_OBJECT
private slots:
    void permissions_data();
    void permissions();
    void symbolicLinksAreKept_data();
    void symbolicLinksAreKept();
    void hardLinksAreKept_data();
    void hardLinksAreKept();
    void staleTemporaries_data();
    void staleTemporaries();
    void killedSaveLeavesOldOrNewFile();
    void createdOnceNeverReplaces_data();
    void createdOnceNeverReplaces();
};

namespace {

// The three ways the program replaces a file: the bare replacement, the
// menu writer and the settings writer.
enum class Writer { Replace, Menu, Settings };

const char* FileNameOf(Writer writer)
{
    switch (writer) {
    case Writer::Menu:
        return kMenuFileName;
    case Writer::Settings:
        return kSettingsFileName;
    case Writer::Replace:
        break;
    }
    return "stored.txt";
}

QByteArray OldBytesOf(Writer writer)
{
    switch (writer) {
    case Writer::Menu:
        return "0,0,old,entry,\r\n";
    case Writer::Settings:
        return "[Index]\r\nName=Old\r\n";
    case Writer::Replace:
        break;
    }
    return "old\r\n";
}

const char kReplacedBytes[] = "new\r\n";

// Saves with `writer` into `folder` (ending in "/"); 1 when saved, 0 when refused.
int Save(Writer writer, const std::string& folder, std::string& reason)
{
    LauncherData data;
    InitLauncherData(data);
    data.Pages[0].Entries[0].Flag = 1;
    CopyText(data.Pages[0].Entries[0].Name, "new");
    CopyText(data.Pages[0].Entries[0].Link, "/bin/true");
    switch (writer) {
    case Writer::Menu:
        return WriteMenuFile(data, folder, reason);
    case Writer::Settings:
        return SaveSettings(data, folder, reason);
    case Writer::Replace:
        break;
    }
    return ReplaceFile(folder + FileNameOf(writer), kReplacedBytes, reason) ? 1 : 0;
}

const QList<QPair<const char*, Writer>> kWriters = {
    {"replace", Writer::Replace}, {"menu", Writer::Menu}, {"settings", Writer::Settings}};

QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

mode_t ModeOf(const QString& path)
{
    struct stat status;
    return stat(path.toLocal8Bit().constData(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

QByteArray LinkText(const QString& path)
{
    char text[4096];
    const ssize_t length = readlink(path.toLocal8Bit().constData(), text, sizeof text);
    return length < 0 ? QByteArray("<not a link>") : QByteArray(text, static_cast<int>(length));
}

pid_t FinishedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

Q_DECLARE_METATYPE(Writer)

// `owner`: "runner" for the ids that run the save, "other" for a user that
// is not them (root, seen from the unprivileged ids).
void TestAtomicFile::permissions_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("unprivileged");
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("saved");
    struct Case {
        const char* Name;
        int Mode;
        bool Unprivileged;
        bool OtherOwner;
        bool Saved;
    };
    const Case cases[] = {
        {"mode-0644-saved", 0644, false, false, true},
        {"mode-0000-refused", 0000, false, false, false},
        {"mode-0444-refused", 0444, false, false, false},
        {"write-only-0200-refused", 0200, false, false, false},
        {"unprivileged-own-0600-saved", 0600, true, false, true},
        {"unprivileged-own-0444-refused", 0444, true, false, false},
        {"unprivileged-own-0000-refused", 0000, true, false, false},
        {"unprivileged-other-owner-0600-refused", 0600, true, true, false},
        {"unprivileged-other-owner-0644-refused", 0644, true, true, false},
    };
    for (const auto& writer : kWriters) {
        for (const Case& c : cases)
            QTest::addRow("%s-%s", writer.first, c.Name) << writer.second << c.Mode << c.Unprivileged << c.OtherOwner
                                                         << c.Saved;
    }
}

// A refused save leaves the file byte for byte, with its mode, and no
// temporary; the reason names the file.
void TestAtomicFile::permissions()
{
    QFETCH(Writer, writer);
    QFETCH(int, mode);
    QFETCH(bool, unprivileged);
    QFETCH(bool, otherOwner);
    QFETCH(bool, saved);
    if (otherOwner && !RunningAsRoot())
        QSKIP("giving the file another owner needs root");

    QTemporaryDir dir;
    QVERIFY(chmod(dir.path().toLocal8Bit().constData(), 0777) == 0);
    const QString path = dir.filePath(FileNameOf(writer));
    const QByteArray old = OldBytesOf(writer);
    QVERIFY(WriteFileBytes(path, old));
    if (unprivileged && !otherOwner && RunningAsRoot())
        QVERIFY(chown(path.toLocal8Bit().constData(), kUnprivilegedUid, kUnprivilegedGid) == 0);
    QVERIFY(chmod(path.toLocal8Bit().constData(), static_cast<mode_t>(mode)) == 0);

    const std::string folder = FolderOf(dir.path());
    std::string reason;
    const int result = InChildProcess(unprivileged, [&](std::string& text) { return Save(writer, folder, text); },
                                      reason);
    QVERIFY2(result >= 0, "the saving child did not run");
    QCOMPARE(result, saved ? 1 : 0);
    QCOMPARE(EntriesOf(dir.path()), QStringList{FileNameOf(writer)});
    QCOMPARE(ModeOf(path), static_cast<mode_t>(mode));
    if (saved) {
        QVERIFY(ReadFileBytes(path) != old);
        return;
    }
    const std::string expectedStart = path.toStdString() + ": ";
    QVERIFY2(reason.rfind(expectedStart, 0) == 0 && reason.size() > expectedStart.size(), reason.c_str());
    // Read back as root where the mode keeps the runner out.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly) || !RunningAsRoot());
    if (file.isOpen())
        QCOMPARE(file.readAll(), old);
}

void TestAtomicFile::symbolicLinksAreKept_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("layout");
    for (const auto& writer : kWriters) {
        for (const char* layout :
             {"relative-link", "absolute-link", "chain-of-links", "chain-across-folders", "dangling-link"})
            QTest::addRow("%s-%s", writer.first, layout) << writer.second << QString(layout);
    }
}

// A file kept in a dotfiles folder and linked into the data folder: the
// save replaces the file at the end of the links, in its own folder. Across
// folders, each relative link is read from the folder of the link itself.
void TestAtomicFile::symbolicLinksAreKept()
{
    QFETCH(Writer, writer);
    QFETCH(QString, layout);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("data") && QDir(dir.path()).mkdir("dotfiles"));
    const QString name = FileNameOf(writer);
    const QString linkPath = dir.filePath("data/" + name);
    QString targetPath = dir.filePath("dotfiles/" + name);
    QStringList dotfilesEntries{name};
    if (layout == "chain-across-folders") {
        QVERIFY(QDir(dir.path()).mkdir("dotfiles/real"));
        QVERIFY(symlink(("real/" + name).toLocal8Bit().constData(), targetPath.toLocal8Bit().constData()) == 0);
        targetPath = dir.filePath("dotfiles/real/" + name);
        dotfilesEntries << "real";
        dotfilesEntries.sort();
    }
    const QByteArray old = OldBytesOf(writer);
    if (layout != "dangling-link") {
        QVERIFY(WriteFileBytes(targetPath, old));
        QVERIFY(chmod(targetPath.toLocal8Bit().constData(), 0640) == 0);
    }
    QByteArray linkText = ("../dotfiles/" + name).toLocal8Bit();
    if (layout == "absolute-link")
        linkText = targetPath.toLocal8Bit();
    QStringList dataEntries{name};
    if (layout == "chain-of-links") {
        QVERIFY(symlink(linkText.constData(), dir.filePath("data/middle").toLocal8Bit().constData()) == 0);
        linkText = "middle";
        dataEntries << "middle";
        dataEntries.sort();
    }
    QVERIFY(symlink(linkText.constData(), linkPath.toLocal8Bit().constData()) == 0);

    std::string reason;
    QVERIFY2(Save(writer, FolderOf(dir.filePath("data")), reason) == 1, reason.c_str());

    QCOMPARE(LinkText(linkPath), linkText);
    QCOMPARE(EntriesOf(dir.filePath("data")), dataEntries);
    QCOMPARE(EntriesOf(dir.filePath("dotfiles")), dotfilesEntries);
    if (layout == "chain-across-folders")
        QCOMPARE(EntriesOf(dir.filePath("dotfiles/real")), QStringList{name});
    const QByteArray written = ReadFileBytes(targetPath);
    QVERIFY2(written != old && !written.isEmpty(), written.constData());
    if (writer == Writer::Replace)
        QCOMPARE(written, QByteArray(kReplacedBytes));
    if (layout != "dangling-link")
        QCOMPARE(ModeOf(targetPath), static_cast<mode_t>(0640));
}

void TestAtomicFile::hardLinksAreKept_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<bool>("diskFull");  // the new bytes do not fit: the old ones stay
    for (const auto& writer : kWriters) {
        QTest::addRow("%s-saved", writer.first) << writer.second << false;
        QTest::addRow("%s-disk-full", writer.first) << writer.second << true;
    }
}

// A file with a second name elsewhere (a backup folder's hard link): after
// the save both names are still the one file, holding the new bytes or,
// when the save fails, the old ones; nothing else is left in the folder.
void TestAtomicFile::hardLinksAreKept()
{
    QFETCH(Writer, writer);
    QFETCH(bool, diskFull);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("data") && QDir(dir.path()).mkdir("backup"));
    const QString name = FileNameOf(writer);
    const QString path = dir.filePath("data/" + name);
    const QString second = dir.filePath("backup/" + name);
    const QByteArray old = OldBytesOf(writer);
    QVERIFY(WriteFileBytes(path, old));
    QVERIFY(chmod(path.toLocal8Bit().constData(), 0640) == 0);
    QVERIFY(link(path.toLocal8Bit().constData(), second.toLocal8Bit().constData()) == 0);

    std::string reason;
    int saved = 0;
    {
        // Room for the old bytes' copy, not for the new file; the bare
        // replacement's new bytes are as long as its old ones, so there not
        // even the copy fits.
        const rlim_t room = static_cast<rlim_t>(old.size()) - (writer == Writer::Replace ? 1 : 0);
        std::unique_ptr<FileSizeLimit> limit(diskFull ? new FileSizeLimit(room) : nullptr);
        saved = Save(writer, FolderOf(dir.filePath("data")), reason);
    }
    QCOMPARE(saved, diskFull ? 0 : 1);
    if (diskFull)
        QVERIFY2(reason.find(path.toStdString()) == 0, reason.c_str());

    struct stat first {}, other {};
    QVERIFY(stat(path.toLocal8Bit().constData(), &first) == 0 && stat(second.toLocal8Bit().constData(), &other) == 0);
    QCOMPARE(first.st_ino, other.st_ino);
    QCOMPARE(first.st_nlink, nlink_t(2));
    const QByteArray written = ReadFileBytes(second);
    if (diskFull)
        QCOMPARE(written, old);
    else
        QVERIFY2(written != old && written.endsWith("\r\n"), written.constData());
    if (writer == Writer::Replace && !diskFull)
        QCOMPARE(written, QByteArray(kReplacedBytes));
    QCOMPARE(ModeOf(path), static_cast<mode_t>(0640));
    QCOMPARE(EntriesOf(dir.filePath("data")), QStringList{name});
}

// Each row puts one file beside Menu.dat (which is a link into another
// folder, where its temporaries are) and says whether start-up keeps it.
void TestAtomicFile::staleTemporaries_data()
{
    const QByteArray mark = kTemporaryMark;
    const QByteArray gone = QByteArray::number(FinishedProcess());
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("kept");
    QTest::newRow("dead-process-removed") << "Menu.dat" + mark + gone + ".aB3dEf" << false;
    QTest::newRow("this-process-kept") << "Menu.dat" + mark + QByteArray::number(getpid()) + ".aB3dEf" << true;
    QTest::newRow("running-process-kept") << "Menu.dat" + mark + QByteArray::number(getppid()) + ".aB3dEf" << true;
    QTest::newRow("unmarked-kept") << QByteArray("Menu.dat.aB3dEf") << true;
    QTest::newRow("malformed-kept") << "Menu.dat" + mark + gone + ".aB3dEf7" << true;
    QTest::newRow("no-pid-kept") << "Menu.dat" + mark + ".aB3dEf" << true;
    QTest::newRow("other-file-kept") << "Other.dat" + mark + gone + ".aB3dEf" << true;
}

void TestAtomicFile::staleTemporaries()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, kept);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("data") && QDir(dir.path()).mkdir("dotfiles"));
    QVERIFY(WriteFileBytes(dir.filePath("dotfiles/Menu.dat"), "0,0,a,b,\r\n"));
    QVERIFY(symlink("../dotfiles/Menu.dat", dir.filePath("data/Menu.dat").toLocal8Bit().constData()) == 0);
    QVERIFY(WriteFileBytes(dir.filePath("dotfiles/" + QString(name)), "partial"));

    RemoveStaleTemporaries(dir.filePath("data/Menu.dat").toStdString());

    QStringList expected{"Menu.dat"};
    if (kept)
        expected << QString(name);
    expected.sort();
    QCOMPARE(EntriesOf(dir.filePath("dotfiles")), expected);
}

// A child saves two contents in turn, as fast as it can, and is killed at
// random moments: every kill leaves one of the two whole, and the
// temporaries it leaves are ours and go at the next start-up.
void TestAtomicFile::killedSaveLeavesOldOrNewFile()
{
    constexpr int kKills = 60;
    constexpr int kLongestWaitUs = 20000;
    QTemporaryDir dir;
    const std::string path = dir.filePath(kMenuFileName).toStdString();
    std::string contents[2];
    for (int line = 0; line < 4000; ++line) {
        contents[0] += "0," + std::to_string(line % 15) + ",first,/bin/true,\r\n";
        contents[1] += "1," + std::to_string(line % 15) + ",second entry,/usr/bin/env -i,icon.png\r\n";
    }
    std::string reason;
    QVERIFY2(ReplaceFile(path, contents[0], reason), reason.c_str());

    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> wait(0, kLongestWaitUs);
    int changes = 0;
    int leftTemporaries = 0;
    std::string previous = contents[0];
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = fork();
        if (child == 0) {
            std::string ignored;
            for (unsigned turn = 1;; ++turn)
                ReplaceFile(path, contents[turn % 2], ignored);
        }
        QVERIFY(child > 0);
        usleep(static_cast<useconds_t>(wait(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);

        const QByteArray now = ReadFileBytes(QString::fromStdString(path));
        const std::string held(now.constData(), static_cast<std::size_t>(now.size()));
        QVERIFY2(held == contents[0] || held == contents[1],
                 qPrintable(QString("kill %1 left %2 bytes").arg(kill).arg(now.size())));
        changes += held != previous;
        previous = held;

        const QStringList entries = EntriesOf(dir.path());
        const QString ours = QString(kMenuFileName) + kTemporaryMark + QString::number(child) + ".";
        for (const QString& entry : entries) {
            QVERIFY2(entry == kMenuFileName || (entry.startsWith(ours) && entry.size() == ours.size() + 6),
                     qPrintable(entry));
        }
        leftTemporaries += entries.size() - 1;
        RemoveStaleTemporaries(path);
        QCOMPARE(EntriesOf(dir.path()), QStringList{kMenuFileName});
    }
    QVERIFY2(changes > 0, "the child never finished a save");
    qInfo("%d kills, %d changed the file, %d left a temporary", kKills, changes, leftTemporaries);
}

void TestAtomicFile::createdOnceNeverReplaces_data()
{
    QTest::addColumn<QString>("present");  // what lies at the path before: "", "file" or "dangling-link"
    QTest::addColumn<bool>("created");

    QTest::newRow("nothing-there") << QString() << true;
    QTest::newRow("a-file") << QStringLiteral("file") << false;
    QTest::newRow("a-dangling-link") << QStringLiteral("dangling-link") << false;
}

// The starting copy: made where nothing is, refused with EEXIST where
// anything is, the old bytes (or the link) left as they were and no
// temporary file left beside them.
void TestAtomicFile::createdOnceNeverReplaces()
{
    QFETCH(QString, present);
    QFETCH(bool, created);

    QTemporaryDir dir;
    const QString path = dir.filePath(kMenuFileName);
    const QByteArray old = OldBytesOf(Writer::Menu);
    if (present == "file")
        QVERIFY(WriteFileBytes(path, old));
    if (present == "dangling-link")
        QVERIFY(symlink("nowhere", path.toLocal8Bit().constData()) == 0);

    std::string reason;
    QCOMPARE(CreateFileOnce(path.toStdString(), kReplacedBytes, reason), created);
    QCOMPARE(EntriesOf(dir.path()), QStringList{kMenuFileName});
    if (created) {
        QCOMPARE(ReadFileBytes(path), QByteArray(kReplacedBytes));
        return;
    }
    QCOMPARE(QString::fromStdString(reason), path + ": " + QString::fromLocal8Bit(std::strerror(EEXIST)));
    if (present == "file")
        QCOMPARE(ReadFileBytes(path), old);
    else
        QCOMPARE(LinkText(path), QByteArray("nowhere"));
}

QTEST_APPLESS_MAIN(TestAtomicFile)
#include "tst_AtomicFile.moc"
