// SPDX-License-Identifier: MIT
#include "Cp932.h"
#include "Dialog.h"
#include "FontFaces.h"

#include <QList>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

// The orders in which a dialog may be shown, initialised and ended, against
// the real Dialog, with and without the modal window state (the panel's loop).
namespace {

constexpr int kNoEnd = 0;      // a table cell: no EndDialog at that point
constexpr int kStuck = -99;    // given by the watchdog: the dialog would not end
constexpr int kWatchdogMs = 5000;
constexpr int kLoopEnd = 5;

DialogTemplate PlainTemplate()
{
    return DialogTemplate{901, QStringLiteral("終わり"), 80, 40, Cp932::ToQString(FontFaces::kPGothic), 9, true, true,
                          {{ControlKind::Button, IDOK, QStringLiteral("OK"), 10, 20, 40, 14}}};
}

class ScriptedDialog : public Dialog {
public:
    explicit ScriptedDialog(QWidget* owner = nullptr) : Dialog(PlainTemplate(), owner) {}
    using Dialog::SetModalState;

    int EndInInit = kNoEnd;
    int EndInShow = kNoEnd;
    int Inits = 0;
    int Shows = 0;
    std::function<void()> InShow;

protected:
    void OnInitDialog() override
    {
        ++Inits;
        if (EndInInit != kNoEnd)
            EndDialog(EndInInit);
    }
    void OnShowWindow() override
    {
        ++Shows;
        if (InShow)
            InShow();
        if (EndInShow != kNoEnd)
            EndDialog(EndInShow);
    }
};

enum class Entry { DoModal, Create };

// Ends given one after another from one handler once the window is open
// (after DoModal's loop has begun, or after Create).
void EndWhenOpen(ScriptedDialog& dialog, const QList<int>& ends)
{
    QTimer::singleShot(0, &dialog, [&dialog, ends] {
        for (int result : ends)
            dialog.EndDialog(result);
    });
}

// A dialog left open that will not end fails with kStuck instead of hanging
// the test (one that hangs hidden is ended by the test timeout).
void Watch(ScriptedDialog& dialog)
{
    QTimer::singleShot(kWatchdogMs, &dialog, [&dialog] {
        dialog.EndDialog(kStuck);
        if (dialog.isVisible())
            dialog.hide();
    });
}

enum class Nested { InShow, InLoop };
enum class Deletion { ByHandler, Deferred, WithOwner };

// Stops the test program, with the reason, if still alive after the
// watchdog has had its chance: for a run that nothing left can end.
class StuckGuard {
public:
    explicit StuckGuard(const char* reason)
    {
        Timer.setSingleShot(true);
        QObject::connect(&Timer, &QTimer::timeout, [reason] { qFatal("%s", reason); });
        Timer.start(kWatchdogMs * 2);
    }

private:
    QTimer Timer;
};

}  // namespace

Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Nested)
Q_DECLARE_METATYPE(Deletion)

class TestDialogEnd : public QObject {
    Q_OBJECT
private slots:
    void orders_data();
    void orders();
    void laterRunsSkipInitialisation_data();
    void laterRunsSkipInitialisation();
    void qtsOwnEndsAreIgnored();
    void recursiveRunIsRefused_data();
    void recursiveRunIsRefused();
    void deletedInItsOwnRun_data();
    void deletedInItsOwnRun();
};

void TestDialogEnd::orders_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<bool>("modalState");
    QTest::addColumn<int>("endBefore");
    QTest::addColumn<int>("endInInit");
    QTest::addColumn<int>("endInShow");
    QTest::addColumn<QList<int>>("endsWhenOpen");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("shows");

    for (const bool modal : {true, false}) {
        const char* loop = modal ? "modal" : "own-loop";
        auto row = [loop](const char* name) -> QTestData& { return QTest::addRow("%s-%s", loop, name); };
        row("end-in-loop") << Entry::DoModal << modal << kNoEnd << kNoEnd << kNoEnd << QList<int>{kLoopEnd} << kLoopEnd << 1;
        row("end-during-init") << Entry::DoModal << modal << kNoEnd << 6 << kNoEnd << QList<int>{} << 6 << 0;
        row("end-during-show") << Entry::DoModal << modal << kNoEnd << kNoEnd << 7 << QList<int>{} << 7 << 1;
        row("end-twice-last-wins") << Entry::DoModal << modal << kNoEnd << kNoEnd << kNoEnd << QList<int>{8, 9} << 9 << 1;
        row("end-before-do-modal-is-forgotten")
            << Entry::DoModal << modal << 3 << kNoEnd << kNoEnd << QList<int>{kLoopEnd} << kLoopEnd << 1;
        row("end-in-init-wins-over-show") << Entry::DoModal << modal << kNoEnd << 6 << 7 << QList<int>{} << 6 << 0;
    }
    QTest::newRow("create-then-end") << Entry::Create << true << kNoEnd << kNoEnd << kNoEnd << QList<int>{kLoopEnd}
                                     << kLoopEnd << 1;
    QTest::newRow("create-end-during-init") << Entry::Create << true << kNoEnd << 6 << kNoEnd << QList<int>{} << 6 << 0;
    QTest::newRow("create-end-during-show") << Entry::Create << true << kNoEnd << kNoEnd << 7 << QList<int>{} << 7 << 1;
}

void TestDialogEnd::orders()
{
    QFETCH(Entry, entry);
    QFETCH(bool, modalState);
    QFETCH(int, endBefore);
    QFETCH(int, endInInit);
    QFETCH(int, endInShow);
    QFETCH(QList<int>, endsWhenOpen);
    QFETCH(int, result);
    QFETCH(int, shows);

    ScriptedDialog dialog;
    dialog.SetModalState(modalState);
    dialog.EndInInit = endInInit;
    dialog.EndInShow = endInShow;
    if (endBefore != kNoEnd)
        dialog.EndDialog(endBefore);
    Watch(dialog);
    if (entry == Entry::DoModal) {
        EndWhenOpen(dialog, endsWhenOpen);
        QCOMPARE(dialog.DoModal(), result);
    } else {
        dialog.Create();
        EndWhenOpen(dialog, endsWhenOpen);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kWatchdogMs * 2);
        QCOMPARE(dialog.result(), result);
    }
    QCOMPARE(dialog.Inits, 1);
    QCOMPARE(dialog.Shows, shows);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
}

// After an end (in the loop, or in OnInitDialog) the next DoModal shows the
// window again without a second OnInitDialog; an EndDialog between the two
// runs changes neither.
void TestDialogEnd::laterRunsSkipInitialisation_data()
{
    QTest::addColumn<bool>("modalState");
    QTest::addColumn<int>("endInInit");
    QTest::addColumn<int>("firstResult");
    QTest::addColumn<int>("firstShows");
    QTest::newRow("modal-after-loop") << true << kNoEnd << kLoopEnd << 1;
    QTest::newRow("own-loop-after-loop") << false << kNoEnd << kLoopEnd << 1;
    QTest::newRow("modal-after-end-in-init") << true << 6 << 6 << 0;
    QTest::newRow("own-loop-after-end-in-init") << false << 6 << 6 << 0;
}

void TestDialogEnd::laterRunsSkipInitialisation()
{
    QFETCH(bool, modalState);
    QFETCH(int, endInInit);
    QFETCH(int, firstResult);
    QFETCH(int, firstShows);
    ScriptedDialog dialog;
    dialog.SetModalState(modalState);
    dialog.EndInInit = endInInit;
    Watch(dialog);
    EndWhenOpen(dialog, {kLoopEnd});
    QCOMPARE(dialog.DoModal(), firstResult);
    QCOMPARE(dialog.Shows, firstShows);

    dialog.EndDialog(4);  // nothing open to end
    QVERIFY(!dialog.isVisible());
    EndWhenOpen(dialog, {11});
    QCOMPARE(dialog.DoModal(), 11);
    QCOMPARE(dialog.Inits, 1);
    QCOMPARE(dialog.Shows, firstShows + 1);
}

// Qt's own ways to end a QDialog (accept, reject) leave it open; a close
// request is the close box's IDCANCEL (tst_Dialog).
void TestDialogEnd::qtsOwnEndsAreIgnored()
{
    ScriptedDialog dialog;
    Watch(dialog);
    bool stillOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.accept();
        static_cast<QDialog&>(dialog).reject();
        stillOpen = dialog.isVisible();
        dialog.EndDialog(kLoopEnd);
    });
    QCOMPARE(dialog.DoModal(), kLoopEnd);
    QVERIFY(stillOpen);
}

// A DoModal asked while the same dialog's run is under way returns -1 at
// once and leaves that run open, ending as it would have.
void TestDialogEnd::recursiveRunIsRefused_data()
{
    QTest::addColumn<bool>("modalState");
    QTest::addColumn<Nested>("nested");
    QTest::newRow("modal-in-loop") << true << Nested::InLoop;
    QTest::newRow("modal-in-show") << true << Nested::InShow;
    QTest::newRow("own-loop-in-loop") << false << Nested::InLoop;
    QTest::newRow("own-loop-in-show") << false << Nested::InShow;
}

void TestDialogEnd::recursiveRunIsRefused()
{
    QFETCH(bool, modalState);
    QFETCH(Nested, nested);
    ScriptedDialog dialog;
    dialog.SetModalState(modalState);
    Watch(dialog);
    const StuckGuard guard("a nested run kept the first one from ending");
    std::optional<int> nestedResult;
    bool openAfterNested = false;
    auto runAgain = [&] {
        QTest::ignoreMessage(QtWarningMsg, "Dialog::DoModal: Recursive call detected");
        nestedResult = dialog.DoModal();
        openAfterNested = dialog.isVisible();
    };
    if (nested == Nested::InShow)
        dialog.InShow = runAgain;
    else
        QTimer::singleShot(0, &dialog, runAgain);
    EndWhenOpen(dialog, {kLoopEnd});
    QCOMPARE(dialog.DoModal(), kLoopEnd);
    QCOMPARE(nestedResult, std::optional<int>(-1));
    if (nested == Nested::InLoop)
        QVERIFY(openAfterNested);
    QCOMPARE(dialog.Inits, 1);
    QCOMPARE(dialog.Shows, 1);
    QVERIFY(!dialog.isVisible());
}

// A dialog deleted while its run is under way, by a handler, by a deferred
// delete that its own loop carries out or with its owner, ends the run with
// IDCANCEL.
void TestDialogEnd::deletedInItsOwnRun_data()
{
    QTest::addColumn<bool>("modalState");
    QTest::addColumn<Deletion>("deletion");
    for (const bool modal : {true, false}) {
        const char* loop = modal ? "modal" : "own-loop";
        QTest::addRow("%s-by-handler", loop) << modal << Deletion::ByHandler;
        QTest::addRow("%s-deferred", loop) << modal << Deletion::Deferred;
        QTest::addRow("%s-with-owner", loop) << modal << Deletion::WithOwner;
    }
}

void TestDialogEnd::deletedInItsOwnRun()
{
    QFETCH(bool, modalState);
    QFETCH(Deletion, deletion);
    auto* owner = new QWidget;
    QPointer<ScriptedDialog> dialog = new ScriptedDialog(owner);
    dialog->SetModalState(modalState);
    QTimer::singleShot(0, owner, [&] {
        if (deletion == Deletion::ByHandler)
            delete dialog;
        else if (deletion == Deletion::Deferred)
            dialog->deleteLater();
        else
            delete owner;
    });
    const StuckGuard guard("the run of a deleted dialog never ended");
    QCOMPARE(dialog->DoModal(), IDCANCEL);
    QVERIFY(dialog.isNull());
    if (deletion != Deletion::WithOwner)
        delete owner;
}

QTEST_MAIN(TestDialogEnd)
#include "tst_DialogEnd.moc"
