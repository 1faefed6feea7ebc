// SPDX-License-Identifier: MIT
#include "FolderPart.h"

#include <QtTest>

// Checks how FolderPart splits a link at its last slash, writes the part before it into the
// caller's buffer and tells by its result whether there was one. A data table drives the main test
// with zero-terminated links, one run for a row. A separate test hands over a fixed-size entry
// field that is full to its last byte, so the search has no terminator to stop at.
class TestFolderPart : public QObject {
    Q_OBJECT
private slots:
    void folderPart_data();
    void folderPart();
    void unterminatedLinkStaysInsideItsField();
};

void TestFolderPart::folderPart_data()
{
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("folder");

    QTest::newRow("program-in-folder") << QByteArray("/usr/bin/xterm") << true << QByteArray("/usr/bin");
    QTest::newRow("bare-program-name") << QByteArray("xterm") << false << QByteArray();
    QTest::newRow("slash-at-index-0-not-looked-at") << QByteArray("/xterm") << false << QByteArray();
    QTest::newRow("slash-at-index-1") << QByteArray("a/b") << true << QByteArray("a");
    QTest::newRow("last-slash-in-argument-counts") << QByteArray("/opt/app/run /tmp/data/file") << true
                                                   << QByteArray("/opt/app/run /tmp/data");
    QTest::newRow("trailing-slash") << QByteArray("/opt/app/") << true << QByteArray("/opt/app");
    QTest::newRow("empty-link") << QByteArray() << false << QByteArray();
    // 0x2F is never the second byte of a double-byte character, so a name
    // in code page 932 cannot hide a separator.
    QTest::newRow("double-byte-folder-name") << QByteArray("/home/\x83\x5c\x83\x74\x83\x67/tool") << true
                                             << QByteArray("/home/\x83\x5c\x83\x74\x83\x67");
}

void TestFolderPart::folderPart()
{
    QFETCH(QByteArray, link);
    QFETCH(bool, found);
    QFETCH(QByteArray, folder);

    char buffer[kPathSize];
    // The fill makes a missing terminator show up. It also makes the not-found rows demand an
    // empty string in the buffer, since untouched x's would not compare equal.
    std::memset(buffer, 'x', sizeof buffer);
    QCOMPARE(FolderPart(link.constData(), buffer), found);
    QCOMPARE(QByteArray(buffer), folder);
}

void TestFolderPart::unterminatedLinkStaysInsideItsField()
{
    MenuEntry entry{};
    std::memset(entry.Link, 'a', sizeof entry.Link);
    // Seven characters, indices 0 to 6, stand before this slash, which gives the seven a's
    // expected below.
    entry.Link[7] = '/';
    char folder[kPathSize];
    QVERIFY(FolderPart(entry.Link, folder));
    QCOMPARE(QByteArray(folder), QByteArray(7, 'a'));
}

QTEST_APPLESS_MAIN(TestFolderPart)
#include "tst_FolderPart.moc"
