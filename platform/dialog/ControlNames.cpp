// SPDX-License-Identifier: MIT
#include "ControlNames.h"

#include <QStringList>


namespace {

// Works out names and label indices from the rectangles and texts of a template alone, without any
// widget. NameControls calls NameOf once per control, and that call may scan the whole control
// list for the labels on the line and again for the column heading. Labels are kept as indices
// into Controls, so a result fits only the same template in the same order.
constexpr int kNone = -1;
const QString kColons = QStringLiteral(":：");

bool IsStaticText(const ControlTemplate& control)
{
    return control.Kind == ControlKind::SunkenLabel || control.Kind == ControlKind::Text;
}

bool OnOneLine(const ControlTemplate& a, const ControlTemplate& b)
{
    // Touching edges do not count as overlap: with a height of 10, a control at Y 10 shares a line
    // with one at Y 19 but not with one at Y 20.
    return a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

bool LeftOf(const ControlTemplate& label, const ControlTemplate& control)
{
    return label.X + label.Width <= control.X;
}

bool Spans(const ControlTemplate& heading, const ControlTemplate& control)
{
    return heading.X <= control.X && control.X + control.Width <= heading.X + heading.Width
           && heading.Y + heading.Height <= control.Y;
}

// The static texts on the control's line left of it: the leftmost starts the
// row, the nearest is the control's own label.
struct LineLabels {
    int RowHead = kNone;
    int Own = kNone;
};

LineLabels LabelsOnLine(const DialogTemplate& t, const ControlTemplate& control)
{
    LineLabels found;
    for (int i = 0; i < static_cast<int>(t.Controls.size()); ++i) {
        const ControlTemplate& label = t.Controls[i];
        if (!IsStaticText(label) || !OnOneLine(label, control) || !LeftOf(label, control))
            continue;
        // The comparisons are strict, so of two labels with the same X the earlier one in the
        // template stays.
        if (found.RowHead == kNone || label.X < t.Controls[found.RowHead].X)
            found.RowHead = i;
        if (found.Own == kNone || label.X > t.Controls[found.Own].X)
            found.Own = i;
    }
    return found;
}

// The nearest heading above the control that spans it.
int ColumnHeading(const DialogTemplate& t, const ControlTemplate& control)
{
    int found = kNone;
    for (int i = 0; i < static_cast<int>(t.Controls.size()); ++i) {
        const ControlTemplate& heading = t.Controls[i];
        if (IsStaticText(heading) && Spans(heading, control) && (found == kNone || heading.Y > t.Controls[found].Y))
            found = i;
    }
    return found;
}

ControlName NameOf(const DialogTemplate& t, const ControlTemplate& control)
{
    if (IsStaticText(control)) {
        const QString spoken = SpokenText(control);
        // The name stays empty when the spoken form equals the text, since the control's own text
        // then serves.
        return {spoken != control.Text ? spoken : QString(), {}};
    }
    if (!control.SpokenName.isEmpty())
        return {control.SpokenName, {}};
    const bool edit = control.Kind == ControlKind::Edit;
    if (!edit && control.Kind != ControlKind::Button)
        return {};
    const LineLabels line = LabelsOnLine(t, control);
    // Without a label on the line the column heading is not looked for either.
    if (line.RowHead == kNone)
        return {};
    ControlName name;
    name.Labels.push_back(line.RowHead);
    // With a single label on the line both indices are the same, and adding it twice would speak
    // it twice.
    if (edit && line.Own != line.RowHead)
        name.Labels.push_back(line.Own);
    if (const int heading = ColumnHeading(t, control); heading != kNone)
        name.Labels.push_back(heading);
    QStringList words;
    for (const int label : name.Labels)
        words << SpokenText(t.Controls[label]);
    // An edit field's text is its content, not part of its name, so only a button adds its own.
    if (!edit)
        words << control.Text;
    name.Name = words.join(QLatin1Char(' '));
    return name;
}

}  // namespace

QString SpokenText(const ControlTemplate& control)
{
    if (!control.SpokenName.isEmpty())
        return control.SpokenName;
    // Normalization already turns a full-width colon into ":", so "番号：" becomes "番号:" and then
    // "番号". A text of colons alone ends up empty, and the isEmpty test keeps back() off an empty
    // string.
    QString text = control.Text.normalized(QString::NormalizationForm_KC).trimmed();
    while (!text.isEmpty() && kColons.contains(text.back()))
        text.chop(1);
    return text;
}

std::vector<ControlName> NameControls(const DialogTemplate& dialogTemplate)
{
    std::vector<ControlName> names;
    names.reserve(dialogTemplate.Controls.size());
    for (const ControlTemplate& control : dialogTemplate.Controls)
        names.push_back(NameOf(dialogTemplate, control));
    return names;
}
