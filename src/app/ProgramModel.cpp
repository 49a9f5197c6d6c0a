/*
 * Holds the program's state apart from its windows and runs its operations: settings read at
 * start, downloads over the line, archiving, storing the journal, and the per-channel tab state.
 * Data comes in through runDownload or placeAllProcesses; each clears all channels and then feeds
 * every channel's archive to decodeChannel. decodeChannel fills m_block through the process
 * functions and mirrors captions, selection and table into m_channels. Each visible change is
 * announced through m_notifications so that windows read the model again. Line exchanges are gated
 * by leases from Line::tryAcquire.
 */
#include "app/ProgramModel.h"

#include "app/FileCommands.h"
#include "app/SettingsCommands.h"
#include "files/AllProcessesFile.h"
#include "files/FileNaming.h"
#include "log/LogMessages.h"
#include "platform/Utf8Path.h"
#include "process/ChannelView.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace lvk9::app {

namespace {

constexpr int kChannels = static_cast<int>(process::kChannelCount);
constexpr const char* kStatusArchiveFailed = "Считывание не сохранено в архив";

// Public operations use this guard so that an out-of-range channel makes them do nothing.
bool isChannel(int channel)
{
    return channel >= 0 && channel < kChannels;
}

} // namespace

// Members are initialised in declaration order, so m_settings can use m_programDir, which was
// moved in just before it. Until start() runs, the firm list holds only the placeholder and the
// chamber titles are the defaults for block 1.
ProgramModel::ProgramModel(ModelConfig config, platform::Host& host, platform::Clock& clock)
    : m_programDir(std::move(config.programDir))
    , m_helpDir(std::move(config.helpDir))
    , m_decimalSeparator(std::move(config.decimalSeparator))
    , m_endProcess(std::move(config.endProcess))
    , m_wallClock(std::move(config.wallClock))
    , m_host(host)
    , m_clock(clock)
    , m_settings(platform::settingsFilePath(m_programDir))
{
    m_firmNameOrder = std::move(config.firmNameOrder);
    LineConfig line{platform::PortMap(platform::utf8Path(m_programDir), std::move(config.serialRoots)),
        std::move(config.deviceFactory), std::move(config.dispatcher)};
    // The line ends the program through this model's endProcess, so the configured hook, or
    // nothing when none is set, decides what happens.
    m_line = std::make_unique<Line>(std::move(line), host, clock, [this](int code) { endProcess(code); });
    m_files = std::make_unique<FileCommands>(*this);
    m_settingsCommands = std::make_unique<SettingsCommands>(*this);
    m_firms.names.emplace_back(kFirmNamePlaceholder);
    for (int k = 0; k < kChannels; ++k)
        m_chamberTitles[static_cast<std::size_t>(k)] = DefaultChamberName(m_blockNumber, k + 1);
}

ProgramModel::~ProgramModel() = default;

void ProgramModel::endProcess(int exitCode)
{
    if (m_endProcess)
        m_endProcess(exitCode);
}

void ProgramModel::start()
{
    const StartupSettings s = readStartupSettings(m_settings, m_firmNameOrder);
    m_comPortNumber = s.comPortNumber;
    m_blockNumber = s.blockNumber;
    // Each value is announced right after it is set, so listeners see the block before its chamber
    // names arrive. The port is bound last, once the windows have all their settings.
    m_notifications.blockChanged.notify({m_blockNumber});
    // Only this flag changes the open filter; otherwise the default 2 stays.
    if (s.filterIndexOne)
        m_openFilterIndex = 1;
    m_chamberTitles = s.chamberNames;
    m_notifications.chamberNamesChanged.notify({});
    m_flags = s.flags;
    m_archiveEnabled = readArchiveFlag(m_settings);
    m_notifications.headerFlagsChanged.notify({});
    m_firms = s.firms;
    m_notifications.firmsChanged.notify({});
    m_line->bind(m_comPortNumber);
    m_notifications.portsChanged.notify({});
}

WindowPlacement ProgramModel::readMainPlacement(WindowRect current, ScreenSize screen) const
{
    return readWindowPlacement(m_settings, mainWindowPlacementKeys(), current,
        {0, 0, screen.width, screen.height}, screen);
}

void ProgramModel::shutDown(const WindowPlacement& placement)
{
    // When no firm is shown (index below zero), index 0 is written.
    writeExitSettings(m_settings, placement, std::max(0, m_firms.shownIndex()));
    m_line->close();
}

// Sends no notifications, because no window listens in the console.
void ProgramModel::loadSettingsForConsole(int block)
{
    m_blockNumber = block;
    m_flags = readHeaderFlags(m_settings);
    m_archiveEnabled = readArchiveFlag(m_settings);
    m_chamberTitles = readChamberNames(m_settings, block);
    m_firms = readFirmList(m_settings, m_firmNameOrder);
}

// Unlike the operations, these accessors do no range check: a channel outside 0..7 makes at()
// throw std::out_of_range.
const ChannelState& ProgramModel::channel(int channel) const
{
    return m_channels.at(static_cast<std::size_t>(channel));
}

ChannelState& ProgramModel::state(int channel)
{
    return m_channels.at(static_cast<std::size_t>(channel));
}

process::ChannelData& ProgramModel::channelData(int channel)
{
    return m_block.channels.at(static_cast<std::size_t>(channel));
}

process::TableContext ProgramModel::tableContext(int channel) const
{
    return {m_chamberTitles.at(static_cast<std::size_t>(channel)), m_flags.CoolMode54321,
        m_decimalSeparator};
}

protocol::DownloadOutcome ProgramModel::download()
{
    // The journal is stored whatever the archive outcome. A status is written only when archiving
    // failed, with the journal's own text first. For example, a store that reported Stored with 3
    // new hours gives storeStatusText(3) + ". " + the archive text + " (file)".
    const auto outcome = runDownload(m_blockNumber);
    if (outcome != protocol::DownloadOutcome::Success)
        return outcome;
    // The archive first: the download is safe on disk before the journal asks anything.
    const auto archived = archiveDownload(m_blockNumber, wallTime());
    storeJournal();
    // archived is empty when the Archive setting is off, so no status is written then.
    if (archived && archived->outcome == files::ArchiveOutcome::Failed) {
        std::string text = kStatusArchiveFailed;
        text += " (" + platform::pathUtf8(archived->file) + ")";
        // After what the journal's store put there, which stays readable.
        if (m_lastStore == log::LogStoreOutcome::Stored)
            text = log::storeStatusText(m_months.NewHourCount) + ". " + text;
        else if (m_lastStore == log::LogStoreOutcome::Declined && m_lastConflict)
            text = log::notUpdatedStatusText(*m_lastConflict) + ". " + text;
        m_host.setStatusText(0, text);
    }
    return outcome;
}

std::optional<files::ArchiveResult> ProgramModel::archiveDownload(int block,
    const files::LocalTime& endedAt)
{
    if (!m_archiveEnabled)
        return std::nullopt;
    // The archive receives the block data serialised as an all-processes file.
    const auto bytes = files::writeAllProcessesFile(m_block);
    return files::archiveDownload(platform::utf8Path(m_programDir), currentFirmName(), block,
        bytes, endedAt);
}

files::LocalTime ProgramModel::wallTime() const
{
    return m_wallClock ? m_wallClock() : files::localTimeNow();
}

std::string ProgramModel::openStartFolder() const
{
    const auto programDir = platform::utf8Path(m_programDir);
    std::error_code ec;
    // The most specific folder is checked first. The error_code overloads make a failing check
    // count as an absent folder instead of throwing.
    if (const auto block = files::archiveBlockFolder(programDir, currentFirmName(), m_blockNumber);
        block && std::filesystem::is_directory(*block, ec))
        return platform::pathUtf8(*block);
    const auto archive = programDir / files::kArchiveFolderName;
    if (std::filesystem::is_directory(archive, ec))
        return platform::pathUtf8(archive);
    return m_programDir;
}

protocol::DownloadOutcome ProgramModel::readBlock(int block)
{
    return runDownload(block);
}

protocol::DownloadOutcome ProgramModel::runDownload(int block)
{
    // The lease is held until the function returns, keeping other exchanges off the line for the
    // whole download. When it is refused, NotRun is returned and nothing shown is touched.
    auto lease = m_line->tryAcquire(Exchange::Download);
    if (!lease)
        return protocol::DownloadOutcome::NotRun;
    protocol::ArchiveDownload& transfer = m_line->download();
    if (!m_line->EnsurePortReady()) {
        transfer.refuseForWantOfPort();
        return protocol::DownloadOutcome::NoPort;
    }
    // Clearing happens only after the port is ready, so a missing port leaves the previous data on
    // screen.
    for (int channel = 0; channel < kChannels; ++channel)
        clearChannel(channel);
    // What "Сохранить все..." writes afterwards must come from this block alone, even where
    // a channel or the journal does not arrive.
    for (process::ChannelData& data : m_block.channels)
        data = process::ChannelData{};
    m_block.logImage = process::LogImage{};
    // decodeChannel moves the active tab to each channel as it arrives. The user's tab is restored
    // only on Success; otherwise the last decoded channel's tab stays.
    const int startChannel = m_activeChannel;
    const auto outcome = transfer.run(block,
        [this](int channel, std::span<const std::uint8_t> archive) { decodeChannel(channel, archive); },
        m_block.logImage);
    if (outcome == protocol::DownloadOutcome::Success)
        setActiveChannel(startChannel);
    return outcome;
}

log::LogStoreOutcome ProgramModel::storeJournal()
{
    // The conflict is written through the pointer, and m_lastStore has just been assigned, so
    // dereferencing it is valid.
    m_lastStore = log::StoreLogPages(m_block, m_months, platform::utf8Path(m_programDir),
        currentFirmName(), m_decimalSeparator, m_host, &m_lastConflict);
    return *m_lastStore;
}

bool ProgramModel::selectBlock(int block)
{
    // A refusal still notifies, so that a selector the user already moved shows the block that
    // stays.
    if (m_line->busy() || block < 0 || block >= kBlockCount) {
        // The selector shows the block that stays.
        m_notifications.blockChanged.notify({m_blockNumber});
        return false;
    }
    m_blockNumber = block;
    // The block number is stored before the chamber names are read for it.
    m_settings.writeInt(kConfigSection, kKeyNumRS485, block);
    m_notifications.blockChanged.notify({m_blockNumber});
    m_chamberTitles = readChamberNames(m_settings, block);
    m_notifications.chamberNamesChanged.notify({});
    return true;
}

// Changes only the shown number: nothing is stored and the chamber names are not reread.
void ProgramModel::setBlockShown(int block)
{
    m_blockNumber = block;
    m_notifications.blockChanged.notify({block});
}

void ProgramModel::selectProcess(int channel, int item)
{
    if (!isChannel(channel) || item < 0)
        return;
    ChannelState& shown = state(channel);
    // The table is rebuilt from m_block for the chosen process before the selection changes. Only
    // a negative item is rejected here.
    shown.table = process::FillProcessTable(m_block, static_cast<std::size_t>(channel),
        static_cast<std::size_t>(item), tableContext(channel));
    shown.selected = item;
    m_notifications.processShown.notify({channel});
}

void ProgramModel::setComment(int channel, std::string text)
{
    // Setting the same text again sends no notification.
    if (!isChannel(channel) || state(channel).comment == text)
        return;
    state(channel).comment = std::move(text);
    m_notifications.commentChanged.notify({channel});
}

void ProgramModel::setActiveChannel(int channel)
{
    if (!isChannel(channel))
        return;
    m_activeChannel = channel;
    m_notifications.activeChannelChanged.notify({channel});
}

void ProgramModel::setFirmTopIndex(int index)
{
    // A negative index or the current one is ignored, which avoids a redundant firmsChanged.
    if (index < 0 || index == m_firms.topIndex)
        return;
    m_firms.topIndex = index;
    m_notifications.firmsChanged.notify({});
}

void ProgramModel::useFirmName(std::string name)
{
    // Sets the current firm, which names the archive and journal folders, without writing it to
    // the settings.
    m_firms.names = {std::move(name)};
    m_firms.topIndex = 0;
    m_notifications.firmsChanged.notify({});
}

void ProgramModel::clearChannel(int channel)
{
    if (!isChannel(channel))
        return;
    // Both the block data's view and the tab state are reset; the tab returns to no selection (-1)
    // and no table.
    process::ClearChannelView(m_block, static_cast<std::size_t>(channel));
    ChannelState& shown = state(channel);
    shown = ChannelState{};
    m_notifications.channelCleared.notify({channel});
}

void ProgramModel::decodeChannel(int channel, std::span<const std::uint8_t> archive)
{
    if (!isChannel(channel))
        return;
    // The tab turns active before decoding, even when the decode then finds no end marker.
    setActiveChannel(channel);
    const process::ChannelDecode decoded = process::DecodeChannelArchive(m_block,
        static_cast<std::size_t>(channel), archive, tableContext(channel));
    // Without an end marker the channel shows what it showed.
    if (!decoded.decode.endMarkerFound)
        return;
    ChannelState& shown = state(channel);
    shown.captions = decoded.decode.captions;
    shown.selected = decoded.decode.selected;
    // Without a table, captions and selection are still updated. m_canSave is only ever set to
    // true, so one decoded table enables saving for the rest of the run.
    if (decoded.table) {
        shown.table = *decoded.table;
        m_canSave = true;
    }
    m_notifications.channelDecoded.notify({channel});
}

void ProgramModel::placeAllProcesses(const std::array<std::span<const std::uint8_t>, 8>& archives,
    const process::LogImage& logImage)
{
    // Follows runDownload: clear everything, then decode every channel in order, then restore the
    // tab that every decode moved.
    for (int channel = 0; channel < kChannels; ++channel)
        clearChannel(channel);
    const int active = m_activeChannel;
    for (int channel = 0; channel < kChannels; ++channel)
        decodeChannel(channel, archives[static_cast<std::size_t>(channel)]);
    setActiveChannel(active);
    // The log image is placed after decoding. Its first entry names the block shown, which is not
    // written to the settings.
    m_block.logImage = logImage;
    setBlockShown(files::blockFromLogImage(m_block.logImage[0]));
}

void ProgramModel::showSingleProcess(int channel, const std::string& caption,
    const std::string& comment)
{
    // No channel check here: an index outside 0..7 throws from state().
    ChannelState& shown = state(channel);
    shown.captions = {caption};
    shown.selected = 0;
    // An empty comment keeps the one already in the tab. Both notifications are sent because the
    // selector and the comment may both have changed.
    if (!comment.empty())
        shown.comment = comment;
    shown.table = process::FillProcessTable(m_block, static_cast<std::size_t>(channel), 0,
        tableContext(channel));
    m_notifications.channelDecoded.notify({channel});
    m_notifications.commentChanged.notify({channel});
}

void ProgramModel::storeFilterIndex(int filterIndex)
{
    // As before, a settings file that cannot be written costs only the remembered filter.
    (void)m_settings.writeInt(kConfigSection, kKeyFilterIndex, filterIndex);
}

void ProgramModel::setOpenFilterIndex(int filterIndex)
{
    // Kept in memory only; storeFilterIndex is what writes it to the settings.
    m_openFilterIndex = filterIndex;
}

void ProgramModel::saveProcess()
{
    m_files->SpeedButtonSaveClick();
}

void ProgramModel::saveAll()
{
    m_files->SpeedButtonSaveAllClick();
}

void ProgramModel::openFile()
{
    // Only opening is gated on the busy line, because it replaces the block data that a download
    // would also write.
    if (m_line->busy())
        return;
    m_files->SpeedButtonOpenClick();
}

} // namespace lvk9::app
