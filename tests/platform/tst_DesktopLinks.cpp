/*
 * Starts real programs through desktop entries and checks what they were given. Each test builds a
 * LinkFixture, a temporary folder with a small helper script and a PATH narrowed to that folder's
 * bin/, writes a .desktop file into it and hands its path to LocalProcessLauncher. The helper
 * writes its folder and arguments to a marker file, which the test waits for and reads with
 * RecordValues(). Refused entries must leave neither a marker nor a child process. The last test
 * checks the picture an entry names as its icon.
 */
#include "DesktopEntry.h"
#include "EntryIcons.h"
#include "LocalProcessLauncher.h"

#include "ChildProcesses.h"
#include "ScopedCurrentDir.h"
#include "ScopedEnv.h"

#include <QtTest>


namespace {

// An upper limit for a slow machine; the waiting ends as soon as the condition holds.
constexpr int kStartTimeoutMs = 10000;
constexpr const char kMarkerVariable[] = "KESTRAPAD_TEST_MARKER";
constexpr const char kHelperName[] = "kestrapad-test-helper";
const QColor kIconColour(0x20, 0x80, 0xc0);

// Records where it runs and its arguments into the file the environment
// names, then renames the record into place so that a poll never sees half
// of it. It brings its own PATH, since tests narrow the launcher's.
constexpr const char kHelperScript[] = R"sh(#!/bin/sh
PATH=/usr/bin:/bin
out="$KESTRAPAD_TEST_MARKER"
{
  printf 'cwd=%s\n' "$(pwd)"
  for a in "$@"; do printf 'arg=%s\n' "$a"; done
} > "$out.part"
mv "$out.part" "$out"
)sh";

// Creates missing folders on the way, so callers can name a file in a subfolder directly.
bool WriteFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    // Closed before the script can be started: Linux refuses to execute a file that is still open
    // for writing.
    file.close();
    if (executable)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

// Returns the values of all lines "key=value" in their order, so "arg" gives the arguments as the
// helper received them. A file that cannot be opened gives an empty list.
QStringList RecordValues(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList values;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
        if (line.startsWith(key + "="))
            values << line.mid(key.size() + 1);
    return values;
}

// A fresh folder with the helper in bin/, a work/ folder and the marker's
// place; the launcher finds programs on bin/ alone.
class LinkFixture {
public:
    // A constructor cannot use QVERIFY, so the outcome of the preparation is kept for Ready(),
    // which tests check before going on.
    LinkFixture()
        : ready_(folder_.isValid() && WriteFile(Bin(kHelperName), kHelperScript, true) && QDir().mkpath(Work())),
          path_("PATH", Bin("").toUtf8()), marker_(kMarkerVariable, Marker().toUtf8())
    {
    }

    bool Ready() const { return ready_; }
    QString Bin(const QString& name) const { return folder_.filePath("bin/" + name); }
    // The space in the name puts the handling of Path values to the test.
    QString Work() const { return folder_.filePath("work folder"); }
    QString Marker() const { return folder_.filePath("marker"); }
    QString File(const QString& name) const { return folder_.filePath(name); }
    // The shell may print its folder with symbolic links resolved, so expected folders are
    // resolved as well. A path that does not exist gives an empty string.
    QString Canonical(const QString& path) const { return QFileInfo(path).canonicalFilePath(); }

private:
    // Must stay the first member: members are initialised in the order of declaration and the
    // others build their values from this folder. It is also destroyed last.
    QTemporaryDir folder_;
    bool ready_;
    ScopedEnv path_;
    ScopedEnv marker_;
};

}  // namespace

class TestDesktopLinks : public QObject {
    Q_OBJECT

private slots:
    void StartsEntryInItsPath_data();
    void StartsEntryInItsPath();
    void RunsTerminalEntriesInATerminal_data();
    void RunsTerminalEntriesInATerminal();
    void RefusesEntriesThatCannotStart_data();
    void RefusesEntriesThatCannotStart();
    void ShowsTheEntrysIcon();
};

void TestDesktopLinks::StartsEntryInItsPath_data()
{
    QTest::addColumn<QString>("entryName");    // where the .desktop file lies, in the fixture's folder
    QTest::addColumn<QByteArray>("linkTail");  // what the link carries after the entry's path
    QTest::addColumn<bool>("withPath");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("path-and-arguments") << "tool.desktop" << QByteArray() << true << QStringList{"one", "two words"};
    // Without a Path the program starts in the folder the launcher itself runs in.
    QTest::newRow("no-path-keeps-panel-folder") << "tool.desktop" << QByteArray() << false << QStringList{"one", "two words"};
    // The link holds the path with its space and no quotes, so it cannot simply be cut at the
    // first space.
    QTest::newRow("unquoted-entry-path-with-spaces") << "My Links/tool.desktop" << QByteArray() << true
                                                     << QStringList{"one", "two words"};
    QTest::newRow("words-after-entry-not-passed") << "tool.desktop" << QByteArray(" --extra") << true
                                                  << QStringList{"one", "two words"};
}

void TestDesktopLinks::StartsEntryInItsPath()
{
    QFETCH(QString, entryName);
    QFETCH(QByteArray, linkTail);
    QFETCH(bool, withPath);
    QFETCH(QStringList, arguments);

    LinkFixture fixture;
    QVERIFY(fixture.Ready());
    const QString panelFolder = fixture.File("panel");
    QVERIFY(QDir().mkpath(panelFolder));
    ScopedCurrentDir inPanelFolder(panelFolder);

    QByteArray entry = "[Desktop Entry]\nType=Application\nName=Tool\nExec=" + QByteArray(kHelperName) +
                       " one \"two words\" %U\n";
    // Spaces are written as \s, the string escape the parser has to undo.
    if (withPath)
        entry += "Path=" + fixture.Work().toUtf8().replace(' ', "\\s") + "\n";
    const QString entryFile = fixture.File(entryName);
    QVERIFY(WriteFile(entryFile, entry));

    LocalProcessLauncher launcher;
    QVERIFY(launcher.Launch((entryFile.toUtf8() + linkTail).constData()));
    // Launch() does not wait for the program to finish, so the marker has to be polled for.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(fixture.Marker()), kStartTimeoutMs);
    QCOMPARE(RecordValues(fixture.Marker(), "arg"), arguments);
    const QString expectedFolder = withPath ? fixture.Work() : panelFolder;
    QCOMPARE(RecordValues(fixture.Marker(), "cwd"), QStringList{fixture.Canonical(expectedFolder)});
    // The entry's Path is meant for the program alone; the launcher's own folder must be
    // unchanged.
    QCOMPARE(QDir::currentPath(), panelFolder);
    // The helper can still be running for a moment after its marker appears, hence another wait.
    QTRY_VERIFY2_WITH_TIMEOUT(NoChildLeft(), "the exited program was not collected", kStartTimeoutMs);
}

void TestDesktopLinks::RunsTerminalEntriesInATerminal_data()
{
    QTest::addColumn<QString>("terminal");

    QTest::newRow("debian-alternative") << kTerminalEmulator;
    // Only the terminal named by the row is placed in bin/, so in this row the first choice cannot
    // be found.
    QTest::newRow("xterm-fallback") << kFallbackTerminal;
}

// The fake terminal is the recording helper itself, so its arguments show
// the command it was asked to run.
void TestDesktopLinks::RunsTerminalEntriesInATerminal()
{
    QFETCH(QString, terminal);

    LinkFixture fixture;
    QVERIFY(fixture.Ready());
    QVERIFY(WriteFile(fixture.Bin(terminal), kHelperScript, true));
    const QString entryFile = fixture.File("shell-tool.desktop");
    QVERIFY(WriteFile(entryFile, "[Desktop Entry]\nExec=" + QByteArray(kHelperName) + " -v\nTerminal=true\nPath=" +
                                     fixture.Work().toUtf8() + "\n"));

    LocalProcessLauncher launcher;
    QVERIFY(launcher.Launch(entryFile.toUtf8().constData()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(fixture.Marker()), kStartTimeoutMs);
    // The fake terminal records the command without running it: the option first, then the program
    // and its argument.
    QCOMPARE(RecordValues(fixture.Marker(), "arg"), (QStringList{kTerminalExecuteOption, kHelperName, "-v"}));
    QCOMPARE(RecordValues(fixture.Marker(), "cwd"), QStringList{fixture.Canonical(fixture.Work())});
    QTRY_VERIFY2_WITH_TIMEOUT(NoChildLeft(), "the exited program was not collected", kStartTimeoutMs);
}

void TestDesktopLinks::RefusesEntriesThatCannotStart_data()
{
    QTest::addColumn<QByteArray>("entry");

    QTest::newRow("no-entry-group") << QByteArray("Exec=kestrapad-test-helper\n");
    QTest::newRow("no-exec") << QByteArray("[Desktop Entry]\nType=Link\nURL=file:///\n");
    QTest::newRow("field-codes-only") << QByteArray("[Desktop Entry]\nExec=%F\n");
    QTest::newRow("missing-program") << QByteArray("[Desktop Entry]\nExec=kestrapad-no-such-program\n");
    // The program exists here; the folder alone is what stops the start.
    QTest::newRow("missing-path") << QByteArray("[Desktop Entry]\nExec=kestrapad-test-helper\nPath=/no/such/folder\n");
    QTest::newRow("unterminated-quote") << QByteArray("[Desktop Entry]\nExec=\"kestrapad-test-helper\n");
}

void TestDesktopLinks::RefusesEntriesThatCannotStart()
{
    QFETCH(QByteArray, entry);

    LinkFixture fixture;
    QVERIFY(fixture.Ready());
    const QString entryFile = fixture.File("broken.desktop");
    // Made executable as file managers do: it still must not be run as a program.
    QVERIFY(WriteFile(entryFile, entry, true));

    LocalProcessLauncher launcher;
    // The failure must be known by the time Launch() returns, even for a missing program or
    // folder.
    QVERIFY(!launcher.Launch(entryFile.toUtf8().constData()));
    // Checked without waiting, so a failed start may not leave a child behind to be collected
    // later.
    QVERIFY(NoChildLeft());
    QVERIFY(!QFile::exists(fixture.Marker()));
}

void TestDesktopLinks::ShowsTheEntrysIcon()
{
    LinkFixture fixture;
    QVERIFY(fixture.Ready());
    QImage picture(QSize(32, 32), QImage::Format_RGB32);
    picture.fill(kIconColour);
    const QString pictureFile = fixture.File("my icons/tool.png");
    QVERIFY(QDir().mkpath(QFileInfo(pictureFile).path()));
    QVERIFY(picture.save(pictureFile));
    const QString entryFile = fixture.File("tool.desktop");
    // The localised key names a picture that does not exist and comes first, so using it would
    // give no icon.
    QVERIFY(WriteFile(entryFile, "[Desktop Entry]\nExec=tool\nIcon[ja]=/no/such.png\nIcon=" +
                                     pictureFile.toUtf8().replace(' ', "\\s") + "\n"));

    const QIcon icon = ExtractIconA(entryFile.toUtf8().constData());
    QVERIFY2(!icon.isNull(), "the entry's Icon picture was not loaded");
    const QImage shown = icon.pixmap(QSize(32, 32)).toImage();
    QCOMPARE(shown.pixelColor(16, 16), kIconColour);

    // The same file is rewritten, so an icon remembered from the first call would be noticed.
    QVERIFY(WriteFile(entryFile, "[Desktop Entry]\nExec=tool\nIcon=/no/such/picture.png\n"));
    QVERIFY(ExtractIconA(entryFile.toUtf8().constData()).isNull());
}

// Icons and pixmaps need a GUI application object, so the macro without one would not do here.
QTEST_MAIN(TestDesktopLinks)
#include "tst_DesktopLinks.moc"
