/*
 * Checks how the program finds its own folder, picks the folder for its data and changes
 * directory. The data tests point the environment at temporary folders before calling
 * ChooseDataFolder, then check both the returned path and what is left on disk. Permissions,
 * environment and current directory go through scoped objects, so the order of declaration
 * matters: the last one declared is destroyed first.
 */
#include "ModuleFolder.h"

#include "RequiredTools.h"
#include "ScopedCurrentDir.h"
#include "ScopedEnv.h"
#include "Unprivileged.h"

#include <QtTest>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives write permission back so that QTemporaryDir can remove the folder.
class ScopedReadOnly {
public:
    // 0555 lets everyone list and enter the folder but gives nobody write permission, not even its
    // owner.
    explicit ScopedReadOnly(const QString& folder) : folder_(folder) { chmod(folder_.toUtf8().constData(), 0555); }
    ~ScopedReadOnly() { chmod(folder_.toUtf8().constData(), 0755); }

private:
    QString folder_;
};

std::string WithSlash(const QString& folder)
{
    return (folder + "/").toStdString();
}

}  // namespace

class TestModuleFolder : public QObject {
    Q_OBJECT

private slots:
    void ProgramFolderIsTheExecutablesFolder();
    void WritableProgramFolderHoldsTheData();
    void UnwritableProgramFolderSendsDataToConfig_data();
    void UnwritableProgramFolderSendsDataToConfig();
    void ChangeDirectoryTakesCp932Paths();
};

void TestModuleFolder::ProgramFolderIsTheExecutablesFolder()
{
    QCOMPARE(QString::fromStdString(GetModuleFolder()), QCoreApplication::applicationDirPath() + "/");
}

void TestModuleFolder::WritableProgramFolderHoldsTheData()
{
    QTemporaryDir program;
    QTemporaryDir config;
    QVERIFY(program.isValid() && config.isValid());
    const QByteArray configHome = config.path().toUtf8();
    // Points at an empty folder, so that a wrong choice shows up as a kestrapad folder there,
    // which the last check looks for.
    ScopedEnv xdg("XDG_CONFIG_HOME", &configHome);

    QCOMPARE(ChooseDataFolder(WithSlash(program.path())), WithSlash(program.path()));
    // Hidden is needed to notice a leftover whose name starts with a dot.
    QVERIFY2(QDir(program.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             "the write test left a file behind");
    QVERIFY(!QFileInfo::exists(config.filePath("kestrapad")));
}

void TestModuleFolder::UnwritableProgramFolderSendsDataToConfig_data()
{
    QTest::addColumn<QString>("unwritable");     // "read-only" for a fresh 0555 folder
    QTest::addColumn<QByteArray>("configHome");  // XDG_CONFIG_HOME, "<home>" for the home folder; empty: unset
    QTest::addColumn<QString>("expected");       // below the home folder

    // /proc/self/ takes no new files, even from root, whatever access() says.
    QTest::newRow("proc-folder-to-xdg-config") << "/proc/self" << QByteArray("<home>/cfg") << "cfg/kestrapad";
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

    const bool readOnly = unwritable == "read-only";
    // As root this process makes none of the checks further down: the row's result is what
    // PassesUnprivileged reports. Without setpriv the row fails if AllToolsRequired() says so, and
    // is skipped otherwise.
    if (readOnly && geteuid() == 0) {
        // Root writes into a 0555 folder anyway: the row runs as a user.
        if (!QFileInfo(kSetpriv).isExecutable()) {
            QVERIFY2(!AllToolsRequired(), "setpriv is not installed");
            QSKIP("setpriv is not installed");
        }
        QString output;
        QVERIFY2(PassesUnprivileged(output), qPrintable(output));
        return;
    }
    QTemporaryDir program;
    QTemporaryDir home;
    QVERIFY(program.isValid() && home.isValid());
    const QString folder = readOnly ? program.path() : unwritable;
    // Declared after program, so it is destroyed first and the folder is writable again when
    // QTemporaryDir removes it. It stays empty for the /proc/self rows.
    std::optional<ScopedReadOnly> locked;
    if (readOnly)
        locked.emplace(folder);

    const QByteArray homePath = home.path().toUtf8();
    // The rows cannot know the temporary path, so it is filled in here: with a home of /tmp/x,
    // "<home>/cfg" becomes /tmp/x/cfg, while "cfg" stays relative.
    configHome.replace("<home>", homePath);
    ScopedEnv homeVariable("HOME", &homePath);
    ScopedEnv xdg("XDG_CONFIG_HOME", configHome.isEmpty() ? nullptr : &configHome);
    // A relative folder would be made here.
    ScopedCurrentDir inProgramFolder(program.path());

    QCOMPARE(QString::fromStdString(ChooseDataFolder(WithSlash(folder))), home.filePath(expected) + "/");
    QVERIFY2(QFileInfo(home.filePath(expected)).isDir(), "the config folder was not made");
    // Catches both a relative "cfg" made in the current directory and a file left by a write test.
    QVERIFY(QDir(program.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestModuleFolder::ChangeDirectoryTakesCp932Paths()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString japanese = folder.filePath(QString::fromUtf8("設定"));
    QVERIFY(QDir().mkpath(japanese));
    ScopedCurrentDir restore;

    // The bytes 90 DD and 92 E8 are the two characters of the folder name in CP932. The part
    // before them is UTF-8, which reads the same in CP932 only while the temporary path is ASCII.
    const QByteArray cp932 = folder.path().toUtf8() + "/\x90\xdd\x92\xe8";
    QVERIFY(ChangeDirectory(cp932.constData()));
    QCOMPARE(QDir::currentPath(), QFileInfo(japanese).canonicalFilePath());
    QVERIFY(!ChangeDirectory((folder.path().toUtf8() + "/missing").constData()));
    // A failed change must leave the current directory where the successful one put it.
    QCOMPARE(QDir::currentPath(), QFileInfo(japanese).canonicalFilePath());
}

// applicationDirPath() needs an application object, but no GUI.
QTEST_GUILESS_MAIN(TestModuleFolder)
#include "tst_ModuleFolder.moc"
