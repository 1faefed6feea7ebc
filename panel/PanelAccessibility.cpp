// SPDX-License-Identifier: MIT
#include "PanelWindow.h"

#include "Cp932.h"
#include "IconControl.h"
#include "PanelConversions.h"
#include "PanelProcessState.h"
#include "ProgramName.h"

namespace {

// The parts in the order a screen reader walks them: the six tabs, the fold
// button, the three Quick buttons, the close mark.
constexpr int kFoldPart = kPageCount;
constexpr int kFirstQuickPart = kFoldPart + 1;
constexpr int kClosePart = kFirstQuickPart + kQuickCount;
constexpr int kPartCount = kClosePart + 1;

const QString kFoldName = QStringLiteral("折りたたみ");
const QString kCloseName = QStringLiteral("閉じる");
const QString kTabDescription = QStringLiteral("ページ %1");
const QString kQuickDescription = QStringLiteral("Quick %1");

QPoint CentreOf(const Rect& rect)
{
    return QPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
}

}  // namespace

QString PanelWindow::AccessibleWindowName() const
{
    return kProgramName;
}

int PanelWindow::AccessiblePartCount() const
{
    return kPartCount;
}

Rect PanelWindow::AccessiblePartRect(int index) const
{
    if (index < kFoldPart)
        return kTabRect(index);
    if (index == kFoldPart)
        return kFoldButtonRect(PanelWidth);
    if (index < kClosePart)
        return kQuickButtonRect(PanelWidth, index - kFirstQuickPart);
    return kCloseMark;
}

// The tab of the open page is selected; the fold button is expanded while
// the body shows. A Quick button is named by its entry; without one it is an
// empty slot, which a press does nothing on.
AccessiblePart PanelWindow::AccessiblePartAt(int index) const
{
    const bool bodyShown = Folded != 1;
    const QRect rect = ToQRect(AccessiblePartRect(index));
    if (index < kFoldPart) {
        const PartState state = index == OpenTab() ? PartState::Selected : PartState::Plain;
        return {PartRole::PageTab, Cp932::ToQString(Data.Pages[index].Name), kTabDescription.arg(index + 1), rect,
                bodyShown, true, state};
    }
    if (index == kFoldPart)
        return {PartRole::Button, kFoldName, QString(), rect, true, true,
                bodyShown ? PartState::Expanded : PartState::Collapsed};
    if (index < kClosePart) {
        const int quick = index - kFirstQuickPart;
        const QuickEntry& entry = Data.QuickEntries[quick];
        const bool registered = IsRegistered(entry.Flag);
        return {PartRole::Button, registered ? Cp932::ToQString(entry.Name) : kEmptySlotName,
                kQuickDescription.arg(quick + 1), rect, true, registered};
    }
    return {PartRole::Button, kCloseName, QString(), rect, bodyShown};
}

int PanelWindow::OpenTab() const
{
    return IconAreaOpen == 1 && Folded == 0 ? CurrentPage : -1;
}

// After each slide and fold: tells what it changed, as Qt's own tab bars and
// widgets do, so that a screen reader follows the page that opened.
void PanelWindow::AnnounceChanges()
{
    const AnnouncedParts now{OpenTab(), Folded == 0 && PanelWidth == kOpenWidth, Folded == 1};
    if (now.OpenTab != Announced.OpenTab) {
        for (const int tab : {Announced.OpenTab, now.OpenTab})
            if (tab >= 0)
                NotifyPart(this, tab, PartEvent::Selection);
    }
    if (now.IconsShown != Announced.IconsShown) {
        for (int k = 0; k < kEntriesPerPage; ++k)
            if (IconControl* control = IconControlAt(k))
                NotifyControl(control, now.IconsShown ? PartEvent::Shown : PartEvent::Hidden);
    }
    if (now.Folded != Announced.Folded) {
        NotifyPart(this, kFoldPart, PartEvent::Expansion);
        const PartEvent body = now.Folded ? PartEvent::Hidden : PartEvent::Shown;
        for (int tab = 0; tab < kPageCount; ++tab)
            NotifyPart(this, tab, body);
        NotifyPart(this, kClosePart, body);
    }
    Announced = now;
}

// A press is a click: the release at the part's centre acts as the mouse's would.
void PanelWindow::PressAccessiblePart(int index)
{
    if (index < 0 || index >= kPartCount || !AccessiblePartAt(index).Shown)
        return;
    OnLButtonUp(QPoint(CentreOf(AccessiblePartRect(index))));
}
