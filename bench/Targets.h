#pragma once

#include <vector>

namespace bench {

// A benchmarked step and the CPU time per step it must stay under.
struct StepTarget
{
    const char *benchmark; // the benchmark's function name
    const char *figure;
    double targetMs;
    const char *note;
};

const std::vector<StepTarget> &stepTargets();

} // namespace bench
