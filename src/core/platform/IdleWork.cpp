/*
 * Runs a function on a detached thread and lets the owner wait for it, or start a second copy when
 * the first is too slow. The constructor, hurry() and wait() meet in a State shared by the owner
 * and the running copies, which lives until the last of them lets go. A copy that ends sets done
 * under the mutex and wakes the waiters; a thread that cannot be made leaves the work to wait().
 * processorLeft() helps the owner choose the priority beforehand.
 */
#include "core/platform/IdleWork.h"

#include <charconv>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <thread>
#include <unistd.h>

struct IdleWork::State
{
    std::function<void()> work;
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool hurried = false;
    bool leftToWaiter = false; // no thread could be made for a copy
};

void IdleWork::runCopy(const std::shared_ptr<State> &state, bool idle)
{
    try {
        std::thread([state, idle] {
            if (idle) {
                const sched_param lowest{};
                pthread_setschedparam(pthread_self(), SCHED_IDLE, &lowest); // on at the normal one if refused
            }
            state->work();
            const std::lock_guard lock(state->mutex);
            state->done = true;
            state->changed.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        const std::lock_guard lock(state->mutex);
        state->leftToWaiter = true;
        state->changed.notify_all();
    }
}

bool IdleWork::processorLeft()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return true;
    char text[128];
    ssize_t length = -1;
    if (const int fd = open("/proc/loadavg", O_RDONLY | O_CLOEXEC); fd >= 0) {
        length = read(fd, text, sizeof text);
        close(fd);
    }
    return length <= 0 || processorLeft(std::string_view(text, size_t(length)), CPU_COUNT(&allowed));
}

bool IdleWork::processorLeft(std::string_view loadAverage, int processors)
{
    size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        at = loadAverage.find(' ', at);
        if (at == std::string_view::npos)
            return true;
        ++at;
    }
    int runnable = 0;
    const char *end = loadAverage.data() + loadAverage.size();
    const auto [next, error] = std::from_chars(loadAverage.data() + at, end, runnable);
    if (error != std::errc() || next == end || *next != '/')
        return true;
    // With a count of 3/345 a fourth processor is needed: 3 < 4 gives true, 3 < 3 false.
    return runnable < processors;
}

IdleWork::IdleWork(std::function<void()> work, bool lowest) : m_state(std::make_shared<State>())
{
    m_state->work = std::move(work);
    runCopy(m_state, lowest);
}

void IdleWork::hurry() const
{
    if (!m_state)
        return;
    {
        // The lock ends with this block, because runCopy() takes the same mutex when no thread can
        // be made.
        const std::lock_guard lock(m_state->mutex);
        if (m_state->done || m_state->hurried)
            return;
        m_state->hurried = true;
    }
    runCopy(m_state, false);
}

void IdleWork::wait() const
{
    if (!m_state)
        return;
    std::unique_lock lock(m_state->mutex);
    m_state->changed.wait(lock, [this] { return m_state->done || m_state->leftToWaiter; });
    if (m_state->done)
        return;
    // Unlocked while working, so that a copy still running can record its end meanwhile.
    lock.unlock();
    m_state->work();
    lock.lock();
    m_state->done = true;
    m_state->changed.notify_all();
}
