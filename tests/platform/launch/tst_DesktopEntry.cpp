// SPDX-License-Identifier: MIT
#include "DesktopEntry.h"
#include "LocaleNames.h"
#include "TerminalChoice.h"

#include "ScopedEnv.h"

#include <QtTest>

using Words = QStringList;

namespace {

// Checks the path from a desktop entry's text to the program calls it leads to. ParseDesktopEntry
// turns text and a language list into a DesktopEntry, ExecArguments expands and splits its Exec
// value, and EntryCommand and EntryCommands add program lookup, terminal and files. A fake finder
// stands in for the program search, so results don't depend on what is installed. The locale
// functions that supply the language list are checked on their own. Parsing and running refuse
// separately: an entry may parse well and still give no command.
constexpr const char kEntryHeader[] = "[Desktop Entry]\nType=Application\n";
// The blank in the path matters: the %k rows pass only if the expanded path stays a single
// argument.
constexpr const char kEntryFile[] = "/srv/entries/my tool.desktop";
constexpr const char kFakeBin[] = "/fake/bin/";

Words ToWords(const std::vector<std::string>& arguments)
{
    Words words;
    for (const std::string& argument : arguments)
        words << QString::fromStdString(argument);
    return words;
}

std::vector<std::string> ToStrings(const Words& words)
{
    std::vector<std::string> strings;
    for (const QString& word : words)
        strings.push_back(word.toStdString());
    return strings;
}

// Finds the programs named in `present` in a fake folder.
ProgramFinder FinderOf(const Words& present)
{
    // The list is captured by value, so the finder remains usable after the caller's temporary
    // list is gone.
    return [present](const std::string& name) -> std::optional<std::string> {
        if (!present.contains(QString::fromStdString(name)))
            return std::nullopt;
        // A bare "tool" becomes "/fake/bin/tool", while a name with a slash, such as "/opt/tool",
        // is returned unchanged and must be listed in that full form.
        return name.find('/') == std::string::npos ? kFakeBin + name : name;
    };
}

// The entry of the lines after the header, as read from kEntryFile.
std::optional<DesktopEntry> EntryOf(const QByteArray& lines, const Words& languages = {})
{
    // The header already holds Type=Application, which EntryCommand demands, so rows give only the
    // lines they are about.
    std::optional<DesktopEntry> entry = ParseDesktopEntry(kEntryHeader + lines.toStdString(), ToStrings(languages));
    if (entry)
        entry->File = kEntryFile;
    return entry;
}

}  // namespace

// Each check but the last takes its rows from the _data slot of the same name; the last one
// changes environment variables step by step.
class TestDesktopEntry : public QObject {
    Q_OBJECT

private slots:
    void ExpandsAndSplitsExec_data();
    void ExpandsAndSplitsExec();
    void RefusesInvalidExec_data();
    void RefusesInvalidExec();
    void ReadsEntryGroupKeys_data();
    void ReadsEntryGroupKeys();
    void TakesTranslatedNameAndIcon_data();
    void TakesTranslatedNameAndIcon();
    void RefusesTextThatIsNoEntryFile_data();
    void RefusesTextThatIsNoEntryFile();
    void BuildsEntryCommand_data();
    void BuildsEntryCommand();
    void RefusesEntriesThatMayNotRun_data();
    void RefusesEntriesThatMayNotRun();
    void OpensFilesAsGLibDoes_data();
    void OpensFilesAsGLibDoes();
    void ListsLocaleVariants_data();
    void ListsLocaleVariants();
    void TakesUserLanguagesFromEnvironment();
};

// Each Exec is written as it stands in the file, so both escape levels show.
void TestDesktopEntry::ExpandsAndSplitsExec_data()
{
    QTest::addColumn<QByteArray>("lines");  // after the header
    QTest::addColumn<Words>("arguments");

    QTest::newRow("plain-words") << QByteArray("Exec=tool -a  b") << Words{"tool", "-a", "b"};
    // A code standing alone and expanding to nothing leaves no empty argument, unlike the quoted
    // one two rows below.
    QTest::newRow("file-and-deprecated-codes-vanish") << QByteArray("Exec=tool %f %F %u %U %d %D %n %N %v %m -x")
                                                      << Words{"tool", "-x"};
    // Only the code goes; the rest of the word stays, so "--%u%U" still gives "--".
    QTest::newRow("file-code-inside-word") << QByteArray("Exec=tool --file=%f --%u%U") << Words{"tool", "--file=", "--"};
    QTest::newRow("quoted-file-code-leaves-empty-argument") << QByteArray(R"(Exec=tool "%f" x)") << Words{"tool", "", "x"};
    // The percent sign made from "%%" is not read again, so "%%f" ends as the text "%f" and not as
    // a file code.
    QTest::newRow("percent-percent") << QByteArray("Exec=tool 100%% %%f") << Words{"tool", "100%", "%f"};
    // A percent sign is kept only as the very last character; before a blank it makes the Exec
    // invalid, as in "50% off".
    QTest::newRow("percent-ending-the-line-stays") << QByteArray("Exec=tool 100%") << Words{"tool", "100%"};
    // The icon's blank does not split it: %i gives exactly two arguments, "--icon" and the whole
    // name.
    QTest::newRow("icon-gives-two-arguments") << QByteArray("Exec=tool %i -x\nIcon=my icon") << Words{"tool", "--icon", "my icon", "-x"};
    QTest::newRow("no-icon-gives-nothing") << QByteArray("Exec=tool %i -x") << Words{"tool", "-x"};
    QTest::newRow("empty-icon-gives-nothing") << QByteArray("Exec=tool %i -x\nIcon=") << Words{"tool", "-x"};
    QTest::newRow("theme-icon-loses-its-ending") << QByteArray("Exec=tool %i\nIcon=tool.png") << Words{"tool", "--icon", "tool"};
    QTest::newRow("name") << QByteArray("Exec=tool --name=%c %c\nName=My 'Tool'") << Words{"tool", "--name=My 'Tool'", "My 'Tool'"};
    // The file holds "a\\b" in the name, which the string escapes reduce to "a\b". Quotes,
    // backquotes and $( ) in an expanded name are then plain text.
    QTest::newRow("name-with-shell-text") << QByteArray("Exec=tool %c\nName=$(id) \"a\\\\b\" `x`")
                                          << Words{"tool", "$(id) \"a\\b\" `x`"};
    QTest::newRow("no-name-gives-nothing") << QByteArray("Exec=tool %c -x") << Words{"tool", "-x"};
    QTest::newRow("entry-file") << QByteArray("Exec=tool %k") << Words{"tool", kEntryFile};
    // The name's own quotes must not close the quotes around the code; otherwise the title would
    // break apart at its blanks.
    QTest::newRow("codes-inside-double-quotes") << QByteArray("Exec=tool \"--title=%c: %k\"\nName=a \"b\" $c")
                                                << Words{"tool", QString("--title=a \"b\" $c: ") + kEntryFile};
    // The same holds for an apostrophe within single quotes: "it's" must not end the script
    // argument early.
    QTest::newRow("codes-inside-single-quotes") << QByteArray("Exec=sh -c 'tool \"$1\" %c' sh\nName=it's")
                                                << Words{"sh", "-c", "tool \"$1\" it's", "sh"};
    // A backslash is literal inside single quotes, so the quote after it closes them and %c stands
    // outside. An expander that took it for an escaped quote would treat the code as quoted.
    QTest::newRow("backslash-ends-single-quotes-before-a-code") << QByteArray("Exec=tool 'a\\' %c\nName=x y")
                                                                << Words{"tool", "a\\", "x y"};
    QTest::newRow("quoted-spaces") << QByteArray(R"(Exec="/opt/My App/tool" "a b")") << Words{"/opt/My App/tool", "a b"};
    QTest::newRow("single-quotes") << QByteArray("Exec=tool 'a b' 'c\\\\d' '$HOME'") << Words{"tool", "a b", R"(c\d)", "$HOME"};
    QTest::newRow("sh-c") << QByteArray("Exec=sh -c 'prog x'") << Words{"sh", "-c", "prog x"};
    // Two levels are undone in turn. The file's "back\\\\slash" becomes "back\\slash" by the
    // string escapes and "back\slash" by the quote rules.
    QTest::newRow("quote-escapes") << QByteArray(R"(Exec=tool "q\\"q" "\\`id\\`" "\\$HOME" "back\\\\slash")")
                                   << Words{"tool", "q\"q", "`id`", "$HOME", R"(back\slash)"};
    QTest::newRow("other-backslash-in-quotes-stays") << QByteArray(R"(Exec=tool "a\\xb")") << Words{"tool", R"(a\xb)"};
    // String escapes are undone before splitting, so an unquoted \s separates words, a quoted one
    // stays a blank, and the \t at the end adds no argument.
    QTest::newRow("string-escapes-first") << QByteArray(R"(Exec=tool\sone "two\sthree" tab\t)")
                                          << Words{"tool", "one", "two three", "tab"};
    QTest::newRow("escaped-newline-separates") << QByteArray(R"(Exec=tool\na)") << Words{"tool", "a"};
    // Unlike blank, tab and newline, a carriage return does not separate words.
    QTest::newRow("escaped-carriage-return-stays") << QByteArray(R"(Exec=tool a\rb)") << Words{"tool", "a\rb"};
    QTest::newRow("empty-quotes-stay") << QByteArray(R"(Exec=tool "" x)") << Words{"tool", "", "x"};
    QTest::newRow("quotes-join-word") << QByteArray(R"(Exec=tool pre"mid dle"post)") << Words{"tool", "premid dlepost"};
    QTest::newRow("shell-syntax-is-text") << QByteArray("Exec=tool ; touch x | sh $(id) > out")
                                          << Words{"tool", ";", "touch", "x", "|", "sh", "$(id)", ">", "out"};
    QTest::newRow("spaces-around-equals") << QByteArray("Exec =  tool x  ") << Words{"tool", "x"};
    QTest::newRow("utf8-passes") << QByteArray("Exec=ツール \"引 数\"") << Words{"ツール", "引 数"};
}

void TestDesktopEntry::ExpandsAndSplitsExec()
{
    QFETCH(QByteArray, lines);
    QFETCH(Words, arguments);

    const std::optional<DesktopEntry> entry = EntryOf(lines + "\n");
    QVERIFY(entry);
    const std::optional<std::vector<std::string>> split = ExecArguments(*entry);
    QVERIFY(split);
    // Comparing whole lists catches extra empty arguments as well as wrong text.
    QCOMPARE(ToWords(*split), arguments);
}

void TestDesktopEntry::RefusesInvalidExec_data()
{
    QTest::addColumn<QByteArray>("exec");

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("blank") << QByteArray("   ");
    // Nothing is left after expansion, so there is no program to start.
    QTest::newRow("field-codes-only") << QByteArray("%U %f");
    // Empty quotes do make an argument, but an empty one cannot serve as the program.
    QTest::newRow("empty-quoted-program") << QByteArray(R"("" -x)");
    QTest::newRow("unterminated-quote") << QByteArray(R"(tool "a b)");
    QTest::newRow("unterminated-single-quote") << QByteArray("tool 'a b");
    // After the string escapes the value reads tool "a\", where the last quote is escaped and the
    // string stays open.
    QTest::newRow("escaped-closing-quote") << QByteArray(R"(tool "a\\")");
    QTest::newRow("unknown-field-code") << QByteArray("tool %x");
    QTest::newRow("percent-before-blank") << QByteArray("tool 50% off");
    QTest::newRow("unknown-code-in-quotes") << QByteArray(R"(tool "%z")");
}

void TestDesktopEntry::RefusesInvalidExec()
{
    QFETCH(QByteArray, exec);

    const std::optional<DesktopEntry> entry = EntryOf("Exec=" + exec + "\n");
    // The parse has to succeed: a faulty Exec is reported only when its arguments are asked for.
    QVERIFY(entry);
    QVERIFY(!ExecArguments(*entry));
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
    // Comments and empty lines may come before the first group, headers and keys may be indented,
    // and the carriage return ending a line must not reach the value.
    QTest::newRow("crlf-comments-and-blanks") << QByteArray("# made by hand\r\n\r\n  [Desktop Entry]\r\n# note\r\n"
                                                            "  Exec=tool\r\nTerminal=false\r\n")
                                              << "tool" << "" << "" << false;
    // Keys of later groups must not leak in; otherwise the action's Exec, Path and Terminal would
    // replace the entry's own.
    QTest::newRow("other-groups-ignored")
        << QByteArray("[Desktop Entry]\nExec=tool\n[Desktop Action new]\nExec=other\nPath=/elsewhere\nTerminal=true\n")
        << "tool" << "" << "" << false;
    QTest::newRow("later-value-wins") << QByteArray("[Desktop Entry]\nExec=first\nExec=tool\n") << "tool" << "" << "" << false;
    QTest::newRow("path-and-icon-escapes") << QByteArray("[Desktop Entry]\nExec=tool\nPath=/srv/my\\sfolder\n"
                                                         "Icon=/srv/a\\\\b.png\n")
                                           << "tool" << "/srv/my folder" << "/srv/a\\b.png" << false;
    QTest::newRow("escaped-blank-at-end-kept") << QByteArray("[Desktop Entry]\nExec=tool\nPath=/srv/dir\\s\n")
                                               << "tool" << "/srv/dir " << "" << false;
    // Blanks after a value belong to it, so the path keeps its blank and tab. Terminal is laxer
    // and accepts "true " below.
    QTest::newRow("blanks-at-end-kept") << QByteArray("[Desktop Entry]\nExec=tool\nPath=/srv/dir \t\n")
                                        << "tool" << "/srv/dir \t" << "" << false;
    // An unknown escape keeps its backslash. Exec depends on this, because its quoting rules still
    // have to see it.
    QTest::newRow("unknown-escape-stays") << QByteArray("[Desktop Entry]\nExec=tool \\\"a\\\"\nPath=/a\\;b\n")
                                          << "tool \\\"a\\\"" << "/a\\;b" << "" << false;
    // A lone backslash at the end has nothing to escape and is dropped, while the rest of the
    // value is kept.
    QTest::newRow("backslash-ending-value-dropped") << QByteArray("[Desktop Entry]\nExec=tool\nPath=/srv\\\n")
                                                    << "tool" << "/srv" << "" << false;
    // A value that is not valid UTF-8 counts as missing without failing the whole parse. The bytes
    // C0 AF are an overlong form of "/", which UTF-8 forbids.
    QTest::newRow("value-not-utf8-missing") << QByteArray("[Desktop Entry]\nExec=tool \xff\nIcon=\xc0\xaf\n")
                                            << "" << "" << "" << false;
    QTest::newRow("terminal-one") << QByteArray("[Desktop Entry]\nExec=tool\nTerminal=1\n") << "tool" << "" << "" << true;
    QTest::newRow("terminal-trailing-blanks") << QByteArray("[Desktop Entry]\nExec=tool\nTerminal=true \n")
                                              << "tool" << "" << "" << true;
    // Apart from trailing blanks, "true" and "1" are the accepted forms here; "yes" and "True"
    // both read as false.
    QTest::newRow("terminal-other-words-false") << QByteArray("[Desktop Entry]\nExec=tool\nTerminal=yes\n")
                                                << "tool" << "" << "" << false;
    QTest::newRow("terminal-capitalised-false") << QByteArray("[Desktop Entry]\nExec=tool\nTerminal=True\n")
                                                << "tool" << "" << "" << false;
    // An ending is part of the file name in an absolute path, whereas the theme name "tool.png"
    // loses its ending in the Exec rows above.
    QTest::newRow("absolute-icon-keeps-ending") << QByteArray("[Desktop Entry]\nExec=tool\nIcon=/srv/tool.svg\n")
                                                << "tool" << "" << "/srv/tool.svg" << false;
    // A .jpg ending is left on even without a path.
    QTest::newRow("other-icon-ending-kept") << QByteArray("[Desktop Entry]\nExec=tool\nIcon=tool.jpg\n")
                                            << "tool" << "" << "tool.jpg" << false;
}

void TestDesktopEntry::ReadsEntryGroupKeys()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, exec);
    QFETCH(QString, path);
    QFETCH(QString, icon);
    QFETCH(bool, terminal);

    const std::optional<DesktopEntry> entry = ParseDesktopEntry(text.toStdString(), {});
    QVERIFY(entry);
    QCOMPARE(QString::fromStdString(entry->Exec), exec);
    QCOMPARE(QString::fromStdString(entry->Path), path);
    QCOMPARE(QString::fromStdString(entry->Icon), icon);
    QCOMPARE(entry->Terminal, terminal);
}

void TestDesktopEntry::TakesTranslatedNameAndIcon_data()
{
    QTest::addColumn<Words>("languages");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");

    QTest::newRow("untranslated") << Words{"C"} << "Tool" << "tool";
    // Each key searches the languages by itself: Name has a ja_JP form, while Icon has none and
    // falls back to ja.
    QTest::newRow("country-first") << Words{"ja_JP", "ja", "C"} << "ツール JP" << "tool-ja";
    QTest::newRow("language-when-no-country") << Words{"ja_KR", "ja", "C"} << "ツール" << "tool-ja";
    // Nothing is translated to de, so the next language in the list decides before the
    // untranslated value does.
    QTest::newRow("first-language-that-has-it") << Words{"de", "ja", "C"} << "ツール" << "tool-ja";
    // The French name is the single byte FF, which is not UTF-8, so it is passed over as though it
    // were absent.
    QTest::newRow("translation-not-utf8-skipped") << Words{"fr", "C"} << "Tool" << "tool";
}

void TestDesktopEntry::TakesTranslatedNameAndIcon()
{
    QFETCH(Words, languages);
    QFETCH(QString, name);
    QFETCH(QString, icon);

    const std::optional<DesktopEntry> entry =
        EntryOf("Exec=tool\nName=Tool\nName[ja]=ツール\nName[ja_JP]=ツール JP\nName[fr]=\xff\n"
                "Icon=tool\nIcon[ja]=tool-ja\n",
                languages);
    QVERIFY(entry);
    // Name is an optional of its own, so it is checked before being dereferenced; Icon is a plain
    // string that is empty when missing.
    QVERIFY(entry->Name);
    QCOMPARE(QString::fromStdString(*entry->Name), name);
    QCOMPARE(QString::fromStdString(entry->Icon), icon);
}

void TestDesktopEntry::RefusesTextThatIsNoEntryFile_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("no-group") << QByteArray("# only a comment\n");
    QTest::newRow("key-before-any-group") << QByteArray("Exec=tool\n[Desktop Entry]\nExec=tool\n");
    // The entry group must come first; finding it later in the text is not enough.
    QTest::newRow("entry-group-not-first") << QByteArray("[X-Extra]\nExec=other\n[Desktop Entry]\nExec=tool\n");
    QTest::newRow("only-other-groups") << QByteArray("[Desktop Action x]\nExec=tool\n");
    QTest::newRow("line-without-equals") << QByteArray("[Desktop Entry]\nExec\nExec=tool\n");
    QTest::newRow("line-starting-with-equals") << QByteArray("[Desktop Entry]\n=tool\nExec=tool\n");
    QTest::newRow("text-after-group-header") << QByteArray("[Desktop Entry] x\nExec=tool\n");
    QTest::newRow("unclosed-group-header") << QByteArray("[Desktop Entry\nExec=tool\n");
    // Lines in groups whose keys are ignored still have to be well formed, or the whole text is
    // refused.
    QTest::newRow("bad-line-in-other-group") << QByteArray("[Desktop Entry]\nExec=tool\n[Extra]\noops\n");
}

void TestDesktopEntry::RefusesTextThatIsNoEntryFile()
{
    QFETCH(QByteArray, text);
    QVERIFY(!ParseDesktopEntry(text.toStdString(), {}));
}

void TestDesktopEntry::BuildsEntryCommand_data()
{
    QTest::addColumn<QByteArray>("lines");  // after the header
    QTest::addColumn<Words>("present");     // the programs the fake finder knows
    QTest::addColumn<QString>("file");
    QTest::addColumn<Words>("argv");

    // The call's Path holds the found file, while the first argument stays "tool" as Exec wrote
    // it.
    QTest::newRow("bare-name-on-path") << QByteArray(R"(Exec=tool "a b" %F -x)") << Words{"tool"} << "/fake/bin/tool"
                                       << Words{"tool", "a b", "-x"};
    QTest::newRow("absolute-program") << QByteArray("Exec=/opt/tool -x") << Words{"/opt/tool"} << "/opt/tool"
                                      << Words{"/opt/tool", "-x"};
    // TryExec is only a condition: its program must be found but does not appear in the command.
    QTest::newRow("try-exec-found") << QByteArray("Exec=tool\nTryExec=/opt/check") << Words{"tool", "/opt/check"}
                                    << "/fake/bin/tool" << Words{"tool"};
    // The terminal becomes the program, and the entry's own words follow its option. All three
    // terminals are known to the finder, so the row fixes which one wins.
    QTest::newRow("debian-terminal-first")
        << QByteArray("Exec=tool -v\nTerminal=true") << Words{"tool", "xterm", "gnome-terminal", "x-terminal-emulator"}
        << "/fake/bin/x-terminal-emulator" << Words{"x-terminal-emulator", "-e", "tool", "-v"};
    QTest::newRow("then-glibs-order") << QByteArray("Exec=tool -v\nTerminal=true") << Words{"tool", "xterm", "konsole"}
                                      << "/fake/bin/konsole" << Words{"konsole", "-e", "tool", "-v"};
    // gnome-terminal takes the command after "--", where the terminals above use "-e".
    QTest::newRow("terminal-with-its-own-option")
        << QByteArray("Exec=tool -v\nTerminal=true") << Words{"tool", "xterm", "gnome-terminal"}
        << "/fake/bin/gnome-terminal" << Words{"gnome-terminal", "--", "tool", "-v"};
}

void TestDesktopEntry::BuildsEntryCommand()
{
    QFETCH(QByteArray, lines);
    QFETCH(Words, present);
    QFETCH(QString, file);
    QFETCH(Words, argv);

    // Path is added to each row's lines, still in the entry group, so every command is also
    // checked for its working folder.
    const std::optional<DesktopEntry> entry = EntryOf(lines + "\nPath=/srv/work\n");
    QVERIFY(entry);
    const std::optional<ProgramCall> call = EntryCommand(*entry, FinderOf(present));
    QVERIFY(call);
    QCOMPARE(QString::fromStdString(call->Path), file);
    QCOMPARE(ToWords(call->Argv), argv);
    QCOMPARE(QString::fromStdString(call->WorkDir), QString("/srv/work"));
}

void TestDesktopEntry::RefusesEntriesThatMayNotRun_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Words>("present");

    // With these programs on hand, a refusal has to come from the entry itself or from the program
    // it names as "gone".
    const Words everything{"tool", "xterm", "x-terminal-emulator"};
    QTest::newRow("no-type") << QByteArray("[Desktop Entry]\nExec=tool\n") << everything;
    QTest::newRow("link-type") << QByteArray("[Desktop Entry]\nType=Link\nExec=tool\nURL=file:///\n") << everything;
    // The trailing blank belongs to the value, so this type is not equal to "Application".
    QTest::newRow("type-with-trailing-blank") << QByteArray("[Desktop Entry]\nType=Application \nExec=tool\n") << everything;
    QTest::newRow("try-exec-missing") << QByteArray("[Desktop Entry]\nType=Application\nExec=tool\nTryExec=gone\n")
                                      << everything;
    QTest::newRow("program-missing") << QByteArray("[Desktop Entry]\nType=Application\nExec=gone\n") << everything;
    // Finding a terminal is not enough; the program to run inside it must be found too.
    QTest::newRow("program-missing-in-terminal")
        << QByteArray("[Desktop Entry]\nType=Application\nExec=gone -x\nTerminal=true\n") << everything;
    QTest::newRow("no-terminal-found") << QByteArray("[Desktop Entry]\nType=Application\nExec=tool\nTerminal=true\n")
                                       << Words{"tool"};
    // The finder does know kEntryFile, so a failed lookup cannot explain the refusal: the program
    // name may not come from a field code.
    QTest::newRow("program-made-by-a-field-code") << QByteArray("[Desktop Entry]\nType=Application\nExec=%k\n")
                                                  << Words{kEntryFile};
    QTest::newRow("unknown-field-code") << QByteArray("[Desktop Entry]\nType=Application\nExec=tool %x\n") << everything;
}

void TestDesktopEntry::RefusesEntriesThatMayNotRun()
{
    QFETCH(QByteArray, text);
    QFETCH(Words, present);

    // EntryOf is not used here, because its header would supply the Type that some rows leave out
    // or change.
    std::optional<DesktopEntry> entry = ParseDesktopEntry(text.toStdString(), {});
    QVERIFY(entry);
    entry->File = kEntryFile;
    QVERIFY(!EntryCommand(*entry, FinderOf(present)));
}

void TestDesktopEntry::ListsLocaleVariants_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Words>("variants");

    // The most exact form comes first. The codeset is dropped before the country, and the modifier
    // goes last, so "ja@m" still ranks above "ja_JP.UTF-8".
    QTest::newRow("full") << "ja_JP.UTF-8@m" << Words{"ja_JP.UTF-8@m", "ja_JP@m", "ja.UTF-8@m", "ja@m",
                                                    "ja_JP.UTF-8",   "ja_JP",   "ja.UTF-8",   "ja"};
    QTest::newRow("country-and-codeset") << "de_AT.UTF-8" << Words{"de_AT.UTF-8", "de_AT", "de.UTF-8", "de"};
    QTest::newRow("language-and-modifier") << "sr@latin" << Words{"sr@latin", "sr"};
    QTest::newRow("language-only") << "fr" << Words{"fr"};
}

void TestDesktopEntry::ListsLocaleVariants()
{
    QFETCH(QString, locale);
    QFETCH(Words, variants);
    QCOMPARE(ToWords(LocaleVariants(locale.toStdString())), variants);
}

void TestDesktopEntry::TakesUserLanguagesFromEnvironment()
{
    // All four variables get different languages, so each result shows which one was used. The
    // steps below take away the winner each time.
    ScopedEnv language("LANGUAGE", "de:ja_JP");
    ScopedEnv all("LC_ALL", "fr_FR.UTF-8");
    ScopedEnv messages("LC_MESSAGES", "it_IT");
    ScopedEnv lang("LANG", "es_ES");
    // LANGUAGE wins over LC_ALL and may list several locales split by colons. Each is widened to
    // its variants, and "C" closes the list.
    QCOMPARE(ToWords(UserLanguages()), (Words{"de", "ja_JP", "ja", "C"}));
    {
        ScopedEnv noList("LANGUAGE", nullptr);
        QCOMPARE(ToWords(UserLanguages()), (Words{"fr_FR.UTF-8", "fr_FR", "fr.UTF-8", "fr", "C"}));
        // An empty LC_ALL counts like one that isn't set, so LC_MESSAGES decides next.
        ScopedEnv noAll("LC_ALL", "");
        QCOMPARE(ToWords(UserLanguages()), (Words{"it_IT", "it", "C"}));
        ScopedEnv noMessages("LC_MESSAGES", nullptr);
        QCOMPARE(ToWords(UserLanguages()), (Words{"es_ES", "es", "C"}));
        ScopedEnv noLang("LANG", nullptr);
        // With no variable left to use, the list still holds "C".
        QCOMPARE(ToWords(UserLanguages()), Words{"C"});
    }
}

// Each start's arguments joined by "|"; the files are handed as local paths.
void TestDesktopEntry::OpensFilesAsGLibDoes_data()
{
    QTest::addColumn<QByteArray>("lines");  // after the header
    QTest::addColumn<Words>("files");
    QTest::addColumn<Words>("starts");

    const Words two{"/d/a", "/d/b c"};
    QTest::newRow("f-once-per-file") << QByteArray("Exec=tool %f") << two << Words{"tool|/d/a", "tool|/d/b c"};
    // The files take the place of the code, so "-x" still comes after them.
    QTest::newRow("F-all-at-once") << QByteArray("Exec=tool %F -x") << two << Words{"tool|/d/a|/d/b c|-x"};
    // Although %u is the code for a URI, local files are handed over as paths unless the entry
    // sets X-GIO-NoFuse, as the next row does.
    QTest::newRow("u-gives-local-paths") << QByteArray("Exec=tool %u") << two << Words{"tool|/d/a", "tool|/d/b c"};
    // In a URI the blank becomes %20, "#" becomes %23 and "ä" becomes its two UTF-8 bytes, %C3%A4.
    QTest::newRow("U-gives-uris-without-fuse") << QByteArray("Exec=tool %U\nX-GIO-NoFuse=true") << Words{"/d/a", "/d/b c#ä"}
                                               << Words{"tool|file:///d/a|file:///d/b%20c%23%C3%A4"};
    // Without any file code the file goes at the end, with one start per file as for %f.
    QTest::newRow("no-file-code-appends-as-f") << QByteArray("Exec=tool -x") << two
                                               << Words{"tool|-x|/d/a", "tool|-x|/d/b c"};
    QTest::newRow("code-inside-word") << QByteArray("Exec=tool --file=%f") << Words{"/d/a"} << Words{"tool|--file=/d/a"};
    // Each %f takes the next file, so three files need two starts. In the second, the spare code
    // vanishes and leaves no empty argument.
    QTest::newRow("two-codes-take-two-files") << QByteArray("Exec=tool %f %f") << Words{"/d/a", "/d/b", "/d/c"}
                                              << Words{"tool|/d/a|/d/b", "tool|/d/c"};
    // Quotes inside a file name neither end the quotes around the code nor get lost.
    QTest::newRow("quotes-in-a-name-stay-text") << QByteArray(R"(Exec=tool "%f" '%f')") << Words{R"(/d/it's "q")", "/d/$(id)"}
                                                << Words{R"(tool|/d/it's "q"|/d/$(id))"};
    QTest::newRow("shell-text-in-a-name-stays-text") << QByteArray("Exec=tool %F") << Words{"/d/a;touch x", "/d/`id`|y"}
                                                     << Words{"tool|/d/a;touch x|/d/`id`|y"};
    // An empty file list still gives one start, with the code removed.
    QTest::newRow("no-files-start-once") << QByteArray("Exec=tool %f -x") << Words{} << Words{"tool|-x"};
}

void TestDesktopEntry::OpensFilesAsGLibDoes()
{
    QFETCH(QByteArray, lines);
    QFETCH(Words, files);
    QFETCH(Words, starts);

    const std::optional<DesktopEntry> entry = EntryOf(lines + "\n");
    QVERIFY(entry);
    Words started;
    for (const ProgramCall& call : EntryCommands(*entry, FinderOf({"tool"}), ToStrings(files))) {
        QCOMPARE(QString::fromStdString(call.Path), QStringLiteral("/fake/bin/tool"));
        started << ToWords(call.Argv).join(QLatin1Char('|'));
    }
    // Each row expects at least one start, so an empty result, which skips the loop, fails here.
    // Order and number of starts count too.
    QCOMPARE(started, starts);
}

// This main sets up a core application without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_DesktopEntry.moc"
