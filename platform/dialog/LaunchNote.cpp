// SPDX-License-Identifier: MIT
#include "LaunchNote.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolTip>

#include <cstdio>

// A tooltip window: the window manager neither decorates nor focuses it,
// and it stays above the panel, which is itself above everything else.
LaunchNote::LaunchNote(QWidget* owner) : QLabel(owner, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    // Keeps the text clear of the frame that paintEvent draws along the edge.
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setTextFormat(Qt::PlainText);
    // The hint runs from 0 to 255, window opacity from 0.0 to 1.0: 255 becomes 1.0.
    setWindowOpacity(style()->styleHint(QStyle::SH_ToolTipLabel_Opacity, nullptr, this) / 255.0);
    HideTimer.setSingleShot(true);
    connect(&HideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void LaunchNote::Show(const QString& text, const QRect& anchor)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    setText(text);
    // Must come before PlaceBelow, which reads the new width() and height().
    adjustSize();
    PlaceBelow(anchor);
    show();
    raise();
    // Restarting a running timer gives a replacing note its full time.
    HideTimer.start(kShownMs);
}

void LaunchNote::PlaceBelow(const QRect& anchor)
{
    // QRect::bottom() is the last row inside: top 100 and height 20 give 119, so the note starts
    // at 122.
    QPoint topLeft(anchor.left(), anchor.bottom() + 1 + kGapBelow);
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (screen) {
        const QRect area = screen->geometry();
        topLeft.setX(qBound(area.left(), topLeft.x(), area.right() + 1 - width()));
        // No room below, so it goes above: anchor top 1000 and note height 30 give y 968.
        if (topLeft.y() + height() > area.bottom() + 1)
            topLeft.setY(anchor.top() - kGapBelow - height());
    }
    move(topLeft);
}

void LaunchNote::paintEvent(QPaintEvent* event)
{
    QStylePainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_PanelTipLabel, frame);
    // Ends before QLabel opens its own painter on this widget; the text then lands over the panel.
    painter.end();
    QLabel::paintEvent(event);
}
