/*
 * Holds one block's eight names and writes them through the Store once edits stop: each edit or
 * block load restarts a clock tick, and Timer1Timer clears it and writes the names under the
 * selected block. Timer1Timer does not check timerDue, so the caller decides when it runs.
 */
#include "dialogs/ChamberNamesLogic.h"

#include <utility>

namespace lvk9::dialogs {
namespace {

constexpr int kBlocks = 16;
constexpr char32_t kEnter = 13;

} // namespace

ChamberNamesLogic::ChamberNamesLogic(platform::Clock& clock, Store store)
    : m_clock(clock), m_store(std::move(store))
{
}

void ChamberNamesLogic::ComboBoxNumRS485Change(int block)
{
    if (block < 0 || block >= kBlocks)
        return;
    // kNoBlock (255) before the first choice fails this test, so nothing is written for a block
    // never shown.
    if (m_shownBlock < kBlocks && timerRunning()) {
        m_timerStart.reset();
        save(m_shownBlock);
    }
    m_selected = block;
    m_shownBlock = block;
    m_names = m_store.read(block);
    restartTimer();
}

void ChamberNamesLogic::Edit1Change(int channel, std::string text)
{
    if (channel < 0 || channel >= static_cast<int>(m_names.size()))
        return;
    m_names[static_cast<std::size_t>(channel)] = std::move(text);
    restartTimer();
}

void ChamberNamesLogic::Timer1Timer()
{
    m_timerStart.reset();
    if (m_selected >= 0)
        save(m_selected);
}

void ChamberNamesLogic::Button1Click()
{
    if (timerRunning())
        Timer1Timer();
}

bool ChamberNamesLogic::timerDue() const
{
    return timerRunning() && timerLeftMs() == 0;
}

std::uint32_t ChamberNamesLogic::timerLeftMs() const
{
    if (!m_timerStart)
        return 0;
    const std::uint32_t run = m_clock.tickCount() - *m_timerStart;
    // Example: started at tick 1000 and read at 3500, run is 2500, so 2500 ms are left.
    return run >= kSaveDelayMs ? 0 : kSaveDelayMs - run;
}

void ChamberNamesLogic::restartTimer()
{
    m_timerStart = m_clock.tickCount();
}

void ChamberNamesLogic::save(int block)
{
    m_store.write(block, m_names);
}

std::optional<char> filterBlockKey(char32_t c)
{
    if (c == kEnter)
        return '\r';
    if (c < U'0' || c > 0x7F)
        return std::nullopt;
    if (c <= U'9')
        return static_cast<char>(c);
    // ':' to '@' lie between '9' and 'A' and clamp to 'A'; lowercase letters lie above 'F' and
    // become 'F'.
    if (c < U'A')
        return 'A';
    if (c > U'F')
        return 'F';
    return static_cast<char>(c);
}

std::optional<int> blockIndexOfKey(char key)
{
    if (key >= '0' && key <= '9')
        return key - '0';
    if (key >= 'A' && key <= 'F')
        return key - 'A' + 10;
    return std::nullopt;
}

} // namespace lvk9::dialogs
