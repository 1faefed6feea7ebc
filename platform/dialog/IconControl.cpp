// SPDX-License-Identifier: MIT
#include "IconControl.h"

#include "SystemColors.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

IconControl::IconControl(int id, QWidget* parent) : QWidget(parent), ControlId(id)
{
    setFixedSize(kIconControlSize, kIconControlSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void IconControl::SetIcon(const QIcon& icon)
{
    Shown = icon;
    update();
}

void IconControl::SetBackground(const QColor& color)
{
    Background = color;
    update();
}

// The tooltip is the control's accessible name too: a change of it is told,
// as a QLabel tells a change of its text.
void IconControl::SetTip(const QString& text)
{
    const bool renamed = !TipSet || TipText != text;
    TipText = text;
    TipSet = true;
    if (renamed)
        AnnounceName();
}

void IconControl::ClearTip()
{
    const bool renamed = TipSet;
    TipText.clear();
    TipSet = false;
    if (underMouse())
        QToolTip::hideText();
    if (renamed)
        AnnounceName();
}

void IconControl::AnnounceName()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void IconControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int last = kIconControlSize - 1;
    // WS_EX_CLIENTEDGE: outer shadow and highlight, inner dark shadow and face.
    painter.setPen(GetSysColor(SysColor::BtnShadow));
    painter.drawLine(0, 0, last - 1, 0);
    painter.drawLine(0, 0, 0, last - 1);
    painter.setPen(GetSysColor(SysColor::BtnHighlight));
    painter.drawLine(0, last, last, last);
    painter.drawLine(last, 0, last, last);
    painter.setPen(GetSysColor(SysColor::DarkShadow3D));
    painter.drawLine(1, 1, last - 2, 1);
    painter.drawLine(1, 1, 1, last - 2);
    painter.setPen(GetSysColor(SysColor::BtnFace));
    painter.drawLine(1, last - 1, last - 1, last - 1);
    painter.drawLine(last - 1, 1, last - 1, last - 1);

    const QRect iconArea(kClientEdgeWidth, kClientEdgeWidth, kIconSize, kIconSize);
    painter.fillRect(iconArea, Background);
    if (!Shown.isNull())
        Shown.paint(&painter, iconArea);
}

void IconControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Pressed = true;
    event->accept();
}

// Only the click is a command: the second press of a double click starts
// nothing, so a double click acts once.
void IconControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void IconControl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPressed = Pressed;
    Pressed = false;
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit Clicked(ControlId);
}

bool IconControl::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    if (TipSet && !TipText.isEmpty())
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), TipText, this);
    else
        QToolTip::hideText();
    return true;
}
