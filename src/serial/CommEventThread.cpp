#include "serial/CommEventThread.h"

namespace lvk9::serial {

TCommEventThread::TCommEventThread(platform::SerialDevice& device, std::uint32_t suspendTime,
                                   TCommEventTypes events)
    : m_device(device), m_eventMask(eventMask(events)), m_suspendTime(suspendTime)
{
    m_device.setEventMask(m_eventMask);
}

TCommEventThread::~TCommEventThread()
{
    Stop();
}

void TCommEventThread::SetCallback(Callback callback)
{
    std::lock_guard guard(m_callbackMutex);
    m_callback = std::move(callback);
}

void TCommEventThread::Start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Execute(); });
}

void TCommEventThread::Stop()
{
    SetCallback(nullptr);
    m_terminated = true;
    m_device.cancelWait();
    if (m_thread.joinable())
        m_thread.join();
}

void TCommEventThread::Execute()
{
    while (!m_terminated) {
        std::uint32_t events = 0;
        // A failed wait means the wait was cancelled or the device is gone; a gone device
        // does not come back under this handle, so the watcher ends instead of spinning.
        if (!m_device.waitEvent(events))
            break;
        std::lock_guard guard(m_callbackMutex);
        if (m_callback)
            m_callback(events);
    }
    if (m_terminated) {
        using namespace platform;
        m_device.purge(kPurgeTxAbort | kPurgeRxAbort | kPurgeTxClear | kPurgeRxClear);
    }
}

} // namespace lvk9::serial
