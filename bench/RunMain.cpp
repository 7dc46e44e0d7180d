// kestrova_bench_run SCENARIO…: the run-time figures of the program (CPU
// share while scrolling, idle and alternating fares, frame timing, speech
// latency, a step from kestrova-ctl), measured on the real windows and
// printed with their targets.
#include "Figures.h"
#include "RunScenarios.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::map<std::string, std::function<void()>> scenarios = {
        {"speech", bench::runSpeech},           {"scroll", bench::runScroll}, {"idle", bench::runIdle},
        {"alternation", bench::runAlternation}, {"remote", bench::runRemote},
    };
    for (int i = 1; i < argc; ++i) {
        const auto it = scenarios.find(argv[i]);
        if (it == scenarios.end()) {
            std::fprintf(stderr, "kestrova_bench_run: no scenario %s\n", argv[i]);
            return 2;
        }
        it->second();
    }
    return bench::printTable() ? 0 : 1;
}
