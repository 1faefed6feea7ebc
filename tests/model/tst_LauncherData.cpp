// SPDX-License-Identifier: MIT
#include "LauncherData.h"

#include <QtTest>

#include <cstring>
#include <memory>

// Checks that InitLauncherData produces the same record whatever the memory held before. A record
// is zeroed, soiled in one of several patterns, initialised, and compared byte for byte with one
// that was initialised from clean zeros. The last test does the same comparison for a record from
// NewLauncherData and then writes to it.
class TestLauncherData : public QObject {
    Q_OBJECT
private slots:
    void initClearsWhateverTheRecordHeld_data();
    void initClearsWhateverTheRecordHeld();
    void heldRecordStartsAsDefaults();
};

namespace {

constexpr std::size_t kPage = 4096;

enum class Leftover { EveryByte, LastByteOfEachPage, AllButFirstByteOfEachPage, TailOnly };

// What an earlier use of the memory left in it; InitLauncherData skips the
// pages it finds zero, so every way a page can be partly written matters.
void Soil(LauncherData& data, Leftover leftover)
{
    auto* bytes = reinterpret_cast<unsigned char*>(&data);
    const std::size_t size = sizeof data;
    switch (leftover) {
    case Leftover::EveryByte:
        std::memset(bytes, 0xA5, size);
        break;
    case Leftover::LastByteOfEachPage:
        // Touches bytes 4095, 8191 and so on, counted from the start of the record, so each full
        // chunk looks zero until its very last byte.
        for (std::size_t at = kPage - 1; at < size; at += kPage)
            bytes[at] = 0x01;
        break;
    case Leftover::AllButFirstByteOfEachPage:
        std::memset(bytes, 0x5A, size);
        // The reverse case: bytes 0, 4096 and so on are zero, so a check that looked only at the
        // start of a chunk would skip a dirty one.
        for (std::size_t at = 0; at < size; at += kPage)
            bytes[at] = 0;
        break;
    case Leftover::TailOnly:
        bytes[size - 1] = 0x7F;  // the last, shorter chunk of the record
        break;
    }
}

std::unique_ptr<LauncherData> Expected()
{
    auto data = std::make_unique<LauncherData>();
    // Padding bytes take part in the memcmp of the tests, so they have to be set as well.
    std::memset(data.get(), 0, sizeof *data);
    InitLauncherData(*data);
    return data;
}

}  // namespace

void TestLauncherData::initClearsWhateverTheRecordHeld_data()
{
    QTest::addColumn<int>("leftover");
    // The enum travels as an int, which needs no meta-type declaration, and is cast back before
    // Soil.
    QTest::newRow("every-byte") << int(Leftover::EveryByte);
    QTest::newRow("last-byte-of-each-page") << int(Leftover::LastByteOfEachPage);
    QTest::newRow("all-but-first-byte-of-each-page") << int(Leftover::AllButFirstByteOfEachPage);
    QTest::newRow("tail-only") << int(Leftover::TailOnly);
}

void TestLauncherData::initClearsWhateverTheRecordHeld()
{
    QFETCH(int, leftover);
    auto data = std::make_unique<LauncherData>();
    std::memset(data.get(), 0, sizeof *data);
    Soil(*data, Leftover(leftover));
    InitLauncherData(*data);
    QVERIFY(std::memcmp(data.get(), Expected().get(), sizeof *data) == 0);
    // The comparison above would pass if both records were wrong in the same way, so a few
    // defaults are checked by value. Page names count from 1: index 1 is "No Entry2".
    QCOMPARE(data->Pages[0].Entries[kEntriesPerPage - 1].Flag, 0);
    QCOMPARE(data->QuickEntries[kQuickCount - 1].Flag, 0);
    QCOMPARE(data->Pages[kSettingPage].Entries[0].Flag, 1);
    QCOMPARE(QByteArray(data->Pages[1].Name), QByteArray("No Entry2"));
}

void TestLauncherData::heldRecordStartsAsDefaults()
{
    // Nothing is zeroed by the test here; the record is initialised just as NewLauncherData hands
    // it out.
    LauncherDataHolder held = NewLauncherData();
    QVERIFY(held != nullptr);
    InitLauncherData(*held);
    QVERIFY(std::memcmp(held.get(), Expected().get(), sizeof(LauncherData)) == 0);
    // The record is the panel's to write, like any other.
    std::memset(held->Pages[2].Entries[3].Link, 'x', kLinkSize - 1);
    // kLinkSize - 1 bytes were written, so this is the last of them.
    QCOMPARE(held->Pages[2].Entries[3].Link[kLinkSize - 2], 'x');
}

QTEST_APPLESS_MAIN(TestLauncherData)
#include "tst_LauncherData.moc"
