// SPDX-License-Identifier: MIT
// A drag source for the end-to-end tests: a small window that, when pressed,
// starts a real XDND drag of the files named on its command line, offering
// copy, link and move. It prints "action <name>" each time the target's
// answer changes and "result <name>" when the drag ends, then exits, so that
// a test can wait for the panel's answer before it releases the button.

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

void Say(const char* what, Qt::DropAction action)
{
    std::printf("%s %s\n", what, ActionName(action));
    std::fflush(stdout);
}

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : Urls(std::move(urls))
    {
        setWindowTitle(QStringLiteral("kestrapad-drag-source"));
        setFixedSize(120, 80);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setUrls(Urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) { Say("action", action); });
        Say("result", drag->exec(Qt::CopyAction | Qt::LinkAction | Qt::MoveAction, Qt::MoveAction));
        QApplication::quit();
    }

private:
    QList<QUrl> Urls;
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
