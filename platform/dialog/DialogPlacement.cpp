// SPDX-License-Identifier: MIT
#include "Dialog.h"

#include "DialogPrivate.h"
#include "WindowPlacement.h"

#include <QMetaObject>
#include <QPointer>

namespace {

// How long the window manager has to tell a dialog's frame before its map.
constexpr int kFrameExtentsWaitMs = 250;
// How long after it a manager may still frame the dialog and be followed.
constexpr int kFrameExtentsLateMs = 1000;

}  // namespace

// Centred on the owner as the user sees both: with the frame the window
// manager really puts around the dialog, and inside the work area. Qt's
// own placement guesses the frame from other windows, and the frameless
// panel gives it none.
void Dialog::CentreOnOwner()
{
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    const QMargins extents = Windows().FrameExtents(*this, kFrameExtentsWaitMs);
    PlaceFrame(*owner, extents);
    // A manager that could not tell the frame before the map tells it now,
    // or as soon as it has framed the window.
    QPointer<Dialog> guard(this);
    const auto placeAgain = [guard, extents] {
        if (!guard || !guard->isVisible())
            return;
        QWidget* later = guard->parentWidget() ? guard->parentWidget()->window() : nullptr;
        const QMargins known = guard->Windows().FrameExtents(*guard, 0);
        if (later && known != extents)
            guard->PlaceFrame(*later, known);
    };
    QMetaObject::invokeMethod(this, placeAgain, Qt::QueuedConnection);
    Windows().WhenFrameExtentsChange(*this, kFrameExtentsLateMs, placeAgain);
}

void Dialog::PlaceFrame(QWidget& owner, const QMargins& extents)
{
    const bool ownerShown = owner.isVisible() && !owner.isMinimized();
    const QRect ownerFrame = ownerShown ? owner.frameGeometry() : QRect();
    const QSize frameSize = size().grownBy(extents);
    const QRect frame = CentredFrame(ownerFrame, frameSize, WorkArea(owner));
    setGeometry(frame.marginsRemoved(extents));
}
