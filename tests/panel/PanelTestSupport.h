// SPDX-License-Identifier: MIT
#pragma once

#include "FakeServices.h"
#include "PanelWindow.h"
#include "ScopedCurrentDir.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <ctime>
#include <functional>
#include <memory>

class IconControl;

// The 344 x 260 test background: every pixel's colour follows from its place.
QColor BackgroundPixel(int x, int y);
bool WriteTestBitmap(const QString& path);

// The smallest rectangle holding every pixel of `line` that is not
// `background`'s colour there: where the text went; empty when there is none.
QRect InkBounds(const QImage& image, const Rect& line, const std::function<QColor(int, int)>& background);

// Monday 2002/03/04 21:45:09.
std::tm FixedTime();

// Acts on the modal dialog as soon as it is open (from inside its loop); gives
// up after ten seconds.
void WhenModalOpens(const std::function<void(Dialog&)>& act);

// The launch folder of the fixture's panel, inside its folder.
inline const QString kLaunchFolderName = QStringLiteral("launch");

// A panel on a fresh temporary folder that is its program folder, its data
// folder and the working directory, with the fixed test palette and fake services.
class PanelFixture {
public:
    PanelFixture();
    ~PanelFixture();

    QString Path(const QString& name) const;
    bool WriteFile(const QString& name, const QByteArray& bytes) const;
    QByteArray ReadFile(const QString& name) const;

    // Builds, initialises and shows the panel; true once its first paint ran.
    bool Start();
    PanelWindow& Panel() { return *Window; }
    const QImage& Image();
    IconControl* Icon(int position) const;
    void ReleaseAt(int x, int y);
    void PressAt(int x, int y);

    QTemporaryDir Folder;
    FakeServiceSet Fakes;
    // Real services in the place of the fakes, for the tests that need them;
    // set before Start.
    SessionControl* Session = nullptr;
    Clock* Time = nullptr;
    WindowSystem* Windows = nullptr;

private:
    ScopedCurrentDir Cwd;  // launches change the working directory
    std::unique_ptr<Services> Env;
    std::unique_ptr<PanelWindow> Window;
};

bool SameColor(const QColor& a, const QColor& b);
