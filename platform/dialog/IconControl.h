// SPDX-License-Identifier: MIT
#pragma once

#include "IconControlSize.h"

#include <QIcon>
#include <QWidget>

// SS_ICON | SS_NOTIFY static control with a sunken client edge: a 32 x 32
// icon area painted on the background colour, a click sent as a command.
class IconControl : public QWidget {
    Q_OBJECT
public:
    IconControl(int id, QWidget* parent);

    int Id() const { return ControlId; }
    void SetIcon(const QIcon& icon);    // STM_SETICON; a null icon shows nothing
    const QIcon& Icon() const { return Shown; }
    void SetBackground(const QColor& color);  // the TextBkBrush colour
    void SetTip(const QString& text);  // the tooltip tool of this control
    void ClearTip();
    bool HasTip() const { return TipSet; }
    QString Tip() const { return TipText; }

signals:
    void Clicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void AnnounceName();

    int ControlId;
    QIcon Shown;
    QColor Background{Qt::white};
    QString TipText;
    bool TipSet = false;
    bool Pressed = false;
};
