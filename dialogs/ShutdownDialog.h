// SPDX-License-Identifier: MIT
#pragma once

#include "Dialog.h"

class CommonDialogs;
class SessionControl;
enum class SessionEnd;

// "ｳｨﾝﾄﾞｳｽﾞの終了": four buttons, each asking before it requests the end of
// the session. Ends with IDOK only once the request has been accepted; the
// close box gives IDCANCEL. The keyboard does nothing here, Alt+F4 included.
class ShutdownDialog : public Dialog {
    Q_OBJECT
public:
    ShutdownDialog(CommonDialogs& dialogs, SessionControl& session, QWidget* parent = nullptr);

    // Whether a request is waiting for its answer.
    bool IsRequestPending() const { return RequestPending; }

protected:
    void OnCommand(int id) override;
    void OnCancel() override;
    bool PreTranslateKey(const QKeyEvent& event) override;

private:
    void RequestEnd(SessionEnd how);
    void OnEndAnswered(bool accepted, const QString& reason);
    void EnableChoices(bool enabled);

    CommonDialogs& Dialogs;
    SessionControl& Session;
    bool RequestPending = false;
};
