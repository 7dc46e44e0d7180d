/*
 * Ties benchmark function names to the figures and limits in milliseconds that bench/BenchMain.cpp
 * looks up in its results; a name without a result is skipped there, so a renamed benchmark must
 * be renamed here too.
 */
#include "Targets.h"

namespace bench {

const std::vector<StepTarget> &stepTargets()
{
    static const std::vector<StepTarget> targets = {
        {"BM_ShowStop", "showStop, 50 cells, late night, info digits, repaint", 1.0,
         "CPU per stop, stepping through a route of 40 stops; one frame at 60 Hz is 16.7 ms"},
        {"BM_ShowStopNewFares", "showStop, as above, 50 fares never shown before", 1.0,
         "every cell drawn afresh (a fare first met on the route)"},
        {"BM_SetStopName30", "setStopName, 30-character name, strip drawn", 2.0, "CPU per name, repaint included"},
        {"BM_ReadFareFile301", "Fare file of 301 stops into the table", 1.0,
         "existence test, open, count, records, close, transfer"},
    };
    return targets;
}

} // namespace bench
