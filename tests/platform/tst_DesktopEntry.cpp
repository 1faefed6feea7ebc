/*
 * Checks how the text of a desktop entry becomes the command to run, without starting any program.
 * ParseDesktopEntry() takes the keys out of the text and undoes the file's string escapes;
 * SplitExec() then cuts the Exec value into arguments, dealing with quotes and field codes.
 * EntryCommand() builds on that and puts a terminal in front when the entry asks for one. The
 * tests follow the same path, most of them as tables of rows, and the refusals show up as empty
 * optionals.
 */
#include "DesktopEntry.h"

#include <QtTest>

using Words = QStringList;

namespace {

// A QStringList lets QCOMPARE print the argument that differs. The bytes are taken as UTF-8.
Words ToWords(const std::vector<std::string>& arguments)
{
    Words words;
    for (const std::string& argument : arguments)
        words << QString::fromStdString(argument);
    return words;
}

}  // namespace

class TestDesktopEntry : public QObject {
    Q_OBJECT

private slots:
    void SplitsExec_data();
    void SplitsExec();
    void RefusesExecWithoutProgram_data();
    void RefusesExecWithoutProgram();
    void ReadsEntryGroupKeys_data();
    void ReadsEntryGroupKeys();
    void RefusesTextWithoutEntryGroup();
    void BuildsTerminalCommand_data();
    void BuildsTerminalCommand();
    void ChoosesTerminal();
    void RecognisesDesktopFileNames_data();
    void RecognisesDesktopFileNames();
};

// Each Exec is written as it stands in the file, so both escape levels show.
void TestDesktopEntry::SplitsExec_data()
{
    QTest::addColumn<QString>("line");  // the whole line in the file
    QTest::addColumn<Words>("arguments");

    QTest::newRow("plain-words") << "Exec=tool -a  b" << Words{"tool", "-a", "b"};
    // A field code standing alone takes its whole word with it and leaves no empty argument
    // behind.
    QTest::newRow("lone-field-codes-vanish") << "Exec=tool %f %F %u %U %d %D %n %N %i %c %k %v %m -x"
                                             << Words{"tool", "-x"};
    // Inside a word only the code goes: "--%u%U" is left as "--".
    QTest::newRow("field-code-inside-word") << "Exec=tool --file=%f --%u%U" << Words{"tool", "--file=", "--"};
    // The pair %% is used up first, so in "%%f" the f is plain text and not part of a code.
    QTest::newRow("percent-percent") << "Exec=tool 100%% %%f" << Words{"tool", "100%", "%f"};
    // Neither an unknown code nor a percent sign at the end of a word is an error; both stay as
    // written.
    QTest::newRow("unknown-code-stays") << "Exec=tool %z 50%" << Words{"tool", "%z", "50%"};
    QTest::newRow("quoted-spaces") << R"(Exec="/opt/My App/tool" "a b")" << Words{"/opt/My App/tool", "a b"};
    // Two passes are at work. In the file the first word has \\" in it; the string escapes make
    // that \" and the quoting rules make it a bare quote. Likewise four backslashes become two and
    // then one.
    QTest::newRow("quote-escapes") << R"(Exec=tool "q\\"q" "\\`id\\`" "\\$HOME" "back\\\\slash")"
                                   << Words{"tool", "q\"q", "`id`", "$HOME", R"(back\slash)"};
    // The first pass leaves \x, which is no escape within quotes, so the backslash stays.
    QTest::newRow("other-backslash-in-quotes-stays") << R"(Exec=tool "a\\xb")" << Words{"tool", R"(a\xb)"};
    // Since \s turns into a space before the splitting, it separates words outside quotes and is
    // kept as a space inside them.
    QTest::newRow("string-escapes-first") << R"(Exec=tool\sone "two\sthree" tab\t)"
                                          << Words{"tool", "one", "two three", "tab"};
    QTest::newRow("escaped-newline-separates") << R"(Exec=tool\na)" << Words{"tool", "a"};
    // An empty pair of quotes is an argument in its own right, unlike a field code that vanishes.
    QTest::newRow("empty-quotes-stay") << R"(Exec=tool "" x)" << Words{"tool", "", "x"};
    QTest::newRow("quotes-join-word") << R"(Exec=tool pre"mid dle"post)" << Words{"tool", "premid dlepost"};
    // No shell is involved: these characters are handed to the program as ordinary words.
    QTest::newRow("shell-syntax-is-text") << "Exec=tool ; touch x | sh $(id) > out"
                                          << Words{"tool", ";", "touch", "x", "|", "sh", "$(id)", ">", "out"};
    QTest::newRow("spaces-around-equals") << "Exec =  tool x  " << Words{"tool", "x"};
    QTest::newRow("utf8-passes") << "Exec=ツール \"引 数\"" << Words{"ツール", "引 数"};
}

void TestDesktopEntry::SplitsExec()
{
    QFETCH(QString, line);
    QFETCH(Words, arguments);

    // The row's line goes through the parser first, because SplitExec() expects a value whose
    // string escapes are already undone.
    const std::optional<DesktopEntry> entry = ParseDesktopEntry("[Desktop Entry]\n" + line.toStdString() + "\n");
    QVERIFY(entry);
    const std::optional<std::vector<std::string>> split = SplitExec(entry->Exec);
    QVERIFY(split);
    QCOMPARE(ToWords(*split), arguments);
}

void TestDesktopEntry::RefusesExecWithoutProgram_data()
{
    // These values go straight to SplitExec(), so only the quoting level applies and a backslash
    // is written once.
    QTest::addColumn<QString>("exec");

    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "   ";
    // Both codes vanish, which leaves no word to serve as the program.
    QTest::newRow("field-codes-only") << "%U %f";
    // There is an argument, but the program's name in front of it is empty.
    QTest::newRow("empty-quoted-program") << R"("" -x)";
    QTest::newRow("unterminated-quote") << R"(tool "a b)";
    // The backslash makes the last quote part of the text, so the quoted word never ends.
    QTest::newRow("escaped-closing-quote") << R"(tool "a\")";
}

void TestDesktopEntry::RefusesExecWithoutProgram()
{
    QFETCH(QString, exec);
    QVERIFY(!SplitExec(exec.toStdString()));
}

void TestDesktopEntry::ReadsEntryGroupKeys_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("terminal");

    QTest::newRow("all-keys") << QByteArray("[Desktop Entry]\nType=Application\nExec=tool\nPath=/srv/work\n"
                                            "Icon=tool-icon\nTerminal=true\n")
                              << "tool" << "/srv/work" << "tool-icon" << true;
    QTest::newRow("crlf-comments-and-blanks") << QByteArray("# made by hand\r\n\r\n[Desktop Entry]\r\n# note\r\n"
                                                            "Exec=tool\r\nTerminal=false\r\n")
                                              << "tool" << "" << "" << false;
    // The keys of the action group repeat those of the entry and must not overwrite them.
    QTest::newRow("other-groups-ignored")
        << QByteArray("[Desktop Entry]\nExec=tool\n[Desktop Action new]\nExec=other\nPath=/elsewhere\nTerminal=true\n")
        << "tool" << "" << "" << false;
    QTest::newRow("entry-group-after-another") << QByteArray("[X-Extra]\nExec=other\n[Desktop Entry]\nExec=tool\n")
                                               << "tool" << "" << "" << false;
    // The localised key comes first, so taking it for Icon would show in the result.
    QTest::newRow("localised-keys-ignored") << QByteArray("[Desktop Entry]\nExec=tool\nIcon[ja]=ja-icon\nIcon=icon\n")
                                            << "tool" << "" << "icon" << false;
    // Path and Icon carry the same string escapes as Exec: \s is a space and a doubled backslash a
    // single one.
    QTest::newRow("path-and-icon-escapes") << QByteArray("[Desktop Entry]\nExec=tool\nPath=/srv/my\\sfolder\n"
                                                         "Icon=/srv/a\\\\b.png\n")
                                           << "tool" << "/srv/my folder" << "/srv/a\\b.png" << false;
    QTest::newRow("terminal-only-true-counts") << QByteArray("[Desktop Entry]\nExec=tool\nTerminal=yes\n")
                                               << "tool" << "" << "" << false;
    QTest::newRow("line-without-equals-skipped") << QByteArray("[Desktop Entry]\nExec\nExec=tool\n")
                                                 << "tool" << "" << "" << false;
}

void TestDesktopEntry::ReadsEntryGroupKeys()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, exec);
    QFETCH(QString, path);
    QFETCH(QString, icon);
    QFETCH(bool, terminal);

    const std::optional<DesktopEntry> entry = ParseDesktopEntry(text.toStdString());
    QVERIFY(entry);
    QCOMPARE(QString::fromStdString(entry->Exec), exec);
    QCOMPARE(QString::fromStdString(entry->Path), path);
    QCOMPARE(QString::fromStdString(entry->Icon), icon);
    QCOMPARE(entry->Terminal, terminal);
}

void TestDesktopEntry::RefusesTextWithoutEntryGroup()
{
    // Exec appears before any group and inside an action group, and neither place counts as the
    // entry.
    QVERIFY(!ParseDesktopEntry("Exec=tool\n[Desktop Action x]\nExec=tool\n"));
    QVERIFY(!ParseDesktopEntry(""));
}

void TestDesktopEntry::BuildsTerminalCommand_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<Words>("command");

    QTest::newRow("no-terminal") << false << Words{"tool", "a b", "-x"};
    QTest::newRow("in-terminal") << true << Words{"term", kTerminalExecuteOption, "tool", "a b", "-x"};
}

void TestDesktopEntry::BuildsTerminalCommand()
{
    QFETCH(bool, terminal);
    QFETCH(Words, command);

    DesktopEntry entry;
    // The quoted space must survive as one argument and the %F must vanish, with and without a
    // terminal in front.
    entry.Exec = R"(tool "a b" %F -x)";
    entry.Terminal = terminal;
    const std::optional<std::vector<std::string>> built = EntryCommand(entry, "term");
    QVERIFY(built);
    QCOMPARE(ToWords(*built), command);

    // Terminal still has the row's value, so the second row is the one that could produce a
    // command made of the terminal alone.
    entry.Exec = "%f";
    QVERIFY2(!EntryCommand(entry, "term"), "an entry without a program must not start the bare terminal");
}

void TestDesktopEntry::ChoosesTerminal()
{
    // The callback answers whether a program can be found. With both available the first choice
    // wins; with none the fallback is returned all the same, so the result is never empty.
    QCOMPARE(ChooseTerminal([](const std::string&) { return true; }), std::string(kTerminalEmulator));
    QCOMPARE(ChooseTerminal([](const std::string&) { return false; }), std::string(kFallbackTerminal));
}

void TestDesktopEntry::RecognisesDesktopFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("desktop");

    QTest::newRow("entry") << "/usr/share/applications/tool.desktop" << true;
    // The suffix alone, with no name before it, is not taken for an entry.
    QTest::newRow("bare-suffix") << ".desktop" << false;
    // The suffix is matched with regard to case.
    QTest::newRow("other-case") << "tool.DESKTOP" << false;
    QTest::newRow("suffix-inside") << "tool.desktop.sh" << false;
    QTest::newRow("program") << "/usr/bin/tool" << false;
}

void TestDesktopEntry::RecognisesDesktopFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, desktop);
    QCOMPARE(IsDesktopFileName(name.toStdString()), desktop);
}

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_DesktopEntry.moc"
