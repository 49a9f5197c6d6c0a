#pragma once

#include "app/AppSettings.h"
#include "app/Line.h"
#include "app/ModelEvents.h"
#include "files/DownloadArchive.h"
#include "log/MonthLog.h"
#include "log/StoreLogPages.h"
#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/PortMap.h"
#include "platform/SettingsFile.h"
#include "process/BlockData.h"
#include "process/ProcessTable.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lvk9::app {

class FileCommands;
class SettingsCommands;

// What one channel tab shows: the selector's items and current item, the comment, and the
// rows of the process shown.
struct ChannelState {
    std::vector<std::string> captions;
    int selected = -1;  // -1: none
    std::string comment;
    // The rows of the process shown; none after the channel was cleared.
    std::optional<process::ProcessTable> table;
};

struct ModelConfig {
    std::string programDir;  // UTF-8; holds the settings file and the Log folder
    // UTF-8; the folder the Help files are read from: the program's own, also when the
    // settings live in the user's data folder. Empty: programDir.
    std::string helpDir;
    // Where the system's own serial devices are looked for (tests turn them off).
    platform::SystemSerialRoots serialRoots;
    std::shared_ptr<platform::SerialDeviceFactory> deviceFactory;  // null: the machine's
    serial::CommDispatcher dispatcher;
    std::string decimalSeparator = ".";  // the system's, for the tables and the journal texts
    // Ends the program at once with an exit code.
    std::function<void(int)> endProcess;
    // The PC's local time; null: the machine's. Names the archived downloads.
    std::function<files::LocalTime()> wallClock;
    // The firm list's order; null: firmNameLess. The windows give the toolkit's collation.
    FirmNameLess firmNameOrder;
};

// The running program, without its windows: the block data of the last download or opened
// file, the journal months, what each channel tab shows, the settings the windows share, and
// the line. Windows read it, call its operations and redraw on its notifications; lvk9-cli
// runs the same operations on a console. UI thread only.
class ProgramModel {
public:
    ProgramModel(ModelConfig config, platform::Host& host, platform::Clock& clock);
    ~ProgramModel();
    ProgramModel(const ProgramModel&) = delete;
    ProgramModel& operator=(const ProgramModel&) = delete;

    Notifications& notifications() { return m_notifications; }
    Line& line() { return *m_line; }
    platform::Host& host() { return m_host; }
    platform::Clock& clock() { return m_clock; }
    const std::string& programDir() const { return m_programDir; }
    const std::string& helpDir() const { return m_helpDir.empty() ? m_programDir : m_helpDir; }
    const std::string& decimalSeparator() const { return m_decimalSeparator; }
    // What the settings and chamber names dialogs change.
    SettingsCommands& settingsCommands() { return *m_settingsCommands; }
    void endProcess(int exitCode);

    // --- Start and end of the main window ---
    // The main window's start-up: its settings in the order it reads them (the port number,
    // the block number and the start counter are written back), then Comm1 bound to the
    // configured port (which may ask, and may end the program).
    void start();
    // The main window's placement as stored, for a window of the given current geometry.
    WindowPlacement readMainPlacement(WindowRect current, ScreenSize screen) const;
    // "Выход": the placement and the current firm's index are stored and the port closed.
    void shutDown(const WindowPlacement& placement);
    // What lvk9-cli takes over from the windows for `block`, writing nothing: the firm names,
    // the header flags and the chamber names of that block.
    void loadSettingsForConsole(int block);

    // --- What the windows show ---
    const process::BlockData& blockData() const { return m_block; }
    const ChannelState& channel(int channel) const;
    int activeChannel() const { return m_activeChannel; }
    int blockNumber() const { return m_blockNumber; }
    int comPortNumber() const { return m_comPortNumber; }
    const FirmList& firms() const { return m_firms; }
    const FirmNameLess& firmNameOrder() const { return m_firmNameOrder; }
    std::string currentFirmName() const { return m_firms.currentName(); }
    // The chamber names of the shown block: the tab captions and the tables' titles.
    const std::array<std::string, 8>& chamberTitles() const { return m_chamberTitles; }
    const HeaderFlags& headerFlags() const { return m_flags; }
    // The setting "Archive": every successful download is also kept in the archive.
    bool archiveEnabled() const { return m_archiveEnabled; }
    // Once a channel yielded a process, saving is possible for the rest of the run.
    bool canSave() const { return m_canSave; }
    // The filter the open dialog starts on: the stored one at start-up, then the user's last.
    int openFilterIndex() const { return m_openFilterIndex; }
    // Chamber title, cooling mode and decimal separator for a channel's table.
    process::TableContext tableContext(int channel) const;

    // --- Operations of the main window ---
    // "Считать": downloads the shown block; the download is archived and the journal is stored
    // when it came; a failed archive is told in panel 0 after the journal's text. Refused
    // (nothing happens) while the line is busy.
    protocol::DownloadOutcome download();
    // "Отмена".
    void cancel() { m_line->cancel(); }
    // The block selector: the block is stored and the tabs take its chamber names. Refused
    // while the line is busy; false then.
    bool selectBlock(int block);
    // A process chosen in a channel's selector (item k is process k).
    void selectProcess(int channel, int item);
    void setComment(int channel, std::string text);
    void setActiveChannel(int channel);
    // The firm list scrolled: the line shown becomes the current firm.
    void setFirmTopIndex(int index);
    // "Сохранить...", "Сохранить все...", "Открыть...". Opening is refused while the line
    // is busy.
    void saveProcess();
    void saveAll();
    void openFile();

    // --- Operations of lvk9-cli ---
    // Downloads `block` into the model; the journal is not stored.
    protocol::DownloadOutcome readBlock(int block);
    // Replaces the firm names by one, as "--firm NAME" does; nothing is written.
    void useFirmName(std::string name);
    // Keeps the block data as the download of `block` left it in the archive of the current
    // firm, named after `endedAt`. Nothing when the setting "Archive" is off.
    std::optional<files::ArchiveResult> archiveDownload(int block, const files::LocalTime& endedAt);
    // The PC's time now.
    files::LocalTime wallTime() const;
    // Bounds the attempts of a download (0: unbounded, the window's way).
    void setMaxAttempts(int attempts) { m_line->download().setMaxAttempts(attempts); }

    // --- The data road, shared by the download and the file commands ---
    // Merges the block's LogImage into the journal of the current firm; the store reports to
    // the user itself. The outcome is also kept.
    log::LogStoreOutcome storeJournal();
    std::optional<log::LogStoreOutcome> lastStoreOutcome() const { return m_lastStore; }
    // The first differing hour of the last store the user declined.
    std::optional<log::LogConflict> lastStoreConflict() const { return m_lastConflict; }
    // Empties channel `channel`: no processes, no selector items, comment or table cells.
    void clearChannel(int channel);
    // Decodes a 4096-byte ChannelArchive into `channel`; its tab becomes the active page.
    void decodeChannel(int channel, std::span<const std::uint8_t> archive);
    // Puts the block data of an opened all-processes file in place, channel by channel, as a
    // download would, and shows the block it came from.
    void placeAllProcesses(const std::array<std::span<const std::uint8_t>, 8>& archives,
        const process::LogImage& logImage);
    // Shows process 0 of `channel` alone in its selector, as one opened from a file.
    void showSingleProcess(int channel, const std::string& caption, const std::string& comment);
    process::ChannelData& channelData(int channel);
    // Where "Открыть..." starts: the archive of the current firm and shown block, else the
    // Archive folder, when they exist; else the program's folder.
    std::string openStartFolder() const;
    // The file dialogs' filter as the settings file keeps it.
    void storeFilterIndex(int filterIndex);
    // The filter the open dialog starts on next time.
    void setOpenFilterIndex(int filterIndex);

private:
    friend class SettingsCommands;
    protocol::DownloadOutcome runDownload(int block);
    void setBlockShown(int block);
    ChannelState& state(int channel);

    std::string m_programDir;
    std::string m_helpDir;
    std::string m_decimalSeparator;
    std::function<void(int)> m_endProcess;
    std::function<files::LocalTime()> m_wallClock;
    platform::Host& m_host;
    platform::Clock& m_clock;
    platform::SettingsFile m_settings;
    Notifications m_notifications;
    std::unique_ptr<Line> m_line;
    std::unique_ptr<FileCommands> m_files;
    std::unique_ptr<SettingsCommands> m_settingsCommands;

    process::BlockData m_block;
    log::LogMonths m_months;
    std::array<ChannelState, 8> m_channels;
    std::optional<log::LogStoreOutcome> m_lastStore;
    std::optional<log::LogConflict> m_lastConflict;
    int m_activeChannel = 0;
    bool m_canSave = false;

    int m_comPortNumber = 1;
    int m_blockNumber = 1;
    int m_openFilterIndex = 2;  // the design value
    FirmList m_firms;
    FirmNameLess m_firmNameOrder;
    std::array<std::string, 8> m_chamberTitles;
    HeaderFlags m_flags;
    bool m_archiveEnabled = true;
};

} // namespace lvk9::app
