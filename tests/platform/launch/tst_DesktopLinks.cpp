// SPDX-License-Identifier: MIT
#include "EntryIcons.h"
#include "LaunchFailure.h"
#include "LocalProcessLauncher.h"
#include "WindowSystem.h"
#include "TerminalChoice.h"

#include "ChildProcesses.h"
#include "ScopedCurrentDir.h"
#include "ScopedEnv.h"

#include <QtTest>

#include <cstring>

namespace {

// Takes the startup messages, as an X display does, and keeps their kinds.
class StartupRecorder : public NoWindowSystem {
public:
    // Answering true makes this recorder stand in for a display that accepts startup messages, so
    // the launcher's broadcasts can be observed without one.
    bool TakesStartupMessages() const override { return true; }
    void BroadcastStartupMessage(int, const std::string& message) override
    {
        // The kind is the text before the first colon, so a message beginning "new:" is kept as
        // "new". A message without a colon is kept whole, since find then gives npos and substr
        // takes everything.
        Messages << QString::fromStdString(message.substr(0, message.find(':')));
    }
    QStringList Kinds() const { return Messages; }

private:
    QStringList Messages;
};

constexpr int kStartTimeoutMs = 10000;
// The helper script spells this name out in its own text, so the two must change together or the
// record lands nowhere the tests look.
constexpr const char kMarkerVariable[] = "KESTRAPAD_TEST_MARKER";
// The rows of RefusesEntriesThatCannotStart_data repeat this name as literal text and must follow
// any change here.
constexpr const char kHelperName[] = "kestrapad-test-helper";
const QColor kIconColour(0x20, 0x80, 0xc0);
constexpr const char kThemeName[] = "kestrapad-test";

// Makes QIcon::fromTheme look in `folder` for `theme` alone, then puts back what was there.
class ScopedIconTheme {
public:
    // The old paths and name are saved in the initialisers, before the body replaces them, so the
    // destructor has the real previous state to put back.
    ScopedIconTheme(const QString& folder, const QString& theme)
        : savedPaths_(QIcon::themeSearchPaths()), savedName_(QIcon::themeName())
    {
        QIcon::setThemeSearchPaths({folder});
        QIcon::setThemeName(theme);
    }
    ~ScopedIconTheme()
    {
        QIcon::setThemeSearchPaths(savedPaths_);
        QIcon::setThemeName(savedName_);
    }
    // A copy would put the saved theme back a second time, possibly over one set in between.
    ScopedIconTheme(const ScopedIconTheme&) = delete;
    ScopedIconTheme& operator=(const ScopedIconTheme&) = delete;

private:
    QStringList savedPaths_;
    QString savedName_;
};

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

// Missing parent folders are created and an existing file is overwritten. The result of mkpath
// needs no check of its own, because open fails when the folder is not there.
bool WriteFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    // Closing flushes the content and gives up the write handle before anyone runs the file; Linux
    // refuses to execute a file that is still open for writing.
    file.close();
    if (executable)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

// Gives the values of one key in file order: with key "arg", the line "arg=two words" yields "two
// words". An empty argument survives as an empty string, because its line "arg=" is not itself
// empty. A missing file gives an empty list, the same as a key that never occurs.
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
    // The conditions run left to right and stop at the first failure: the temporary folder, then
    // the helper in it, then the work folder. A constructor cannot fail a test by itself, so the
    // outcome is kept for Ready(), which a test must verify before using anything else.
    LinkFixture()
        : ready_(folder_.isValid() && WriteFile(Bin(kHelperName), kHelperScript, true) && QDir().mkpath(Work())),
          path_("PATH", Bin("").toUtf8()), marker_(kMarkerVariable, Marker().toUtf8())
    {
    }

    bool Ready() const { return ready_; }
    QString Bin(const QString& name) const { return folder_.filePath("bin/" + name); }
    // The blank in the name is deliberate test data: it shows whether a Path value is taken whole,
    // both escaped as \s and written plainly.
    QString Work() const { return folder_.filePath("work folder"); }
    QString Marker() const { return folder_.filePath("marker"); }
    QString File(const QString& name) const { return folder_.filePath(name); }
    QString Folder() const { return folder_.path(); }
    // Resolves symbolic links, because the path the helper's pwd prints may spell the temporary
    // folder differently. The result is empty for a path that does not exist, so the folder must
    // be created first.
    QString Canonical(const QString& path) const { return QFileInfo(path).canonicalFilePath(); }

private:
    // Members are built in this order and destroyed in reverse. The folder must exist before
    // ready_ fills it and before the two variables name paths inside it, and it is deleted last.
    QTemporaryDir folder_;
    bool ready_;
    ScopedEnv path_;
    ScopedEnv marker_;
};

}  // namespace

// Qt Test runs a slot once for each row its _data twin adds, pairing them by name, and each run
// builds its own LinkFixture, so rows share no files. The starting tests launch a link and then
// read the record the helper left. The refusing test checks the reason, the startup messages and
// that no record appeared. The icon test starts nothing and looks at the picture it gets back.
class TestDesktopLinks : public QObject {
    Q_OBJECT

private slots:
    void StartsEntryInItsPath_data();
    void StartsEntryInItsPath();
    void RunsTerminalEntriesInATerminal_data();
    void RunsTerminalEntriesInATerminal();
    void RefusesEntriesThatCannotStart_data();
    void RefusesEntriesThatCannotStart();
    void ShowsTheIconOfWhatTheLinkNames_data();
    void ShowsTheIconOfWhatTheLinkNames();
};

void TestDesktopLinks::StartsEntryInItsPath_data()
{
    QTest::addColumn<QString>("entryName");    // where the .desktop file lies, in the fixture's folder
    QTest::addColumn<QByteArray>("linkTail");  // what the link carries after the entry's path
    QTest::addColumn<bool>("withPath");
    QTest::addColumn<QStringList>("arguments");

    // The Exec line also ends in %U, the code for files handed to the program. A link hands over
    // none, so the code vanishes and just two arguments remain.
    QTest::newRow("path-and-arguments") << "tool.desktop" << QByteArray() << true << QStringList{"one", "two words"};
    QTest::newRow("no-path-keeps-panel-folder") << "tool.desktop" << QByteArray() << false << QStringList{"one", "two words"};
    QTest::newRow("unquoted-entry-path-with-spaces") << "My Links/tool.desktop" << QByteArray() << true
                                                     << QStringList{"one", "two words"};
    // The launcher is given "<folder>/tool.desktop --extra", yet the arguments expected are still
    // those of the Exec line.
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
    // Declared after the fixture, so it is destroyed before the fixture deletes the folder that
    // contains this directory.
    ScopedCurrentDir inPanelFolder(panelFolder);

    QByteArray entry = "[Desktop Entry]\nType=Application\nName=Tool\nExec=" + QByteArray(kHelperName) +
                       " one \"two words\" %U\n";
    // In a desktop entry \s stands for a blank, so "work folder" is written as "work\sfolder" and
    // must be unescaped before the program's folder is set.
    if (withPath)
        entry += "Path=" + fixture.Work().toUtf8().replace(' ', "\\s") + "\n";
    const QString entryFile = fixture.File(entryName);
    QVERIFY(WriteFile(entryFile, entry));

    LocalProcessLauncher launcher(DisplayWindowSystem());
    QVERIFY(launcher.Launch((entryFile.toUtf8() + linkTail).constData()));
    // Another process writes the record, so its arrival has to be polled for. Once the file exists
    // it is complete and can be read straight away.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(fixture.Marker()), kStartTimeoutMs);
    QCOMPARE(RecordValues(fixture.Marker(), "arg"), arguments);
    const QString expectedFolder = withPath ? fixture.Work() : panelFolder;
    QCOMPARE(RecordValues(fixture.Marker(), "cwd"), QStringList{fixture.Canonical(expectedFolder)});
    // Path belongs to the started program alone; the launching process must still be in the folder
    // it was in before.
    QCOMPARE(QDir::currentPath(), panelFolder);
    // The waiting loop keeps processing events, which gives the launcher, still in scope, the
    // chance to collect the exited child.
    QTRY_VERIFY2_WITH_TIMEOUT(NoChildLeft(), "the exited program was not collected", kStartTimeoutMs);
}

void TestDesktopLinks::RunsTerminalEntriesInATerminal_data()
{
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<QString>("option");

    // The rows take the first and the last element of the launcher's own table, so they follow it
    // when terminals are added, and a search that stops short of the end fails the second row.
    const TerminalProgram& debian = kTerminalPrograms[0];
    const TerminalProgram& last = kTerminalPrograms[std::size(kTerminalPrograms) - 1];
    QTest::newRow("debian-alternative") << debian.Name << debian.ExecuteOption;
    QTest::newRow("last-known-terminal") << last.Name << last.ExecuteOption;
}

// The fake terminal is the recording helper itself, so its arguments show
// the command it was asked to run.
void TestDesktopLinks::RunsTerminalEntriesInATerminal()
{
    QFETCH(QString, terminal);
    QFETCH(QString, option);

    LinkFixture fixture;
    QVERIFY(fixture.Ready());
    // PATH holds nothing but bin/, so this is the one terminal that can be found, even for the
    // last name in the table.
    QVERIFY(WriteFile(fixture.Bin(terminal), kHelperScript, true));
    const QString entryFile = fixture.File("shell-tool.desktop");
    QVERIFY(WriteFile(entryFile, "[Desktop Entry]\nType=Application\nExec=" + QByteArray(kHelperName) +
                                     " -v\nTerminal=true\nPath=" + fixture.Work().toUtf8() + "\n"));

    LocalProcessLauncher launcher(DisplayWindowSystem());
    QVERIFY(launcher.Launch(entryFile.toUtf8().constData()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(fixture.Marker()), kStartTimeoutMs);
    // The words must arrive separately and in this order: the terminal's option, the program, then
    // its argument. A command joined into one string would show up as two values instead of three.
    QCOMPARE(RecordValues(fixture.Marker(), "arg"), (QStringList{option, kHelperName, "-v"}));
    QCOMPARE(RecordValues(fixture.Marker(), "cwd"), QStringList{fixture.Canonical(fixture.Work())});
    QTRY_VERIFY2_WITH_TIMEOUT(NoChildLeft(), "the exited program was not collected", kStartTimeoutMs);
}

void TestDesktopLinks::RefusesEntriesThatCannotStart_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("reason");

    const QString bad = kBadDesktopEntry;
    const QString notApp = kNotApplication;
    // strerror supplies the system's words at run time, so the comparison does not depend on one
    // fixed wording. Faults in the entry's own text carry no such part.
    const QString noProgram = QString(kNoProgram) + ": " + strerror(ENOENT);
    const QString noFolder = QString(kNoWorkFolder) + ": " + strerror(ENOENT);

    // Each would run the helper, or a terminal that is there, but for its one fault.
    QTest::newRow("no-entry-group") << QByteArray("Exec=kestrapad-test-helper\n") << bad;
    // The desktop group is complete here; what makes the entry bad is that another group comes
    // before it.
    QTest::newRow("entry-group-not-first") << QByteArray("[X-Extra]\n[Desktop Entry]\nType=Application\n"
                                                         "Exec=kestrapad-test-helper\n") << bad;
    QTest::newRow("no-type") << QByteArray("[Desktop Entry]\nExec=kestrapad-test-helper\n") << notApp;
    QTest::newRow("link-type") << QByteArray("[Desktop Entry]\nType=Link\nExec=kestrapad-test-helper\nURL=file:///\n") << notApp;
    // With no files given %F expands to nothing, which leaves no word to serve as the program.
    QTest::newRow("field-codes-only") << QByteArray("[Desktop Entry]\nType=Application\nExec=%F\n") << bad;
    QTest::newRow("unknown-field-code") << QByteArray("[Desktop Entry]\nType=Application\nExec=kestrapad-test-helper %x\n") << bad;
    // The program in Exec does exist, so the refusal has to come from TryExec alone.
    QTest::newRow("try-exec-missing") << QByteArray("[Desktop Entry]\nType=Application\nExec=kestrapad-test-helper\n"
                                                    "TryExec=kestrapad-no-such-program\n") << noProgram;
    QTest::newRow("missing-program") << QByteArray("[Desktop Entry]\nType=Application\nExec=kestrapad-no-such-program\n") << noProgram;
    // The terminal itself is installed by the test, so the missing program must be noticed before
    // a terminal is opened that could merely show an error and vanish.
    QTest::newRow("missing-program-in-terminal") << QByteArray("[Desktop Entry]\nType=Application\n"
                                                               "Exec=kestrapad-no-such-program\nTerminal=true\n") << noProgram;
    // This is the one row whose reason is the work folder, and so the one row that expects startup
    // messages.
    QTest::newRow("missing-path") << QByteArray("[Desktop Entry]\nType=Application\nExec=kestrapad-test-helper\n"
                                                "Path=/no/such/folder\n") << noFolder;
    QTest::newRow("unterminated-quote") << QByteArray("[Desktop Entry]\nType=Application\nExec=\"kestrapad-test-helper\n") << bad;
}

void TestDesktopLinks::RefusesEntriesThatCannotStart()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, reason);

    LinkFixture fixture;
    QVERIFY(fixture.Ready());
    // With a terminal present, the Terminal=true row can fail because of its program and not for
    // want of a terminal.
    QVERIFY(WriteFile(fixture.Bin(kTerminalPrograms[0].Name), kHelperScript, true));
    const QString entryFile = fixture.File("broken.desktop");
    // Made executable as file managers do: it still must not be run as a program.
    QVERIFY(WriteFile(entryFile, entry, true));

    // Declared before the launcher, so it outlives it.
    StartupRecorder windows;
    LocalProcessLauncher launcher(windows);
    const LaunchResult result = launcher.Launch(entryFile.toUtf8().constData());
    QVERIFY(!result);
    QCOMPARE(result.Reason, reason);
    // A sequence begun for a program that then did not start is ended at once.
    const QStringList begunAndEnded{"new", "remove"};
    // A missing work folder shows up after the startup sequence has begun, so "new" must be
    // followed by "remove". In the other rows the fault is found earlier and nothing may be
    // broadcast.
    QCOMPARE(windows.Kinds(), reason.startsWith(QString(kNoWorkFolder)) ? begunAndEnded : QStringList());
    // There is no waiting here: a refused launch must have collected any child before Launch
    // returns. With no child left, nothing can still write the marker, so the next check needs no
    // delay either.
    QVERIFY(NoChildLeft());
    QVERIFY(!QFile::exists(fixture.Marker()));
}

void TestDesktopLinks::ShowsTheIconOfWhatTheLinkNames_data()
{
    QTest::addColumn<QString>("link");  // in the fixture's folder, where %1 stands
    QTest::addColumn<bool>("shown");

    QTest::newRow("entry-file") << "%1/tool.desktop" << true;
    QTest::newRow("entry-unquoted-path-with-spaces-and-arguments") << "%1/My Links/tool.desktop -x" << true;
    QTest::newRow("program-unquoted-path-with-spaces") << "%1/My Apps/tool -x" << true;
    // "My  Apps" with two blanks is a different folder from "My Apps", so the path must be rebuilt
    // with the exact blanks of the link.
    QTest::newRow("program-unquoted-path-with-two-blanks") << "%1/My  Apps/tool -x" << true;
    QTest::newRow("program-quoted-path") << "\"%1/My Apps/tool\" -x" << true;
    // Without a folder in the link, the program is looked up on PATH and found as bin/tool.
    QTest::newRow("program-on-path") << "tool -x" << true;
    QTest::newRow("entry-hidden-by-try-exec") << "%1/hidden.desktop" << false;
    // The entry's Exec is "tool", for which the theme has an icon, yet none is expected: a missing
    // picture is not replaced by the program's icon.
    QTest::newRow("entry-picture-missing") << "%1/no-picture.desktop" << false;
    QTest::newRow("unterminated-quote") << "\"%1/My Apps/tool -x" << false;
}

// A program shows the icon theme's icon of its file name; the theme here is
// the fixture's, whose "tool" icon has the colour the entries' picture has.
void TestDesktopLinks::ShowsTheIconOfWhatTheLinkNames()
{
    QFETCH(QString, link);
    QFETCH(bool, shown);

    LinkFixture fixture;
    QVERIFY(fixture.Ready());
    // The picture is as large as the theme's Size=32 folder and the pixmap asked for below, so no
    // scaling can alter the colour.
    QImage picture(QSize(32, 32), QImage::Format_RGB32);
    picture.fill(kIconColour);
    const QString pictureFile = fixture.File("my icons/tool.png");
    QVERIFY(QDir().mkpath(QFileInfo(pictureFile).path()));
    QVERIFY(picture.save(pictureFile));
    const QString themeFolder = fixture.File("icons/" + QString(kThemeName));
    QVERIFY(QDir().mkpath(themeFolder + "/32x32/apps"));
    QVERIFY(picture.save(themeFolder + "/32x32/apps/tool.png"));
    // The index has to be on disk before the theme is selected below, because Qt learns from it
    // which subfolders hold icons.
    QVERIFY(WriteFile(themeFolder + "/index.theme", "[Icon Theme]\nName=Test\nDirectories=32x32/apps\n\n"
                                                    "[32x32/apps]\nSize=32\nType=Fixed\n"));
    ScopedIconTheme theme(fixture.File("icons"), kThemeName);

    const QByteArray icon = "Icon=" + pictureFile.toUtf8().replace(' ', "\\s") + "\n";
    // The localized key comes first and names a missing picture, so a reader that mistakes
    // Icon[ja] for Icon finds nothing and fails the rows expecting an icon.
    const QByteArray entry = "[Desktop Entry]\nType=Application\nExec=tool\nIcon[ja]=/no/such.png\n" + icon;
    QVERIFY(WriteFile(fixture.File("tool.desktop"), entry));
    QVERIFY(WriteFile(fixture.File("My Links/tool.desktop"), entry));
    // The picture named here exists; TryExec is the sole reason for the icon to be withheld.
    QVERIFY(WriteFile(fixture.File("hidden.desktop"), entry + "TryExec=kestrapad-no-such-program\n"));
    QVERIFY(WriteFile(fixture.File("no-picture.desktop"), "[Desktop Entry]\nExec=tool\nIcon=/no/such/picture.png\n"));
    for (const QString& program : {fixture.File("My Apps/tool"), fixture.File("My  Apps/tool"), fixture.Bin("tool")})
        QVERIFY(WriteFile(program, kHelperScript, true));

    // The temporary byte array lives until the end of this statement, so the pointer is valid for
    // the duration of the call.
    const QIcon found = ExtractIconA(link.arg(fixture.Folder()).toUtf8().constData());
    QCOMPARE(!found.isNull(), shown);
    // A non-null icon alone could be any picture, so the colour of its centre pixel shows that it
    // is the right one.
    if (shown)
        QCOMPARE(found.pixmap(QSize(32, 32)).toImage().pixelColor(16, 16), kIconColour);
}

// Icons and pixmaps need a GUI application object, which this macro creates. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDesktopLinks)
#include "tst_DesktopLinks.moc"
