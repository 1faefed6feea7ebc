// SPDX-License-Identifier: MIT
#include "ProgramIcons.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

Q_DECLARE_METATYPE(ResourceIcon)

// The program's icons as the panel loads them: nothing in this test registers
// the compiled pictures beforehand, as nothing need in the program.
class TestProgramIcons : public QObject {
    Q_OBJECT
private slots:
    void drawnWithoutSetUp_data();
    void drawnWithoutSetUp();
};

void TestProgramIcons::drawnWithoutSetUp_data()
{
    QTest::addColumn<ResourceIcon>("which");
    QTest::newRow("app") << ResourceIcon::App;
    QTest::newRow("new-menu") << ResourceIcon::NewMenu;
    QTest::newRow("help") << ResourceIcon::Help;
    QTest::newRow("shutdown") << ResourceIcon::Shutdown;
    QTest::newRow("version") << ResourceIcon::Version;
    QTest::newRow("quick") << ResourceIcon::Quick;
    QTest::newRow("property") << ResourceIcon::Property;
}

void TestProgramIcons::drawnWithoutSetUp()
{
    QFETCH(ResourceIcon, which);
    const QIcon icon = LoadResourceIcon(which);
    QVERIFY(!icon.isNull());
    const QImage drawn = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), QSize(32, 32));
    int opaque = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            opaque += qAlpha(drawn.pixel(x, y)) == 255 ? 1 : 0;
    // Every icon covers a good part of its square with solid colour.
    QVERIFY2(opaque > 32 * 32 / 8, qPrintable(QStringLiteral("%1 opaque pixels").arg(opaque)));
}

QTEST_MAIN(TestProgramIcons)
#include "tst_ProgramIcons.moc"
