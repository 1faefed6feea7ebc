// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// The hint shown where a character code page 932 cannot hold was refused.
inline const QString kUnholdableCharacterHint = QStringLiteral("この文字は使えません");

// Refuses what code page 932 cannot hold, character by character, so that a
// paste keeps every character it can; each refusal beeps and shows a short
// hint at the field. For a field that does not scroll, any text wider than
// the field shows is refused as a whole.
class EditValidator : public QValidator {
public:
    EditValidator(QLineEdit& edit, bool fitWidth);

    State validate(QString& input, int& position) const override;

private:
    int AvailableWidth() const;
    void HintRefusal() const;

    QLineEdit& Edit;
    bool FitWidth;
};
