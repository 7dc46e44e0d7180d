#pragma once

// The figures of the whole program at run time, each a scenario of
// kestrova_bench_run (run under Xvfb by scripts/bench).
namespace bench {

void runSpeech();
void runScroll();
void runIdle();
void runAlternation();
// Needs a session bus (dbus-run-session) and kestrova-ctl beside the benchmarks' folder.
void runRemote();

} // namespace bench
