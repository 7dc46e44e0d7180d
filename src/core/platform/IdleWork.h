#pragma once

#include <functional>
#include <memory>

// A piece of work run on a thread of its own at the lowest scheduling
// priority (SCHED_IDLE): a processor running only such threads counts as free
// for every other thread of the machine, and is given up at once to whichever
// wakes. Made for start-up work that overlaps threads which wait, and wake,
// many times over (the application's connection to the display: the main
// thread, Qt's event reader and the X server answering each other), where a
// busy processor would make them wait their turn or wake another one.
//
// A busy machine may starve such a thread, and a thread cannot take its
// priority back without privilege, so whoever waits for the work may
// overtake it: waitUntilDoneOrOvertaken() returns once the work is done or
// overtake() has been called, and the waiter then does what is left itself.
// The thread is detached; it holds nothing of its owner but the work and a
// share of the state, so it may run on after the owner has gone.
class IdleWork
{
public:
    IdleWork() = default; // no work: done at once
    explicit IdleWork(std::function<void()> work);

    // True when the work has run to its end, false when overtaken first.
    bool waitUntilDoneOrOvertaken() const;
    void overtake() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
