#include "core/platform/IdleWork.h"

#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <thread>

struct IdleWork::State
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool overtaken = false;
};

IdleWork::IdleWork(std::function<void()> work) : m_state(std::make_shared<State>())
{
    try {
        std::thread([state = m_state, work = std::move(work)] {
            const sched_param lowest{};
            pthread_setschedparam(pthread_self(), SCHED_IDLE, &lowest); // runs on at the normal one if refused
            work();
            const std::lock_guard lock(state->mutex);
            state->done = true;
            state->changed.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        // No thread to be had: the waiter does the work.
        m_state->overtaken = true;
    }
}

bool IdleWork::waitUntilDoneOrOvertaken() const
{
    if (!m_state)
        return true;
    std::unique_lock lock(m_state->mutex);
    m_state->changed.wait(lock, [this] { return m_state->done || m_state->overtaken; });
    return m_state->done;
}

void IdleWork::overtake() const
{
    if (!m_state)
        return;
    const std::lock_guard lock(m_state->mutex);
    m_state->overtaken = true;
    m_state->changed.notify_all();
}
