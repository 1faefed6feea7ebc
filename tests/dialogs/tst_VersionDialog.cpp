// SPDX-License-Identifier: MIT
#include "DialogTestSupport.h"
#include "ProgramVersion.h"
#include "RequiredTools.h"
#include "VersionDialog.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace DialogTest;

namespace {
enum class Ending { OkButton, Enter, KeypadEnter, Escape, CloseBox };
}  // namespace

Q_DECLARE_METATYPE(Ending)

class TestVersionDialog : public QObject {
    Q_OBJECT
private slots:
    void showsNameVersionAndPicture();
    void endings_data();
    void endings();
    void otherKeysLeaveItOpen();
};

void TestVersionDialog::showsNameVersionAndPicture()
{
    VersionDialog dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    QStringList texts;
    const QLabel* picture = nullptr;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            picture = label;
        else
            texts << label->text();
    }
    const QString versionLine = QStringLiteral("Kestrapad Ver%1 for Linux").arg(QLatin1String(kProgramVersion));
    QVERIFY2(texts.contains(versionLine), qPrintable(texts.join('|')));
    if (!picture) {
        QVERIFY2(!AllToolsRequired(), "the version picture is not among the built resources");
        QSKIP("the version picture is not among the built resources");
    }
    QCOMPARE(picture->pixmap().size(), QSize(66, 40));
    const QPoint expected = dialog.DialogUnitsToPixels(2, 6);
    QCOMPARE(picture->geometry().topLeft(), expected);
    // Pinned apart from the conversion: 2, 6 dialog units of the template's
    // font at 9 points (IPAPGothic, 12 px) are 4, 10 pixels.
    QCOMPARE(expected, QPoint(4, 10));
    QCOMPARE(picture->contentsRect().size(), QSize(66, 40));

    // The bitmap is shown unscaled inside the sunken frame.
    const QImage bitmap(QStringLiteral(":/pictures/version.bmp"));
    const QImage shown = dialog.grab().toImage();
    const QPoint origin = picture->geometry().topLeft() + picture->contentsRect().topLeft();
    for (const QPoint& at : {QPoint(0, 0), QPoint(33, 20), QPoint(65, 39), QPoint(10, 30)})
        QCOMPARE(QColor(shown.pixel(origin + at)), QColor(bitmap.pixel(at)));
}

void TestVersionDialog::endings_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("result");
    QTest::newRow("ok-button") << Ending::OkButton << IDOK;
    QTest::newRow("enter") << Ending::Enter << IDOK;
    QTest::newRow("keypad-enter") << Ending::KeypadEnter << IDOK;
    QTest::newRow("escape") << Ending::Escape << IDCANCEL;
    QTest::newRow("close-box") << Ending::CloseBox << IDCANCEL;
}

void TestVersionDialog::endings()
{
    QFETCH(Ending, ending);
    QFETCH(int, result);
    VersionDialog dialog;
    int finishedCount = 0;
    connect(&dialog, &QDialog::finished, &dialog, [&finishedCount] { ++finishedCount; });
    QTimer::singleShot(0, &dialog, [&dialog, ending] {
        switch (ending) {
        case Ending::OkButton: Click(dialog, IDOK); break;
        case Ending::Enter: QTest::keyClick(&dialog, Qt::Key_Return); break;
        case Ending::KeypadEnter: QTest::keyClick(&dialog, Qt::Key_Enter, Qt::KeypadModifier); break;
        case Ending::Escape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
        case Ending::CloseBox: dialog.close(); break;
        }
    });
    QCOMPARE(dialog.DoModal(), result);
    QCOMPARE(finishedCount, 1);
}

void TestVersionDialog::otherKeysLeaveItOpen()
{
    VersionDialog dialog;
    QVERIFY(ShowActive(dialog));
    QTest::keyClick(&dialog, Qt::Key_F1);
    QTest::keyClick(&dialog, Qt::Key_Space);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
}

QTEST_MAIN(TestVersionDialog)
#include "tst_VersionDialog.moc"
