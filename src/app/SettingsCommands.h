#pragma once

#include "app/WindowPlacement.h"
#include "platform/Dialogs.h"

#include <array>
#include <string>
#include <vector>

namespace lvk9::app {

class ProgramModel;

enum class HeaderFlag { FirmName, ChamberNum, Date, Comment };

enum class PortTestResult {
    Open,     // " - OK"
    Missing,  // "-не существует"
    Busy,     // "-занят"
    Refused,  // an exchange holds the line; nothing was touched
};

// What the settings and chamber names dialogs change, on the model: every change is written to
// the settings file at once and told through the model's notifications. Owned by the model;
// UI thread only.
class SettingsCommands {
public:
    explicit SettingsCommands(ProgramModel& model);

    // --- The settings dialog ---
    // Its place as stored in section "frmConfig", centred on the main window by default.
    WindowPlacement readConfigPlacement(WindowRect current, WindowRect mainWindow,
        ScreenSize screen) const;
    void writeConfigPlacement(const WindowPlacement& placement);
    // "COMPortNumber" as the dialog reads it; when missing "1" is written and 1 used.
    int readConfiguredPort();
    // The machine's COM ports, ascending, at most 20.
    std::vector<int> enumeratePorts();
    // The port test: the number written, Comm1 closed, 50 ms with the window live, then Comm1
    // bound and opened without questions. Refused while an exchange holds the line.
    PortTestResult testPort(int number);

    void setHeaderFlag(HeaderFlag flag, bool on);
    // Also refills the tables shown, whose setpoints depend on the cooling curve.
    void setCoolMode(bool on);
    // "Сохранять каждое считывание в архив".
    void setArchive(bool on);

    // --- The firm names ---
    // A press in the dialog's list: that name becomes the current firm.
    void pickFirm(int index);
    // "Изменить": the name at `index` is taken for a change and returned; empty when none.
    std::string beginFirmChange(int index);
    // "Добавить": `name` joins the list; a pending change takes the old name out (the one
    // selected at `selectedIndex`, or else the first of that text). Then the journal folders
    // follow. False, with a warning, for a name no journal folder can carry.
    bool addFirmName(const std::string& name, int selectedIndex, platform::DialogParent parent);
    // "Удалить", Backspace, Delete: the name at `index` leaves the list; its journal is removed
    // when the user agrees.
    void deleteFirmName(int index, platform::DialogParent parent);
    // Taken by "Изменить" or "Удалить" and used by the next folder step; lives for the run.
    const std::string& PendingOldFirmName() const { return m_pendingOldFirmName; }

    // --- The chamber names ---
    // The names of `block`, defaults filled in.
    std::array<std::string, 8> chamberNames(int block) const;
    // Stored at once; the tabs follow when `block` is the one shown.
    void setChamberNames(int block, const std::array<std::string, 8>& names);

private:
    void saveFirmList();
    void afterFirmListChange(const std::string& shownBefore, const std::string& renamedTo);
    void folderUpkeep(const std::string& newName, platform::DialogParent parent);

    ProgramModel& m_model;
    std::string m_pendingOldFirmName;
};

} // namespace lvk9::app
