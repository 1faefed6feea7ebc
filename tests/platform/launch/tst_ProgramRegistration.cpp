// SPDX-License-Identifier: MIT
#include "Cp932.h"
#include "LauncherData.h"
#include "LinkProgram.h"
#include "ProgramRegistration.h"

#include "ScopedEnv.h"

#include <QtTest>

// Writes small files into a temporary folder and checks what RegistrationOf makes of them: a
// refusal with its reason, or a name and a link. Data rows give file name, content and expected
// outcome to one test body, which also sends an accepted link back through FindLinkProgram to see
// that it still names the same file. Two further tests take the size limits: a name that is too
// long is cut, while a path that is too long is refused. Names come back as CP932 bytes and are
// decoded before they are compared.
Q_DECLARE_METATYPE(RegistrationRefusal)

namespace {

const QString kExecutableScript = QStringLiteral("#!/bin/sh\n");
// Two nested folders of this length stay within the usual limit of 255 bytes for one name, yet
// bring the path past 480 bytes.
constexpr int kLongFolderLength = 240;

}  // namespace

class TestProgramRegistration : public QObject {
    Q_OBJECT

private slots:
    void RegistersWhatTheFileIs_data();
    void RegistersWhatTheFileIs();
    void CutsALongNameBeforeALeadByte();
    void RefusesAPathTooLongForALink();
};

// `content` empty makes an executable script; a desktop entry's content is
// its text after the group header.
void TestProgramRegistration::RegistersWhatTheFileIs_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("content");
    QTest::addColumn<RegistrationRefusal>("refusal");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("quoted");  // the link is the path in quotes

    // Refused rows leave the name empty and quoted false, since the test body returns before it
    // compares either.
    const auto ok = RegistrationRefusal::None;
    // The ja name is expected because the test body sets LANGUAGE to ja.
    QTest::newRow("entry-takes-translated-name") << "tool.desktop" << "Type=Application\nName=Tool\nName[ja]=道具\nExec=/bin/true %F"
                                                 << ok << "道具" << false;
    QTest::newRow("entry-without-name-takes-file-name") << "my-tool.desktop" << "Type=Application\nExec=/bin/true" << ok
                                                        << "my-tool" << false;
    QTest::newRow("executable-takes-file-name") << "run-me" << "" << ok << "run-me" << false;
    // The test body also wants no arguments from this link, so "me" and "now" must be read as
    // parts of the path.
    QTest::newRow("blanks-in-path-stay-unquoted") << "run me now" << "" << ok << "run me now" << false;
    QTest::newRow("quote-in-path-is-quoted") << "it's \"mine\"" << "" << ok << "it's \"mine\"" << true;
    QTest::newRow("backslash-in-path-is-quoted") << "a\\b" << "" << ok << "a\\b" << true;
    QTest::newRow("plain-file-is-no-program") << "notes.txt" << "text" << RegistrationRefusal::NotAProgram << "" << false;
    QTest::newRow("entry-that-cannot-start") << "gone.desktop" << "Type=Application\nName=Gone\nExec=/no/such/tool"
                                             << RegistrationRefusal::NotAProgram << "" << false;
    // Exec alone could start here; the missing TryExec is enough for the refusal.
    QTest::newRow("entry-missing-its-tryexec") << "try.desktop" << "Type=Application\nName=Try\nExec=/bin/true\nTryExec=/no/such"
                                               << RegistrationRefusal::NotAProgram << "" << false;
    QTest::newRow("link-entry-is-no-program") << "web.desktop" << "Type=Link\nName=Web\nURL=http://localhost/"
                                              << RegistrationRefusal::NotAProgram << "" << false;
    // The character is U+20BB7, which CP932 has no code for. The file name is plain ASCII, so the
    // refusal can come only from the Name key.
    QTest::newRow("name-with-unholdable-character") << "yoshinoya.desktop"
                                                    << QString::fromUtf8("Type=Application\nName=\xF0\xA0\xAE\xB7野家\nExec=/bin/true")
                                                    << RegistrationRefusal::UnholdableCharacter << "" << false;
    // The doubled backslash puts a backslash and an n into the file, which is how a desktop entry
    // writes a line break inside a value.
    QTest::newRow("line-break-in-name-becomes-a-space") << "lines.desktop"
                                                        << "Type=Application\nName=One\\nTwo\nExec=/bin/true"
                                                        << ok << "One Two" << false;
    // The literal is split before B because B is a hex digit and would be read into the escape
    // before it.
    QTest::newRow("comma-in-name-becomes-full-width") << "comma.desktop" << "Type=Application\nName=A,B\nExec=/bin/true"
                                                      << ok << QString::fromUtf8("A\xEF\xBC\x8C" "B") << false;
    QTest::newRow("line-break-in-path-refused") << "x\n0,0,evil,sh" << "" << RegistrationRefusal::UnkeepableCharacter
                                                << "" << false;
    // In a name a comma is replaced, but a path with another character in its place would name
    // another file, so it is refused.
    QTest::newRow("comma-in-path-refused") << "a,b" << "" << RegistrationRefusal::UnkeepableCharacter << "" << false;
    QTest::newRow("file-name-with-unholdable-character") << QString::fromUtf8("\xF0\x9F\x98\x80tool") << ""
                                                         << RegistrationRefusal::UnholdableCharacter << "" << false;
}

void TestProgramRegistration::RegistersWhatTheFileIs()
{
    QFETCH(QString, fileName);
    QFETCH(QString, content);
    QFETCH(RegistrationRefusal, refusal);
    QFETCH(QString, name);
    QFETCH(bool, quoted);

    const ScopedEnv language("LANGUAGE", QByteArray("ja"));
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const bool entry = fileName.endsWith(QLatin1String(".desktop"));
    // Rows ending in .desktop get the group header in front; an empty content elsewhere stands for
    // the script.
    file.write(entry ? ("[Desktop Entry]\n" + content).toUtf8() : (content.isEmpty() ? kExecutableScript : content).toUtf8());
    file.close();
    if (content.isEmpty())
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));

    const ProgramRegistration registration = RegistrationOf(path);
    QCOMPARE(registration.Refusal, refusal);
    // A file refused for a character is still a program: for "a,b" this is true although
    // RegistrationOf refuses it.
    QCOMPARE(IsRegistrableProgram(path), refusal != RegistrationRefusal::NotAProgram);
    // The reason has to show the character itself. Both lie above U+FFFF and take two QChars,
    // hence fromUcs4.
    if (refusal == RegistrationRefusal::UnholdableCharacter) {
        QVERIFY2(registration.Reason.contains(QChar::fromUcs4(0x20BB7)) ||
                     registration.Reason.contains(QChar::fromUcs4(0x1F600)),
                 qPrintable(registration.Reason));
        return;
    }
    if (refusal == RegistrationRefusal::UnkeepableCharacter) {
        // The row with the line feed also holds commas, but the reason must name the line feed,
        // which comes first.
        QVERIFY2(registration.Reason.contains(fileName.contains(QLatin1Char('\n')) ? "U+000A" : "U+002C"), qPrintable(registration.Reason));
        return;
    }
    if (refusal != RegistrationRefusal::None)
        return;
    QCOMPARE(Cp932::ToQString(registration.Name.c_str()), name);
    const QByteArray local = QFile::encodeName(path);
    if (!quoted)
        QCOMPARE(QByteArray::fromStdString(registration.Link), local);
    else
        QVERIFY2(registration.Link.front() == '\'', registration.Link.c_str());
    // The way back: the link, turned into local bytes and parsed, must give the very path it was
    // made from, whatever quoting was put round it.
    const std::optional<LinkProgram> started = FindLinkProgram(Cp932::ToLocal(registration.Link.c_str()).toStdString());
    QVERIFY(started);
    QCOMPARE(QByteArray::fromStdString(started->File), local);
    QVERIFY(started->Arguments.empty());
}

// 2 + 2k bytes: the cut at 255 would split the 127th double-byte character.
void TestProgramRegistration::CutsALongNameBeforeALeadByte()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("long.desktop"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(("[Desktop Entry]\nType=Application\nExec=/bin/true\nName=ab" + QString(200, QChar(0x3042))).toUtf8());
    file.close();

    const ProgramRegistration registration = RegistrationOf(path);
    QVERIFY(registration.Accepted());
    // 402 bytes go in, 2 + 200 * 2, and 254 are kept, 2 + 126 * 2. Filling byte 255 would leave a
    // lead byte without its second half.
    QCOMPARE(registration.Name.size(), std::size_t{254});
    QCOMPARE(Cp932::ToQString(registration.Name.c_str()), QStringLiteral("ab") + QString(126, QChar(0x3042)));
}

// Cut, the link would name another file: refused with the limit and the path.
void TestProgramRegistration::RefusesAPathTooLongForALink()
{
    QTemporaryDir folder;
    const QString deep = folder.filePath(QString(kLongFolderLength, QLatin1Char('d')) + QLatin1Char('/') +
                                         QString(kLongFolderLength, QLatin1Char('e')));
    QVERIFY(QDir().mkpath(deep));
    const QString path = deep + QStringLiteral("/tool");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kExecutableScript.toUtf8());
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
    // Makes sure of the premise, as the length of the temporary folder's own path varies. A path
    // of exactly kLinkSize bytes is already too long, since the limit given in the reason is
    // kLinkSize - 1.
    QVERIFY(QFile::encodeName(path).size() >= static_cast<int>(kLinkSize));

    const ProgramRegistration registration = RegistrationOf(path);
    QCOMPARE(registration.Refusal, RegistrationRefusal::PathTooLong);
    QVERIFY2(registration.Reason.contains(QString::number(kLinkSize - 1)), qPrintable(registration.Reason));
}

QTEST_GUILESS_MAIN(TestProgramRegistration)
#include "tst_ProgramRegistration.moc"
