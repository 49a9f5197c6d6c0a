#pragma once

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/HeaderFlags.h"
#include "platform/MainWindowState.h"
#include "platform/PortMap.h"
#include "platform/SettingsFile.h"
#include "process/BlockData.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace lvk9::views {
class ChannelTab;
class FirmNameList;
}

namespace lvk9::log {
struct LogMonths;
}

namespace lvk9::protocol {
class BlockReceiver;
}

namespace lvk9::app {

class LinkLamp;
class StatusBar;
class WindowDownload;
class WindowFiles;
class WindowHost;
class WindowPort;

// "ЛВК-9. Программа связи с терморегулятором": the application title and the main window's
// caption.
extern const char* const kApplicationTitle;

// Form1, the main window. It owns the state that lives for the whole run and wires the tool
// bar, the menu and the status bar to the operations; the operations live elsewhere.
class TForm1 final : public QMainWindow {
    Q_OBJECT
public:
    // Ends the program with an exit code and does not return (tests record it instead).
    using EndProcess = std::function<void(int)>;

    // `programDir` holds the settings file and the Help and Log folders. The constructor runs
    // FormCreate, which shows the window.
    // `serialRoots` tells where the system's own serial devices are looked for (tests turn
    // them off so that only the ports folder counts).
    TForm1(std::string programDir, platform::Dialogs& dialogs, EndProcess endProcess = {},
        platform::SystemSerialRoots serialRoots = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // What the other parts of the program reach through the one main window.
    const std::string& programDir() const { return m_programDir; }
    const platform::SystemSerialRoots& serialRoots() const { return m_serialRoots; }
    platform::SettingsFile& settings() { return m_settings; }
    platform::Dialogs& dialogs() { return m_dialogs; }
    platform::Host& host();
    platform::Clock& clock() { return m_clock; }
    process::BlockData& blockData() { return m_blockData; }
    platform::MainWindowState& state() { return m_state; }
    platform::HeaderFlags& flags() { return m_flags; }
    const platform::HeaderFlags& flags() const { return m_flags; }
    views::ChannelTab& channelTab(int channel) const;  // 0 .. 7
    int blockNumber() const;
    int comPortNumber() const { return m_comPortNumber; }
    int openDialogFilterIndex() const { return m_filterIndex; }
    QString currentFirmName() const;
    int StatusClickX = 0;
    int StatusClickY = 0;

    void endProcess(int exitCode);
    void DelayWithMessages(std::uint32_t ms);
    void SetLinkColor(platform::LampColor color);
    // Empties channel `channel` (0 .. 7): no processes, empty selector, comment and table.
    void ClearChannelView(int channel);
    // A channel archive yielded a process: saving becomes possible for the rest of the run.
    void enableSaveButtons();
    // The port menu shows the machine's ports; the configured one carries the check mark.
    void updatePortActions(const std::vector<int>& ports, int configured);
    // Comm1 and its port selection.
    WindowPort& port() { return *m_port; }

public slots:
    void FormCreate();
    void FormResize();
    void SpeedButtonExitClick();
    void FormDeactivate();
    void MainMenu1Change();
    void SpeedButtonReadMouseMove(QWidget* sender);
    void StatusBar1MouseDown(Qt::MouseButton button, int x, int y);
    void StatusBar1DblClick();
    void StatusBarGeneral_DblClick();
    void StatusBarLinkCmd_DblClick();
    void StatusBarCOM_DblClick();
    void btnCancelClick();
    void ComboBoxNumRS485Change();
    void ComboBoxDateTimeChan1Enter(int channel);
    void ComboBoxDateTimeChanNChange(int channel, int item);

    // Commands whose work is done by other parts of the program.
    void SpeedButtonReadClick();
    void AControlExecute();
    void SpeedButtonDrawClick();
    void SpeedButtonClipboardClick();
    void SpeedButtonOpenClick();
    void SpeedButtonSaveClick();
    void SpeedButtonSaveAllClick();
    void SpeedButtonPrintClick();
    void itmLogClick();
    void SpeedButtonParamClick();
    void itmChamerNameClick();
    void itmMainHelpClick();
    void itmChmHelpClick();
    void itmAboutClick();
    void ACOM1Execute();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildToolBar();
    void buildMenu();
    void buildPages();
    void buildStatusBar();
    void watchMouseMoves(QWidget* widget);
    QToolButton* makeSpeedButton(const char* name, const QString& hint, int icon);
    void placeToolBarTail(int bevel8Width);
    void restorePlacement();
    void applyStartupSettings();
    void setTabCaptions(const std::array<std::string, 8>& names);
    // Step 13 of the start-up: binds the configured COM port and may end the program.
    void bindConfiguredPort();
    void closeConfiguredPort();
    int tabSheetOverhead() const;

    std::string m_programDir;
    platform::SystemSerialRoots m_serialRoots;
    platform::SettingsFile m_settings;
    platform::Dialogs& m_dialogs;
    EndProcess m_endProcess;
    platform::SteadyClock m_clock;
    process::BlockData m_blockData;
    platform::MainWindowState m_state;
    platform::HeaderFlags m_flags;
    int m_comPortNumber = 1;
    int m_filterIndex = 2;  // open and save dialogs; the design value
    bool m_blockChangeRunning = false;
    bool m_exiting = false;
    int m_checkedPort = 0;  // the port whose menu entry carries the check mark

public:
    // Controls, named as the window's own controls.
    QWidget* ToolBar1 = nullptr;
    QToolButton* SpeedButtonRead = nullptr;
    QComboBox* ComboBoxNumRS485 = nullptr;
    QToolButton* SpeedButtonControl = nullptr;
    QToolButton* SpeedButtonDraw = nullptr;
    QToolButton* SpeedButtonClipboard = nullptr;
    QToolButton* SpeedButtonOpen = nullptr;
    QToolButton* SpeedButtonSave = nullptr;
    QToolButton* SpeedButtonSaveAll = nullptr;
    QToolButton* SpeedButtonPrint = nullptr;
    QToolButton* SpeedButtonLogPrint = nullptr;
    QToolButton* SpeedButtonParam = nullptr;
    QFrame* Bevel8 = nullptr;
    QToolButton* SpeedButtonHelp = nullptr;
    QToolButton* SpeedButtonChmHelp = nullptr;
    QToolButton* SpeedButtonExit = nullptr;

    QAction* AOpen = nullptr;
    QAction* ASave = nullptr;
    QAction* ASaveAll = nullptr;
    QAction* AControl = nullptr;
    std::array<QAction*, 20> ACOM{};  // ACOM1 .. ACOM20
    QMenu* PopupMenuCOMportChange = nullptr;

    QAction* itmOpen = nullptr;
    QAction* itmSave = nullptr;
    QAction* itmSaveAll = nullptr;
    QAction* itmPrint = nullptr;
    QAction* itmLog = nullptr;
    QAction* itmExit = nullptr;
    QAction* itmRead = nullptr;
    QAction* AControl1 = nullptr;
    QAction* itmDraw = nullptr;
    QAction* itmClipboard = nullptr;
    QAction* itmChamerName = nullptr;
    QAction* itmParam = nullptr;
    QAction* itmMainHelp = nullptr;
    QAction* itmChmHelp = nullptr;
    QAction* itmAbout = nullptr;

    views::FirmNameList* ListBoxFirmName = nullptr;
    QTabWidget* PageControl1 = nullptr;
    std::array<views::ChannelTab*, 8> tsChannel{};
    StatusBar* StatusBar1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btnCancel = nullptr;
    LinkLamp* PanelShapeLink = nullptr;

private:
    std::unique_ptr<WindowHost> m_host;
    std::unique_ptr<log::LogMonths> m_logMonths;
    std::unique_ptr<protocol::BlockReceiver> m_receiver;
    std::unique_ptr<WindowPort> m_port;
    std::unique_ptr<WindowDownload> m_download;
    std::unique_ptr<WindowFiles> m_files;
};

} // namespace lvk9::app
