// SPDX-License-Identifier: MIT
#include "RefusalHint.h"

#include <QEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimerEvent>
#include <QToolTip>

namespace {

// Shows a passing note in a frameless window owned by the edit field. Show() sets the text, places
// the hint and starts its timer; the hint goes when the timer fires, or earlier when the event
// filter sees the field lose focus or be hidden. It is hidden, not deleted, so a later refusal can
// reuse it.
constexpr int kShownMs = 4000;
constexpr int kGapToField = 2;
constexpr int kMargin = 2;

}  // namespace

RefusalHint::RefusalHint(QLineEdit& field)
    : QLabel(&field, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                         Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(kMargin);
    // Leaving the field, or its window going, ends the hint with it.
    field.installEventFilter(this);
}

void RefusalHint::Show(QLineEdit& field, const QString& text)
{
    RefusalHint* hint = field.findChild<RefusalHint*>(QString(), Qt::FindDirectChildrenOnly);
    if (!hint)
        hint = new RefusalHint(field);
    hint->setText(text);
    hint->adjustSize();
    // Must follow adjustSize(): the place is worked out from the hint's own width and height.
    hint->PlaceAbove(field);
    hint->show();
    hint->raise();
    // Starting a running timer restarts it, so a refusal 3 s after another still gets its full 4
    // s.
    hint->HideTimer.start(kShownMs, hint);
}

bool RefusalHint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide) {
        HideTimer.stop();
        hide();
    }
    return QLabel::eventFilter(watched, event);
}

void RefusalHint::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != HideTimer.timerId()) {
        QLabel::timerEvent(event);
        return;
    }
    // A QBasicTimer repeats until stopped.
    HideTimer.stop();
    hide();
}

// Above the field at the caret; where the screen has no room above, beside
// the field's right end, never over the fields below.
void RefusalHint::PlaceAbove(const QLineEdit& field)
{
    const QRect caret = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect fieldRect(field.mapToGlobal(QPoint(0, 0)), field.size());
    const QRect screen = field.screen()->availableGeometry();
    QPoint at(fieldRect.left() + caret.left(), fieldRect.top() - kGapToField - height());
    if (at.y() < screen.top())
        at = QPoint(fieldRect.right() + 1 + kGapToField, fieldRect.top());
    // On a screen spanning 0 to 1919, a hint 200 wide starts at 1720 at most; qMax keeps the
    // bounds in order for a hint wider than the screen.
    at.setX(qBound(screen.left(), at.x(), qMax(screen.left(), screen.right() + 1 - width())));
    move(at);
}
