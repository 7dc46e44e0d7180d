/*
 * Times putting a 30-character name on a visible display, with the repaint forced inside each
 * iteration so that drawing is measured and not left to the event loop.
 */
#include "gui/stopname/StopNameDisplay.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SetStopName30(benchmark::State &state)
{
    StopNameDisplay ctl;
    ctl.show();
    const QString name = QStringLiteral("霞野ニュータウン中央公園前三丁目北口市役所本町一丁目総合病院");
    if (name.size() != 30) {
        state.SkipWithError("the name is not 30 characters");
        return;
    }
    for (auto _ : state) {
        ctl.setStopName(name);
        ctl.viewport()->repaint();
    }
    ctl.setStopName(QString());
}
BENCHMARK(BM_SetStopName30)->Unit(benchmark::kMillisecond);

} // namespace
