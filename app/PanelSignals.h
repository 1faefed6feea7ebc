// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP end the panel as its other ends do, without
// saving: every running event loop is left, so the modal runs return, the
// panel is destroyed and the process exits with 0. SIGUSR1 asks for the data
// files to be read again. The handler only writes to a pipe; the event loop
// does the rest. A signal that was ignored when the program started (nohup,
// a script's "&") stays ignored.
class PanelSignals : public QObject {
    Q_OBJECT
public:
    PanelSignals();
    ~PanelSignals() override;

signals:
    void ReadFilesAsked();

private:
    void OnSignalArrived();

    QSocketNotifier* Notifier = nullptr;
};
