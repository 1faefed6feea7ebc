// SPDX-License-Identifier: MIT
#include "PanelWindow.h"

#include "ControlIds.h"
#include "Cp932.h"
#include "EntryIcons.h"
#include "FontFaces.h"
#include "FontFactory.h"
#include "IconControl.h"
#include "MenuFile.h"
#include "PanelConversions.h"
#include "ProgramIcons.h"
#include "SettingsFile.h"
#include "SystemColors.h"
#include "Templates.h"
#include "WindowPlacement.h"
#include "WindowSystem.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMetaObject>

#include <cstring>
#include <utility>

namespace {

// The Setting page's icons, entries 0 to 5.
constexpr ResourceIcon kSettingIcons[kSettingCommandCount] = {
    ResourceIcon::NewMenu, ResourceIcon::Quick, ResourceIcon::Property,
    ResourceIcon::Shutdown, ResourceIcon::Version, ResourceIcon::Help,
};

constexpr int kTitleFontHeight = 12;

}  // namespace

PanelWindow::PanelWindow(const Services& services, QWidget* parent)
    : PanelWindow(services, DisplayWindowSystem(), parent)
{
}

PanelWindow::PanelWindow(const Services& services, WindowSystem& windows, QWidget* parent)
    : Dialog(FindDialogTemplate(kPanelTemplateId), windows, parent), Env(services),
      FileWatch(services.Folders.DataFolder)
{
    InstallAccessibility();
    AppIcon = LoadResourceIcon(ResourceIcon::App);
    InitLauncherData(Data);
    for (int k = 0; k < kSettingCommandCount; ++k)
        EntryIcons[kSettingPage][k] = LoadResourceIcon(kSettingIcons[k]);
}

PanelWindow::~PanelWindow()
{
    Background.Release();
}

void PanelWindow::OnInitDialog()
{
    FileWatch.TakeAsKnown(kBothDataFiles);
    LoadSettings(Data, Env.Folders.DataFolder);
    ReadMenuFile(Data, Env.Folders.DataFolder);
    PanelFont = MakePanelFont();
    TitleFont = LazyFont(kTitleFontHeight, kWeightBold, false, FontFaces::kGothic);
    TextBkBrush = ToQColor(Data.Display.TextBkColor);
    CaptionBrush = GetSysColor(SysColor::ActiveCaption);
    PlaceIconControls();
    ApplyTextBkColor();
    AimClockTick();
    ExtractEntryIcons();
    MakePanelWindow();
}

// Not Qt::Tool: Qt makes such a window transient for the application. The
// window system gives it the utility type and keeps it off the taskbar
// instead. The panel never becomes the active window, and tooltips show all
// the same. It owns the dialogs and has no owner, so its loop gives it no
// modal state.
void PanelWindow::MakePanelWindow()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAcceptDrops(true);  // programs and documents dragged from file managers and menus
    SetModalState(false);
    // A child shown with the window makes Qt start its accessibility bridge,
    // which connects to the session bus, before the map. The panel's children
    // (its icon controls) lie in the part a closed panel does not show, so
    // they are shown once the window is up.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden())
            continue;  // hidden on purpose: stays so
        child->hide();
        ShownAfterMap.append(child);
    }
}

// Rendering the icon loads the SVG plugin: after the map, not before.
void PanelWindow::FinishPanelWindowAfterMap()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            setWindowIcon(AppIcon);
            for (const QPointer<QWidget>& child : std::exchange(ShownAfterMap, {}))
                if (child)
                    child->show();
            StartFileWatch();
        },
        Qt::QueuedConnection);
}

void PanelWindow::OnShowWindow()
{
    Windows().SetPanelStates(*this);
    FinishPanelWindowAfterMap();
    const PanelPosition saved = LoadPosition(Env.Folders.DataFolder);
    const QPoint position = PositionOnMonitors(QPoint(saved.X, saved.Y));
    MoveWindow(QRect(position.x(), position.y(), kNormalWidth, kPanelHeight), true);
    char path[kBmpFileSize];
    std::memcpy(path, Data.Display.BmpFile, sizeof path);
    RefreshBackground(path);
}

LazyFont PanelWindow::MakePanelFont() const
{
    const DisplaySettings& display = Data.Display;
    const int weight = (display.FontStyle & kFontStyleBold) ? kWeightBold : kWeightNormal;
    return LazyFont(display.FontSize, weight, (display.FontStyle & kFontStyleItalic) != 0, display.Font);
}

void PanelWindow::PlaceIconControls()
{
    for (int k = 0; k < kEntriesPerPage; ++k) {
        if (IconControl* control = IconControlAt(k))
            MoveChildWindow(*control, ToQRect(kIconControlRect(k)));
    }
}

void PanelWindow::ApplyTextBkColor()
{
    for (int k = 0; k < kEntriesPerPage; ++k) {
        if (IconControl* control = IconControlAt(k))
            control->SetBackground(TextBkBrush);
    }
}

IconControl* PanelWindow::IconControlAt(int position) const
{
    return qobject_cast<IconControl*>(Item(IDC_ICON_FIRST + position));
}

void PanelWindow::ExtractEntryIcons()
{
    for (int page = 0; page < kEntryPageCount; ++page) {
        for (int k = 0; k < kEntriesPerPage; ++k) {
            const MenuEntry& entry = Data.Pages[page].Entries[k];
            if (!IsRegistered(entry.Flag))
                continue;
            static_assert(kIconFileSize == kPathSize && kLinkSize == kPathSize, "both fit the path buffer");
            char path[kPathSize];
            std::memcpy(path, entry.IconFile[0] != '\0' ? entry.IconFile : entry.Link, sizeof path);
            EntryIcons[page][k] = ExtractIconA(path);
        }
    }
}

void PanelWindow::ShowPageIcons(std::int16_t page)
{
    for (int k = 0; k < kEntriesPerPage; ++k) {
        IconControl* control = IconControlAt(k);
        if (!control)
            continue;
        const MenuEntry& entry = Data.Pages[page].Entries[k];
        if (IsRegistered(entry.Flag)) {
            control->SetIcon(EntryIcons[page][k]);
            control->SetTip(Cp932::ToQString(entry.Name));
        } else {
            control->SetIcon(QIcon());
            control->ClearTip();
        }
    }
}

// The panel drops every key, so Escape, Enter, Tab, F1 and Alt+F4 do nothing.
bool PanelWindow::PreTranslateKey(const QKeyEvent&)
{
    return true;
}

// A dialog open at the moment ends unaccepted, as at an end signal: every
// running loop is left.
void PanelWindow::CloseAsCloseMark()
{
    ReleaseOnCloseMark();
    if (CommandsRunning > 0)
        QCoreApplication::exit(0);
}

// Only the close mark, an accepted session end and a later start's request
// close the panel.
void PanelWindow::OnCancel() {}

void PanelWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
