/*
 * Wraps a new speech engine as a Voice.
 */
#include "core/sound/Voice.h"

std::unique_ptr<SynthesizedVoice> SynthesizedVoice::create()
{
    std::unique_ptr<SpeechEngine> engine = SpeechEngine::create();
    if (!engine)
        return nullptr;
    // std::make_unique could not reach the private constructor.
    return std::unique_ptr<SynthesizedVoice>(new SynthesizedVoice(std::move(engine)));
}
