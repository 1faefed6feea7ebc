#include "PanelWindow.h"

#include "Cp932.h"
#include "PanelConversions.h"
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

// A Quick button is named by its entry, or by its label while it has none.
AccessiblePart PanelWindow::AccessiblePartAt(int index) const
{
    const bool bodyShown = Folded != 1;
    const QRect rect = ToQRect(AccessiblePartRect(index));
    if (index < kFoldPart)
        return {PartRole::PageTab, Cp932::ToQString(Data.Pages[index].Name), kTabDescription.arg(index + 1), rect,
                bodyShown};
    if (index == kFoldPart)
        return {PartRole::Button, kFoldName, QString(), rect, true};
    if (index < kClosePart) {
        const int quick = index - kFirstQuickPart;
        const QuickEntry& entry = Data.QuickEntries[quick];
        const QString label = QString::number(quick + 1);
        return {PartRole::Button, IsRegistered(entry.Flag) ? Cp932::ToQString(entry.Name) : label,
                kQuickDescription.arg(label), rect, true};
    }
    return {PartRole::Button, kCloseName, QString(), rect, bodyShown};
}

// A press is a click: the release at the part's centre acts as the mouse's would.
void PanelWindow::PressAccessiblePart(int index)
{
    if (index < 0 || index >= kPartCount || !AccessiblePartAt(index).Shown)
        return;
    OnLButtonUp(QPoint(CentreOf(AccessiblePartRect(index))));
}
