// SPDX-License-Identifier: MIT
#pragma once

#include "AccessibleParts.h"
#include "AddRequest.h"
#include "DataFileWatch.h"
#include "Dialog.h"
#include "DibImage.h"
#include "FontFactory.h"
#include "HitRegions.h"
#include "LauncherData.h"
#include "PanelGeometry.h"
#include "Services.h"
#include "SlideAnchor.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <ctime>
#include <string>

class DrawingSurface;
class IconControl;
class LaunchNote;
class WindowSystem;

// The launcher panel: a frameless, always-on-top tool window that owns the
// launcher data and draws its own face. One class, its concerns spread over
// the Panel*.cpp files of this folder.
class PanelWindow : public Dialog, public AccessiblePartOwner {
    Q_OBJECT
public:
    explicit PanelWindow(const Services& services, QWidget* parent = nullptr);
    // On `windows` in the place of the display's window system.
    PanelWindow(const Services& services, WindowSystem& windows, QWidget* parent = nullptr);
    ~PanelWindow() override;

    // Tells the user that `fileName` of the data folder could not be
    // written, and why; the data in memory stays as it is.
    void ReportSaveFailure(const char* fileName, const std::string& reason);

    // What assistive technology sees of the drawn parts (PanelAccessibility.cpp).
    QString AccessibleWindowName() const override;
    int AccessiblePartCount() const override;
    AccessiblePart AccessiblePartAt(int index) const override;
    void PressAccessiblePart(int index) override;

    // Reads both data files again, whatever the watch saw (SIGUSR1, a later
    // start's request); while a dialog is open, once it closes.
    void ReadFilesAgain();
    // Ends the panel as its close mark does, its position saved (a later
    // start's request).
    void CloseAsCloseMark();
    // Registers the file of a later start's --add and says where it went,
    // or why not (PanelAdding.cpp).
    AddAnswer AddProgram(const AddRequest& request);

protected:
    void OnInitDialog() override;
    void OnShowWindow() override;
    void OnPaint() override;
    void OnTimer(int id) override;
    void OnCommand(int id) override;
    void OnLButtonDown(const QPoint& client) override;
    void OnLButtonUp(const QPoint& client) override;
    void OnMoving(QRect& proposed) override;
    void moveEvent(QMoveEvent* event) override;
    bool PreTranslateKey(const QKeyEvent& event) override;
    void OnCancel() override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend struct PanelProbe;  // the widget tests' read access

    // Lifecycle (PanelWindow.cpp).
    void MakePanelWindow();
    void FinishPanelWindowAfterMap();
    void PlaceIconControls();
    void ExtractEntryIcons();
    void ShowPageIcons(std::int16_t page);
    void ApplyTextBkColor();
    IconControl* IconControlAt(int position) const;

    // Painting (PanelPainting.cpp). Texts are Qt strings; callers convert
    // the model's code page 932 bytes.
    static constexpr int kFramed = 1;
    static constexpr int kUnframed = 0;
    static constexpr int kPressed = 1;
    void DrawSunkenLabel(const QString& text, const Rect& rect, int framed, const QFont* font = nullptr);
    void DrawRaisedLabel(const QString& text, const Rect& rect, int framed, const QFont* font = nullptr);
    void DrawLabel(const QString& text, const Rect& rect, const QFont* font);
    void DrawSunkenFrame(const Rect& rect);
    void DrawRaisedFrame(const Rect& rect);
    void DrawRoundButton(const Rect& rect, const QString& text, int pressed);
    void DrawStrip();
    // The face colour where the background picture does not reach in `area`.
    void FillUncovered(DrawingSurface& surface, const QRect& area);
    void DrawBody();
    // The direct call of the paint handler: paints now, then stays marked
    // for painting so that one ordinary paint follows.
    void PaintDirectly();

    // Clock (PanelClock.cpp): restores the clock area, draws both lines.
    void DrawClock(const std::tm& now);
    // A tick's drawing: only the time line where the date line still holds
    // what the last drawing of the clock left there.
    void DrawClockTick(const std::tm& now);
    void AimClockTick();

    // Pointer (PanelPointer.cpp).
    void ReleaseOnTab(int tab);
    void ReleaseOnStrip(const Region& region);
    void ReleaseOnCloseMark();
    void SlideIconArea(std::int16_t page, int open);
    void ToggleFold();
    void StepWidth(const QRect& start, int width, SlideAnchor anchor);

    // Launch (PanelLaunch.cpp).
    void RunSettingCommand(int command);
    void LaunchEntry(int page, int position);
    // Starts `link`; when it does not start, says why by `anchor` (client coordinates).
    void LaunchOrNote(const char* link, const QRect& anchor);
    void NoteIfNotStarted(const char* link, const LaunchResult& result, const QRect& anchor);

    Rect AccessiblePartRect(int index) const;
    int OpenTab() const;  // the page whose icons the open area shows, else -1
    void AnnounceChanges();

    // Drag and drop (PanelDrop.cpp).
    bool TakesDrop(const DropSpot& spot) const;
    void ArmSpring(const DropSpot& spot);
    void DisarmSpring();
    void SpringOpen();
    void DropOnSlot(int position, const QStringList& files, int program);
    void DropOnQuick(int quick, const QStringList& files, int program);
    bool RegisterDropped(std::int32_t& flag, char (&name)[kEntryNameSize], char (&link)[kLinkSize],
                         const QString& file);

    // Moving (PanelMoving.cpp).
    QPoint PositionOnMonitors(const QPoint& saved) const;
    Rect GrabArea() const;
    void KeepGrabbable();

    // Refresh (PanelRefresh.cpp).
    int RefreshBackground(const char* path);
    void ShowDisplaySettings();

    // Files changed elsewhere (PanelFileChanges.cpp).
    void StartFileWatch();
    void TakeUpFileChanges();
    void ReadDataFiles(int files);
    void ShowReadFiles(int files);
    void SavedAsKnown(int files) { FileWatch.TakeAsKnown(files); }

    // Setting commands (PanelCommands.cpp).
    void RegisterMenu();
    void RegisterQuick();
    void EditProperties();
    void EndSession();
    void ShowVersion();
    void ShowHelp();
    LazyFont MakePanelFont() const;
    void SaveSettingsOrReport();
    void WriteMenuFileOrReport();

    Services Env;

    DibImage Background;
    // Made at the first text drawn, so that the window maps before any font is measured.
    LazyFont PanelFont;
    LazyFont TitleFont;
    QColor TextBkBrush;   // the colour behind the icon controls
    QColor CaptionBrush;  // the drag band: the caption colour read once at init
    // Memory of its own rather than a part of this object, which the start-up
    // routine holds on its stack: written pages only (NewLauncherData).
    LauncherDataHolder DataMemory = NewLauncherData();
    LauncherData& Data = *DataMemory;
    QIcon EntryIcons[kPageCount][kEntriesPerPage];
    std::int16_t CurrentPage = -1;
    int PanelWidth = kNormalWidth;
    int PaintEnabled = 1;
    int Folded = 0;
    // The date line as the clock last drew it, and the surface's drawing
    // count just after (RetainedSurface::Drawings).
    std::string ClockDate;
    std::uint64_t ClockDrawings = 0;
    QIcon AppIcon;  // given to the window once it is mapped
    QList<QPointer<QWidget>> ShownAfterMap;
    SlideAnchor OpenAnchor = SlideAnchor::LeftEdge;  // of the last opening, kept by its closing
    QRect OpenedRect;  // where the last opening left the panel
    // What assistive technology was last told of the panel's state.
    struct AnnouncedParts {
        int OpenTab = -1;
        bool IconsShown = false;
        bool Folded = false;
    };
    AnnouncedParts Announced;
    LaunchNote* FailureNote = nullptr;  // made at the first failed start, one for all
    DataFileWatch FileWatch;
    int FilesAsked = kNoDataFile;  // to be read whatever the watch says
    int CommandsRunning = 0;       // a setting command, with its dialog, is under way
    // The drag over the panel: its local files, read once when it enters,
    // the first of them that is a program (-1 for none), and where it rests.
    QStringList DraggedFiles;
    int DraggedProgram = -1;
    DropSpot SpringSpot{DropKind::None, kNoIndex};
};
