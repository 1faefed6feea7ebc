// SPDX-License-Identifier: MIT
// 100,000 clock ticks and 1,000 slides of the icon area on the offscreen
// platform: memory must stay flat once the first ticks have warmed the caches.
#include "BenchPanel.h"
#include "PanelProbe.h"

#include <QTest>

namespace {

constexpr int kTicks = 100000;
constexpr int kWarmUpTicks = 1000;
constexpr int kSlides = 1000;
constexpr int kTicksPerSlide = (kTicks - kWarmUpTicks) / kSlides;
// Allocator slack and Qt's lazily grown caches, far below what a leak of a
// few hundred bytes per tick or slide would add.
constexpr long kMarginKib = 1024;

// AddressSanitizer keeps freed blocks in quarantine, so resident memory grows
// there without a leak; its own checks still run over the whole soak.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentMemoryMeaningful = false;
#else
constexpr bool kResidentMemoryMeaningful = true;
#endif
#else
constexpr bool kResidentMemoryMeaningful = true;
#endif

}  // namespace

class PanelSoak : public QObject {
    Q_OBJECT
private slots:
    void staysFlat();
};

void PanelSoak::staysFlat()
{
    BenchPanel bench;
    QVERIFY(bench.Start());
    PanelWindow& panel = bench.Panel();
    // One slide there and back loads the page's icons before the baseline.
    PanelProbe::ReleaseOnTab(panel, 0);
    PanelProbe::ReleaseOnTab(panel, 0);
    for (int tick = 0; tick < kWarmUpTicks; ++tick)
        PanelProbe::Tick(panel);
    QCoreApplication::processEvents();
    const long baseline = ResidentKib();

    for (int slide = 0; slide < kSlides; ++slide) {
        PanelProbe::ReleaseOnTab(panel, 0);
        QCOMPARE(PanelProbe::PanelWidth(panel), slide % 2 == 0 ? kOpenWidth : kNormalWidth);
        for (int tick = 0; tick < kTicksPerSlide; ++tick)
            PanelProbe::Tick(panel);
    }
    QCoreApplication::processEvents();
    const long end = ResidentKib();
    qInfo("resident: %ld KiB after warm-up, %ld KiB at the end", baseline, end);
    if (!kResidentMemoryMeaningful)
        QSKIP("resident memory is not compared under AddressSanitizer (its quarantine holds freed memory)");
    QVERIFY2(end - baseline <= kMarginKib, qPrintable(QStringLiteral("grew by %1 KiB").arg(end - baseline)));
}

QTEST_MAIN(PanelSoak)
#include "PanelSoak.moc"
