#pragma once

#include "platform/Clock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lvk9::dialogs {

using ChamberNames = std::array<std::string, 8>;

// The chamber names dialog without its controls: the block shown, the eight edit texts and
// Timer1, which fires five seconds after the last change. Time is read from the clock only, so
// tests move it by hand.
class ChamberNamesLogic {
public:
    static constexpr int kNoBlock = 255;
    static constexpr std::uint32_t kSaveDelayMs = 5000;

    struct Store {
        std::function<ChamberNames(int block)> read;  // defaults filled in
        std::function<void(int block, const ChamberNames& names)> write;
    };

    ChamberNamesLogic(platform::Clock& clock, Store store);

    // The block list's choice: the pending names of the block shown are saved, then `block`
    // is loaded, which counts as a change of every edit.
    void ComboBoxNumRS485Change(int block);
    // One edit's text changed (`channel` 0 .. 7).
    void Edit1Change(int channel, std::string text);
    // The timer fired: the names go under the block selected now.
    void Timer1Timer();
    // "Закрыть", Enter: what is pending is saved.
    void Button1Click();

    int ShownBlock() const { return m_shownBlock; }
    int selectedBlock() const { return m_selected; }
    const ChamberNames& names() const { return m_names; }
    bool timerRunning() const { return m_timerStart.has_value(); }
    // Due when it has run kSaveDelayMs; how long is left until then.
    bool timerDue() const;
    std::uint32_t timerLeftMs() const;

private:
    void restartTimer();
    void save(int block);

    platform::Clock& m_clock;
    Store m_store;
    int m_shownBlock = kNoBlock;
    int m_selected = -1;
    ChamberNames m_names;
    std::optional<std::uint32_t> m_timerStart;
};

// The block list's key filter, in this order: Enter (13) stays Enter; below "0" and outside
// 7-bit ASCII is discarded (nothing); "0" .. "9" pass; ":" .. "@" become "A"; above "F"
// becomes "F". The list then selects the item beginning with the result.
[[nodiscard]] std::optional<char> filterBlockKey(char32_t c);

// The index of "0" .. "9", "A" .. "F" in the block list; nothing for Enter.
[[nodiscard]] std::optional<int> blockIndexOfKey(char key);

} // namespace lvk9::dialogs
