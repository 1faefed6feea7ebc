// SPDX-License-Identifier: MIT
#pragma once

#include "Dialog.h"

// "ﾊﾞｰｼﾞｮﾝ情報": name, version and picture. OK and Enter give IDOK; Escape
// and the close box give IDCANCEL.
class VersionDialog : public Dialog {
    Q_OBJECT
public:
    explicit VersionDialog(QWidget* parent = nullptr);

protected:
    bool PreTranslateKey(const QKeyEvent& event) override;
};
