// SPDX-License-Identifier: MIT
#include "LabelledEdit.h"

// Replaces the whole list; QPointer entries turn null when their label is destroyed, and Labels()
// then leaves them out.
void LabelledEdit::SetLabels(const QList<QWidget*>& labels)
{
    LabelWidgets.clear();
    for (QWidget* label : labels)
        LabelWidgets.append(label);
}

QList<QWidget*> LabelledEdit::Labels() const
{
    QList<QWidget*> labels;
    for (const QPointer<QWidget>& label : LabelWidgets)
        if (label)
            labels.append(label.data());
    return labels;
}
