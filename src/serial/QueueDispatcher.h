#pragma once

#include "serial/CommTypes.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace lvk9::serial {

// A dispatcher for owners without an event loop (tests, the console companion): posted calls
// wait in a queue until the owner's thread runs them.
class QueueDispatcher {
public:
    // The dispatcher to give the component; it must not outlive this queue.
    CommDispatcher dispatcher();

    void post(std::function<void()> call);
    std::size_t pending() const;
    // Runs the queued calls on the calling thread; returns how many ran.
    std::size_t runPending();
    // Waits until a call is queued or `timeout` passes, then runs what is queued.
    std::size_t waitAndRun(std::chrono::milliseconds timeout);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_calls;
};

} // namespace lvk9::serial
