// SPDX-License-Identifier: MIT
#include "LinkProgram.h"

#include "ScopedEnv.h"

#include <QtTest>

using Words = QStringList;

namespace {

// Files of the fixture folder: the executable ones, then the others.
const Words kPrograms{"bin/tool", "My Apps/x y", "My  Apps/tool", "My\tTab/tool", "r d/my prog"};
// Neither file has the execute bit: the entry must be recognised without it, while plain-file must
// not count as a program.
const Words kOtherFiles{"links/My Entry.desktop", "plain-file"};

// Reports failure of any step, permissions included. A file that is not to be executable keeps the
// default mode, which has no execute bit.
bool MakeFile(const QString& path, bool executable)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n") < 0)
        return false;
    file.close();
    return !executable || file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The text with the folder put in for %1.
QString InFolder(QString text, const QTemporaryDir& folder)
{
    // The text is taken by value because replace edits it in place. Text without %1, such as
    // "tool" or an empty file name, comes back unchanged.
    return text.replace("%1", folder.path());
}

}  // namespace

class TestLinkProgram : public QObject {
    Q_OBJECT

private slots:
    void NamesTheProgramOfALink_data();
    void NamesTheProgramOfALink();
    void NamesNothingInAnEmptyOrBrokenLine_data();
    void NamesNothingInAnEmptyOrBrokenLine();
};

void TestLinkProgram::NamesTheProgramOfALink_data()
{
    QTest::addColumn<QString>("line");  // %1 stands for the fixture's folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<Words>("arguments");

    // Name is what the link says and File is where it was found, so the two differ for a bare name
    // looked up on PATH.
    QTest::newRow("program-on-path") << "tool -a 'b c'" << "tool" << "%1/bin/tool" << false << Words{"-a", "b c"};
    QTest::newRow("unquoted-path-joined") << "%1/My Apps/x y -x" << "%1/My Apps/x y" << "%1/My Apps/x y" << false
                                          << Words{"-x"};
    QTest::newRow("two-blanks-kept") << "%1/My  Apps/tool -x" << "%1/My  Apps/tool" << "%1/My  Apps/tool" << false
                                     << Words{"-x"};
    // The same character does both jobs here: the first tab is part of the path, the second
    // separates the argument.
    QTest::newRow("tab-kept") << "%1/My\tTab/tool\t-x" << "%1/My\tTab/tool" << "%1/My\tTab/tool" << false << Words{"-x"};
    // Quotes in a later word are dropped when it is joined on: r d/"my prog" becomes "r d/my
    // prog". The quoted 'a b' after it stays one argument.
    QTest::newRow("quoted-later-word-joins") << "%1/r d/\"my prog\" 'a b'" << "%1/r d/my prog" << "%1/r d/my prog"
                                             << false << Words{"a b"};
    // A quoted first word is already complete, so "Apps/tool" becomes an argument although joining
    // would have named a folder that exists.
    QTest::newRow("quoted-first-word-not-joined") << "\"%1/My\" Apps/tool" << "%1/My" << "" << false << Words{"Apps/tool"};
    QTest::newRow("desktop-entry-joined") << "%1/links/My Entry.desktop -x" << "%1/links/My Entry.desktop"
                                          << "%1/links/My Entry.desktop" << true << Words{"-x"};
    // When no joining leads to a file, the name falls back to the first word and File stays empty.
    // That is still a result, unlike the broken lines further down.
    QTest::newRow("nothing-found") << "%1/none here" << "%1/none" << "" << false << Words{"here"};
    QTest::newRow("not-executable") << "%1/plain-file -x" << "%1/plain-file" << "" << false << Words{"-x"};
}

void TestLinkProgram::NamesTheProgramOfALink()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(bool, desktop);
    QFETCH(Words, arguments);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Every file is made for every row, so a wrong joining has other candidates to hit.
    for (const QString& program : kPrograms)
        QVERIFY(MakeFile(folder.filePath(program), true));
    for (const QString& other : kOtherFiles)
        QVERIFY(MakeFile(folder.filePath(other), false));
    ScopedEnv path("PATH", folder.filePath("bin").toUtf8());

    const std::optional<LinkProgram> program = FindLinkProgram(InFolder(line, folder).toStdString());
    // A failed QVERIFY leaves the function, so the accesses below are not reached with an empty
    // optional.
    QVERIFY(program);
    QCOMPARE(QString::fromStdString(program->Name), InFolder(name, folder));
    QCOMPARE(QString::fromStdString(program->File), InFolder(file, folder));
    QCOMPARE(program->IsDesktopEntry, desktop);
    Words given;
    for (const std::string& argument : program->Arguments)
        given << QString::fromStdString(argument);
    QCOMPARE(given, arguments);
}

void TestLinkProgram::NamesNothingInAnEmptyOrBrokenLine_data()
{
    QTest::addColumn<QString>("line");

    // These lines have no first word or cannot be split at all, so the answer is an empty optional
    // and not a LinkProgram with an empty File.
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << " \t ";
    QTest::newRow("unterminated-quote") << "tool 'a";
}

void TestLinkProgram::NamesNothingInAnEmptyOrBrokenLine()
{
    QFETCH(QString, line);
    QVERIFY(!FindLinkProgram(line.toStdString()));
}

// The test needs neither an event loop nor an application object, so none is created.
QTEST_APPLESS_MAIN(TestLinkProgram)
#include "tst_LinkProgram.moc"
