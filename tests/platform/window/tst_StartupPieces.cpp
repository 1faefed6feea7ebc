// SPDX-License-Identifier: MIT
#include "StartupPieces.h"

#include <QtTest>

#include <string>

class TestStartupPieces : public QObject {
    Q_OBJECT
private slots:
    void messageAndItsZeroByteInPieces_data();
    void messageAndItsZeroByteInPieces();
};

void TestStartupPieces::messageAndItsZeroByteInPieces_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("pieces");

    const QByteArray twenty = "remove: ID=abcdefghi";
    QCOMPARE(twenty.size(), int(kStartupBytesPerPiece));
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("one-short-of-a-piece") << twenty.left(19) << 1;
    QTest::newRow("one-whole-piece") << twenty << 2;
    QTest::newRow("one-past-a-piece") << twenty + "j" << 2;
    QTest::newRow("two-whole-pieces") << twenty + twenty << 3;
    QTest::newRow("a-new-message") << QByteArray("new: ID=kestrapad-1_TIME42 NAME=\"xterm\" SCREEN=0") << 3;
}

// As many pieces as the message and its zero byte fill; put together they are
// the message, its zero byte, then zeros to the end of the last piece.
void TestStartupPieces::messageAndItsZeroByteInPieces()
{
    QFETCH(QByteArray, message);
    QFETCH(int, pieces);
    const std::vector<StartupPiece> sent = StartupPieces(message.toStdString());
    QCOMPARE(int(sent.size()), pieces);
    QByteArray joined;
    for (const StartupPiece& piece : sent)
        joined.append(piece.data(), int(piece.size()));
    QByteArray expected = message;
    expected.append('\0');
    expected.append(QByteArray(joined.size() - expected.size(), '\0'));
    QCOMPARE(joined, expected);
}

QTEST_APPLESS_MAIN(TestStartupPieces)
#include "tst_StartupPieces.moc"
