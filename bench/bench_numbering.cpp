// The numbering check of a year of 200,000 generated receipts, against
// `grep -c x` over the same archive, in turns in the same run.
#include "BenchSupport.h"
#include "ReceiptArchiveGenerator.h"

#include "core/receipts/NumberingCheck.h"

#include <benchmark/benchmark.h>

namespace {

void numberingAgainstGrep(benchmark::State &state)
{
    const QString archive = GeneratedReceiptArchive(int(state.range(0)));
    double grep = 0;
    qint64 lines = 0;
    const double checked = timeInTurns(
        state,
        [&] {
            return secondsOf([&] {
                const NumberingCheck::Result result = NumberingCheck::Check(archive);
                if (!result.ok)
                    state.SkipWithError(qPrintable(result.error));
                lines = result.lines.size();
            });
        },
        [&] { grep += runSeconds(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("x"), archive}); });
    state.counters["grep_ms"] = grep * 1e3 / double(state.iterations());
    state.counters["x_grep"] = checked / grep;
    state.counters["lines"] = double(lines);
}
BENCHMARK(numberingAgainstGrep)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](const QString &, const QString &) { return false; });
}
