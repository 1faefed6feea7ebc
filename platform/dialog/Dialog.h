// SPDX-License-Identifier: MIT
#pragma once

#include "DialogTemplate.h"
#include "DrawingSurface.h"

#include <QBasicTimer>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QRect>

#include <cstddef>
#include <memory>

class QKeyEvent;
class QMargins;
class QMouseEvent;
class WindowSystem;

// A window built from a dialog template with numbered controls, in the
// place of CDialog. Dialog units become pixels by the dialog font's average
// character width and height: x * avgWidth / 4, y * height / 8.
class Dialog : public QDialog {
    Q_OBJECT
public:
    // On the window system of its owner when that is a Dialog, else on the display's.
    explicit Dialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    Dialog(const DialogTemplate& dialogTemplate, WindowSystem& windows, QWidget* parent = nullptr);
    ~Dialog() override;

    // Runs OnInitDialog (the first time only), shows the window modally and
    // returns the result of the last EndDialog. An EndDialog inside
    // OnInitDialog returns at once, without a show. Asked again while it
    // runs, it returns -1 at once; a dialog deleted inside its run ends it
    // with IDCANCEL.
    int DoModal();
    // CDialog::Create: runs OnInitDialog (the first time only) and shows the
    // window without a modal loop of its own, for windows driven by a
    // caller's loop or a test.
    void Create();
    // Ends the dialog with `result`: hides an open window and ends its loop;
    // asked during OnInitDialog or the show, it acts once that is over;
    // asked of a window not shown it only replaces the result.
    void EndDialog(int result);

    QWidget* Item(int id) const;
    void SetItemText(int id, const QString& text);
    QString ItemText(int id) const;
    // SetDlgItemTextA / GetDlgItemTextA with code page 932 bytes; the read
    // copies at most size - 1 bytes, never cutting a double-byte character.
    void SetItemTextA(int id, const char* cp932Text);
    void GetItemTextA(int id, char* buffer, std::size_t size) const;
    // GetDlgItemInt as a signed number: leading spaces skipped, no number reads 0.
    int GetItemInt(int id) const;
    void EnableItem(int id, bool enabled);
    bool IsItemEnabled(int id) const;
    void FocusItem(int id);
    // EM_SETSEL 0..-1 and EM_SCROLLCARET on edit field `id`.
    void SelectItemText(int id);

    QPoint DialogUnitsToPixels(int x, int y) const;

    // What the window manager is asked and told for this window.
    WindowSystem& Windows() const;

    // Timers by id (SetTimer / WM_TIMER): setting an id again restarts it.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    // Milliseconds until timer `id` fires next; -1 when it does not run.
    int TimerRemaining(int id) const;

    // MoveWindow: places the window in screen pixels; the retained surface
    // follows the size; with `repaint` an OnPaint is requested.
    void MoveWindow(const QRect& screenRect, bool repaint);
    QRect WindowRect() const;  // GetWindowRect, screen pixels
    // Requests OnPaint soon; several requests before it runs make one.
    void Invalidate();

    // The window's retained image, made on first use by windows that draw
    // themselves (the panel).
    RetainedSurface& Surface();

    // Our own move loop, in the place of WM_NCLBUTTONDOWN with HTCAPTION:
    // it follows the pointer until the button is released, passing each
    // proposed rectangle through OnMoving. The release is consumed. Asked
    // for by OnLButtonDown, it starts before any later event is handled.
    void PostSystemMove();

protected:
    virtual void OnInitDialog() {}
    virtual void OnShowWindow() {}
    virtual void OnPaint() {}
    virtual void OnTimer(int /*id*/) {}
    virtual void OnCommand(int id);       // a button or icon control was clicked
    virtual void OnEditFocus(int /*id*/) {}  // EN_SETFOCUS of an edit field
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    virtual void OnLButtonDown(const QPoint& /*client*/) {}
    virtual void OnLButtonUp(const QPoint& /*client*/) {}
    virtual void OnMoving(QRect& /*proposed*/) {}
    // Return true to drop a key press before any widget sees it.
    virtual bool PreTranslateKey(const QKeyEvent& /*event*/) { return false; }

    // Whether DoModal makes the window modal (it does unless told). Without
    // the modal state it still runs until EndDialog, in a loop of its own:
    // a window manager keeps a modal window that has no owner transient for
    // the whole application.
    void SetModalState(bool modal);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    // The steps of the dialog's phase (DialogPhase.h).
    bool InitialiseOnce();
    void BeginOpening();
    void FinishOpening();
    void EndAskedEarly();
    int RunOwnLoop();
    QImage WholePicture();
    void CentreOnOwner();
    void PlaceFrame(QWidget& owner, const QMargins& extents);
    void BuildFromTemplate();
    void ApplyAccessibleNames(const QList<QWidget*>& controls);
    void FocusFirstTabStop();
    void ApplyTemplateSize();
    QRect AreaOf(const ControlTemplate& control) const;  // the control's place, from dialog units
    QWidget* BuildControl(const ControlTemplate& control);
    void ReleaseAwayFromControl(const QWidget* pressed, const QMouseEvent& event);
    void StartMoveLoop();
    void FollowPointer(const QPoint& global);
    void EndMoveLoop();

    struct Private;
    std::unique_ptr<Private> d;
};
