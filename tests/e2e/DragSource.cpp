// SPDX-License-Identifier: MIT
// A drag source for the end-to-end tests: a small window that, when pressed,
// starts a real XDND drag of the files named on its command line, offering
// copy, link and move. It prints "action <name>" each time the target's
// answer changes and "result <name>" when the drag ends, so that a test can
// wait for the panel's answer before it releases the button. After a drop it
// stays until the target's XdndFinished, prints "finished <name>" ("refused"
// when the target turned the drop down) and exits by itself.

#include "XdndFinishedWatch.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

const char* ActionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return "copy";
    case Qt::MoveAction: return "move";
    case Qt::LinkAction: return "link";
    default: return "ignore";
    }
}

void Say(const char* what, const char* name)
{
    std::printf("%s %s\n", what, name);
    std::fflush(stdout);
}

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls)
        : Urls(std::move(urls)),
          Finished(qApp->nativeInterface<QNativeInterface::QX11Application>()->connection(),
                   [this](const char* action) { HearFinished(action); })
    {
        setWindowTitle(QStringLiteral("kestrapad-drag-source"));
        setFixedSize(120, 80);
        qApp->installNativeEventFilter(&Finished);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setUrls(Urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        QObject::connect(drag, &QDrag::actionChanged,
                         [](Qt::DropAction action) { Say("action", ActionName(action)); });
        const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::LinkAction | Qt::MoveAction, Qt::MoveAction);
        Say("result", ActionName(result));
        Dropped = result != Qt::IgnoreAction;
        // The XdndDrop may still wait in the connection's buffer, and the target
        // may still ask for the data: only its XdndFinished ends a drop.
        if (!Dropped || Finished.Heard())
            QApplication::quit();
    }

private:
    void HearFinished(const char* action)
    {
        Say("finished", action);
        if (Dropped)
            QApplication::quit();
    }

    QList<QUrl> Urls;
    XdndFinishedWatch Finished;
    bool Dropped = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i)
        urls << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
    DragSource source(urls);
    source.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
