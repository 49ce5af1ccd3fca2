// Batch naming of many icons that share one display name, the case that made naming quadratic:
// every icon tried the counters 1, 2, 3, ... from the start (10,000 icons took 10.9 s, 20,000
// took 29 s). The conflict check and the export each name the batch once.

#include "export/BatchNaming.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

void BM_BatchNamesOfOneName(benchmark::State &state)
{
    const QStringList displayNames(qsizetype(state.range(0)), QStringLiteral("star (copy)"));
    for (auto _ : state)
        benchmark::DoNotOptimize(nookly::batchNames(displayNames));
}

// Distinct names, the common case, as the floor.
void BM_BatchNamesAllDifferent(benchmark::State &state)
{
    QStringList displayNames;
    for (qsizetype i = 0; i < state.range(0); ++i)
        displayNames.append(QStringLiteral("icon %1").arg(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(nookly::batchNames(displayNames));
}

BENCHMARK(BM_BatchNamesOfOneName)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchNamesAllDifferent)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
