// SPDX-License-Identifier: MIT
#include "ColorText.h"
#include "FixedText.h"
#include "MenuFile.h"

#include <QtTest>

#include <cstring>

// Covers the helpers for fixed-size text fields: copying with a cut that keeps double-byte
// characters whole, turning colours into text and back, and splitting a line into fields. Nearly
// all cases are table rows, run one by one through the slot of the same name. Sizes include the
// terminating zero, so a field of size 4 holds three bytes of text. The buffers are local, and the
// copying test guards its buffer with filler bytes to notice a write past the given size.
class TestFixedText : public QObject {
    Q_OBJECT
private slots:
    void copyText_data();
    void copyText();
    void parseColor_data();
    void parseColor();
    void formatColor();
    void splitFields_data();
    void splitFields();
};

void TestFixedText::copyText_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("fits") << QByteArray("abc") << 4 << QByteArray("abc");
    QTest::newRow("ascii-cut-at-size-less-one") << QByteArray("abcdef") << 4 << QByteArray("abc");
    // Size 1 has room for the terminating zero alone, so the result is an empty string, not an
    // untouched buffer.
    QTest::newRow("zero-room") << QByteArray("abc") << 1 << QByteArray();
    // ＭＳ: the cut would fall between 0x82 and 0x72, so the whole character goes.
    QTest::newRow("cut-before-lead-byte") << QByteArray("\x82\x6c\x82\x72") << 4 << QByteArray("\x82\x6c");
    // Four bytes and the zero need exactly 5; with one less, as in the row above, the second
    // character goes entirely.
    QTest::newRow("double-byte-exactly-fits") << QByteArray("\x82\x6c\x82\x72") << 5 << QByteArray("\x82\x6c\x82\x72");
    // A trail byte in the lead range (0x8E 0x81) must not be taken for a lead byte.
    QTest::newRow("trail-byte-in-lead-range") << QByteArray("\x8e\x81" "a") << 3 << QByteArray("\x8e\x81");
    // Each of these bytes is a character by itself, so a cut between any two is fine and both
    // bytes that fit are kept.
    QTest::newRow("half-width-katakana-are-single") << QByteArray("\xd2\xc6\xad\xb0") << 3 << QByteArray("\xd2\xc6");
    // All three bytes fit, so nothing is cut and the unpaired lead byte is copied as it stands.
    QTest::newRow("lone-lead-byte-at-end") << QByteArray("ab\x82") << 4 << QByteArray("ab\x82");
    // Room for two bytes would end the text on the lead byte 0xFC, so only "a" remains.
    QTest::newRow("upper-lead-range") << QByteArray("a\xfc\x40") << 3 << QByteArray("a");
}

void TestFixedText::copyText()
{
    QFETCH(QByteArray, source);
    QFETCH(int, size);
    QFETCH(QByteArray, expected);

    char target[16];
    // The filler shows how far CopyText writes: target[size], the first byte behind the given
    // size, must still be 'x'. Rows must keep size below 16.
    std::memset(target, 'x', sizeof target);
    CopyText(target, static_cast<std::size_t>(size), source.constData());
    QCOMPARE(QByteArray(target), expected);
    QCOMPARE(target[size], 'x');
    // The cut is checked on its own as well. Its limit is size - 1, as it does not count the
    // terminating zero.
    QCOMPARE(SafeCutLength(source.constData(), static_cast<std::size_t>(source.size()), static_cast<std::size_t>(size - 1)),
             static_cast<std::size_t>(expected.size()));
}

void TestFixedText::parseColor_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");

    QTest::newRow("three-fields") << QByteArray("10,20,30") << 10 << 20 << 30;
    QTest::newRow("two-fields-leave-blue-0") << QByteArray("255,128") << 255 << 128 << 0;
    // Only the low 8 bits of a number count: 256 gives 0, and -1 in the next row gives 255.
    QTest::newRow("256-wraps-to-0") << QByteArray("256") << 0 << 0 << 0;
    QTest::newRow("minus-1-wraps-to-255") << QByteArray("-1") << 255 << 0 << 0;
    QTest::newRow("spaces-after-commas") << QByteArray(" 1, 2, 3") << 1 << 2 << 3;
    QTest::newRow("empty-is-black") << QByteArray() << 0 << 0 << 0;
    QTest::newRow("fourth-field-ignored") << QByteArray("1,2,3,4") << 1 << 2 << 3;
    QTest::newRow("empty-middle-field") << QByteArray("7,,9") << 7 << 0 << 9;
    QTest::newRow("not-a-number") << QByteArray("red,1") << 0 << 1 << 0;
    // 10^20 is a multiple of 256, so the exact value, one less, has the low byte 255; the largest
    // signed integer ends in 255 too. The field after the overflow is still read as usual.
    QTest::newRow("overflowing-number") << QByteArray("99999999999999999999,5") << 255 << 5 << 0;
}

void TestFixedText::parseColor()
{
    QFETCH(QByteArray, text);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);

    const ColorRef color = ParseColor(text.constData());
    // Red is the lowest byte: "10,20,30" gives 10 + 20 * 256 + 30 * 65536 = 1971210.
    QCOMPARE(color, static_cast<ColorRef>(red + green * 256 + blue * 65536));
}

void TestFixedText::formatColor()
{
    char buffer[kColorTextSize];
    // White gives the longest text, 11 characters, so kColorTextSize must be at least 12 with the
    // terminating zero.
    FormatColor(buffer, sizeof buffer, 0xFFFFFF);
    QCOMPARE(QByteArray(buffer), QByteArray("255,255,255"));
    FormatColor(buffer, sizeof buffer, MakeColor(1, 2, 3));
    QCOMPARE(QByteArray(buffer), QByteArray("1,2,3"));
    QCOMPARE(ParseColor(buffer), MakeColor(1, 2, 3));
}

void TestFixedText::splitFields_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("maxFields");
    QTest::addColumn<QList<QByteArray>>("expected");

    QTest::newRow("exact-count") << QByteArray("a,b,c") << 3 << QList<QByteArray>{"a", "b", "c"};
    // Once the last allowed field begins, further separators belong to its text.
    QTest::newRow("more-separators-than-fields") << QByteArray("a,b,c,d,e") << 3 << QList<QByteArray>{"a", "b", "c,d,e"};
    QTest::newRow("fewer-fields") << QByteArray("a,b") << 5 << QList<QByteArray>{"a", "b"};
    QTest::newRow("empty-text-one-empty-field") << QByteArray() << 5 << QList<QByteArray>{""};
    QTest::newRow("empty-fields") << QByteArray(",,") << 5 << QList<QByteArray>{"", "", ""};
    QTest::newRow("one-field-keeps-all") << QByteArray("a,b") << 1 << QList<QByteArray>{"a,b"};
}

void TestFixedText::splitFields()
{
    QFETCH(QByteArray, text);
    QFETCH(int, maxFields);
    QFETCH(QList<QByteArray>, expected);

    // SplitFields works inside the text it is given and returns pointers into it, so it gets a
    // copy that must outlive the comparisons. The 8 pointers cover the largest maxFields in the
    // table, 5.
    QByteArray writable = text;
    char* fields[8];
    const int count = SplitFields(maxFields, ',', fields, writable.data());
    QCOMPARE(count, static_cast<int>(expected.size()));
    for (int i = 0; i < count; ++i)
        QCOMPARE(QByteArray(fields[i]), expected[i]);
}

QTEST_APPLESS_MAIN(TestFixedText)
#include "tst_FixedText.moc"
