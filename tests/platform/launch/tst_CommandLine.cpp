// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <QtTest>

using Words = QStringList;
// Checks how SplitCommandLine cuts a line into words without running a shell: which characters
// separate, what quotes and backslashes do, and that shell operators stay text. Each CommandWord
// is checked for its unquoted Text, its Plain mark and its Begin and End in the line. An optional
// result separates a line with no words, which succeeds with an empty list, from one with an open
// quote, which fails.
Q_DECLARE_METATYPE(Words)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void SplitsLikeShellWords_data();
    void SplitsLikeShellWords();
    void MarksQuotedWordsAsNotPlain_data();
    void MarksQuotedWordsAsNotPlain();
    void KeepsWhereWordsStand();
    void RefusesUnterminatedQuotes_data();
    void RefusesUnterminatedQuotes();
};

void TestCommandLine::SplitsLikeShellWords_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Words>("words");

    QTest::newRow("blanks-separate") << "a  b\tc\n d" << Words{"a", "b", "c", "d"};
    QTest::newRow("carriage-return-is-part-of-a-word") << "a\rb c\r \r" << Words{"a\rb", "c\r", "\r"};
    // The pair vanishes both inside and outside double quotes. Standing alone between blanks, it
    // leaves no empty word behind.
    QTest::newRow("backslash-newline-joins-lines") << "a\\\nb \\\n \"c\\\nd\"" << Words{"ab", "cd"};
    QTest::newRow("leading-and-trailing-blanks") << "  tool -x  " << Words{"tool", "-x"};
    QTest::newRow("empty-line") << "" << Words{};
    QTest::newRow("single-quotes-keep-all") << R"('a b' 'c\d' '$HOME' '"')" << Words{"a b", R"(c\d)", "$HOME", "\""};
    QTest::newRow("double-quotes-keep-spaces") << R"("My Apps/tool" x)" << Words{"My Apps/tool", "x"};
    QTest::newRow("double-quote-escapes") << R"("a\"b\\c\$d\`e")" << Words{R"(a"b\c$d`e)"};
    // Within double quotes a backslash escapes only the characters of the row above and a newline;
    // before n or a blank it stays in the text.
    QTest::newRow("double-quote-other-backslash-stays") << R"("a\nb\ c")" << Words{R"(a\nb\ c)"};
    QTest::newRow("backslash-escapes-outside") << R"(a\ b \"c\" \\d \')" << Words{"a b", "\"c\"", R"(\d)", "'"};
    QTest::newRow("trailing-backslash-stays") << R"(a\)" << Words{R"(a\)"};
    QTest::newRow("quotes-join-one-word") << R"(pre"mid dle"'post fix')" << Words{"premid dlepost fix"};
    QTest::newRow("empty-quotes-make-a-word") << R"(a "" '' b)" << Words{"a", "", "", "b"};
    QTest::newRow("semicolon-is-text") << "echo a; touch x" << Words{"echo", "a;", "touch", "x"};
    QTest::newRow("pipe-is-text") << "cat f | sh" << Words{"cat", "f", "|", "sh"};
    QTest::newRow("and-and-is-text") << "true&&touch x" << Words{"true&&touch", "x"};
    // Blanks still separate inside $( ), so the substitution falls into the two words "$(touch"
    // and "x)".
    QTest::newRow("command-substitution-is-text") << "echo $(touch x) `id`" << Words{"echo", "$(touch", "x)", "`id`"};
    QTest::newRow("redirection-is-text") << "a >out <in 2>&1" << Words{"a", ">out", "<in", "2>&1"};
    QTest::newRow("no-expansion") << "~/bin/* $HOME ${X}" << Words{"~/bin/*", "$HOME", "${X}"};
    QTest::newRow("utf8-passes") << "/home/me/ツール \"引 数\"" << Words{"/home/me/ツール", "引 数"};
}

void TestCommandLine::SplitsLikeShellWords()
{
    QFETCH(QString, line);
    QFETCH(Words, words);

    const auto split = SplitCommandLine(line.toStdString());
    // QVERIFY leaves the function on failure, so the optional is not dereferenced when empty.
    QVERIFY(split);
    Words texts;
    for (const CommandWord& word : *split)
        texts << QString::fromStdString(word.Text);
    QCOMPARE(texts, words);
}

void TestCommandLine::MarksQuotedWordsAsNotPlain_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<bool>>("plain");

    // An unquoted path with a blank gives several plain words, here "/a/My", "Apps/tool" and "-x".
    QTest::newRow("bare-words") << "/a/My Apps/tool -x" << QList<bool>{true, true, true};
    // A backslash escape takes away the plain mark just as quotes do.
    QTest::newRow("quoted-and-escaped") << R"("a" b\ c 'd' e)" << QList<bool>{false, false, false, true};
    QTest::newRow("empty-quotes") << R"("")" << QList<bool>{false};
}

void TestCommandLine::MarksQuotedWordsAsNotPlain()
{
    QFETCH(QString, line);
    QFETCH(QList<bool>, plain);

    const auto split = SplitCommandLine(line.toStdString());
    QVERIFY(split);
    QList<bool> marks;
    for (const CommandWord& word : *split)
        marks << word.Plain;
    QCOMPARE(marks, plain);
}

// The joining of an unquoted path needs the blanks exactly as the line holds them.
void TestCommandLine::KeepsWhereWordsStand()
{
    const std::string line = " /a/My  Apps/\"x y\"\t-z ";
    const auto split = SplitCommandLine(line);
    QVERIFY(split);
    QCOMPARE(split->size(), std::size_t(3));
    QList<QPair<int, int>> spans;
    for (const CommandWord& word : *split)
        spans << qMakePair(int(word.Begin), int(word.End));
    // End is one past the last character, and spans count the quotes: the second word fills 8 to
    // 18, ten characters, though its text "Apps/x y" has eight. The extra parentheses keep the
    // macro from splitting the list at its commas.
    QCOMPARE(spans, (QList<QPair<int, int>>{{1, 6}, {8, 18}, {19, 21}}));
}

void TestCommandLine::RefusesUnterminatedQuotes_data()
{
    QTest::addColumn<QString>("line");

    QTest::newRow("open-single-quote") << "tool 'abc";
    QTest::newRow("open-double-quote") << "tool \"abc";
    // The backslash escapes the last quote, so the quoted part is still open at the end of the
    // line.
    QTest::newRow("escaped-closing-double-quote") << R"(tool "abc\")";
}

void TestCommandLine::RefusesUnterminatedQuotes()
{
    QFETCH(QString, line);
    QVERIFY(!SplitCommandLine(line.toStdString()));
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
