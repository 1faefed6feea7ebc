// SPDX-License-Identifier: MIT
#include "ModuleFolder.h"

#include "ScopedCurrentDir.h"
#include "ScopedEnv.h"
#include "UnprivilegedChild.h"

#include <QtTest>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives write permission back so that QTemporaryDir can remove the folder.
class ScopedReadOnly {
public:
    // Mode 0555 keeps reading and entering allowed for everyone, so files inside can still be
    // listed and copied, while an unprivileged user can add nothing.
    explicit ScopedReadOnly(const QString& folder) : folder_(folder) { chmod(folder_.toUtf8().constData(), 0555); }
    ~ScopedReadOnly() { chmod(folder_.toUtf8().constData(), 0755); }

private:
    // A copy of its own, because the destructor needs the path again at the end of the scope.
    QString folder_;
};

// ChooseDataFolder takes and returns folders with a slash at the end, so /tmp/x is passed and
// compared as /tmp/x/.
std::string WithSlash(const QString& folder)
{
    return (folder + "/").toStdString();
}

// A file that cannot be opened gives a text of its own instead of an empty array, so a missing
// file is not mistaken for an empty one and the failed comparison shows the reason.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// True only when the file opened and took the whole array. The file is closed, and so flushed, on
// return; an earlier file of that name is replaced.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns the modification time, which for a folder moves whenever an entry is created, removed or
// renamed. It gives away a trial file that was made and deleted again, which a listing would miss.
timespec ChangeTime(const QString& folder)
{
    struct stat status {};
    stat(folder.toLocal8Bit().constData(), &status);
    return status.st_mtim;
}

// ChooseDataFolder as an unprivileged user (as root, in a child with the
// unprivileged ids), so that a read-only folder really is one.
QString ChosenAsUnprivileged(const QString& programFolder)
{
    // The result travels through the callback's `text`, since a variable set in a child process
    // stays unchanged in this one.
    std::string chosen;
    const int result = InChildProcess(
        true,
        [&](std::string& text) {
            text = ChooseDataFolder(WithSlash(programFolder));
            return 0;
        },
        chosen);
    // The marker is no valid folder, so a broken child fails the caller's comparison with a
    // readable value.
    return result == 0 ? QString::fromStdString(chosen) : QString("<the child failed>");
}

// cfg/kestrapad under `home`, every folder of it open to the unprivileged
// ids; empty when it cannot be made.
QString SharedUserConfig(const QTemporaryDir& home)
{
    const QString config = home.filePath("cfg/kestrapad");
    const bool made = QDir().mkpath(config);
    // The umask limits what mkpath gives, and QTemporaryDir makes its folder for the owner alone.
    // Reaching the innermost folder takes entry to each one above it, so all three modes are set
    // explicitly.
    for (const QString& folder : {home.path(), home.filePath("cfg"), config}) {
        if (!made || chmod(folder.toLocal8Bit().constData(), 0777) != 0)
            return QString();
    }
    return config;
}

// The two files a first start copies from the program folder into the user's folder.
constexpr char kIni[] = "Kestrapad.ini";
constexpr char kMenu[] = "Menu.dat";

}  // namespace

// Each slot points the environment at temporary folders, asks for the data folder and then checks
// both the returned path and what is on the disk. A slot ending in _data fills the rows for the
// slot of the same name, which runs once per row.
class TestModuleFolder : public QObject {
    Q_OBJECT

private slots:
    void ProgramFolderIsTheExecutablesFolder();
    void WritableProgramFolderHoldsTheData();
    void UnwritableProgramFolderSendsDataToConfig_data();
    void UnwritableProgramFolderSendsDataToConfig();
    void ChangeDirectoryTakesCp932Paths();
    void StartingCopyOfAReadOnlyInstall_data();
    void StartingCopyOfAReadOnlyInstall();
    void FailedStartingCopyIsToldAndTriedAgain();
};

void TestModuleFolder::ProgramFolderIsTheExecutablesFolder()
{
    // applicationDirPath() ends without a slash, GetModuleFolder() with one.
    QCOMPARE(QString::fromStdString(GetModuleFolder()), QCoreApplication::applicationDirPath() + "/");
}

void TestModuleFolder::WritableProgramFolderHoldsTheData()
{
    QTemporaryDir program;
    QTemporaryDir config;
    QVERIFY(program.isValid() && config.isValid());
    const QByteArray configHome = config.path().toUtf8();
    // A wrong choice would then show up as a kestrapad folder below this temporary one, where the
    // last check looks for it.
    ScopedEnv xdg("XDG_CONFIG_HOME", &configHome);

    QVERIFY(Write(program.filePath(kIni), "[Index]\r\n"));
    // Taken after the ini file is written, because that write moves the folder's time as well.
    const timespec before = ChangeTime(program.path());
    QCOMPARE(ChooseDataFolder(WithSlash(program.path())), WithSlash(program.path()));
    // Hidden entries are listed too, so a leftover file with a leading dot would count.
    QCOMPARE(QDir(program.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{kIni});
    const timespec after = ChangeTime(program.path());
    // Nanoseconds are compared as well, since the whole check can pass within one second.
    QVERIFY2(before.tv_sec == after.tv_sec && before.tv_nsec == after.tv_nsec,
             "the program folder was written to");
    QVERIFY(!QFileInfo::exists(config.filePath("kestrapad")));
}

void TestModuleFolder::UnwritableProgramFolderSendsDataToConfig_data()
{
    QTest::addColumn<QString>("unwritable");     // "read-only" for a fresh 0555 folder
    QTest::addColumn<QByteArray>("configHome");  // XDG_CONFIG_HOME, "<home>" for the home folder; empty: unset
    QTest::addColumn<QString>("expected");       // below the home folder

    // /proc/self/ takes no new files, even from root, whatever access() says.
    QTest::newRow("proc-folder-to-xdg-config") << "/proc/self" << QByteArray("<home>/cfg") << "cfg/kestrapad";
    // With the variable unset, the choice falls back to .config below HOME.
    QTest::newRow("proc-folder-to-home-config") << "/proc/self" << QByteArray() << ".config/kestrapad";
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    QTest::newRow("relative-xdg-config-ignored") << "/proc/self" << QByteArray("cfg") << ".config/kestrapad";
    QTest::newRow("read-only-folder-to-xdg-config") << "read-only" << QByteArray("<home>/cfg") << "cfg/kestrapad";
}

void TestModuleFolder::UnwritableProgramFolderSendsDataToConfig()
{
    QFETCH(QString, unwritable);
    QFETCH(QByteArray, configHome);
    QFETCH(QString, expected);

    QTemporaryDir program;
    QTemporaryDir home;
    QVERIFY(program.isValid() && home.isValid());
    const bool readOnly = unwritable == "read-only";
    // In the read-only row another user has to create cfg/kestrapad in here, which the private
    // mode of a QTemporaryDir would forbid.
    QVERIFY(chmod(home.path().toLocal8Bit().constData(), 0777) == 0);
    const QString folder = readOnly ? program.path() : unwritable;
    // Filled for the read-only row alone. Being declared after `program`, it is destroyed first,
    // so the folder is writable again when QTemporaryDir removes it.
    std::optional<ScopedReadOnly> locked;
    if (readOnly)
        locked.emplace(folder);

    const QByteArray homePath = home.path().toUtf8();
    // "<home>/cfg" becomes the real path below the home folder; "cfg" and the empty value have
    // nothing to replace and stay as they are.
    configHome.replace("<home>", homePath);
    ScopedEnv homeVariable("HOME", &homePath);
    ScopedEnv xdg("XDG_CONFIG_HOME", configHome.isEmpty() ? nullptr : &configHome);
    // A relative folder would be made here.
    ScopedCurrentDir inProgramFolder(program.path());

    // Root may write into a 0555 folder: that row asks as an unprivileged user.
    const QString chosen = readOnly ? ChosenAsUnprivileged(folder) : QString::fromStdString(ChooseDataFolder(WithSlash(folder)));
    QCOMPARE(chosen, home.filePath(expected) + "/");
    // Choosing the folder includes making it, with its parents: nothing here has created cfg or
    // .config.
    QVERIFY2(QFileInfo(home.filePath(expected)).isDir(), "the config folder was not made");
    // This folder is also the current directory, so the check covers both a leftover trial file
    // and a folder made from the relative "cfg".
    QVERIFY(QDir(program.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestModuleFolder::ChangeDirectoryTakesCp932Paths()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString japanese = folder.filePath(QString::fromUtf8("設定"));
    QVERIFY(QDir().mkpath(japanese));
    // Declared after `folder` so that its scope ends first, before the folder the test has changed
    // into is removed.
    ScopedCurrentDir restore;

    // The last four bytes spell the two kanji in CP932, while the name on disk is UTF-8, so the
    // call must convert to find it. The part before them works unchanged as long as it is ASCII,
    // which both encodings write alike.
    const QByteArray cp932 = folder.path().toUtf8() + "/\x90\xdd\x92\xe8";
    QVERIFY(ChangeDirectory(cp932.constData()));
    // The current path comes back with symbolic links resolved, so the expected one has to be
    // resolved too.
    QCOMPARE(QDir::currentPath(), QFileInfo(japanese).canonicalFilePath());
    QVERIFY(!ChangeDirectory((folder.path().toUtf8() + "/missing").constData()));
    // A failed change leaves the process where it was.
    QCOMPARE(QDir::currentPath(), QFileInfo(japanese).canonicalFilePath());
}

// A read-only install (the user cannot write the program folder) with an
// administrator's files beside it; `present` lists what the user's folder
// holds before the start ("link" a dangling symbolic link named Menu.dat).
void TestModuleFolder::StartingCopyOfAReadOnlyInstall_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("present");
    QTest::newRow("both-files-copied") << QStringList{kIni, kMenu} << QStringList();
    QTest::newRow("only-what-the-install-has") << QStringList{kIni} << QStringList();
    // Each file is decided by itself: settings that are already there do not keep the menu from
    // being copied.
    QTest::newRow("user-settings-kept-menu-copied") << QStringList{kIni, kMenu} << QStringList{kIni};
    QTest::newRow("user-files-kept") << QStringList{kIni, kMenu} << QStringList{kIni, kMenu};
    QTest::newRow("dangling-user-link-kept") << QStringList{kIni, kMenu} << QStringList{"link"};
}

void TestModuleFolder::StartingCopyOfAReadOnlyInstall()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, present);

    QTemporaryDir program;
    QTemporaryDir home;
    QVERIFY(program.isValid() && home.isValid());
    const QString config = SharedUserConfig(home);
    QVERIFY(!config.isEmpty());
    // The installed files have to be written before `locked` closes the folder, since the test
    // itself may run without root's rights.
    for (const QString& name : installed) {
        QVERIFY(Write(program.filePath(name), "admin " + name.toLatin1() + "\r\n"));
        // Readable for the unprivileged start, but with a mode the copy must not take over.
        QVERIFY(chmod(program.filePath(name).toLocal8Bit().constData(), 0444) == 0);
    }
    for (const QString& name : present) {
        // "link" stands for a kind of entry, not a file name. Its target resolves to
        // cfg/dotfiles/Menu.dat, which is never made, so a check that follows the link finds
        // nothing there.
        if (name == "link")
            QVERIFY(symlink("../dotfiles/Menu.dat", (config + "/" + kMenu).toLocal8Bit().constData()) == 0);
        else
            QVERIFY(Write(config + "/" + name, "user " + name.toLatin1() + "\r\n"));
    }
    const QByteArray configHome = home.filePath("cfg").toUtf8();
    ScopedEnv xdg("XDG_CONFIG_HOME", &configHome);
    ScopedReadOnly locked(program.path());

    QCOMPARE(ChosenAsUnprivileged(program.path()), config + "/");

    // Both names are checked in every row, the user's own files first. In
    // "user-settings-kept-menu-copied" the ini must still hold "user Kestrapad.ini", while the
    // menu holds "admin Menu.dat".
    for (const QString& name : {QString(kIni), QString(kMenu)}) {
        const QString path = config + "/" + name;
        if (present.contains(name)) {
            QCOMPARE(Bytes(path), "user " + name.toLatin1() + "\r\n");
        } else if (name == kMenu && present.contains("link")) {
            // isSymLink() looks at the link itself and exists() follows it, so together they hold
            // only while the link is still there and still dangling.
            QVERIFY2(QFileInfo(path).isSymLink() && !QFileInfo::exists(path), "the link was replaced");
        } else if (installed.contains(name)) {
            QCOMPARE(Bytes(path), "admin " + name.toLatin1() + "\r\n");
            // The user's copy is the user's to save: not the install's read-only mode.
            QVERIFY2(QFileInfo(path).permissions() & QFileDevice::WriteOwner, qPrintable(path));
        } else {
            // What the install lacks is not created, not even as an empty file.
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        }
    }
    // No temporary file of the copying may stay behind; the names begin with a dot, so they are
    // listed only with the Hidden flag.
    const QStringList leftOver = QDir(config).entryList(QDir::Files | QDir::Hidden | QDir::System)
                                     .filter(".kestrapad-save-");
    QVERIFY2(leftOver.isEmpty(), qPrintable(leftOver.join(' ')));
}

// The user's folder takes no new file (full, or read-only): each copy that
// failed is named with its reason, and the next start copies it.
void TestModuleFolder::FailedStartingCopyIsToldAndTriedAgain()
{
    QTemporaryDir program;
    QTemporaryDir home;
    QVERIFY(program.isValid() && home.isValid());
    const QString config = SharedUserConfig(home);
    // The child can still enter and search the folder, but every new file in it is refused.
    QVERIFY(!config.isEmpty() && chmod(config.toLocal8Bit().constData(), 0555) == 0);
    for (const char* name : {kIni, kMenu})
        QVERIFY(Write(program.filePath(name), QByteArray("admin ") + name + "\r\n"));
    const QByteArray configHome = home.filePath("cfg").toUtf8();
    ScopedEnv xdg("XDG_CONFIG_HOME", &configHome);
    ScopedReadOnly locked(program.path());

    std::string told;
    const int result = InChildProcess(
        true,
        [&](std::string& text) {
            std::vector<StartingCopyFailure> failures;
            text = ChooseDataFolder(WithSlash(program.path()), &failures);
            // Folder and failures are joined into one text, as in
            // "<folder>|Kestrapad.ini|<reason>|Menu.dat|<reason>".
            for (const StartingCopyFailure& failure : failures)
                text += std::string("|") + failure.FileName + "|" + failure.Reason;
            return 0;
        },
        told);
    QCOMPARE(result, 0);
    const QStringList parts = QString::fromStdString(told).split('|');
    // One part for the folder and two for each of the two failures; a failed copy stops neither
    // the other file nor the choice of the folder.
    QCOMPARE(parts.size(), 5);
    QCOMPARE(parts[0], config + "/");
    QCOMPARE(parts[1], QString(kIni));
    // The reason starts with the path of the copy, not of the installed file; the wording after
    // the colon is left open.
    QVERIFY2(parts[2].startsWith(config + "/" + kIni + ": "), qPrintable(parts[2]));
    QCOMPARE(parts[3], QString(kMenu));
    QVERIFY2(parts[4].startsWith(config + "/" + kMenu + ": "), qPrintable(parts[4]));

    // Only the cause is removed. The second start has to copy without being told of the first
    // one's failure.
    QVERIFY(chmod(config.toLocal8Bit().constData(), 0777) == 0);
    QCOMPARE(ChosenAsUnprivileged(program.path()), config + "/");
    QCOMPARE(Bytes(config + "/" + kIni), QByteArray("admin Kestrapad.ini\r\n"));
}

// No display is needed, but applicationDirPath() requires the core application object that this
// macro creates.
QTEST_GUILESS_MAIN(TestModuleFolder)
#include "tst_ModuleFolder.moc"
