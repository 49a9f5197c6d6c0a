#pragma once

#include "platform/SerialDevice.h"
#include "serial/CommTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace lvk9::serial {

// The watcher: waits for communication events on the device and hands each event mask to
// its callback. The callback is called on the watcher's own thread; the component turns it
// into a call on the owner's thread.
class TCommEventThread {
public:
    using Callback = std::function<void(std::uint32_t status)>;

    // Created suspended; sets the device's event mask to `events`.
    TCommEventThread(platform::SerialDevice& device, std::uint32_t suspendTime, TCommEventTypes events);
    virtual ~TCommEventThread();
    TCommEventThread(const TCommEventThread&) = delete;
    TCommEventThread& operator=(const TCommEventThread&) = delete;

    void SetCallback(Callback callback);
    void Start();
    // Detaches the callback, stops the wait and returns once the thread has ended; no
    // callback runs after it returns.
    void Stop();

    bool Running() const { return m_thread.joinable(); }

protected:
    virtual void Execute();

private:
    platform::SerialDevice& m_device;
    std::uint32_t m_eventMask = 0;
    std::uint32_t m_suspendTime;
    std::mutex m_callbackMutex;
    Callback m_callback;
    std::atomic<bool> m_terminated{false};
    std::thread m_thread;
};

} // namespace lvk9::serial
