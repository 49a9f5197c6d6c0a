/*
 * Records what the core shows through the Host seam so tests can inspect it afterwards. Lamp
 * colours and status texts are kept both as current values and as histories stamped with the
 * clock's tick count, or 0 when no clock was given. Progress positions are kept as a list, and
 * pumps as a count. Message and file questions go to the ScriptedDialogs member `script`, whose
 * recorded requests boxes() exposes. A test can set onPump to act between pumps, as a window event
 * would.
 */
#pragma once

#include "platform/Clock.h"
#include "platform/Host.h"

#include "ScriptedDialogs.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lvk9::test {

// A host that remembers what the core showed, with the clock time of each change (tick 0
// without a clock); its questions go to scripted dialogs.
class RecorderHost final : public platform::Host {
public:
    explicit RecorderHost(platform::Clock* clock = nullptr) : m_clock(clock) {}
    explicit RecorderHost(platform::Clock& clock) : m_clock(&clock) {}

    struct Text {
        std::uint32_t at;
        int panel;
        std::string text;
    };
    struct Lamp {
        std::uint32_t at;
        platform::LampColor color;
    };

    // Runs on every pump, as a window event would.
    std::function<void()> onPump;

    void pumpMessages() override
    {
        // The count goes up before onPump runs, so a hook that reads pumps sees this pump already
        // counted.
        ++pumps;
        if (onPump)
            onPump();
    }
    void setLinkLamp(platform::LampColor color) override
    {
        lamp = color;
        lamps.push_back({now(), color});
    }
    platform::LampColor linkLamp() const override { return lamp; }
    void setStatusText(int panel, const std::string& text) override
    {
        // panels is a std::array of five, so at() throws std::out_of_range for a panel outside 0
        // to 4 before anything is recorded.
        panels.at(static_cast<std::size_t>(panel)) = text;
        texts.push_back({now(), panel, text});
    }
    void setProgressVisible(bool visible) override { progressShown = visible; }
    bool progressVisible() const override { return progressShown; }
    void setProgressRange(int minimum, int maximum) override
    {
        progressMin = minimum;
        progressMax = maximum;
    }
    void setProgressPosition(int position) override
    {
        progress = position;
        progressHistory.push_back(position);
    }
    int progressPosition() const override { return progress; }
    void setCancelVisible(bool visible) override { cancelShown = visible; }
    platform::Dialogs& dialogs() override { return script; }
    const std::vector<platform::MessageBoxRequest>& boxes() const { return script.messageRequests(); }

    std::vector<std::string> textsOf(int panel) const
    {
        // Order and repeats are kept, so a panel given the same text twice shows it twice.
        std::vector<std::string> out;
        for (const Text& t : texts)
            if (t.panel == panel)
                out.push_back(t.text);
        return out;
    }

    long pumps = 0;
    platform::LampColor lamp = platform::LampColor::ButtonFace;
    std::vector<Lamp> lamps;
    std::array<std::string, 5> panels;
    std::vector<Text> texts;
    bool progressShown = false;
    bool cancelShown = false;
    int progressMin = 0;
    int progressMax = 100;
    int progress = 0;
    std::vector<int> progressHistory;
    ScriptedDialogs script;

private:
    std::uint32_t now() const { return m_clock ? m_clock->tickCount() : 0; }

    platform::Clock* m_clock;
};

} // namespace lvk9::test
