/*
 * Queues calls posted from any thread under a mutex and runs them, in posting order, on whichever
 * thread calls runPending or waitAndRun.
 */
#include "serial/QueueDispatcher.h"

namespace lvk9::serial {

CommDispatcher QueueDispatcher::dispatcher()
{
    return [this](std::function<void()> call) { post(std::move(call)); };
}

void QueueDispatcher::post(std::function<void()> call)
{
    {
        std::lock_guard guard(m_mutex);
        m_calls.push_back(std::move(call));
    }
    m_posted.notify_all();
}

std::size_t QueueDispatcher::pending() const
{
    std::lock_guard guard(m_mutex);
    return m_calls.size();
}

std::size_t QueueDispatcher::runPending()
{
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard guard(m_mutex);
        // The queue is swapped out under the lock and run outside it, so a call can post again
        // without deadlock; such calls wait for the next run.
        calls.swap(m_calls);
    }
    for (auto& call : calls)
        call();
    return calls.size();
}

std::size_t QueueDispatcher::waitAndRun(std::chrono::milliseconds timeout)
{
    {
        std::unique_lock guard(m_mutex);
        m_posted.wait_for(guard, timeout, [this] { return !m_calls.empty(); });
    }
    return runPending();
}

} // namespace lvk9::serial
