// SPDX-License-Identifier: MIT
#include "Dialog.h"

#include "DialogPrivate.h"
#include "WindowPlacement.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

// Long beside a manager's answer on a loaded machine, short beside a refusal.
constexpr int kSizeAnswerWaitMs = 100;

}  // namespace

RetainedSurface& Dialog::Surface()
{
    if (!d->Retained) {
        d->Retained = std::make_unique<RetainedSurface>(*this);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    return *d->Retained;
}

void Dialog::Invalidate()
{
    if (d->PaintPending)
        return;
    d->PaintPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            d->PaintPending = false;
            OnPaint();
        },
        Qt::QueuedConnection);
}

void Dialog::paintEvent(QPaintEvent* event)
{
    if (!d->Retained) {
        QDialog::paintEvent(event);
        return;
    }
    if (d->Retained->RatioChanged()) {
        // On a screen of another ratio: show the old image enlarged until OnPaint redraws.
        d->Retained->Resize(size());
        Invalidate();
    }
    QPainter painter(this);
    const QImage& image = d->Retained->Image();
    const qreal ratio = d->Retained->Ratio();
    // Target in logical pixels, source in the image's device pixels: at the
    // window's own ratio both are the same device pixels, copied 1:1.
    for (const QRect& rect : event->region())
        painter.drawImage(QRectF(rect), image,
                          QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio));
}

void Dialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (d->Retained)
        d->Retained->Resize(event->size());
}

void Dialog::MoveWindow(const QRect& screenRect, bool repaint)
{
    // A shown window that draws itself paints its next picture first, and
    // the X server shows it the moment the size changes. The picture goes
    // only into the background: painted into the window at its old size, it
    // would show its strip beside the old one until the resize.
    const bool paintFirst = repaint && isWindow() && d->Retained && testAttribute(Qt::WA_Mapped) &&
                            Windows().HasBackground(*this);
    if (paintFirst) {
        d->Retained->Resize(screenRect.size());
        OnPaint();
        Windows().SetBackground(*this, WholePicture());
    }
    if (isWindow())
        MoveFixedSizeWindow(*this, screenRect);
    else
        setGeometry(screenRect);
    // A window manager slower than the steps of an animation would meet the
    // next step's background while it still resizes to this one: the window
    // would show a picture of another width.
    if (paintFirst)
        Windows().WaitForSize(*this, screenRect.size(), kSizeAnswerWaitMs);
    if (d->Retained)
        d->Retained->Resize(size());
    if (repaint && !paintFirst)
        Invalidate();
}

// The retained image with the controls that paint themselves drawn over it.
QImage Dialog::WholePicture()
{
    QImage picture = d->Retained->Image().copy();
    QPainter painter(&picture);
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisible())
            widget->render(&painter, widget->pos(), QRegion(), QWidget::DrawChildren);
    }
    return picture;
}

QRect Dialog::WindowRect() const
{
    return isWindow() ? frameGeometry() : geometry();
}
