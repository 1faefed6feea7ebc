// SPDX-License-Identifier: MIT
#include "Dialog.h"

#include "DialogPrivate.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QShowEvent>


namespace {

Qt::WindowFlags FlagsFor(const DialogTemplate& dialogTemplate)
{
    if (!dialogTemplate.HasCaption)
        return Qt::Dialog | Qt::FramelessWindowHint;
    if (dialogTemplate.HasSystemMenu)
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowCloseButtonHint;
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

WindowFrame FrameOf(const DialogTemplate& dialogTemplate)
{
    if (!dialogTemplate.HasCaption)
        return WindowFrame::None;
    return dialogTemplate.HasSystemMenu ? WindowFrame::TitleWithClose : WindowFrame::Title;
}

WindowSystem& WindowSystemOfOwner(const QWidget* parent)
{
    const auto* owner = qobject_cast<const Dialog*>(parent);
    return owner ? owner->Windows() : DisplayWindowSystem();
}

}  // namespace

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : Dialog(dialogTemplate, WindowSystemOfOwner(parent), parent)
{
}

Dialog::Dialog(const DialogTemplate& dialogTemplate, WindowSystem& windows, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(dialogTemplate, windows))
{
    setWindowFlags(FlagsFor(d->Template));
    if (d->Template.HasCaption)
        setWindowTitle(d->Template.Caption);
    installEventFilter(this);
    BuildFromTemplate();
}

Dialog::~Dialog() = default;

void Dialog::OnCommand(int id)
{
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

// Escape reaches QDialog as reject(); only OnCancel -> EndDialog may end the dialog.
void Dialog::reject() {}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);  // not QDialog's: its Escape and Enter must never act
}

// On X11 the window manager, not the window, sees Alt+F4 and asks for a
// close. A close asked while Alt is held is taken as that key, so the key
// filter that drops Alt+F4 also keeps it from closing the window.
void Dialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (!d->Template.HasCaption || !d->Template.HasSystemMenu)
        return;
    if (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) {
        const QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
        if (PreTranslateKey(altF4))
            return;
    }
    OnCommand(IDCANCEL);
}

void Dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    BeginOpening();
    Windows().SetFrame(*this, FrameOf(d->Template));
    OnShowWindow();
    if (!(windowFlags() & Qt::WindowDoesNotAcceptFocus))
        FocusFirstTabStop();
    if (!testAttribute(Qt::WA_Resized))  // still unsized: the size its template gives
        ApplyTemplateSize();
    CentreOnOwner();
    Invalidate();
    FinishOpening();
}

WindowSystem& Dialog::Windows() const
{
    return *d->Windows;
}

void Dialog::SetModalState(bool modal)
{
    d->ModalState = modal;
}

// Nothing offers to minimise these windows, yet a window manager may do it
// anyway (openbox iconifies a dialog's owner with it): they come back at once.
void Dialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isWindow() || !(windowState() & Qt::WindowMinimized))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible() && (windowState() & Qt::WindowMinimized))
                setWindowState(windowState() & ~Qt::WindowMinimized);
        },
        Qt::QueuedConnection);
}
