// SPDX-License-Identifier: MIT
// In-process costs of the two drawings the panel repeats: a full paint and
// a clock tick. Run with -median N for stable figures.
#include "BenchPanel.h"
#include "PanelProbe.h"

#include <QTest>

class PanelPaintBench : public QObject {
    Q_OBJECT
private slots:
    void fullPaint();
    void fullPaintOpen();
    void clockTick();
};

void PanelPaintBench::fullPaint()
{
    BenchPanel bench;
    QVERIFY(bench.Start());
    QBENCHMARK {
        PanelProbe::Paint(bench.Panel());
    }
}

void PanelPaintBench::fullPaintOpen()
{
    BenchPanel bench;
    QVERIFY(bench.Start());
    PanelProbe::ReleaseOnTab(bench.Panel(), 0);
    QCOMPARE(PanelProbe::PanelWidth(bench.Panel()), kOpenWidth);
    QBENCHMARK {
        PanelProbe::Paint(bench.Panel());
    }
}

void PanelPaintBench::clockTick()
{
    BenchPanel bench;
    QVERIFY(bench.Start());
    QBENCHMARK {
        PanelProbe::Tick(bench.Panel());
    }
}

QTEST_MAIN(PanelPaintBench)
#include "PanelPaintBench.moc"
