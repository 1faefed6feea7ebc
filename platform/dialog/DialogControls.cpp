// SPDX-License-Identifier: MIT
#include "Dialog.h"

#include "ControlNames.h"
#include "Cp932.h"
#include "DialogPrivate.h"
#include "EditValidator.h"
#include "FontFactory.h"
#include "IconControl.h"
#include "LabelledEdit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Builds the child widgets of a dialog from its template and serves the calls that read or change
// them by control id. Building sets the font first, because dialog units are measured from it,
// then creates and registers the widgets, and applies accessible names last, when the widgets that
// labels refer to exist. Later calls find their widget through Item; for an unknown id the setters
// do nothing and the getters give empty text, 0 or false.
constexpr char kControlIdProperty[] = "controlId";
constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
constexpr int kDialogUnitsPerBaseWidth = 4;
constexpr int kDialogUnitsPerBaseHeight = 8;
const QString kAverageWidthSample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

// MulDiv: a * b / c rounded half away from zero, as Windows maps dialog units.
int MulDiv(int a, int b, int c)
{
    // The product is widened so that it cannot overflow int. Half the divisor is added away from
    // zero before the truncating division: 7 * 6 / 4 gives (42 + 2) / 4 = 11, and -7 * 6 / 4 gives
    // -11. The divisor must be positive.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

QFont DialogFont(const DialogTemplate& dialogTemplate)
{
    InstallFontSubstitutions();
    QFont font(dialogTemplate.FontFace);
    font.setHintingPreference(QFont::PreferFullHinting);
    // The size is set in pixels at a fixed 96 dpi, so the screen's own resolution does not change
    // the layout: 9 points give (864 + 36) / 72 = 12 pixels.
    font.setPixelSize(MulDiv(dialogTemplate.FontPointSize, kScreenDpi, kPointsPerInch));
    return font;
}

QSize BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The sample has 52 letters, so dividing by 26 gives twice the average width, and (n + 1) / 2
    // halves it rounding up. An advance of 338 gives 13, then 7.
    return QSize((metrics.horizontalAdvance(kAverageWidthSample) / 26 + 1) / 2, metrics.height());
}

// The button look of BS_FLAT: a thin dark edge on the face colour.
const QString kFlatButtonStyle = QStringLiteral(
    "QPushButton { border: 1px solid palette(shadow); background: palette(button); padding: 0px; }"
    "QPushButton:pressed { background: palette(dark); }"
    "QPushButton:disabled { color: palette(mid); }");

QString TextOf(const QWidget* control)
{
    if (auto label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto button = qobject_cast<const QPushButton*>(control))
        return button->text();
    return QString();
}

// What of `text` code page 932 can hold, so that a read never fails outright.
QString HoldablePart(const QString& text)
{
    QString holdable;
    // Going by code points keeps a surrogate pair together, so it is tested and kept or dropped as
    // one character.
    for (const uint codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1);
        if (Cp932::CanHold(character))
            holdable += character;
    }
    return holdable;
}

// SetWindowText on an edit control: the caret goes to the start, so a text
// longer than the field shows its beginning.
void SetEditText(QLineEdit& edit, const QString& text)
{
    edit.setText(text);
    edit.setCursorPosition(0);
}

}  // namespace

int ControlIdOf(const QObject* control)
{
    const QVariant id = control ? control->property(kControlIdProperty) : QVariant();
    // A null object or one never tagged, such as a widget that a control makes for itself, gives
    // kNoControlId. The event filter depends on this to report focus for numbered edit fields
    // only.
    return id.isValid() ? id.toInt() : kNoControlId;
}

void Dialog::BuildFromTemplate()
{
    // This has to come before the first DialogUnitsToPixels call, which measures d->Font once and
    // keeps the result.
    d->Font = DialogFont(d->Template);
    setFont(d->Font);
    // A window without a caption (the panel) is placed by its owner as it
    // shows; it takes the template size only if it is still unsized then.
    if (d->Template.HasCaption)
        ApplyTemplateSize();

    QWidget* previousTabStop = nullptr;
    QList<QWidget*> built;
    for (const ControlTemplate& control : d->Template.Controls) {
        QWidget* widget = BuildControl(control);
        // Unnumbered controls are listed here too, though they never enter d->Items, so that
        // positions in this list match the template's.
        built.append(widget);
        widget->setProperty(kControlIdProperty, control.Id);
        // If an id occurs twice, the later control replaces the earlier one in the lookup.
        if (control.Id != kNoControlId)
            d->Items.insert(control.Id, widget);
        if (control.Style & kTabStop) {
            widget->setFocusPolicy(Qt::StrongFocus);
            // Linking each tab stop to the one before makes the Tab key follow template order.
            if (previousTabStop)
                setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        } else {
            widget->setFocusPolicy(control.Kind == ControlKind::Edit ? Qt::ClickFocus : Qt::NoFocus);
        }
    }
    ApplyAccessibleNames(built);
}

// `controls` in template order.
void Dialog::ApplyAccessibleNames(const QList<QWidget*>& controls)
{
    const std::vector<ControlName> names = NameControls(d->Template);
    for (std::size_t i = 0; i < names.size() && i < static_cast<std::size_t>(controls.size()); ++i) {
        if (names[i].Name.isEmpty())
            continue;
        QWidget* control = controls[static_cast<int>(i)];
        control->setAccessibleName(names[i].Name);
        if (auto* edit = qobject_cast<LabelledEdit*>(control)) {
            QList<QWidget*> labels;
            // A label index can be used on `controls` directly because one widget was built per
            // template control, in the same order.
            for (const int label : names[i].Labels)
                labels.append(controls[label]);
            edit->SetLabels(labels);
        }
    }
}

void Dialog::ApplyTemplateSize()
{
    const QPoint size = DialogUnitsToPixels(d->Template.Width, d->Template.Height);
    // A captioned window gets a fixed size, while one without a caption can still be resized by
    // MoveWindow.
    if (d->Template.HasCaption)
        setFixedSize(size.x(), size.y());
    else
        resize(size.x(), size.y());
}

QRect Dialog::AreaOf(const ControlTemplate& control) const
{
    const QPoint topLeft = DialogUnitsToPixels(control.X, control.Y);
    // Converting both corners, not the width itself, lets neighbours meet without gaps. With a
    // base width of 7, X 3 and width 3 run from pixel 5 to 11, just where a control at X 6 starts;
    // the width converted alone would give 5 and end at 10.
    const QPoint bottomRight = DialogUnitsToPixels(control.X + control.Width, control.Y + control.Height);
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

// Icon controls are placed in pixels, so only the other kinds need the dialog units.
QWidget* Dialog::BuildControl(const ControlTemplate& control)
{

    switch (control.Kind) {
    case ControlKind::SunkenLabel: {
        auto label = new QLabel(control.Text, this);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setGeometry(AreaOf(control));
        return label;
    }
    case ControlKind::Text: {
        auto label = new QLabel(control.Text, this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        label->setGeometry(AreaOf(control));
        return label;
    }
    case ControlKind::Edit: {
        auto edit = new LabelledEdit(control.Text, this);
        edit->setGeometry(AreaOf(control));
        edit->setReadOnly(control.Style & kReadOnly);
        edit->setAlignment(((control.Style & kAlignRight) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        edit->setValidator(new EditValidator(*edit, control.Style & kNoAutoScroll));
        return edit;
    }
    case ControlKind::Button: {
        auto button = new QPushButton(control.Text, this);
        // Inside a QDialog a push button is auto-default unless told otherwise, and would then be
        // clicked by Enter while it has the focus.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setStyleSheet(kFlatButtonStyle);
        button->setGeometry(AreaOf(control));
        // The id is copied so that the connection does not hold on to the template entry.
        const int id = control.Id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
        return button;
    }
    case ControlKind::Picture: {
        auto picture = new QLabel(this);
        picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        const QPixmap pixmap(control.Text);
        if (pixmap.isNull())
            qWarning("dialog %d: no picture at %s", d->Template.Id, qUtf8Printable(control.Text));
        picture->setPixmap(pixmap);
        const int frame = picture->frameWidth();
        // The template gives only the position. The size is the pixmap's plus the frame on both
        // sides, so a 32 x 32 image with a frame of 1 takes 34 x 34; a picture that failed to load
        // leaves just the frame.
        picture->setGeometry(QRect(AreaOf(control).topLeft(), pixmap.size() + QSize(2 * frame, 2 * frame)));
        return picture;
    }
    case ControlKind::IconControl: {
        auto icon = new IconControl(control.Id, this);
        icon->move(control.X, control.Y);
        connect(icon, &IconControl::Clicked, this, [this](int id) { OnCommand(id); });
        return icon;
    }
    }
    // A kind without a case still gets a widget, since BuildFromTemplate uses the result without a
    // null check and needs one entry per control.
    return new QWidget(this);
}

QPoint Dialog::DialogUnitsToPixels(int x, int y) const
{
    // Measured once on first use; a later font change would not alter the units.
    if (!d->BaseUnits)
        d->BaseUnits = BaseUnitsOf(d->Font);
    return QPoint(MulDiv(x, d->BaseUnits->width(), kDialogUnitsPerBaseWidth),
                  MulDiv(y, d->BaseUnits->height(), kDialogUnitsPerBaseHeight));
}

QWidget* Dialog::Item(int id) const
{
    return d->Items.value(id, nullptr);
}

void Dialog::SetItemText(int id, const QString& text)
{
    QWidget* control = Item(id);
    if (auto label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto edit = qobject_cast<QLineEdit*>(control))
        SetEditText(*edit, text);
    else if (auto button = qobject_cast<QPushButton*>(control))
        button->setText(text);
}

QString Dialog::ItemText(int id) const
{
    return TextOf(Item(id));
}

void Dialog::SetItemTextA(int id, const char* cp932Text)
{
    SetItemText(id, Cp932::ToQString(cp932Text));
}

void Dialog::GetItemTextA(int id, char* buffer, std::size_t size) const
{
    if (size == 0)
        return;
    const QString text = ItemText(id);
    // The whole text is tried first, and characters are dropped only when that copy is refused.
    if (!Cp932::CopyToBuffer(text, buffer, size))
        Cp932::CopyToBuffer(HoldablePart(text), buffer, size);
}

int Dialog::GetItemInt(int id) const
{
    const QByteArray text = ItemText(id).toLatin1();
    const char* start = text.constData();
    char* end = nullptr;
    // strtol sets errno only on failure, so an old ERANGE would otherwise be taken for its own.
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    // Text after the number is ignored, so "12abc" reads 12 and "abc" reads 0. Where long is wider
    // than int, 3000000000 parses but fails the INT_MAX test and reads 0 as well.
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}

void Dialog::EnableItem(int id, bool enabled)
{
    if (QWidget* control = Item(id))
        control->setEnabled(enabled);
}

bool Dialog::IsItemEnabled(int id) const
{
    const QWidget* control = Item(id);
    return control && control->isEnabled();
}

void Dialog::FocusItem(int id)
{
    if (QWidget* control = Item(id))
        control->setFocus(Qt::OtherFocusReason);
}

// The dialog manager's first focus: the first enabled tab stop, an edit
// field with its whole text selected (typing replaces it) and its beginning
// in view.
void Dialog::FocusFirstTabStop()
{
    for (const ControlTemplate& control : d->Template.Controls) {
        // A tab stop without an id is not in the lookup and is passed over.
        QWidget* widget = (control.Style & kTabStop) ? Item(control.Id) : nullptr;
        if (!widget || !widget->isEnabled())
            continue;
        widget->setFocus(Qt::TabFocusReason);
        // A negative length selects backwards and leaves the cursor at the start: five characters
        // give setSelection(5, -5), with the cursor at 0. selectAll would put it at the end and
        // scroll a long text there.
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setSelection(edit->text().size(), -edit->text().size());
        return;
    }
}

void Dialog::SelectItemText(int id)
{
    // Selecting all leaves the cursor at the end, which scrolls it into view.
    if (auto* edit = qobject_cast<QLineEdit*>(Item(id)))
        edit->selectAll();
}
