#pragma once

// The figures of the whole program at run time, each a scenario of
// kestrova_bench_run (run under Xvfb by scripts/bench).
namespace bench {

void runSpeech();
void runScroll();
void runIdle();

} // namespace bench
