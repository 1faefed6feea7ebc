// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <QList>
#include <QPointer>

// A dialog's edit field that knows the static texts labelling it, so that
// assistive technology can tell which field it is (see ControlNames.h).
class LabelledEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    void SetLabels(const QList<QWidget*>& labels);
    QList<QWidget*> Labels() const;

private:
    QList<QPointer<QWidget>> LabelWidgets;
};
