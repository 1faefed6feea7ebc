// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QTimer>

// A short note beside a control, in the look of a tooltip, for a start that
// failed: shown for a few seconds without blocking, taking the focus or
// being stacked (a new note replaces the one showing), and written to
// standard error as well, where a log keeps it.
class LaunchNote : public QLabel {
    Q_OBJECT
public:
    static constexpr int kShownMs = 5000;
    // How far below the control the note begins.
    static constexpr int kGapBelow = 2;

    explicit LaunchNote(QWidget* owner);

    // Shows `text` just below `anchor` (global coordinates), kept on its screen.
    void Show(const QString& text, const QRect& anchor);
    int RemainingMs() const { return HideTimer.remainingTime(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PlaceBelow(const QRect& anchor);

    QTimer HideTimer;
};
