// SPDX-License-Identifier: MIT
#include "LaunchFailure.h"
#include "LocalProcessLauncher.h"
#include "WindowSystem.h"

#include "ChildProcesses.h"
#include "ScopedCurrentDir.h"
#include "ScopedEnv.h"

#include <QtTest>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr const char kHelperName[] = "kestrapad-test-helper";
constexpr const char kMarkerName[] = "marker";
// The shell-syntax row touches ../extra from work/, and the garbage file touches extra from the
// folder itself. Both lead to the same path, whose absence proves that no shell ran the text.
constexpr const char kExtraMarkerName[] = "extra";

constexpr const char kMarkerVariable[] = "KESTRAPAD_TEST_MARKER";
// The helper reports "closed" when this is unset, so the answer means something just in the test
// that sets it.
constexpr const char kProbeFdVariable[] = "KESTRAPAD_TEST_PROBE_FD";
// The shell keeps its own descriptors from 10 up, so a probe below is ours.
constexpr int kShellFirstOwnFd = 10;

// Records where and how it was started (into the file the inherited
// environment names), then renames its record into place so that a poll
// never sees half of it. The probe is read first, before the shell opens
// anything, and with a builtin, which opens nothing.
constexpr const char kHelperScript[] = R"sh(#!/bin/sh
out="$KESTRAPAD_TEST_MARKER"
probe=closed
if [ -n "$KESTRAPAD_TEST_PROBE_FD" ] && [ -e "/proc/self/fd/$KESTRAPAD_TEST_PROBE_FD" ]; then probe=open; fi
{
  printf 'probe=%s\n' "$probe"
  printf 'cwd=%s\n' "$(pwd)"
  printf 'stdin=%s\n' "$(readlink /proc/$$/fd/0)"
  printf 'sid=%s\n' "$(cut -d' ' -f6 /proc/$$/stat)"
  for a in "$@"; do printf 'arg=%s\n' "$a"; done
} > "$out.part"
mv "$out.part" "$out"
)sh";

// Installs the helper as <folder>/<subfolder>/<name>, executable.
QString InstallHelper(const QString& folder, const QString& subfolder, const QString& name = kHelperName)
{
    // The subfolder may have several levels: "My Apps/x y" puts the helper at <folder>/My Apps/x
    // y/kestrapad-test-helper. An empty result means that the file could not be opened or written.
    const QString dir = folder + "/" + subfolder;
    QDir().mkpath(dir);
    QFile helper(dir + "/" + name);
    if (!helper.open(QIODevice::WriteOnly) || helper.write(kHelperScript) < 0)
        return {};
    // The file must not be open for writing when it is started, or Linux refuses to execute it.
    helper.close();
    helper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return helper.fileName();
}

QStringList ReadRecord(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Picks one key's values out of a record that was read once, in the order written. The text after
// the first "=" is kept as it stands, further equals signs included.
QStringList Values(const QStringList& record, const QString& key)
{
    QStringList values;
    for (const QString& line : record)
        if (line.startsWith(key + "="))
            values << line.mid(key.size() + 1);
    return values;
}

// What watching a started program holds must go once it is collected.
int OpenDescriptorCount()
{
    // Entries for pipes and sockets are links to names that are no real paths, and QDir lists such
    // links only with the System flag. The descriptor used for the listing may be counted too, but
    // equally in each call, so it cancels out when two counts are compared.
    const QDir descriptors("/proc/self/fd");
    return static_cast<int>(descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// Puts a pipe on this process's standard input for its life: under ctest the
// test's own stdin is /dev/null already, and a program that inherited it
// would look as if it had been given /dev/null.
class PipeOnStdin {
public:
    // If no pipe can be made, both members stay -1: the destructor then does nothing and IsPipe()
    // is false.
    PipeOnStdin()
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        Saved = dup(STDIN_FILENO);
        // Descriptor 0 now refers to the read end, so the original number can be closed. The write
        // end stays open, which keeps a reader of this stdin from seeing end of file.
        dup2(ends[0], STDIN_FILENO);
        close(ends[0]);
        WriteEnd = ends[1];
    }
    ~PipeOnStdin()
    {
        if (Saved >= 0) {
            dup2(Saved, STDIN_FILENO);
            close(Saved);
        }
        if (WriteEnd >= 0)
            close(WriteEnd);
    }
    // A copy would close the same descriptor numbers again, by then perhaps in use for something
    // else.
    PipeOnStdin(const PipeOnStdin&) = delete;
    PipeOnStdin& operator=(const PipeOnStdin&) = delete;

    bool IsPipe() const
    {
        // Checking WriteEnd first keeps a stdin that was a pipe all along from passing for the one
        // made here.
        struct stat status;
        return WriteEnd >= 0 && fstat(STDIN_FILENO, &status) == 0 && S_ISFIFO(status.st_mode);
    }

private:
    int Saved = -1;
    int WriteEnd = -1;
};

}  // namespace

// Each test installs a script or unusable files in a temporary folder, launches a command line and
// judges the outcome from outside: by the record the script renames into place, by the reason
// returned, and by whether a child is left over. The environment variables tell the script where
// to write and which descriptor to probe, so they must be set before Launch.
class TestLocalProcessLauncher : public QObject {
    Q_OBJECT

private slots:
    void StartsDetachedWithWordsAsArguments_data();
    void StartsDetachedWithWordsAsArguments();
    void FindsBareNameOnPath();
    void LeavesThePanelsDescriptorsBehind();
    void ReturnsFalseWhenNothingCanStart_data();
    void ReturnsFalseWhenNothingCanStart();
};

void TestLocalProcessLauncher::StartsDetachedWithWordsAsArguments_data()
{
    QTest::addColumn<QString>("subfolder");
    QTest::addColumn<QByteArray>("arguments");  // code page 932, after the program
    QTest::addColumn<bool>("quoteProgram");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("quotes-and-escapes") << "bin" << QByteArray(R"(plain 'single q' "double \"q\"" esc\ aped)") << false
                                        << QStringList{"plain", "single q", "double \"q\"", "esc aped"};
    // Every operator must arrive as an ordinary word. Splitting happens at blanks alone, so
    // $(touch ../extra) becomes the two arguments "$(touch" and "../extra)", and $HOME is not
    // expanded.
    QTest::newRow("shell-syntax-stays-text")
        << "bin" << QByteArray("; touch ../extra | sh && touch ../extra $(touch ../extra) `touch ../extra` > ../extra $HOME")
        << false
        << QStringList{";", "touch", "../extra", "|", "sh", "&&", "touch", "../extra", "$(touch", "../extra)",
                       "`touch", "../extra`", ">", "../extra", "$HOME"};
    // The subfolder itself ends in "x y", so the unquoted program path has two blanks to be joined
    // across before -x begins the arguments.
    QTest::newRow("unquoted-path-with-spaces") << "My Apps/x y" << QByteArray("-x") << false << QStringList{"-x"};
    QTest::newRow("quoted-path-with-spaces") << "My Apps" << QByteArray("'a b'") << true << QStringList{"a b"};
    // The four bytes are two characters in the code page of the line; the program has to receive
    // the same characters as UTF-8.
    QTest::newRow("cp932-arguments-as-utf8") << "bin" << QByteArray("\x88\xf8\x90\x94") << false
                                             << QStringList{QString::fromUtf8("引数")};
}

void TestLocalProcessLauncher::StartsDetachedWithWordsAsArguments()
{
    QFETCH(QString, subfolder);
    QFETCH(QByteArray, arguments);
    QFETCH(bool, quoteProgram);
    QFETCH(QStringList, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString helper = InstallHelper(folder.path(), subfolder);
    QVERIFY(!helper.isEmpty());
    const QString workDir = folder.filePath("work");
    QVERIFY(QDir().mkpath(workDir));
    ScopedCurrentDir inWorkDir(workDir);

    const QString marker = folder.filePath(kMarkerName);
    ScopedEnv markerVariable(kMarkerVariable, marker.toUtf8());
    const QByteArray program = helper.toUtf8();
    const QByteArray line = (quoteProgram ? "\"" + program + "\"" : program) + " " + arguments;
    LocalProcessLauncher launcher(DisplayWindowSystem());
    {
        // The pipe needs to be in place just while the program is started, as a child takes over
        // its descriptors at that moment. The inner block puts the real stdin back before the
        // waiting begins.
        const PipeOnStdin panelStdin;
        QVERIFY(panelStdin.IsPipe());
        QVERIFY(launcher.Launch(line.constData()));
    }

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), kStartTimeoutMs);
    const QStringList record = ReadRecord(marker);
    QCOMPARE(Values(record, "arg"), expected);
    QCOMPARE(Values(record, "cwd"), QStringList{QFileInfo(workDir).canonicalFilePath()});
    QCOMPARE(Values(record, "stdin"), QStringList{"/dev/null"});
    // The session id is the sixth field of the stat line. Cutting at blanks finds it because the
    // helper's name, which stands in an earlier field, has no blank.
    const QStringList sid = Values(record, "sid");
    // Checked before first() is called, which must not be used on an empty list.
    QCOMPARE(sid.size(), 1);
    QVERIFY2(sid.first().toLong() != getsid(0), "the program shares the panel's session");
    QVERIFY2(!QFile::exists(folder.filePath(kExtraMarkerName)), "something besides the program ran");
    QTRY_VERIFY2_WITH_TIMEOUT(NoChildLeft(), "the exited program was not collected", kStartTimeoutMs);
}

void TestLocalProcessLauncher::FindsBareNameOnPath()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(!InstallHelper(folder.path(), "bin").isEmpty());
    // The old PATH is kept behind the new folder because this helper calls readlink, cut and mv
    // without setting a PATH of its own.
    ScopedEnv path("PATH", folder.filePath("bin").toUtf8() + ":" + qgetenv("PATH"));
    ScopedCurrentDir inFolder(folder.path());
    const QString marker = folder.filePath(kMarkerName);
    ScopedEnv markerVariable(kMarkerVariable, marker.toUtf8());

    // Counted before the launcher exists, so whatever it opens and fails to give back shows up in
    // the comparison at the end.
    const int openBefore = OpenDescriptorCount();
    LocalProcessLauncher launcher(DisplayWindowSystem());
    QVERIFY(launcher.Launch((QByteArray(kHelperName) + " found").constData()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), kStartTimeoutMs);
    QCOMPARE(Values(ReadRecord(marker), "arg"), QStringList{"found"});
    QTRY_VERIFY2_WITH_TIMEOUT(NoChildLeft(), "the exited program was not collected", kStartTimeoutMs);
    // The launcher is still alive here, so its descriptors must be released when the program is
    // collected and not merely when the launcher is destroyed.
    QTRY_COMPARE_WITH_TIMEOUT(OpenDescriptorCount(), openBefore, kStartTimeoutMs);
}

// A descriptor the panel holds without close-on-exec, as the display
// connection may be, must not reach the program.
void TestLocalProcessLauncher::LeavesThePanelsDescriptorsBehind()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString helper = InstallHelper(folder.path(), "bin");
    QVERIFY(!helper.isEmpty());
    // Opened without O_CLOEXEC, so exec would hand it on unless the launcher keeps it back.
    const int held = open("/dev/null", O_RDONLY);
    // It must lie above the standard streams, which a program does get, and below the shell's own
    // descriptors, which would make the probe say "open" wrongly.
    QVERIFY(held > STDERR_FILENO && held < kShellFirstOwnFd);
    const QString marker = folder.filePath(kMarkerName);
    ScopedEnv markerVariable(kMarkerVariable, marker.toUtf8());
    ScopedEnv probeVariable(kProbeFdVariable, QByteArray::number(held));

    LocalProcessLauncher launcher(DisplayWindowSystem());
    // The outcome is stored and checked after the close, because a failing QVERIFY returns at once
    // and would leave the descriptor open for the tests that follow.
    const bool launched = launcher.Launch(helper.toUtf8().constData()).Started;
    close(held);
    QVERIFY(launched);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), kStartTimeoutMs);
    QCOMPARE(Values(ReadRecord(marker), "probe"), QStringList{"closed"});
    QTRY_VERIFY2_WITH_TIMEOUT(NoChildLeft(), "the exited program was not collected", kStartTimeoutMs);
}

void TestLocalProcessLauncher::ReturnsFalseWhenNothingCanStart_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");  // what the user reads, the system's words after a colon

    const QString noFile = QString(kNoProgram) + ": " + strerror(ENOENT);
    QTest::newRow("missing-path") << QByteArray("./no/such/tool -x") << noFile;
    QTest::newRow("missing-bare-name") << QByteArray("kestrapad-no-such-program -x") << noFile;
    // Lines that cannot be parsed fail before the system is asked for anything, so their reason
    // has no colon and no system text.
    QTest::newRow("empty-line") << QByteArray("") << QString(kBadCommandLine);
    QTest::newRow("blank-line") << QByteArray("   ") << QString(kBadCommandLine);
    QTest::newRow("unterminated-quote") << QByteArray("./tool 'oops") << QString(kBadCommandLine);
    QTest::newRow("not-executable") << QByteArray("./plain-file") << QString(kNotExecutable) + ": " + strerror(EACCES);
    // A folder normally has its execute bits set, so checking those alone would let it through; it
    // needs a reason of its own.
    QTest::newRow("folder") << QByteArray("./bin") << QString(kIsFolder) + ": " + strerror(EISDIR);
    QTest::newRow("executable-without-format") << QByteArray("./garbage")
                                               << QString(kNoExecFormat) + ": " + strerror(ENOEXEC);
}

void TestLocalProcessLauncher::ReturnsFalseWhenNothingCanStart()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir("bin"));
    QFile plain(folder.filePath("plain-file"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    // If a shell were given this text, it would create the extra marker that the last check looks
    // for.
    plain.write("touch extra\n");
    plain.close();
    plain.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Without a "#!" line execvp would hand this to /bin/sh; we must not.
    QVERIFY(QFile::copy(plain.fileName(), folder.filePath("garbage")));
    // QFile::copy carries the permissions over, so the copy starts without the execute bit. It is
    // set here so that the launch gets as far as the format of the file.
    QVERIFY(QFile(folder.filePath("garbage")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ScopedCurrentDir inFolder(folder.path());

    LocalProcessLauncher launcher(DisplayWindowSystem());
    const LaunchResult result = launcher.Launch(line.constData());
    QVERIFY(!result);
    QCOMPARE(result.Reason, reason);
    // Checked without waiting: when Launch reports failure, a child that could not execute the
    // file must already be collected.
    QVERIFY(NoChildLeft());
    QVERIFY(!QFile::exists(folder.filePath(kExtraMarkerName)));
}

// Collecting exited programs may depend on events, so the tests get an application object with an
// event loop, but one that needs no display.
QTEST_GUILESS_MAIN(TestLocalProcessLauncher)
#include "tst_LocalProcessLauncher.moc"
