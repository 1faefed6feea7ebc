// SPDX-License-Identifier: MIT
#include "EntryPlacement.h"

#include <QtTest>

#include <cstring>

// Checks where a new launcher entry is placed and what registering it there does to the record.
// DataWith builds a record with chosen slots taken, FindPlacement is asked for a target, and its
// answer is compared field by field, with -1 in the fields that do not apply. Targets count pages
// and Quick buttons from 1, while the answer counts from 0: page 3 comes back as 2. The last test
// hands the answer straight to RegisterAt. The two enums are declared to Qt's meta-type system so
// that table rows can carry them.
Q_DECLARE_METATYPE(PlacementKind)
Q_DECLARE_METATYPE(PlacementRefusal)

class TestEntryPlacement : public QObject {
    Q_OBJECT
private slots:
    void findsTheFirstFreePlace_data();
    void findsTheFirstFreePlace();
    void registersAtThePlaceFound();
};

namespace {

// `registered` names the slots that hold an entry: "page.position" counted
// from 0, "full.page" for a whole page, "quick.n" for a Quick button.
LauncherDataHolder DataWith(const QStringList& registered)
{
    // Defaults come first, because initialising after the flags were set would clear them again.
    LauncherDataHolder data = NewLauncherData();
    InitLauncherData(*data);
    for (const QString& slot : registered) {
        // "2.1" splits into page 2, position 1. The numbers index the arrays unchecked, so a row
        // must stay within the record.
        const QStringList parts = slot.split('.');
        if (parts[0] == "quick") {
            data->QuickEntries[parts[1].toInt()].Flag = 1;
        } else if (parts[0] == "full") {
            for (MenuEntry& entry : data->Pages[parts[1].toInt()].Entries)
                entry.Flag = 1;
        } else {
            data->Pages[parts[0].toInt()].Entries[parts[1].toInt()].Flag = 1;
        }
    }
    return data;
}

}  // namespace

void TestEntryPlacement::findsTheFirstFreePlace_data()
{
    QTest::addColumn<QStringList>("registered");
    QTest::addColumn<PlacementKind>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<PlacementRefusal>("refusal");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("quick");

    const auto any = PlacementKind::FirstPageWithRoom;
    const auto page = PlacementKind::Page;
    const auto quick = PlacementKind::Quick;
    const auto ok = PlacementRefusal::None;
    QTest::newRow("empty-panel-first-slot") << QStringList() << any << 0 << ok << 0 << 0 << -1;
    // Positions 0 and 2 of the third page are taken, so the gap at 1 is chosen rather than the
    // slot after the last entry.
    QTest::newRow("gap-on-the-page-is-taken") << QStringList{"2.0", "2.2"} << page << 3 << ok << 2 << 1 << -1;
    QTest::newRow("full-pages-are-passed-over") << QStringList{"full.0", "full.1", "2.0"} << any << 0 << ok << 2 << 1 << -1;
    // Four full pages and positions 0 to 13 of the fifth leave a single free slot, position 14.
    QTest::newRow("last-slot-of-the-last-page") << QStringList{"full.0", "full.1", "full.2", "full.3", "4.0", "4.1", "4.2",
                                                                "4.3", "4.4", "4.5", "4.6", "4.7", "4.8", "4.9", "4.10",
                                                                "4.11", "4.12", "4.13"}
                                                << any << 0 << ok << 4 << 14 << -1;
    // A page asked for by number is the only one tried: page 2 is refused although the other four
    // are empty.
    QTest::newRow("full-page-refused") << QStringList{"full.1"} << page << 2 << PlacementRefusal::PageFull << -1 << -1 << -1;
    // Five full entry pages mean no room, even though the record has a Setting page behind them.
    QTest::newRow("every-page-full") << QStringList{"full.0", "full.1", "full.2", "full.3", "full.4"} << any << 0
                                     << PlacementRefusal::NoPageWithRoom << -1 << -1 << -1;
    // Quick button 2 is index 1. With button 1 taken, the answer must still be the button asked
    // for, and page and position stay -1.
    QTest::newRow("empty-quick") << QStringList{"quick.0"} << quick << 2 << ok << -1 << -1 << 1;
    QTest::newRow("registered-quick-refused") << QStringList{"quick.1"} << quick << 2
                                              << PlacementRefusal::QuickRegistered << -1 << -1 << -1;
    // Number 6 would be index 5, the Setting page, which exists but takes no new entries.
    QTest::newRow("setting-page-is-no-target") << QStringList() << page << 6 << PlacementRefusal::NoSuchPlace << -1 << -1 << -1;
    // Numbers start at 1, so 0 is refused instead of turning into index -1.
    QTest::newRow("page-zero") << QStringList() << page << 0 << PlacementRefusal::NoSuchPlace << -1 << -1 << -1;
    QTest::newRow("quick-four") << QStringList() << quick << 4 << PlacementRefusal::NoSuchPlace << -1 << -1 << -1;
}

void TestEntryPlacement::findsTheFirstFreePlace()
{
    QFETCH(QStringList, registered);
    QFETCH(PlacementKind, kind);
    QFETCH(int, number);
    QFETCH(PlacementRefusal, refusal);
    QFETCH(int, page);
    QFETCH(int, position);
    QFETCH(int, quick);

    const LauncherDataHolder data = DataWith(registered);
    // A refused target still returns a Placement; its page, position and Quick number must then
    // all be -1, so the checks below apply to every row.
    const Placement found = FindPlacement(*data, PlacementTarget{kind, number});
    QCOMPARE(found.Refusal, refusal);
    QCOMPARE(found.Page, page);
    QCOMPARE(found.Position, position);
    QCOMPARE(found.Quick, quick);
}

// The entry's texts are cut at their fields; an icon file left from an
// earlier entry at the slot goes, so the icon comes from the new link.
void TestEntryPlacement::registersAtThePlaceFound()
{
    const LauncherDataHolder data = DataWith({});
    // Position 3 of page 2 gets a leftover icon file but no flag, so it still counts as free.
    MenuEntry& entry = data->Pages[1].Entries[3];
    std::strcpy(entry.IconFile, "/old/icon.png");
    // Ten characters more than the whole field. What stays is kEntryNameSize - 1 characters and
    // the terminating zero.
    const std::string longName(kEntryNameSize + 10, 'n');
    RegisterAt(*data, FindPlacement(*data, PlacementTarget{PlacementKind::Page, 2}), longName.c_str(), "/bin/true");
    QCOMPARE(data->Pages[1].Entries[0].Flag, 1);
    QCOMPARE(std::strlen(data->Pages[1].Entries[0].Name), kEntryNameSize - 1);
    QCOMPARE(data->Pages[1].Entries[0].Link, "/bin/true");

    data->Pages[1].Entries[0].Flag = 0;
    // With positions 0 to 2 taken, the next free place is position 3, the slot with the old icon
    // path. Its IconFile must come out empty after the registration.
    for (int position = 0; position < 3; ++position)
        data->Pages[1].Entries[position].Flag = 1;
    RegisterAt(*data, FindPlacement(*data, PlacementTarget{PlacementKind::Page, 2}), "tool", "/bin/tool");
    QCOMPARE(entry.Flag, 1);
    QCOMPARE(entry.IconFile, "");

    // Quick button 3 is index 2; the same call fills a Quick entry instead of a page slot.
    RegisterAt(*data, FindPlacement(*data, PlacementTarget{PlacementKind::Quick, 3}), "quick", "/bin/quick");
    QCOMPARE(data->QuickEntries[2].Flag, 1);
    QCOMPARE(data->QuickEntries[2].Name, "quick");
    QCOMPARE(data->QuickEntries[2].Link, "/bin/quick");
}

QTEST_APPLESS_MAIN(TestEntryPlacement)
#include "tst_EntryPlacement.moc"
