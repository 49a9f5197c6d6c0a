#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lvk9::files {
struct ProcessFileContent;
struct AllProcessesContent;
}

namespace lvk9::app {

class ProgramModel;

// The three file commands of the main window on the model: save the selected process, save
// everything of the block, open either kind of file. The dialogs and questions go through the
// model's host; the save dialog starts in the program's folder, the open dialog in the
// archive when there is one.
class FileCommands {
public:
    explicit FileCommands(ProgramModel& model);

    void SpeedButtonSaveClick();
    void SpeedButtonSaveAllClick();
    void SpeedButtonOpenClick();

private:
    void saveToChosenFile(const std::string& title, int filterIndex, const std::string& proposedName,
        std::string_view extension, std::span<const std::uint8_t> bytes);
    void openAllProcesses(const files::AllProcessesContent& content);
    void openProcess(const files::ProcessFileContent& content);
    void showFormatMessage();

    ProgramModel& m_model;
    // The open dialog keeps the user's last file name between commands.
    std::string m_openFileName;
};

} // namespace lvk9::app
