#pragma once

#include <functional>
#include <memory>
#include <string_view>

// A piece of work run on a thread of its own at the lowest scheduling
// priority (SCHED_IDLE): a processor running only such threads counts as free
// for every other thread of the machine, and is given up at once to whichever
// wakes. Made for start-up work that overlaps threads which wait, and wake,
// many times over (the application's connection to the display: the main
// thread, Qt's event reader and the X server answering each other), where a
// busy processor would make them wait their turn or wake another one.
//
// A busy machine may starve such a thread, and a thread cannot take its
// priority back without privilege. So on a machine whose processors are all
// taken the owner has the work run at the normal priority from the start
// (processorLeft()), and the work can be hurried: hurry() runs a second copy
// of it at the normal priority, and wait() returns as soon as either copy is
// done. The work must bear two copies running at once. Its threads are
// detached and hold nothing of the owner but the work, so a copy left behind
// may run on after the owner has gone.
class IdleWork
{
public:
    IdleWork() = default; // no work: done at once
    // At the lowest priority, or at the normal one when lowest is false.
    explicit IdleWork(std::function<void()> work, bool lowest = true);

    void hurry() const;
    // Until a copy of the work has run to its end. Should no thread be had,
    // the waiter does the work itself.
    void wait() const;

    // Whether a processor the caller may run on is left for a new thread
    // besides the threads running now, the caller among them: by the
    // kernel's count of runnable threads in /proc/loadavg, the first number
    // of its fourth field ("0.31 0.50 1.60 3/345 31493"). An unreadable count
    // leaves one.
    static bool processorLeft();
    static bool processorLeft(std::string_view loadAverage, int processors);

private:
    struct State;
    static void runCopy(const std::shared_ptr<State> &state, bool idle);
    std::shared_ptr<State> m_state;
};
