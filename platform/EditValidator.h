#pragma once

#include <QValidator>

class QLineEdit;

// Refuses what code page 932 cannot hold, and for a field that does not
// scroll, any text wider than the field shows.
class EditValidator : public QValidator {
public:
    EditValidator(QLineEdit& edit, bool fitWidth);

    State validate(QString& input, int& position) const override;

private:
    int AvailableWidth() const;

    QLineEdit& Edit;
    bool FitWidth;
};
