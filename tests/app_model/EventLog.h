#pragma once

#include "app/ProgramModel.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace lvk9::test {

using namespace app;

// What the model told its windows, in order, one short line per notification, so a test can
// compare the order in which a window would have redrawn.
class EventLog {
public:
    explicit EventLog(ProgramModel& model) : m_model(model)
    {
        auto& n = model.notifications();
        add(n.channelCleared, [](const ChannelCleared& e) { return "clear " + std::to_string(e.channel); });
        add(n.activeChannelChanged,
            [](const ActiveChannelChanged& e) { return "active " + std::to_string(e.channel); });
        add(n.channelDecoded, [this](const ChannelDecoded& e) {
            // The tab shown when it happened: during a download the tabs follow the decoding.
            return "decode " + std::to_string(e.channel) + " on tab " + std::to_string(m_model.activeChannel());
        });
        add(n.processShown, [](const ProcessShown& e) { return "shown " + std::to_string(e.channel); });
        add(n.commentChanged, [](const CommentChanged& e) { return "comment " + std::to_string(e.channel); });
        add(n.blockChanged, [](const BlockChanged& e) { return "block " + std::to_string(e.block); });
        add(n.firmsChanged, [](const FirmsChanged&) { return std::string("firms"); });
        add(n.chamberNamesChanged, [](const ChamberNamesChanged&) { return std::string("chambers"); });
        add(n.headerFlagsChanged, [](const HeaderFlagsChanged&) { return std::string("flags"); });
        add(n.portsChanged, [](const PortsChanged&) { return std::string("ports"); });
        add(model.line().busyChanged(),
            [](const LineBusyChanged& e) { return std::string(e.busy ? "busy" : "free"); });
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<std::string> lines;

    void clear() { lines.clear(); }
    // The lines of the given kinds (their first word), in order.
    std::vector<std::string> of(std::initializer_list<std::string_view> kinds) const
    {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            const std::string_view kind = std::string_view(line).substr(0, line.find(' '));
            for (std::string_view k : kinds)
                if (kind == k)
                    out.push_back(line);
        }
        return out;
    }

private:
    template <class Event, class Format>
    void add(Signal<Event>& signal, Format format)
    {
        m_subscriptions.push_back(signal.subscribe([this, format](const Event& e) { lines.push_back(format(e)); }));
    }

    ProgramModel& m_model;
    std::vector<Subscription> m_subscriptions;
};

} // namespace lvk9::test
