// The controls of the main window, their captions, hints and help contexts, and their wiring.
#include "app/Icons.h"
#include "app/Main.h"
#include "app/StatusBar.h"
#include "views/ChannelTab.h"
#include "views/FirmNameList.h"
#include "views/Hint.h"
#include "views/MainLayout.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <initializer_list>
#include <functional>

namespace lvk9::app {
namespace {

// The help context given to the tool bar, the page control and the three top-level menus.
constexpr int kHelpContext = 3;
constexpr int kToolBarHeight = 28;
constexpr int kButtonSize = 23;
constexpr int kButtonTop = 3;
constexpr int kExitButtonWidth = 64;
constexpr int kFirmNameLeft = 10;
// The firm name list starts 4 pixels below the 28-pixel tool bar, at 32.
constexpr int kFirmNameTop = kToolBarHeight + 4;
constexpr int kFirmNameHeight = 21;
constexpr int kPageControlLeft = 10;
// The page control starts 4 pixels below the 21-pixel firm name list: 32 + 21 + 4 = 57.
constexpr int kPageControlTop = kFirmNameTop + kFirmNameHeight + 4;
// The parameters button sits at 254 and is 23 wide, so it ends at 277; the bevel starts 2 pixels
// further on.
constexpr int kBevel8Left = 279;

// Hints are kept whole in the "hint" property, while the tool tip gets only what
// views::hintShortPart picks from them. The text goes through UTF-8 both ways (toStdString and
// fromStdString), so the Cyrillic captions survive the round trip.
QString hintTip(const QString& hint)
{
    const std::string utf8 = hint.toStdString();
    return QString::fromStdString(std::string(views::hintShortPart(utf8)));
}

// Sets the "hint" property only for a non-empty hint and "helpContext" only for a positive
// context. Items given {} and 0, such as itmChamerName, carry neither property, and reading them
// yields an invalid QVariant.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption, const QString& hint,
    int helpContext)
{
    auto* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        action->setProperty("hint", hint);
    if (helpContext > 0)
        action->setProperty("helpContext", helpContext);
    return action;
}

// Reports every change of a menu's items (added, removed, caption, enabled, visible).
class MenuChangeWatcher final : public QObject {
public:
    MenuChangeWatcher(QObject* parent, std::function<void()> changed)
        : QObject(parent), m_changed(std::move(changed))
    {
    }

protected:
    // Returns the base result, so the watched bar or menu still gets every event. Only additions,
    // removals and changes of actions call back; showing or hiding a popup does not.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type == QEvent::ActionChanged || type == QEvent::ActionAdded
            || type == QEvent::ActionRemoved)
            m_changed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

} // namespace

// The central widget must exist first, because the tool bar, pages and status bar are created as
// its children. The tool bar must be built before the menu, which connects SpeedButtonControl to
// AControl.
void TForm1::buildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Form1Client"));
    setCentralWidget(client);
    buildToolBar();
    buildMenu();
    buildPages();
    buildStatusBar();

    // Mouse watching comes last, when the tool buttons and all eight tabs exist.
    watchMouseMoves(client);
    watchMouseMoves(PageControl1);
    watchMouseMoves(ListBoxFirmName);
    watchMouseMoves(ToolBar1);
    // findChildren searches recursively and catches every tool button. The block combo box is not
    // a QToolButton and gets only the tool bar's own watch.
    for (auto* button : ToolBar1->findChildren<QToolButton*>())
        watchMouseMoves(button);
    for (auto* tab : tsChannel) {
        watchMouseMoves(tab);
        // If the grid is a scroll area, watchMouseMoves also covers its viewport, which is where
        // the mouse events arrive.
        watchMouseMoves(tab->grid());
        watchMouseMoves(tab->comment());
    }
    connect(btnCancel, &QPushButton::clicked, this, &TForm1::btnCancelClick);
    connect(StatusBar1, &StatusBar::mousePressed, this, &TForm1::StatusBar1MouseDown);
    connect(StatusBar1, &StatusBar::doubleClicked, this, &TForm1::StatusBar1DblClick);
}

// The int is cast back to ToolIcon, so callers pass int(ToolIcon::...). NoFocus leaves keyboard
// focus where it was when a button is clicked.
QToolButton* TForm1::makeSpeedButton(const char* name, const QString& hint, int icon)
{
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(toolIcon(static_cast<ToolIcon>(icon)));
    button->setIconSize(QSize(16, 16));
    button->setProperty("hint", hint);
    button->setToolTip(hintTip(hint));
    button->setFocusPolicy(Qt::NoFocus);
    // Buttons are 23 by 22 pixels, with their tops at 3 inside the 28-pixel bar.
    button->resize(kButtonSize, kButtonSize - 1);
    return button;
}

void TForm1::buildToolBar()
{
    ToolBar1 = new QWidget(centralWidget());
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setProperty("helpContext", kHelpContext);
    ToolBar1->setGeometry(0, 0, width(), kToolBarHeight);

    SpeedButtonRead = makeSpeedButton("SpeedButtonRead",
        QStringLiteral("Считать|Считывание данных из прибора"), int(ToolIcon::Read));
    ComboBoxNumRS485 = new QComboBox(ToolBar1);
    ComboBoxNumRS485->setObjectName(QStringLiteral("ComboBoxNumRS485"));
    // Item index equals the block number 0..15 (for example, "A" is index 10), which is why
    // blockChanged can set the index straight from the block.
    for (const char* item :
        {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"})
        ComboBoxNumRS485->addItem(QString::fromLatin1(item));
    const QString blockHint = QStringLiteral("Выбор блока|Выбор блока ЛВК-9 по номеру в сети RS-485");
    ComboBoxNumRS485->setProperty("hint", blockHint);
    ComboBoxNumRS485->setToolTip(hintTip(blockHint));
    SpeedButtonControl = makeSpeedButton("SpeedButtonControl",
        QStringLiteral("Программирование параметров|Программирование параметров процессов пропарки"),
        int(ToolIcon::Control));
    SpeedButtonDraw = makeSpeedButton("SpeedButtonDraw",
        QStringLiteral("Построить график|Построение, просмотр, печать графика"), int(ToolIcon::Draw));
    SpeedButtonClipboard = makeSpeedButton("SpeedButtonClipboard",
        QStringLiteral("Копировать|Копирование таблицы в буфер обмена Windows"),
        int(ToolIcon::Clipboard));
    SpeedButtonOpen = makeSpeedButton("SpeedButtonOpen",
        QStringLiteral("Открыть...|Выбор и чтение файла данных..."), int(ToolIcon::Open));
    SpeedButtonSave = makeSpeedButton("SpeedButtonSave",
        QStringLiteral("Сохранить процесс...|Сохранение одного процесса в файле..."),
        int(ToolIcon::Save));
    SpeedButtonSaveAll = makeSpeedButton("SpeedButtonSaveAll",
        QStringLiteral("Сохранить все...|Сохранение всех процессов в одном файле..."),
        int(ToolIcon::SaveAll));
    SpeedButtonPrint = makeSpeedButton("SpeedButtonPrint",
        QStringLiteral("Печать отчета|Меню печати отчета"), int(ToolIcon::Print));
    SpeedButtonLogPrint = makeSpeedButton("SpeedButtonLogPrint",
        QStringLiteral("Печать журнала|Меню печати журнала пропарки"), int(ToolIcon::Log));
    SpeedButtonParam = makeSpeedButton("SpeedButtonParam",
        QStringLiteral("Параметры...|Изменение параметров программы"), int(ToolIcon::Param));
    Bevel8 = new QFrame(ToolBar1);
    Bevel8->setObjectName(QStringLiteral("Bevel8"));
    Bevel8->setFrameShape(QFrame::NoFrame);
    SpeedButtonHelp = makeSpeedButton("SpeedButtonHelp", QStringLiteral("Помощь (hlp)..."),
        int(ToolIcon::Help));
    SpeedButtonChmHelp = makeSpeedButton("SpeedButtonChmHelp", QStringLiteral("Помощь (chm)..."),
        int(ToolIcon::ChmHelp));
    SpeedButtonExit = makeSpeedButton("SpeedButtonExit",
        QStringLiteral("Выход|Кнопка окончания работы с программой"), int(ToolIcon::Exit));
    SpeedButtonExit->setText(QStringLiteral("Выход"));
    SpeedButtonExit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButtonExit->resize(kExitButtonWidth, kButtonSize - 1);

    // Fixed places as on the designed tool bar; the hidden programming button takes none.
    SpeedButtonRead->move(4, kButtonTop);
    // The combo box spans 29..69, leaving a gap before the next button at 75.
    ComboBoxNumRS485->setGeometry(29, kButtonTop, 40, 21);
    SpeedButtonControl->move(75, kButtonTop);
    // The programming button shares 75 with the draw button; it stays hidden until
    // showServiceCommands makes room for it.
    SpeedButtonControl->hide();
    SpeedButtonDraw->move(75, kButtonTop);
    // Groups are separated by 6 extra pixels: clipboard ends at 121 and open starts at 127.
    SpeedButtonClipboard->move(98, kButtonTop);
    SpeedButtonOpen->move(127, kButtonTop);
    SpeedButtonSave->move(150, kButtonTop);
    SpeedButtonSaveAll->move(173, kButtonTop);
    SpeedButtonPrint->move(202, kButtonTop);
    SpeedButtonLogPrint->move(225, kButtonTop);
    SpeedButtonParam->move(254, kButtonTop);
    // The bevel starts with zero width, so the help buttons follow straight after it.
    Bevel8->setGeometry(kBevel8Left, kButtonTop, 0, kButtonSize - 1);
    // With width 0 the tail sits at 279 (help), 302 (chm help) and 331 (exit, 6 pixels further).
    placeToolBarTail(0);

    // Saving stays disabled until showChannel finds that the model can save.
    SpeedButtonSave->setEnabled(false);
    SpeedButtonSaveAll->setEnabled(false);

    connect(SpeedButtonRead, &QToolButton::clicked, this, &TForm1::SpeedButtonReadClick);
    // activated fires only for the user's choice, not for setCurrentIndex, so the model's own
    // blockChanged redraw does not come back as a change.
    connect(ComboBoxNumRS485, &QComboBox::activated, this, &TForm1::ComboBoxNumRS485Change);
    connect(SpeedButtonDraw, &QToolButton::clicked, this, &TForm1::SpeedButtonDrawClick);
    connect(SpeedButtonClipboard, &QToolButton::clicked, this, &TForm1::SpeedButtonClipboardClick);
    connect(SpeedButtonOpen, &QToolButton::clicked, this, &TForm1::SpeedButtonOpenClick);
    connect(SpeedButtonSave, &QToolButton::clicked, this, &TForm1::SpeedButtonSaveClick);
    connect(SpeedButtonSaveAll, &QToolButton::clicked, this, &TForm1::SpeedButtonSaveAllClick);
    connect(SpeedButtonPrint, &QToolButton::clicked, this, &TForm1::SpeedButtonPrintClick);
    // The log button and the log menu item share one handler.
    connect(SpeedButtonLogPrint, &QToolButton::clicked, this, &TForm1::itmLogClick);
    connect(SpeedButtonParam, &QToolButton::clicked, this, &TForm1::SpeedButtonParamClick);
    connect(SpeedButtonHelp, &QToolButton::clicked, this, &TForm1::itmMainHelpClick);
    connect(SpeedButtonChmHelp, &QToolButton::clicked, this, &TForm1::itmChmHelpClick);
    connect(SpeedButtonExit, &QToolButton::clicked, this, &TForm1::SpeedButtonExitClick);
}

// Every listed widget moves right by 23: for example draw goes from 75 to 98, and the bevel from
// 279 to 302. Each call moves them by another 23. The help buttons are placed from the bevel's new
// x.
void TForm1::showServiceCommands()
{
    // The button takes its designed place after the block selector; the rest move along.
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButtonDraw, SpeedButtonClipboard, SpeedButtonOpen,
             SpeedButtonSave, SpeedButtonSaveAll, SpeedButtonPrint, SpeedButtonLogPrint, SpeedButtonParam, Bevel8})
        w->move(w->x() + kButtonSize, w->y());
    SpeedButtonControl->show();
    // AControl1 is hidden when the menu is built; here it appears together with the button.
    AControl1->setVisible(true);
    FormResize();
}

// Negative widths count as 0. With width 40 the bevel spans 279..319, help goes to 319, chm help
// to 342 and exit to 371 (342 + 23 + 6).
void TForm1::placeToolBarTail(int bevel8Width)
{
    Bevel8->resize(std::max(0, bevel8Width), Bevel8->height());
    int x = Bevel8->x() + std::max(0, bevel8Width);
    SpeedButtonHelp->move(x, kButtonTop);
    x += kButtonSize;
    SpeedButtonChmHelp->move(x, kButtonTop);
    x += kButtonSize + 6;
    SpeedButtonExit->move(x, kButtonTop);
}

void TForm1::buildMenu()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(bar);

    // These four actions go into no menu themselves. They are reached through the bound menu items
    // and the buttons, so each handler is connected once.
    AOpen = new QAction(QStringLiteral("Открыть..."), this);
    AOpen->setObjectName(QStringLiteral("AOpen"));
    AOpen->setProperty("hint", QStringLiteral("Открыть...|Меню чтения данных с диска"));
    ASave = new QAction(QStringLiteral("Сохранить..."), this);
    ASave->setObjectName(QStringLiteral("ASave"));
    ASave->setProperty("hint",
        QStringLiteral("Сохранить...|Меню сохранения данных одного процесса на диск"));
    ASaveAll = new QAction(QStringLiteral("Сохранить все..."), this);
    ASaveAll->setObjectName(QStringLiteral("ASaveAll"));
    ASaveAll->setProperty("hint", QStringLiteral("Сохранить все...|Меню сохранения всех данных на диск"));
    AControl = new QAction(QStringLiteral("Управление пропаркой"), this);
    AControl->setObjectName(QStringLiteral("AControl"));
    connect(AOpen, &QAction::triggered, this, &TForm1::SpeedButtonOpenClick);
    connect(ASave, &QAction::triggered, this, &TForm1::SpeedButtonSaveClick);
    connect(ASaveAll, &QAction::triggered, this, &TForm1::SpeedButtonSaveAllClick);
    connect(AControl, &QAction::triggered, this, &TForm1::AControlExecute);
    // Clicking the hidden programming button triggers AControl, which runs AControlExecute;
    // SpeedButtonControl must already exist here.
    connect(SpeedButtonControl, &QToolButton::clicked, AControl, &QAction::trigger);

    // The port popup is built with twenty entries, COM1..COM20, each holding its port number as
    // data. All twenty run ACOM1Execute. showPorts later rewrites the data and captions and hides
    // entries past the listed ports.
    PopupMenuCOMportChange = new QMenu(this);
    PopupMenuCOMportChange->setObjectName(QStringLiteral("PopupMenuCOMportChange"));
    for (int k = 1; k <= 20; ++k) {
        auto* action = new QAction(QStringLiteral("COM") + QString::number(k), this);
        action->setObjectName(QStringLiteral("ACOM") + QString::number(k));
        // The entries are in no QActionGroup, so nothing unchecks the others automatically;
        // showPorts sets every check mark from the model.
        action->setCheckable(true);
        action->setData(k);
        connect(action, &QAction::triggered, this, &TForm1::ACOM1Execute);
        PopupMenuCOMportChange->addAction(action);
        ACOM[static_cast<std::size_t>(k - 1)] = action;
    }

    auto* file = bar->addMenu(QStringLiteral("&Файл"));
    file->setObjectName(QStringLiteral("itmFile"));
    file->menuAction()->setProperty("hint", QStringLiteral("Файл...|Меню работы с файлами"));
    auto* commands = bar->addMenu(QStringLiteral("&Команды"));
    commands->setObjectName(QStringLiteral("itmCommands"));
    commands->menuAction()->setProperty("hint", QStringLiteral("Команды...|Меню команд программы"));
    auto* help = bar->addMenu(QStringLiteral("&Помощь"));
    help->setObjectName(QStringLiteral("itmHelp"));
    help->menuAction()->setProperty("hint", QStringLiteral("Помощь...|Меню помощи"));
    for (QMenu* menu : {file, commands, help})
        menu->menuAction()->setProperty("helpContext", kHelpContext);

    // Menu items bound to an action show its caption and run it.
    const auto bound = [](QMenu* menu, const char* name, QAction* action) {
        auto* item = menu->addAction(action->text());
        item->setObjectName(QString::fromLatin1(name));
        item->setProperty("hint", action->property("hint"));
        QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
        return item;
    };
    itmOpen = bound(file, "itmOpen", AOpen);
    itmSave = bound(file, "itmSave", ASave);
    itmSaveAll = bound(file, "itmSaveAll", ASaveAll);
    file->addSeparator();
    itmPrint = menuItem(file, "itmPrint", QStringLiteral("&Печать отчета"),
        QStringLiteral("Печать отчета|Меню печати отчета"), 0);
    itmLog = menuItem(file, "itmLog", QStringLiteral("Журнал пропарки"),
        QStringLiteral("Печать журнала|Меню печати журнала пропарки"), 0);
    file->addSeparator();
    itmExit = menuItem(file, "itmExit", QStringLiteral("&Выход"),
        QStringLiteral("Выход|Меню окончания работы с программой"), 0);

    itmRead = menuItem(commands, "itmRead",
        QStringLiteral("&Считывание данных из \"ЛВК-9\""),
        QStringLiteral("Считывание данных|Меню считывания данных из блока управления"), 3);
    AControl1 = bound(commands, "AControl1", AControl);
    // The programming command is hidden from operators; showServiceCommands reveals it.
    AControl1->setVisible(false);
    itmDraw = menuItem(commands, "itmDraw", QStringLiteral("&Построение графика"),
        QStringLiteral("Построение графика|Меню построения графика"), 4);
    commands->addSeparator();
    itmClipboard = menuItem(commands, "itmClipboard", QStringLiteral("Копирование в буфер обмена"),
        QStringLiteral("Копирование|Меню копирования данных в буфер обмена Windows"), 6);
    commands->addSeparator();
    itmChamerName = menuItem(commands, "itmChamerName", QStringLiteral("Названия камер"), {}, 0);
    itmParam = menuItem(commands, "itmParam", QStringLiteral("&Изменение параметров"),
        QStringLiteral("Изменение параметров|Меню изменения параметров программы"), 8);

    itmMainHelp = menuItem(help, "itmMainHelp", QStringLiteral("Помощь (hlp)"),
        QStringLiteral("Содердание|Меню вызова помощи"), 3);
    itmChmHelp = menuItem(help, "itmChmHelp", QStringLiteral("Помощь (chm)"), {}, 0);
    help->addSeparator();
    itmAbout = menuItem(help, "itmAbout", QStringLiteral("&О программе..."),
        QStringLiteral("О программе...|О программе..."), 1);

    connect(itmPrint, &QAction::triggered, this, &TForm1::SpeedButtonPrintClick);
    connect(itmLog, &QAction::triggered, this, &TForm1::itmLogClick);
    connect(itmExit, &QAction::triggered, this, &TForm1::SpeedButtonExitClick);
    connect(itmRead, &QAction::triggered, this, &TForm1::SpeedButtonReadClick);
    connect(itmDraw, &QAction::triggered, this, &TForm1::SpeedButtonDrawClick);
    connect(itmClipboard, &QAction::triggered, this, &TForm1::SpeedButtonClipboardClick);
    connect(itmChamerName, &QAction::triggered, this, &TForm1::itmChamerNameClick);
    connect(itmParam, &QAction::triggered, this, &TForm1::SpeedButtonParamClick);
    connect(itmMainHelp, &QAction::triggered, this, &TForm1::itmMainHelpClick);
    connect(itmChmHelp, &QAction::triggered, this, &TForm1::itmChmHelpClick);
    connect(itmAbout, &QAction::triggered, this, &TForm1::itmAboutClick);

    // Opening a menu is no change of it; a changed item is.
    auto* watcher = new MenuChangeWatcher(this, [this] { MainMenu1Change(); });
    bar->installEventFilter(watcher);
    for (QMenu* menu : {file, commands, help})
        menu->installEventFilter(watcher);
}

// The firm list's tool tip comes from the "hint" property on the list itself; if that property is
// unset, the tool tip is empty.
void TForm1::buildPages()
{
    ListBoxFirmName = new views::FirmNameList(centralWidget());
    // The list spans x 10..273.
    ListBoxFirmName->setGeometry(kFirmNameLeft, kFirmNameTop, 263, kFirmNameHeight);
    ListBoxFirmName->setToolTip(hintTip(ListBoxFirmName->property("hint").toString()));

    PageControl1 = new QTabWidget(centralWidget());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setProperty("helpContext", kHelpContext);
    PageControl1->move(kPageControlLeft, kPageControlTop);
    PageControl1->tabBar()->setMouseTracking(true);  // hot tracking
    // Every chamber stays in sight at any window size: the tabs share the width and a name too
    // long loses its beginning, so that the part that tells chambers apart (the number at its
    // end) stays; the full name is the tab's tool tip.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setElideMode(Qt::ElideLeft);
    PageControl1->tabBar()->setExpanding(false);
    // Tabs are added in order, so the tab index, the tsChannel index and the channel number all
    // equal n - 1. showTabCaptions and channelTab rely on this.
    for (int n = 1; n <= 8; ++n) {
        auto* tab = new views::ChannelTab(n, PageControl1);
        tsChannel[static_cast<std::size_t>(n - 1)] = tab;
        PageControl1->addTab(tab, QStringLiteral("Канал ") + QString::number(n));
        const int channel = n - 1;
        // channel is a copy made in each pass, so each selector reports its own channel, 0..7.
        connect(tab->selector(), &QComboBox::activated, this,
            [this, channel](int item) { ComboBoxDateTimeChanNChange(channel, item); });
        // The form's eventFilter also receives each selector's events.
        tab->selector()->installEventFilter(this);
    }
}

void TForm1::buildStatusBar()
{
    StatusBar1 = new StatusBar(centralWidget());
    // The panel widths come from the shared layout in views.
    StatusBar1->setPanelWidths(views::kStatusPanelWidths);

    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // The progress bar and the cancel button are created hidden, inside the status bar.
    ProgressBar1->hide();

    btnCancel = new QPushButton(QStringLiteral("Отмена"), StatusBar1);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setFocusPolicy(Qt::NoFocus);
    btnCancel->hide();

    PanelShapeLink = new LinkLamp(StatusBar1);
    PanelShapeLink->resize(14, 14);
}

// Mouse tracking makes moves with no button pressed produce MouseMove events. A scroll area
// receives mouse events on its viewport rather than on itself, so the viewport is tracked and
// filtered too.
void TForm1::watchMouseMoves(QWidget* widget)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        area->viewport()->setMouseTracking(true);
        area->viewport()->installEventFilter(this);
    }
}

} // namespace lvk9::app
