#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lvk9::app {

// Ends a subscription when destroyed, so a window that closes stops listening by itself.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset()
    {
        if (m_cancel)
            std::exchange(m_cancel, {})();
    }

private:
    std::function<void()> m_cancel;
};

// One kind of change notification. Listeners run in the order they subscribed, on the thread
// that made the change (the UI thread). A listener may subscribe or unsubscribe others while
// a notification runs; those take effect from the next one.
template <class Event>
class Signal {
public:
    using Listener = std::function<void(const Event&)>;

    Signal() : m_slots(std::make_shared<Slots>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription subscribe(Listener listener)
    {
        const std::size_t id = ++m_slots->lastId;
        m_slots->listeners.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
        std::weak_ptr<Slots> weak = m_slots;
        return Subscription([weak, id] {
            if (auto s = weak.lock())
                std::erase_if(s->listeners, [id](const auto& entry) { return entry.first == id; });
        });
    }

    void notify(const Event& event) const
    {
        const auto listeners = m_slots->listeners;  // a copy: listeners may change the list
        for (const auto& [id, listener] : listeners)
            (*listener)(event);
    }

    std::size_t listenerCount() const { return m_slots->listeners.size(); }

private:
    struct Slots {
        std::size_t lastId = 0;
        std::vector<std::pair<std::size_t, std::shared_ptr<Listener>>> listeners;
    };
    std::shared_ptr<Slots> m_slots;
};

} // namespace lvk9::app
