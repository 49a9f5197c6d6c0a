#pragma once

#include "files/FileDialogs.h"
#include "files/ProcessFilesView.h"
#include "platform/Host.h"
#include "platform/SettingsFile.h"
#include "process/BlockData.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace lvk9::files {

struct ProcessFileContent;
struct AllProcessesContent;

// The three file commands of the main window: save the selected process, save everything of
// the block, open either kind of file.
class ProcessFilesController {
public:
    // `programDir` is where both dialogs start; `openFilterIndex` the open dialog's filter at
    // start-up (1 when the stored "FilterIndex" begins with "1", else 2); `storeLogPages`
    // merges the block's LogImage into the log files and is called after an all-processes file
    // was opened.
    ProcessFilesController(process::BlockData& block, ProcessFilesView& view, FileDialogs& dialogs,
        platform::Host& host, platform::SettingsFile& settings, std::string programDir,
        int openFilterIndex, std::function<void()> storeLogPages);

    void SpeedButtonSaveClick();
    void SpeedButtonSaveAllClick();
    void SpeedButtonOpenClick();

private:
    void saveToChosenFile(const std::string& title, int filterIndex, const std::string& proposedName,
        std::string_view extension, std::span<const std::uint8_t> bytes);
    void openAllProcesses(const AllProcessesContent& content);
    void openProcess(const ProcessFileContent& content);
    void storeFilterIndex(int filterIndex);
    void showFormatMessage();

    process::BlockData& m_block;
    ProcessFilesView& m_view;
    FileDialogs& m_dialogs;
    platform::Host& m_host;
    platform::SettingsFile& m_settings;
    std::string m_programDir;
    std::function<void()> m_storeLogPages;
    // The open dialog keeps the user's last filter and file name between commands.
    int m_openFilterIndex;
    std::string m_openFileName;
};

} // namespace lvk9::files
