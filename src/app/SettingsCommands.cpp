/*
 * Carries out the settings dialog's changes on the shared ProgramModel. Each setter writes its
 * value to the settings store under the config section, copies it into a model field and, where
 * views depend on it, fires the matching notification. A firm-name edit runs in two steps:
 * beginFirmChange records the old name in m_pendingOldFirmName, then addFirmName or deleteFirmName
 * edits the list (add also re-sorts it), keeps the shown firm by name and saves the numbered list.
 * The old and new names then go to the journal-folder upkeep, which clears the pending name. The
 * port test takes a lease on the line before it touches the stored port number or the connection.
 */
#include "app/SettingsCommands.h"

#include "app/ProgramModel.h"
#include "dialogs/JournalFolders.h"
#include "platform/HostHelpers.h"
#include "platform/Utf8Path.h"
#include "serial/PortSelection.h"

#include <algorithm>

namespace lvk9::app {
namespace {

constexpr std::string_view kConfigDialogSection = "frmConfig";
constexpr std::uint32_t kPortTestPauseMs = 50;

// Placement keys for the settings dialog: its own section, the short read length, and no maximized
// state.
PlacementKeys configDialogKeys()
{
    PlacementKeys keys;
    keys.section = std::string(kConfigDialogSection);
    keys.readLength = platform::kReadLengthShort;
    keys.hasMaximized = false;
    return keys;
}

// Maps each header flag to its settings key; the trailing return only runs for a value outside the
// four enumerators and falls back to the firm-name key.
std::string_view flagKey(HeaderFlag flag)
{
    switch (flag) {
    case HeaderFlag::FirmName:
        return kKeyFlagFirmNameToHeader;
    case HeaderFlag::ChamberNum:
        return kKeyFlagChamberNumToHeader;
    case HeaderFlag::Date:
        return kKeyFlagDateToHeader;
    case HeaderFlag::Comment:
        return kKeyFlagCommentToHeader;
    }
    return kKeyFlagFirmNameToHeader;
}

// Returns a reference into the model's flags so the caller can assign through it, with the same
// fallback as flagKey for an out-of-range value.
bool& flagOf(HeaderFlags& flags, HeaderFlag flag)
{
    switch (flag) {
    case HeaderFlag::FirmName:
        return flags.FlagFirmNameToHeader;
    case HeaderFlag::ChamberNum:
        return flags.FlagChamberNumToHeader;
    case HeaderFlag::Date:
        return flags.FlagDateToHeader;
    case HeaderFlag::Comment:
        return flags.FlagCommentToHeader;
    }
    return flags.FlagFirmNameToHeader;
}

// Position of the first exact match, or -1; e.g. {"A","B","B"} searched for "B" gives 1.
int indexOf(const std::vector<std::string>& names, const std::string& name)
{
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

} // namespace

SettingsCommands::SettingsCommands(ProgramModel& model) : m_model(model)
{
}

WindowPlacement SettingsCommands::readConfigPlacement(WindowRect current, WindowRect mainWindow,
    ScreenSize screen) const
{
    return readWindowPlacement(m_model.m_settings, configDialogKeys(), current, mainWindow, screen);
}

void SettingsCommands::writeConfigPlacement(const WindowPlacement& placement)
{
    writeWindowPlacement(m_model.m_settings, configDialogKeys(), placement);
}

// A missing key is written back as "1" so the next read finds it; text that is present but
// unparsable also yields 1 but is left in the store as it is.
int SettingsCommands::readConfiguredPort()
{
    const auto text = m_model.m_settings.readText(kConfigSection, kKeyComPortNumber,
        platform::kReadLengthShort);
    if (!text) {
        m_model.m_settings.writeText(kConfigSection, kKeyComPortNumber, "1");
        return 1;
    }
    return platform::parseInt(*text).value_or(1);
}

std::vector<int> SettingsCommands::enumeratePorts()
{
    return m_model.line().enumeratePorts();
}

// Returns Refused before anything is written if the lease cannot be taken; otherwise the lease is
// held until the function returns, so no exchange can start on the line during the test.
PortTestResult SettingsCommands::testPort(int number)
{
    Line& line = m_model.line();
    auto lease = line.tryAcquire(Exchange::PortTest);
    if (!lease)
        return PortTestResult::Refused;
    // The number is stored and copied into the model even when the port then turns out missing or
    // busy.
    m_model.m_settings.writeInt(kConfigSection, kKeyComPortNumber, number);
    m_model.m_comPortNumber = number;
    // An open port is closed; a closed one only gets its device name changed, e.g. number 3 gives
    // "Com3".
    if (line.comm().Enabled())
        line.close();
    else
        line.comm().SetDeviceName("Com" + std::to_string(number));
    // Waits kPortTestPauseMs while the host keeps processing messages, between releasing the old
    // port and selecting the new one.
    platform::DelayWithMessages(m_model.host(), m_model.clock(), kPortTestPauseMs);
    const int result = line.selectSilent(number);
    // Listeners are told the ports changed whatever the outcome; any result other than selected or
    // missing counts as Busy.
    m_model.m_notifications.portsChanged.notify({});
    switch (result) {
    case serial::kPortSelected:
        return PortTestResult::Open;
    case serial::kPortMissing:
        return PortTestResult::Missing;
    default:
        return PortTestResult::Busy;
    }
}

void SettingsCommands::setHeaderFlag(HeaderFlag flag, bool on)
{
    m_model.m_settings.writeInt(kConfigSection, flagKey(flag), on ? 1 : 0);
    // The store is written first, then the model field, then listeners are told, so a listener
    // reading either one sees the new value.
    flagOf(m_model.m_flags, flag) = on;
    m_model.m_notifications.headerFlagsChanged.notify({});
}

void SettingsCommands::setCoolMode(bool on)
{
    m_model.m_settings.writeInt(kConfigSection, kKeyCoolMode54321, on ? 1 : 0);
    m_model.m_flags.CoolMode54321 = on;
    // Reselects the current process on each of the 8 channels that has a table and a selection, so
    // their tables are rebuilt under the new mode; a channel with no table or with selected at -1
    // is skipped.
    for (int channel = 0; channel < 8; ++channel) {
        const ChannelState& shown = m_model.channel(channel);
        if (shown.table && shown.selected >= 0)
            m_model.selectProcess(channel, shown.selected);
    }
    m_model.m_notifications.headerFlagsChanged.notify({});
}

void SettingsCommands::setArchive(bool on)
{
    m_model.m_settings.writeInt(kConfigSection, kKeyArchive, on ? 1 : 0);
    // Unlike the other setters, no notification is sent for this flag.
    m_model.m_archiveEnabled = on;
}

void SettingsCommands::pickFirm(int index)
{
    // Out-of-range indices are ignored silently.
    if (index >= 0 && index < static_cast<int>(m_model.m_firms.names.size()))
        m_model.setFirmTopIndex(index);
}

std::string SettingsCommands::beginFirmChange(int index)
{
    const auto& names = m_model.m_firms.names;
    if (index < 0 || index >= static_cast<int>(names.size()))
        return {};
    // The name stays pending until folderUpkeep clears it, so the next addFirmName treats itself
    // as a rename of this name.
    m_pendingOldFirmName = names[static_cast<std::size_t>(index)];
    return m_pendingOldFirmName;
}

bool SettingsCommands::addFirmName(const std::string& name, int selectedIndex,
    platform::DialogParent parent)
{
    // A refused name leaves the list and any pending old name untouched.
    if (!dialogs::isAcceptableFirmName(name)) {
        platform::MessageBoxRequest request;
        request.text = dialogs::refusedNameText(name);
        request.buttons = platform::MsgButtons::Ok;
        request.icon = platform::MsgIcon::Warning;
        request.parent = parent;
        m_model.host().dialogs().messageBox(request);
        return false;
    }
    FirmList& firms = m_model.m_firms;
    const int shown = firms.shownIndex();
    // Captured as text before the list changes, since erase and sort shift the indices.
    const std::string shownBefore = shown < 0 ? std::string() : firms.names[static_cast<std::size_t>(shown)];
    std::string renamedTo;
    if (!m_pendingOldFirmName.empty()) {
        // The old name's own item goes, even when the new one sorted in before it.
        int old = -1;
        // The selected index is used when it still holds the old name, so with duplicate names the
        // selected copy is the one removed; otherwise the first copy of that text goes.
        if (selectedIndex >= 0 && selectedIndex < static_cast<int>(firms.names.size())
            && firms.names[static_cast<std::size_t>(selectedIndex)] == m_pendingOldFirmName)
            old = selectedIndex;
        else
            old = indexOf(firms.names, m_pendingOldFirmName);
        if (old >= 0)
            firms.names.erase(firms.names.begin() + old);
        // The current firm follows to the new name only when the shown firm was the one being
        // renamed.
        if (shownBefore == m_pendingOldFirmName)
            renamedTo = name;
    }
    firms.names.push_back(name);
    // Sorted in the model's order, so the new name usually ends up away from the end where it was
    // pushed.
    sortFirmNames(firms.names, m_model.firmNameOrder());
    afterFirmListChange(shownBefore, renamedTo);
    folderUpkeep(name, parent);
    return true;
}

void SettingsCommands::deleteFirmName(int index, platform::DialogParent parent)
{
    FirmList& firms = m_model.m_firms;
    if (index < 0 || index >= static_cast<int>(firms.names.size()))
        return;
    const int shown = firms.shownIndex();
    const std::string shownBefore = firms.names[static_cast<std::size_t>(shown)];
    // Records the deleted name as the pending old name, so folderUpkeep, called with an empty new
    // name, deals with the deleted firm's journal.
    beginFirmChange(index);
    firms.names.erase(firms.names.begin() + index);
    // No rename target here: if the shown firm was deleted, afterFirmListChange falls back to the
    // clamped old top index, now held by the neighbour that moved into that slot.
    afterFirmListChange(shownBefore, {});
    folderUpkeep({}, parent);
}

// The current firm stays the name it was (or the name it was changed to); a deleted one gives
// its line to its neighbour.
void SettingsCommands::afterFirmListChange(const std::string& shownBefore,
    const std::string& renamedTo)
{
    FirmList& firms = m_model.m_firms;
    // Looks up the firm to keep current by name: the new name after a rename of the shown firm,
    // else the name shown before the change.
    int top = indexOf(firms.names, renamedTo.empty() ? shownBefore : renamedTo);
    if (top < 0)
        top = std::clamp(firms.topIndex, 0, std::max(0, static_cast<int>(firms.names.size()) - 1));
    firms.topIndex = top;
    // Saved before notifying, so listeners that read the store see the new list.
    saveFirmList();
    m_model.m_notifications.firmsChanged.notify({});
}

void SettingsCommands::saveFirmList()
{
    // The whole list is rewritten under the numbered keys between kFirmNameFirst and
    // kFirmNameLast.
    m_model.m_settings.writeNumberedList(kConfigSection, kKeyFirmName, kFirmNameFirst,
        kFirmNameLast, m_model.m_firms.names);
}

void SettingsCommands::folderUpkeep(const std::string& newName, platform::DialogParent parent)
{
    // The plan is built from the program folder, the new name (empty on delete) and the pending
    // old name (empty on a plain add).
    const dialogs::FolderPlan plan = dialogs::planFolderUpkeep(
        platform::utf8Path(m_model.programDir()), newName, m_pendingOldFirmName);
    // Cleared before the dialogs run, so a pending name lasts for exactly one change.
    m_pendingOldFirmName.clear();
    dialogs::runFolderUpkeep(plan, m_model.host().dialogs(), parent);
}

std::array<std::string, 8> SettingsCommands::chamberNames(int block) const
{
    return readChamberNames(m_model.m_settings, block);
}

void SettingsCommands::setChamberNames(int block, const std::array<std::string, 8>& names)
{
    // An out-of-range block is ignored.
    if (block < 0 || block >= kBlockCount)
        return;
    const std::string section = chamberSection(block);
    // Keys run Ch1 to Ch8, one-based, taken from array slots 0 to 7.
    for (int k = 1; k <= 8; ++k)
        m_model.m_settings.writeText(section, "Ch" + std::to_string(k), names[static_cast<std::size_t>(k - 1)]);
    // Only the block shown in the main window updates the model's titles and notifies listeners;
    // other blocks are only stored.
    if (block == m_model.m_blockNumber) {
        m_model.m_chamberTitles = names;
        m_model.m_notifications.chamberNamesChanged.notify({});
    }
}

} // namespace lvk9::app
