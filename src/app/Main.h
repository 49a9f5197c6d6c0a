#pragma once

#include "app/Signal.h"
#include "app/WindowPlacement.h"

#include <QMainWindow>

#include <array>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWindow;

namespace lvk9::views {
class ChannelTab;
class FirmNameList;
}

namespace lvk9::app {

class LinkLamp;
class ProgramModel;
class StatusBar;
class WindowHost;

// "ЛВК-9. Программа связи с терморегулятором": the application title and the main window's
// caption.
extern const char* const kApplicationTitle;

// Form1, the main window: it builds its controls, forwards their events to the model's
// operations and redraws on the model's notifications. It keeps no state of its own beyond
// what the toolkit needs; the model decides.
class TForm1 final : public QMainWindow {
    Q_OBJECT
public:
    // The constructor runs FormCreate, which starts the model (settings, port) and shows the
    // window. `host` is the model's host; the window gives it its status bar.
    TForm1(ProgramModel& model, WindowHost& host, QWidget* parent = nullptr);
    ~TForm1() override;

    // For the plant's service engineer (lvk9 --service): the programming button and menu item,
    // which operators never see, are shown.
    void showServiceCommands();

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusWindowChanged(QWindow* now);
    void buildControls();
    void buildToolBar();
    void buildMenu();
    void buildPages();
    void buildStatusBar();
    void watchMouseMoves(QWidget* widget);
    QToolButton* makeSpeedButton(const char* name, const QString& hint, int icon);
    void placeToolBarTail(int bevel8Width);
    void restorePlacement();
    WindowRect frameRect() const;
    void setFrameRect(const WindowRect& rect);
    int tabSheetOverhead() const;
    views::ChannelTab& channelTab(int channel) const;  // 0 .. 7

    // Redrawing on the model's notifications (MainWindowRedraw.cpp).
    void subscribeToModel();
    void showChannel(int channel);
    void showChannelTable(int channel);
    void showComment(int channel);
    void showTabCaptions();
    void showFirms();
    void showPorts();

    ProgramModel& m_model;
    WindowHost& m_host;
    std::vector<Subscription> m_subscriptions;
    bool m_blockChangeRunning = false;
    bool m_exiting = false;
    WindowRect m_restoredFrame;
    int m_checkedPort = 0;  // the port whose menu entry carries the check mark
    int StatusClickX = 0;
    int StatusClickY = 0;

    // Controls, named as the window's own controls; tests find them by these names.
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
};

} // namespace lvk9::app
