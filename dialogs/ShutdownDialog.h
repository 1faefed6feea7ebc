#pragma once

#include "Dialog.h"

class CommonDialogs;
class SessionControl;

// "ｳｨﾝﾄﾞｳｽﾞの終了": four buttons, each asking before it requests the end of
// the session. Ends with IDOK only once the request has been accepted; the
// close box gives IDCANCEL. The keyboard does nothing here.
class ShutdownDialog : public Dialog {
    Q_OBJECT
public:
    ShutdownDialog(CommonDialogs& dialogs, SessionControl& session, QWidget* parent = nullptr);

protected:
    void OnCommand(int id) override;
    bool PreTranslateKey(const QKeyEvent& event) override;

private:
    CommonDialogs& Dialogs;
    SessionControl& Session;
};
