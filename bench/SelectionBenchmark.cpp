/*
    SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
    SPDX-License-Identifier: MIT
*/

// In-process benchmarks on the real window (offscreen): one user selection up
// to five new result texts, the window's construction with its load, and the
// calculation alone.
#include "Form1Window.h"
#include "NumberText.h"
#include "WindingCalculator.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

void BM_UserSelection(benchmark::State& state) {
    trafocalc::Form1Window window(QLocale::c());
    auto* combo = window.findChild<QComboBox*>(QStringLiteral("Combo2"));
    auto* turns = window.findChild<QLineEdit*>(QStringLiteral("Text3"));
    bool down = true;
    for (auto _ : state) {
        // The key goes through the list's own handling, its activated signal,
        // Form1 and the calculation to the five result boxes.
        QTest::keyClick(combo, down ? Qt::Key_Down : Qt::Key_Up);
        down = !down;
        benchmark::DoNotOptimize(turns->text());
    }
    // After an even number of steps the list is back at 12 V, else at 13 V.
    if (turns->text() != (down ? QStringLiteral("135") : QStringLiteral("146"))) {
        state.SkipWithError("the results did not follow the selection");
    }
}
BENCHMARK(BM_UserSelection)->Unit(benchmark::kMicrosecond);

void BM_WindowWithLoad(benchmark::State& state) {
    for (auto _ : state) {
        trafocalc::Form1Window window(QLocale::c());
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_WindowWithLoad)->Unit(benchmark::kMillisecond);

void BM_CalculateWindings(benchmark::State& state) {
    trafocalc::TransformerInputs inputs{220, 12, 0.5, 3, "Пластины"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        benchmark::DoNotOptimize(trafocalc::CalculateWindings(inputs));
    }
}
BENCHMARK(BM_CalculateWindings);

void BM_FormatAndParse(benchmark::State& state) {
    double value = 0.15000000000000002;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(trafocalc::ParseNumber(trafocalc::FormatNumber(value, ","), ","));
    }
}
BENCHMARK(BM_FormatAndParse);

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
