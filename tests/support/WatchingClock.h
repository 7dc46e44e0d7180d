#pragma once

#include "core/platform/Clock.h"

#include <functional>

// A manual clock that can look at the program while it waits: m_onWait is
// called at the start of every wait with its length.
class WatchingClock final : public ManualClock
{
public:
    void waitExcludingInput(int ms) override
    {
        ++m_waits;
        if (m_onWait)
            m_onWait(ms);
        ManualClock::waitExcludingInput(ms);
    }
    std::function<void(int)> m_onWait;
    int m_waits = 0;
};
