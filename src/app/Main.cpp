#include "app/Main.h"

#include "app/ChannelPresenter.h"
#include "app/StatusBar.h"
#include "app/WindowDownload.h"
#include "app/WindowFiles.h"
#include "app/WindowHost.h"
#include "app/WindowPort.h"
#include "log/MonthLog.h"
#include "platform/Utf8Path.h"
#include "protocol/BlockReceiver.h"
#include "platform/HostHelpers.h"
#include "platform/MainSettings.h"
#include "platform/WindowPlacement.h"
#include "process/ChannelView.h"
#include "views/ChannelTab.h"
#include "views/FirmNameList.h"
#include "views/Hint.h"
#include "views/MainLayout.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace lvk9::app {

const char* const kApplicationTitle = "ЛВК-9. Программа связи с терморегулятором";

namespace {

constexpr int kMinimumWidth = 474;
constexpr int kMinimumHeight = 400;
constexpr int kHelpContext = 3;
constexpr int kFontPixelSize = 11;
constexpr int kProgressTop = 5;
constexpr int kCancelTop = 4;
constexpr int kLampTop = 3;
constexpr const char* kWinHelpFile = "Help/Lvk9help.hlp";
constexpr const char* kHtmlHelpFile = "Help/LVK9Help.chm";

platform::ScreenSize screenSizeOf(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    const QRect r = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    return {r.width(), r.height()};
}

QString inProgramDir(const std::string& programDir, const char* relative)
{
    const std::filesystem::path full = (platform::utf8Path(programDir) / relative).make_preferred();
    return QString::fromStdString(platform::pathUtf8(full));
}

// The help files are opened by whatever the desktop uses for them; without the file nothing
// happens.
void openHelpFile(const QString& path)
{
    if (QFileInfo(path).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

TForm1::TForm1(std::string programDir, platform::Dialogs& dialogs, EndProcess endProcess,
    platform::SystemSerialRoots serialRoots, QWidget* parent)
    : QMainWindow(parent)
    , m_programDir(std::move(programDir))
    , m_serialRoots(std::move(serialRoots))
    , m_settings(platform::settingsFilePath(m_programDir))
    , m_dialogs(dialogs)
    , m_endProcess(std::move(endProcess))
{
    setObjectName(QStringLiteral("Form1"));
    setProperty("helpContext", kHelpContext);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPixelSize(kFontPixelSize);
    setFont(designFont);
    resize(601, 400);
    buildControls();
    m_host = std::make_unique<WindowHost>(*StatusBar1, *ProgressBar1, *btnCancel, *PanelShapeLink,
        m_dialogs);
    m_logMonths = std::make_unique<log::LogMonths>();
    m_receiver = std::make_unique<protocol::BlockReceiver>(m_blockData, *m_logMonths, *m_host,
        platform::utf8Path(m_programDir), systemDecimalSeparator());
    m_port = std::make_unique<WindowPort>(*this);
    m_download = std::make_unique<WindowDownload>(*this, *m_port, *m_receiver);
    m_files = std::make_unique<WindowFiles>(*this,
        [this] { m_receiver->StoreLogPages(currentFirmName().toStdString()); });
    FormCreate();
}

TForm1::~TForm1() = default;

platform::Host& TForm1::host()
{
    return *m_host;
}

views::ChannelTab& TForm1::channelTab(int channel) const
{
    return *tsChannel.at(static_cast<std::size_t>(channel));
}

int TForm1::blockNumber() const
{
    return ComboBoxNumRS485->currentIndex();
}

QString TForm1::currentFirmName() const
{
    return ListBoxFirmName->currentFirmName();
}

void TForm1::FormCreate()
{
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    // ProgramDir and the settings file were fixed by the constructor; the help files are
    // looked up when asked for, so there is nothing to load here.
    restorePlacement();
    applyStartupSettings();
    bindConfiguredPort();
    ProgressBar1->move(ProgressBar1->x(), kProgressTop);
    btnCancel->move(btnCancel->x(), kCancelTop);
    PanelShapeLink->move(PanelShapeLink->x(), kLampTop);
    FormResize();
    PageControl1->setCurrentIndex(0);
    if (windowState() & Qt::WindowMaximized)
        showMaximized();
    else
        show();
    // The row numbers of the eight tables are part of their model.
    for (int channel = 0; channel < 8; ++channel)
        ClearChannelView(channel);
}

void TForm1::restorePlacement()
{
    const platform::ScreenSize screen = screenSizeOf(*this);
    const platform::WindowPlacement placement = platform::readWindowPlacement(m_settings,
        platform::mainWindowPlacementKeys(), {x(), y(), width(), height()},
        {0, 0, screen.width, screen.height}, screen);
    resize(placement.rect.width, placement.rect.height);
    move(placement.rect.left, placement.rect.top);
    if (placement.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::applyStartupSettings()
{
    const platform::StartupSettings s = platform::readStartupSettings(m_settings);
    m_comPortNumber = s.comPortNumber;
    ComboBoxNumRS485->setCurrentIndex(s.blockNumber);
    if (s.filterIndexOne)
        m_filterIndex = 1;
    setTabCaptions(s.chamberNames);
    m_flags = s.flags;
    if (s.hasFirstFirmName)
        ListBoxFirmName->clear();
    for (const std::string& name : s.firmNames)
        ListBoxFirmName->addName(QString::fromStdString(name));
    ListBoxFirmName->setTopIndex(s.firmNameTopIndex);
}

void TForm1::setTabCaptions(const std::array<std::string, 8>& names)
{
    for (int k = 0; k < 8; ++k)
        PageControl1->setTabText(k, QString::fromStdString(names[static_cast<std::size_t>(k)]));
}

void TForm1::bindConfiguredPort()
{
    m_port->bind(m_comPortNumber);
}

void TForm1::closeConfiguredPort()
{
    m_port->close();
}

int TForm1::tabSheetOverhead() const
{
    const QWidget* sheet = PageControl1->widget(0);
    if (PageControl1->isVisible() && sheet && sheet->height() > 0
        && sheet->height() < PageControl1->height())
        return PageControl1->height() - sheet->height();
    return PageControl1->tabBar()->sizeHint().height() + 4;
}

void TForm1::FormResize()
{
    if (!(windowState() & Qt::WindowMaximized) && isVisible()) {
        const platform::WindowRect now{x(), y(), width(), height()};
        const platform::WindowRect fixed = views::pullOntoScreen(now, screenSizeOf(*this));
        if (fixed.width != now.width || fixed.height != now.height)
            resize(fixed.width, fixed.height);
        if (fixed.left != now.left || fixed.top != now.top)
            move(fixed.left, fixed.top);
    }

    const QSize client = centralWidget()->size();
    const views::MainLayout l = views::computeMainLayout({client.width(), client.height(),
        tabSheetOverhead(), views::ChannelTab::kGridTop, Bevel8->x()});

    StatusBar1->setGeometry(0, client.height() - StatusBar::kHeight, client.width(),
        StatusBar::kHeight);
    StatusBar1->setPanelWidths(l.panelWidths);
    ProgressBar1->setGeometry(l.progressLeft, kProgressTop, l.progressWidth,
        StatusBar::kHeight - kProgressTop - 3);
    btnCancel->setGeometry(l.cancelLeft, kCancelTop, l.cancelWidth,
        StatusBar::kHeight - kCancelTop - 1);
    PanelShapeLink->move(l.lampLeft, kLampTop);

    PageControl1->resize(l.pageControlWidth, std::max(0, l.pageControlHeight));
    ListBoxFirmName->resize(l.firmNameWidth, ListBoxFirmName->height());
    for (views::ChannelTab* tab : tsChannel) {
        tab->setColumnWidths(l.columnWidths);
        tab->setGridGeometry(l.gridLeft, l.gridWidth, l.gridHeight);
        tab->model()->setColumnTitles();
    }
    ToolBar1->resize(client.width(), ToolBar1->height());
    placeToolBarTail(l.bevel8Width);
}

void TForm1::SpeedButtonExitClick()
{
    if (m_exiting)
        return;
    m_exiting = true;
    platform::WindowPlacement placement;
    placement.maximized = (windowState() & Qt::WindowMaximized) != 0;
    placement.rect = {x(), y(), width(), height()};
    platform::writeExitSettings(m_settings, placement, ListBoxFirmName->topIndex());
    closeConfiguredPort();
    endProcess(0);
}

void TForm1::endProcess(int exitCode)
{
    if (m_endProcess) {
        m_endProcess(exitCode);
        return;
    }
    // At once, like the process exit of the platform: no window gets to save anything, and no
    // static destructor runs under a live application object. Every file is closed by now.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    SpeedButtonExitClick();
    event->accept();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        FormDeactivate();
}

void TForm1::FormDeactivate()
{
    StatusBar1->setPanelText(0, QString());
}

void TForm1::MainMenu1Change()
{
    // The long hint of the menu's root item, which is empty.
    StatusBar1->setPanelText(0, QString());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A table's or list's viewport reports for the table or the list.
        if (widget && !widget->property("hint").isValid() && widget->parentWidget()
            && widget->parentWidget()->property("hint").isValid())
            widget = widget->parentWidget();
        if (widget)
            SpeedButtonReadMouseMove(widget);
    } else if (type == QEvent::FocusIn) {
        for (int channel = 0; channel < 8; ++channel) {
            if (watched == tsChannel[static_cast<std::size_t>(channel)]->selector())
                ComboBoxDateTimeChan1Enter(channel);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::SpeedButtonReadMouseMove(QWidget* sender)
{
    if (!ProgressBar1->isHidden() || !isActiveWindow() || !sender)
        return;
    const std::string hint = sender->property("hint").toString().toStdString();
    const std::string_view longPart = views::hintLongPart(hint);
    if (!longPart.empty())
        StatusBar1->setPanelText(0, QString::fromStdString(std::string(longPart)));
}

void TForm1::StatusBar1MouseDown(Qt::MouseButton button, int x, int y)
{
    StatusClickX = x;
    StatusClickY = y;
    if (button == Qt::RightButton)
        StatusBar1DblClick();
}

void TForm1::StatusBar1DblClick()
{
    const int w0 = StatusBar1->panelWidth(0);
    const int w1 = StatusBar1->panelWidth(1);
    const int w2 = StatusBar1->panelWidth(2);
    if (StatusClickX < w0)
        StatusBarGeneral_DblClick();
    else if (StatusClickX < w0 + w1)
        StatusBarLinkCmd_DblClick();
    else if (StatusClickX < w0 + w1 + w2)
        StatusBarCOM_DblClick();
}

void TForm1::StatusBarGeneral_DblClick()
{
}

void TForm1::StatusBarLinkCmd_DblClick()
{
}

void TForm1::StatusBarCOM_DblClick()
{
    PopupMenuCOMportChange->popup(StatusBar1->mapToGlobal(QPoint(StatusClickX, StatusClickY)));
}

void TForm1::btnCancelClick()
{
    m_download->btnCancelClick();
}

void TForm1::DelayWithMessages(std::uint32_t ms)
{
    platform::DelayWithMessages(*m_host, m_clock, ms);
}

void TForm1::SetLinkColor(platform::LampColor color)
{
    platform::SetLinkColor(*m_host, m_clock, color);
}

void TForm1::ComboBoxNumRS485Change()
{
    if (m_blockChangeRunning)
        return;
    m_blockChangeRunning = true;
    const int block = ComboBoxNumRS485->currentIndex();
    m_settings.writeInt(platform::kConfigSection, platform::kKeyNumRS485, block);
    setTabCaptions(platform::readChamberNames(m_settings, block));
    FormResize();
    m_blockChangeRunning = false;
}

void TForm1::ComboBoxDateTimeChan1Enter(int channel)
{
    const std::string hint =
        tsChannel[static_cast<std::size_t>(channel)]->selector()->property("hint").toString()
            .toStdString();
    StatusBar1->setPanelText(0, QString::fromStdString(std::string(views::hintLongPart(hint))));
}

void TForm1::ClearChannelView(int channel)
{
    process::ClearChannelView(m_blockData, static_cast<std::size_t>(channel));
    tsChannel.at(static_cast<std::size_t>(channel))->clearView();
    FormResize();
}

void TForm1::enableSaveButtons()
{
    SpeedButtonSave->setEnabled(true);
    SpeedButtonSaveAll->setEnabled(true);
}

void TForm1::updatePortActions(const std::vector<int>& ports, int configured)
{
    for (std::size_t k = 0; k < ACOM.size(); ++k) {
        QAction* action = ACOM[k];
        const bool listed = k < ports.size();
        action->setVisible(listed);
        if (!listed)
            continue;
        action->setData(ports[k]);
        action->setText(QStringLiteral("COM") + QString::number(ports[k]));
        action->setChecked(ports[k] == configured);
    }
    m_checkedPort = configured;
}

void TForm1::ComboBoxDateTimeChanNChange(int channel, int item)
{
    if (item < 0)
        return;
    const process::ProcessTable table = process::FillProcessTable(m_blockData,
        static_cast<std::size_t>(channel), static_cast<std::size_t>(item),
        tableContext(*this, channel));
    channelTab(channel).model()->setProcessTable(table);
}

void TForm1::SpeedButtonReadClick()
{
    m_download->SpeedButtonReadClick();
}

void TForm1::AControlExecute()
{
}

void TForm1::SpeedButtonDrawClick()
{
    if (m_blockData.currentChamberTitle.empty())
        return;
    // The graph window opens here, modeless.
}

void TForm1::SpeedButtonClipboardClick()
{
}

void TForm1::SpeedButtonOpenClick()
{
    m_files->SpeedButtonOpenClick();
}

void TForm1::SpeedButtonSaveClick()
{
    m_files->SpeedButtonSaveClick();
}

void TForm1::SpeedButtonSaveAllClick()
{
    m_files->SpeedButtonSaveAllClick();
}

void TForm1::SpeedButtonPrintClick()
{
}

void TForm1::itmLogClick()
{
}

void TForm1::SpeedButtonParamClick()
{
}

void TForm1::itmChamerNameClick()
{
    // The chamber names dialog runs here, modal; the tabs then take the names it stored.
    ComboBoxNumRS485Change();
}

void TForm1::itmMainHelpClick()
{
    openHelpFile(inProgramDir(m_programDir, kWinHelpFile));
}

void TForm1::itmChmHelpClick()
{
    openHelpFile(inProgramDir(m_programDir, kHtmlHelpFile));
}

void TForm1::itmAboutClick()
{
}

void TForm1::ACOM1Execute()
{
    // Choosing a port in this menu changes nothing (the port is changed in the settings), not
    // even the check mark that the toolkit toggles on its own.
    for (QAction* action : ACOM)
        action->setChecked(action->data().toInt() == m_checkedPort);
}

} // namespace lvk9::app
