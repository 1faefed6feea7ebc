// SPDX-License-Identifier: MIT
#pragma once

#include "Cp932.h"
#include "Dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <cstring>

// Helpers shared by the dialogs' widget tests.
namespace DialogTest {

inline QByteArray Cp932Of(const QString& text)
{
    QByteArray bytes;
    if (!Cp932::FromQString(text, bytes))
        qFatal("test text cannot be held in code page 932");
    return bytes;
}

inline void CopyCp932(char* target, std::size_t size, const QString& text)
{
    const QByteArray bytes = Cp932Of(text);
    QVERIFY(static_cast<std::size_t>(bytes.size()) < size);
    std::memcpy(target, bytes.constData(), bytes.size() + 1);
}

// A click with the pointer, as the user gives it.
inline void Click(Dialog& dialog, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(dialog.Item(id));
    QVERIFY2(button, qPrintable(QStringLiteral("no button %1").arg(id)));
    QTest::mouseClick(button, Qt::LeftButton);
}

inline QLineEdit* Edit(Dialog& dialog, int id)
{
    return qobject_cast<QLineEdit*>(dialog.Item(id));
}

// Shows the dialog without a modal loop and makes it the active window, so
// that focus and keys behave as for the user.
inline bool ShowActive(Dialog& dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    return QTest::qWaitForWindowActive(&dialog);
}

// The ways a key or a close request can try to end an editing dialog.
enum class EndAttempt { Enter, KeypadEnter, Escape, F1, F10, AltF4, AltLetter, CloseRequest };

inline void TryToEnd(Dialog& dialog, QWidget* target, EndAttempt attempt)
{
    switch (attempt) {
    case EndAttempt::Enter: QTest::keyClick(target, Qt::Key_Return); break;
    case EndAttempt::KeypadEnter: QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier); break;
    case EndAttempt::Escape: QTest::keyClick(target, Qt::Key_Escape); break;
    case EndAttempt::F1: QTest::keyClick(target, Qt::Key_F1); break;
    case EndAttempt::F10: QTest::keyClick(target, Qt::Key_F10); break;
    case EndAttempt::AltF4: QTest::keyClick(target, Qt::Key_F4, Qt::AltModifier); break;
    case EndAttempt::AltLetter: QTest::keyClick(target, Qt::Key_X, Qt::AltModifier); break;
    case EndAttempt::CloseRequest: dialog.close(); break;
    }
}

inline void AddEndAttemptRows()
{
    QTest::addColumn<EndAttempt>("attempt");
    QTest::newRow("enter") << EndAttempt::Enter;
    QTest::newRow("keypad-enter") << EndAttempt::KeypadEnter;
    QTest::newRow("escape") << EndAttempt::Escape;
    QTest::newRow("f1") << EndAttempt::F1;
    QTest::newRow("f10") << EndAttempt::F10;
    QTest::newRow("alt-f4") << EndAttempt::AltF4;
    QTest::newRow("alt-letter") << EndAttempt::AltLetter;
    QTest::newRow("close-request") << EndAttempt::CloseRequest;
}

}  // namespace DialogTest

Q_DECLARE_METATYPE(DialogTest::EndAttempt)
