// SPDX-License-Identifier: MIT
#pragma once

#include <QBasicTimer>
#include <QLabel>

class QLineEdit;

// A short note over an edit field that says why what was typed or pasted was
// refused. Unlike a tooltip it takes no click and no focus, and it sits above
// the field, clear of the field itself and of the ones below: the user's next
// click and key go on to the field they meant.
class RefusalHint : public QLabel {
public:
    // Shows `text` above `field` at its caret for a few seconds; the field has
    // one hint, shown again for a later refusal.
    static void Show(QLineEdit& field, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    explicit RefusalHint(QLineEdit& field);
    void PlaceAbove(const QLineEdit& field);

    QBasicTimer HideTimer;
};
