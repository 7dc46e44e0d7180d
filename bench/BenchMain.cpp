// The micro-benchmarks of the program's steps (Google Benchmark), each with its
// target. Every figure is the CPU time of one step, measured with the real
// code and real widgets on the offscreen platform.
#include "Figures.h"
#include "Targets.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <map>

namespace {

// Keeps the CPU time per step of every finished benchmark while printing as usual.
class CollectingReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration && run.aggregate_name != "median")
                continue;
            // Time in milliseconds, whatever unit the benchmark printed in.
            const double perUnit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_cpuMs[run.run_name.function_name] = run.GetAdjustedCPUTime() / perUnit * 1000.0;
        }
    }
    std::map<std::string, double> m_cpuMs;
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const bench::StepTarget &t : bench::stepTargets()) {
        const auto it = reporter.m_cpuMs.find(t.benchmark);
        if (it == reporter.m_cpuMs.end())
            continue;
        bench::addFigure(
            {QString::fromUtf8(t.figure), it->second, t.targetMs, QStringLiteral("ms"), QString::fromUtf8(t.note)});
    }
    return bench::printTable() ? 0 : 1;
}
