#include "app/Main.h"
#include "app/CommandGuard.h"

#include "app/ProgramModel.h"
#include "app/StatusBar.h"
#include "app/WindowHost.h"
#include "app/WindowPlacement.h"
#include "dialogs/About.h"
#include "dialogs/ChamberName.h"
#include "dialogs/Config.h"
#include "graph/Grahpic.h"
#include "programming/Control.h"
#include "log/LogQuestion.h"
#include "platform/Utf8Path.h"
#include "views/ChannelTab.h"
#include "views/FirmNameList.h"
#include "views/Hint.h"
#include "views/MainLayout.h"
#include "views/ProcessReport.h"
#include "views/ProcessReportWindow.h"

#include <QAction>
#include <QApplication>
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
#include <QWindow>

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

ScreenSize screenSizeOf(const QWidget& widget)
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

// A window of this program as opposed to the toolkit's message boxes and common dialogs, which
// stand in for the platform's own.
bool isOwnWindow(const QWidget* window)
{
    if (!window)
        return false;
    // Menus, drop-down lists and tool tips are no windows in this sense.
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip)
        return false;
    for (const char* platformDialog : {"QMessageBox", "QFileDialog", "QColorDialog",
             "QFontDialog", "QInputDialog", "QPrintDialog", "QPageSetupDialog"}) {
        if (window->inherits(platformDialog))
            return false;
    }
    return true;
}

} // namespace

TForm1::TForm1(ProgramModel& model, WindowHost& host, QWidget* parent)
    : QMainWindow(parent)
    , m_model(model)
    , m_host(host)
{
    setObjectName(QStringLiteral("Form1"));
    setProperty("helpContext", kHelpContext);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPixelSize(kFontPixelSize);
    setFont(designFont);
    resize(601, 400);
    buildControls();
    m_host.attach(*StatusBar1, *ProgressBar1, *btnCancel, *PanelShapeLink);
    subscribeToModel();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TForm1::focusWindowChanged);
    FormCreate();
}

TForm1::~TForm1()
{
    m_host.detach();
}

views::ChannelTab& TForm1::channelTab(int channel) const
{
    return *tsChannel.at(static_cast<std::size_t>(channel));
}

void TForm1::FormCreate()
{
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    // ProgramDir and the settings file were fixed by the constructor; the help files are
    // looked up when asked for, so there is nothing to load here.
    restorePlacement();
    // The settings the window shows, then Comm1 on the configured port (step 13, which may
    // ask about the port and may end the program). An exception of the serial component
    // leaves the port failed; the window comes up all the same.
    runCommand(m_host.dialogs(), [this] { m_model.start(); });
    ProgressBar1->move(ProgressBar1->x(), kProgressTop);
    btnCancel->move(btnCancel->x(), kCancelTop);
    PanelShapeLink->move(PanelShapeLink->x(), kLampTop);
    FormResize();
    PageControl1->setCurrentIndex(0);
    if (windowState() & Qt::WindowMaximized) {
        showMaximized();
    } else {
        show();
        // The frame is known once the window is shown: the stored size is the frame's.
        setFrameRect(m_restoredFrame);
    }
    // The row numbers of the eight tables are part of their model.
    for (int channel = 0; channel < 8; ++channel)
        m_model.clearChannel(channel);
}

void TForm1::restorePlacement()
{
    const WindowPlacement placement = m_model.readMainPlacement(frameRect(), screenSizeOf(*this));
    m_restoredFrame = placement.rect;
    setFrameRect(placement.rect);
    if (placement.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// The window's place as the platform stores it: the outer frame, title bar and borders
// included, so that a window stored at full screen height comes back no taller.
WindowRect TForm1::frameRect() const
{
    const QRect frame = frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

void TForm1::setFrameRect(const WindowRect& rect)
{
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    move(rect.left, rect.top);
    resize(std::max(minimumWidth(), rect.width - (frame.width() - inner.width())),
        std::max(minimumHeight(), rect.height - (frame.height() - inner.height())));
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
        const WindowRect now = frameRect();
        const WindowRect fixed = views::pullOntoScreen(now, screenSizeOf(*this));
        if (fixed.left != now.left || fixed.top != now.top || fixed.width != now.width
            || fixed.height != now.height)
            setFrameRect(fixed);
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
    WindowPlacement placement;
    placement.maximized = (windowState() & Qt::WindowMaximized) != 0;
    placement.rect = frameRect();
    m_model.shutDown(placement);
    m_model.endProcess(0);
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

void TForm1::focusWindowChanged(QWindow* now)
{
    // Panel 0 keeps its message while another program or a message box is in front; only
    // another window of this program takes it away. Windows opened over this one share its
    // activation in the toolkit, hence the focus window rather than the activation change.
    if (!now || now == windowHandle())
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowHandle() == now) {
            if (isOwnWindow(window))
                FormDeactivate();
            return;
        }
    }
}

void TForm1::FormDeactivate()
{
    StatusBar1->setPanelText(0, QString());
}

void TForm1::MainMenu1Change()
{
    // The long hint of the menu's root item, which is empty.
    if (StatusBar1)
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
    m_model.cancel();
}

void TForm1::ComboBoxNumRS485Change()
{
    if (m_blockChangeRunning)
        return;
    m_blockChangeRunning = true;
    // Refused while the line is busy: the selector then shows the model's block again.
    m_model.selectBlock(ComboBoxNumRS485->currentIndex());
    m_blockChangeRunning = false;
}

void TForm1::ComboBoxDateTimeChan1Enter(int channel)
{
    const std::string hint =
        tsChannel[static_cast<std::size_t>(channel)]->selector()->property("hint").toString()
            .toStdString();
    StatusBar1->setPanelText(0, QString::fromStdString(std::string(views::hintLongPart(hint))));
}

void TForm1::ComboBoxDateTimeChanNChange(int channel, int item)
{
    m_model.selectProcess(channel, item);
}

void TForm1::SpeedButtonReadClick()
{
    runCommand(m_host.dialogs(), [this] { m_model.download(); });
}

void TForm1::AControlExecute()
{
    // Modeless; it reads the chamber at once and deletes itself when closed.
    new programming::TfrmControl(m_model, this);
}

void TForm1::SpeedButtonDrawClick()
{
    if (m_model.blockData().currentChamberTitle.empty())
        return;
    // Modeless; it deletes itself when closed.
    new graph::TfrmGraphic(m_model, this);
}

void TForm1::SpeedButtonClipboardClick()
{
    if (views::copyProcessToClipboard(m_model))
        StatusBar1->setPanelText(0, QString::fromUtf8(views::kCopiedMessage.data(),
            static_cast<int>(views::kCopiedMessage.size())));
}

void TForm1::SpeedButtonOpenClick()
{
    runCommand(m_host.dialogs(), [this] { m_model.openFile(); });
}

void TForm1::SpeedButtonSaveClick()
{
    runCommand(m_host.dialogs(), [this] { m_model.saveProcess(); });
}

void TForm1::SpeedButtonSaveAllClick()
{
    runCommand(m_host.dialogs(), [this] { m_model.saveAll(); });
}

void TForm1::SpeedButtonPrintClick()
{
    views::printProcessReport(m_model, this, SpeedButtonPrint, itmPrint);
}

void TForm1::itmLogClick()
{
    log::TfrmLogQuestion(m_model, this).exec();
}

void TForm1::SpeedButtonParamClick()
{
    dialogs::TfrmConfig(m_model, this).exec();
}

void TForm1::itmChamerNameClick()
{
    dialogs::TfrmChamberName(m_model, m_model.clock(), this).exec();
    // The tabs take the names it stored.
    ComboBoxNumRS485Change();
}

void TForm1::itmMainHelpClick()
{
    openHelpFile(inProgramDir(m_model.helpDir(), kWinHelpFile));
}

void TForm1::itmChmHelpClick()
{
    openHelpFile(inProgramDir(m_model.helpDir(), kHtmlHelpFile));
}

void TForm1::itmAboutClick()
{
    dialogs::TAboutBox(this, QString::fromUtf8(kApplicationTitle)).exec();
}

void TForm1::ACOM1Execute()
{
    // Choosing a port in this menu changes nothing (the port is changed in the settings), not
    // even the check mark that the toolkit toggles on its own.
    for (QAction* action : ACOM)
        action->setChecked(action->data().toInt() == m_checkedPort);
}

} // namespace lvk9::app
