// SPDX-License-Identifier: MIT
#include "PanelTestSupport.h"

#include "BitmapFiles.h"
#include "ControlIds.h"
#include "IconControl.h"
#include "PanelProcessState.h"
#include "SystemColors.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <cstdint>

// Gives the panel tests a known picture, a fixed time and a running panel in a temporary folder.
// The PanelFixture constructor prepares the folder and the process state, Start then builds the
// services and the window and waits for the first paint. Image, Icon, PressAt and ReleaseAt go
// through that window, so they need Start first. Because each background pixel can be computed
// from its place, InkBounds can find drawn text by looking for pixels that differ.
QColor BackgroundPixel(int x, int y)
{
    // The divisors are the last column and row, so both channels reach 255: x = 100 gives 25500 /
    // 343 = 74 in red.
    return QColor(x * 255 / (kOpenWidth - 1), y * 255 / (kPanelHeight - 1), 0x55);
}

// A bottom-up 24-bit .bmp of BackgroundPixel over the whole open panel.
bool WriteTestBitmap(const QString& path)
{
    const QByteArray bytes = Bmp24(kOpenWidth, kPanelHeight, [](int x, int y) {
        // rgb() sets the top byte to 0xFF; the mask leaves 0xRRGGBB.
        return static_cast<std::uint32_t>(BackgroundPixel(x, y).rgb() & 0xFFFFFF);
    });
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QRect InkBounds(const QImage& image, const Rect& line, const std::function<QColor(int, int)>& background)
{
    QRect ink;
    for (int y = line.Top; y < line.Bottom; ++y) {
        for (int x = line.Left; x < line.Right; ++x) {
            // A null rectangle united with another gives the other, so the first differing pixel
            // starts the bounds and later ones stretch them.
            if (image.pixelColor(x, y) != background(x, y))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

std::tm FixedTime()
{
    std::tm t{};
    t.tm_year = 2002 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 4;
    t.tm_wday = 1;
    t.tm_hour = 21;
    t.tm_min = 45;
    t.tm_sec = 9;
    return t;
}

// Call it before the dialog opens, since a modal loop blocks the caller. A timer without a parent
// looks for the dialog every 10 ms and deletes itself once it has acted or run out of time.
void WhenModalOpens(const std::function<void(Dialog&)>& act)
{
    auto timer = new QTimer;
    const QDeadlineTimer deadline(10000);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, act] {
        Dialog* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog && !deadline.hasExpired())
            return;
        // Stopped before acting, so that an event loop run inside `act` cannot fire it again.
        timer->stop();
        timer->deleteLater();
        if (dialog)
            act(*dialog);
    });
    timer->start(10);
}

PanelFixture::PanelFixture()
{
    UseFixedTestPalette();
    ResetPanelProcessState();
    Fakes.Time.Now = FixedTime();
    QDir::setCurrent(Folder.path());
    QDir(Folder.path()).mkdir(kLaunchFolderName);
    WriteTestBitmap(Path(QStringLiteral("Default.bmp")));
}

PanelFixture::~PanelFixture()
{
    // The window goes first, while the services in Env and the process state it ran with are still
    // there.
    Window.reset();
    ResetPanelProcessState();
}

QString PanelFixture::Path(const QString& name) const
{
    return Folder.filePath(name);
}

bool PanelFixture::WriteFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(Path(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray PanelFixture::ReadFile(const QString& name) const
{
    QFile file(Path(name));
    // A file that cannot be opened and an empty one both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool PanelFixture::Start()
{
    const Services fakes =
        Fakes.Make(Folder.path().toStdString() + "/", Path(kLaunchFolderName).toStdString() + "/");
    Env = std::make_unique<Services>(Services{fakes.Launcher, Session ? *Session : fakes.Session, fakes.Dialogs,
                                              Time ? *Time : fakes.Time, fakes.Help, fakes.Folders});
    Window = Windows ? std::make_unique<PanelWindow>(*Env, *Windows) : std::make_unique<PanelWindow>(*Env);
    Window->Create();
    // The first paint is posted by the show; the dark separator tells it ran.
    return QTest::qWaitFor([this] {
        // The width is tested first, so no pixel is asked of an image of another size. Start
        // returns false when the wait times out.
        return Image().width() == kNormalWidth &&
               SameColor(Image().pixelColor(kDarkSeparatorX, kPanelHeight / 2), GetSysColor(SysColor::DarkShadow3D));
    });
}

const QImage& PanelFixture::Image()
{
    return Window->Surface().Image();
}

IconControl* PanelFixture::Icon(int position) const
{
    return qobject_cast<IconControl*>(Window->Item(IDC_ICON_FIRST + position));
}

void PanelFixture::ReleaseAt(int x, int y)
{
    QTest::mouseRelease(Window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

void PanelFixture::PressAt(int x, int y)
{
    QTest::mousePress(Window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

bool SameColor(const QColor& a, const QColor& b)
{
    // Compares 8-bit channels without alpha; QColor's own == also compares the colour spec and
    // alpha.
    return a.rgb() == b.rgb();
}
