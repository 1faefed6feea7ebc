// SPDX-License-Identifier: MIT
#include "Cp932.h"

#include <QTest>

#include <cstring>

// Checks the conversions between CP932, in which a character takes one or two bytes, and Qt's
// UTF-16 or UTF-8 text. Reading is lenient and turns a bad byte into a replacement character,
// while writing is strict and refuses a text with any character CP932 lacks. Copying to a fixed
// buffer may shorten the text, but never in the middle of a character. Data rows feed the slot of
// the same name.
class TestCp932 : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void invalidBytesBecomeReplacementCharacters_data();
    void invalidBytesBecomeReplacementCharacters();
    void refusesWhatCannotBeHeld_data();
    void refusesWhatCannotBeHeld();
    void copyCutsBeforeLeadByte_data();
    void copyCutsBeforeLeadByte();
    void failedCopyLeavesBuffer();
    void localIsUtf8();
};

void TestCp932::roundTrip_data()
{
    QTest::addColumn<QByteArray>("cp932");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("Setting 1") << QStringLiteral("Setting 1");
    QTest::newRow("kanji") << QByteArray("\x83\x81\x83\x6a\x83\x85\x81\x5b\x93\x6f\x98\x5e") << QStringLiteral("メニュー登録");
    QTest::newRow("half-width-kana") << QByteArray("\xca\xde\xb0\xbc\xde\xae\xdd") << QStringLiteral("ﾊﾞｰｼﾞｮﾝ");
    // The second byte equals an ASCII backslash and must be read as half of the character.
    QTest::newRow("backslash-trail-byte") << QByteArray("\x95\x5c") << QStringLiteral("表");
    QTest::newRow("multiplication-sign") << QByteArray("\x81\x7e") << QStringLiteral("×");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestCp932::roundTrip()
{
    QFETCH(QByteArray, cp932);
    QFETCH(QString, text);
    QCOMPARE(Cp932::ToQString(cp932), text);
    // The same bytes again without a length, so the end is found by the terminating null.
    QCOMPARE(Cp932::ToQString(cp932.constData()), text);
    QByteArray back;
    QVERIFY(Cp932::FromQString(text, back));
    QCOMPARE(back, cp932);
    QVERIFY(Cp932::CanHold(text));
}

// One bad byte costs one character, never the rest of the text.
void TestCp932::invalidBytesBecomeReplacementCharacters_data()
{
    QTest::addColumn<QByteArray>("cp932");
    QTest::addColumn<QString>("text");
    // The literal is split because "b" is a hexadecimal digit and would otherwise join the escape
    // before it.
    QTest::newRow("undefined-single-byte") << QByteArray("a\xa0" "b") << QStringLiteral("a\uFFFD" "b");
    // 0x82 opens a pair, but a space cannot complete it. Only the 0x82 is replaced; the space and
    // the "x" survive.
    QTest::newRow("lead-byte-before-a-non-trail") << QByteArray("\x83\x81\x82\x20x") << QStringLiteral("メ\uFFFD x");
    QTest::newRow("lead-byte-at-the-end") << QByteArray("\x93\x6f\x98") << QStringLiteral("登\uFFFD");
}

void TestCp932::invalidBytesBecomeReplacementCharacters()
{
    QFETCH(QByteArray, cp932);
    QFETCH(QString, text);
    QCOMPARE(Cp932::ToQString(cp932), text);
    QCOMPARE(Cp932::ToLocal(cp932.constData()), text.toUtf8());
}

void TestCp932::refusesWhatCannotBeHeld_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("emoji") << QStringLiteral("a\U0001F600");
    QTest::newRow("hangul") << QStringLiteral("한글");
    QTest::newRow("rare-kanji") << QStringLiteral("𠀋");
}

void TestCp932::refusesWhatCannotBeHeld()
{
    QFETCH(QString, text);
    // Starts with contents so that the check below proves a refusal empties the output.
    QByteArray bytes("stale");
    QVERIFY(!Cp932::FromQString(text, bytes));
    QVERIFY(bytes.isEmpty());
    QVERIFY(!Cp932::CanHold(text));
}

void TestCp932::copyCutsBeforeLeadByte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");
    const QString kana = QStringLiteral("あいう");  // 82 A0 82 A2 82 A4
    // The size includes the terminating null: six bytes of text need 7.
    QTest::newRow("fits") << kana << 7 << QByteArray("\x82\xa0\x82\xa2\x82\xa4");
    // Five bytes are left for text, and the fifth would be the lead byte 0x82 of the last kana, so
    // the copy stops after four.
    QTest::newRow("cut-inside-last") << kana << 6 << QByteArray("\x82\xa0\x82\xa2");
    QTest::newRow("cut-after-second") << kana << 5 << QByteArray("\x82\xa0\x82\xa2");
    QTest::newRow("cut-inside-second") << kana << 4 << QByteArray("\x82\xa0");
    QTest::newRow("cut-inside-first") << kana << 2 << QByteArray();
    QTest::newRow("terminator-only") << kana << 1 << QByteArray();
    QTest::newRow("mixed-ascii") << QStringLiteral("aあb") << 3 << QByteArray("a");
    // These kana take one byte each, so both free bytes are used and nothing is cut back.
    QTest::newRow("half-width-kana-single-bytes") << QStringLiteral("ｱｲｳ") << 3 << QByteArray("\xb1\xb2");
}

void TestCp932::copyCutsBeforeLeadByte()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    char buffer[16];
    // The filling makes any write past the given size visible; the rows go up to 7, so
    // buffer[size] stays inside the array.
    std::memset(buffer, 'x', sizeof buffer);
    // A shortened copy still counts as success.
    QVERIFY(Cp932::CopyToBuffer(text, buffer, static_cast<std::size_t>(size)));
    QCOMPARE(QByteArray(buffer), expected);
    QCOMPARE(buffer[size], 'x');  // nothing written past the buffer
}

void TestCp932::failedCopyLeavesBuffer()
{
    char buffer[8] = "old";
    // The first character could be converted, yet nothing of it reaches the buffer: the whole text
    // is checked before anything is copied.
    QVERIFY(!Cp932::CopyToBuffer(QStringLiteral("新\U0001F600"), buffer, sizeof buffer));
    QCOMPARE(QByteArray(buffer), QByteArray("old"));
}

void TestCp932::localIsUtf8()
{
    QCOMPARE(Cp932::ToLocal("/tmp/\x83\x81\x83\x6a\x83\x85\x81\x5b/a b"), QStringLiteral("/tmp/メニュー/a b").toUtf8());
    QCOMPARE(Cp932::ToLocal(""), QByteArray());
}

QTEST_GUILESS_MAIN(TestCp932)
#include "tst_Cp932.moc"
