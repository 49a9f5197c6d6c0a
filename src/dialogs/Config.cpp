/*
 * Builds the "Параметры" dialog by hand at fixed design coordinates, fills it from the model, and
 * sends each control change straight to the model's settings commands. FormCreate loads the values
 * with SetupInProgress set, so the check box and combo signals it fires are not written back as
 * settings, and the port test runs only after the flag clears. The firm list is redrawn from the
 * model whenever the model reports changed firms. The dialog's position is read on creation and
 * written on every close through done.
 */
#include "dialogs/Config.h"

#include "app/ProgramModel.h"
#include "app/SettingsCommands.h"
#include "dialogs/FirmNameFilter.h"
#include "platform/QtDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>

namespace lvk9::dialogs {
namespace {

// Design client size in pixels for the 11 px design font; buildControls may widen it.
constexpr int kClientWidth = 504;
// The design height, and the line the archive check box adds to "Разное".
constexpr int kArchiveLine = 20;
constexpr int kClientHeight = 281 + kArchiveLine;
constexpr int kHelpContext = 8;
constexpr int kFontPixelSize = 11;
constexpr int kLabelTop = 56;
// Stored as the list's "hint" property; the part before '|' matches the tooltip set beside it.
constexpr const char* kListHint = "Название предприятия|Название предприятия. Используется при "
                                  "сохранении/открытии файлов и вставляется в заголовки отчетов";

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// All check boxes share the 17 px design height; only position and width vary.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, int x, int y, int w)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(x, y, w, 17);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, 75, 25);
    // Without auto-default a focused button does not take Enter, so Enter stays with OK, the
    // dialog's one default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Controls are built first because both the firmsChanged handler and FormCreate use them; the
// subscription is held in m_subscriptions for the dialog's lifetime.
TfrmConfig::TfrmConfig(app::ProgramModel& model, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_model(model)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Параметры"));
    setProperty("helpContext", kHelpContext);
    // This font fixes the pixel metrics the hard-coded geometry is laid out for; buildControls
    // measures the cooling text with it.
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPixelSize(kFontPixelSize);
    setFont(designFont);
    buildControls();
    m_subscriptions.push_back(m_model.notifications().firmsChanged.subscribe(
        [this](const app::FirmsChanged&) { showFirms(); }));
    FormCreate();
}

TfrmConfig::~TfrmConfig() = default;

void TfrmConfig::buildControls()
{
    GroupBoxCOM = new QGroupBox(QStringLiteral("Номер COM-порта"), this);
    GroupBoxCOM->setObjectName(QStringLiteral("GroupBoxCOM"));
    GroupBoxCOM->setGeometry(8, 8, 153, 96);
    ComboBoxCOMPortNum = new QComboBox(GroupBoxCOM);
    ComboBoxCOMPortNum->setObjectName(QStringLiteral("ComboBoxCOMPortNum"));
    ComboBoxCOMPortNum->setEditable(false);  // a pick list: typed text is no choice
    ComboBoxCOMPortNum->setGeometry(32, 24, 89, 21);
    LabelCOMPortHelp = new QLabel(QStringLiteral("COM1 - OK"), GroupBoxCOM);
    LabelCOMPortHelp->setObjectName(QStringLiteral("LabelCOMPortHelp"));
    LabelCOMPortHelp->setAlignment(Qt::AlignCenter);
    // Placed at the OK position with the placeholder text until the first port test sets the text
    // and the left edge.
    LabelCOMPortHelp->move(kLabelLeftOk, kLabelTop);
    LabelCOMPortHelp->adjustSize();

    GroupBox1 = new QGroupBox(QStringLiteral("Информация, вставляемая в заголовки отчетов"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(168, 8, 328, 96);
    CheckBoxFirmName = checkBox(GroupBox1, "CheckBoxFirmName",
        QStringLiteral("Название цеха (верхняя строка главного окна)"), 12, 20, 310);
    CheckBoxChamberNum = checkBox(GroupBox1, "CheckBoxChamberNum",
        QStringLiteral("\"Номер камеры\""), 12, 40, 310);
    CheckBoxDateTime = checkBox(GroupBox1, "CheckBoxDateTime",
        QStringLiteral("Дата начала процесса"), 12, 60, 310);
    CheckBoxComment = checkBox(GroupBox1, "CheckBoxComment",
        QStringLiteral("Комментарий (строка над таблицей данных)"), 12, 80, 310);

    GroupBox2 = new QGroupBox(QStringLiteral("Название цеха, предприятия и т.п."), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 108, 488, 98);
    EditFirmName = new QLineEdit(GroupBox2);
    EditFirmName->setObjectName(QStringLiteral("EditFirmName"));
    EditFirmName->setGeometry(12, 18, 378, 21);
    // Both filters route keys through eventFilter: typed characters for the edit, and Backspace
    // and Delete for the list.
    EditFirmName->installEventFilter(this);
    ListBoxFirmName = new QListWidget(GroupBox2);
    ListBoxFirmName->setObjectName(QStringLiteral("ListBoxFirmName"));
    ListBoxFirmName->setGeometry(12, 43, 378, 48);
    ListBoxFirmName->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBoxFirmName->setProperty("hint", QString::fromUtf8(kListHint));
    ListBoxFirmName->setToolTip(QStringLiteral("Название предприятия"));
    ListBoxFirmName->installEventFilter(this);
    ButtonFirmNameAdd = button(GroupBox2, "ButtonFirmNameAdd", QStringLiteral("Добавить"), 401, 14);
    ButtonModify = button(GroupBox2, "ButtonModify", QStringLiteral("Изменить"), 401, 42);
    ButtonFirmNameDelete = button(GroupBox2, "ButtonFirmNameDelete", QStringLiteral("Удалить"), 401, 70);

    GroupBox3 = new QGroupBox(QStringLiteral("Разное"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(8, 210, 488, 42 + kArchiveLine);
    CheckBoxCoolMode = checkBox(GroupBox3, "CheckBoxCoolMode",
        QStringLiteral("Режим охлаждения параболический 5-4-3-2-1 (для блоков, выпущеных до 2010 г)"),
        12, 19, 468);
    CheckBoxArchive = checkBox(GroupBox3, "CheckBoxArchive",
        QStringLiteral("Сохранять каждое считывание в архив"), 12, 19 + kArchiveLine, 468);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(421, 254 + kArchiveLine, 75, 25);
    // Enter anywhere in the dialog presses OK.
    btnOK->setDefault(true);

    // The client area is 504 x 301 for the design font; a wider font widens it so that the
    // long cooling mode text is read whole.
    const int coolWidth = CheckBoxCoolMode->sizeHint().width();
    // Example: a cooling text hint of 520 px gives width max(504, 560) = 560 and extra 56. The
    // three group boxes, the edit and the list widen by 56, and the four buttons shift right by
    // 56.
    const int width = std::max(kClientWidth, coolWidth + 40);
    const int extra = width - kClientWidth;
    setFixedSize(width, kClientHeight);
    if (extra > 0) {
        GroupBox1->resize(GroupBox1->width() + extra, GroupBox1->height());
        GroupBox2->resize(GroupBox2->width() + extra, GroupBox2->height());
        GroupBox3->resize(GroupBox3->width() + extra, GroupBox3->height());
        CheckBoxCoolMode->resize(coolWidth + 4, CheckBoxCoolMode->height());
        EditFirmName->resize(EditFirmName->width() + extra, EditFirmName->height());
        ListBoxFirmName->resize(ListBoxFirmName->width() + extra, ListBoxFirmName->height());
        for (QPushButton* b : {ButtonFirmNameAdd, ButtonModify, ButtonFirmNameDelete, btnOK})
            b->move(b->x() + extra, b->y());
    }

    // The index argument is dropped; the handler reads the combo itself.
    connect(ComboBoxCOMPortNum, &QComboBox::currentIndexChanged, this,
        [this](int) { ComboBoxCOMPortNumChange(); });
    connect(CheckBoxFirmName, &QCheckBox::toggled, this, &TfrmConfig::CheckBoxFirmNameClick);
    connect(CheckBoxChamberNum, &QCheckBox::toggled, this, &TfrmConfig::CheckBoxChamberNumClick);
    connect(CheckBoxDateTime, &QCheckBox::toggled, this, &TfrmConfig::CheckBoxDateTimeClick);
    connect(CheckBoxComment, &QCheckBox::toggled, this, &TfrmConfig::CheckBoxCommentClick);
    connect(CheckBoxCoolMode, &QCheckBox::toggled, this, &TfrmConfig::CheckBoxCoolModeClick);
    connect(CheckBoxArchive, &QCheckBox::toggled, this, &TfrmConfig::CheckBoxArchiveClick);
    connect(ListBoxFirmName, &QListWidget::itemPressed, this, &TfrmConfig::ListBoxFirmNameMouseDown);
    connect(ButtonModify, &QPushButton::clicked, this, &TfrmConfig::ButtonModifyClick);
    connect(ButtonFirmNameAdd, &QPushButton::clicked, this, &TfrmConfig::ButtonFirmNameAddClick);
    connect(ButtonFirmNameDelete, &QPushButton::clicked, this, &TfrmConfig::ButtonFirmNameDeleteClick);
    // accept ends in done, which writes the placement.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // A paste passes the same filter as typing.
    connect(EditFirmName, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = qt(filterFirmName(text.toStdString()));
        // Clean text is not reset, so the edit's cursor is not moved.
        if (kept != text) {
            // Example: pasting "a:b" into an empty edit leaves the cursor at 3. The kept "ab" is
            // one shorter, so the cursor goes to 2. std::max keeps the position from going
            // negative.
            const int cursor = EditFirmName->cursorPosition() - static_cast<int>(text.size() - kept.size());
            EditFirmName->setText(kept);
            EditFirmName->setCursorPosition(std::max(0, cursor));
        }
    });
}

void TfrmConfig::FormCreate()
{
    // While the flag is set, the toggled and index signals fired below still reach the handlers,
    // and the handlers then do nothing.
    SetupInProgress = true;
    app::SettingsCommands& commands = m_model.settingsCommands();

    // With no main window the placement is computed against the dialog's own rectangle; with no
    // screen, against 1024 x 768.
    const QRect main = m_mainWindow ? m_mainWindow->geometry() : QRect(0, 0, width(), height());
    const QScreen* screen = m_mainWindow ? m_mainWindow->screen() : this->screen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // The model picks the position from the dialog, main window and screen sizes. Only the top
    // left is applied because the size is fixed.
    const app::WindowPlacement placement = commands.readConfigPlacement(
        {x(), y(), width(), height()}, {main.x(), main.y(), main.width(), main.height()},
        {screenRect.width(), screenRect.height()});
    move(placement.rect.left, placement.rect.top);

    const int configured = commands.readConfiguredPort();
    ComboBoxCOMPortNum->clear();
    // selected is the row the configured port will get, and it stays -1 if that port is not among
    // the enumerated ones. Example: ports 1, 3, 4 with 3 configured give row 1.
    int selected = -1;
    for (const int port : commands.enumeratePorts()) {
        if (port == configured)
            selected = ComboBoxCOMPortNum->count();
        ComboBoxCOMPortNum->addItem(QStringLiteral("COM") + QString::number(port));
    }
    // -1 leaves the combo with no current item, which the end of FormCreate handles.
    ComboBoxCOMPortNum->setCurrentIndex(selected);

    const app::HeaderFlags& flags = m_model.headerFlags();
    CheckBoxFirmName->setChecked(flags.FlagFirmNameToHeader);
    CheckBoxChamberNum->setChecked(flags.FlagChamberNumToHeader);
    CheckBoxDateTime->setChecked(flags.FlagDateToHeader);
    CheckBoxComment->setChecked(flags.FlagCommentToHeader);
    CheckBoxCoolMode->setChecked(flags.CoolMode54321);
    CheckBoxArchive->setChecked(m_model.archiveEnabled());

    showFirms();
    SetupInProgress = false;

    // With no ports there is no test, and the label keeps its placeholder.
    if (ComboBoxCOMPortNum->count() == 0)
        return;
    // The configured port was not listed, so the first port is offered instead.
    if (ComboBoxCOMPortNum->currentIndex() < 0) {
        ComboBoxCOMPortNum->setCurrentIndex(0);  // runs the test through its change
        return;
    }
    // The index set during setup was ignored by the handler, so the test runs here once.
    ComboBoxCOMPortNumChange();
}

void TfrmConfig::ComboBoxCOMPortNumChange()
{
    // Also ignores the -1 index that a clear or an empty choice produces.
    if (SetupInProgress || ComboBoxCOMPortNum->currentIndex() < 0)
        return;
    // Disabled while testPort runs, so no other port can be picked during the test.
    ComboBoxCOMPortNum->setEnabled(false);
    const QString item = ComboBoxCOMPortNum->currentText();
    // Items read "COM<n>": "COM12".mid(3) is "12", giving port 12.
    const int number = item.mid(3).toInt();
    QString text = item;
    // Busy and Refused share this left edge; the other results override it.
    int left = kLabelLeftBusy;
    switch (m_model.settingsCommands().testPort(number)) {
    case app::PortTestResult::Open:
        text += QStringLiteral(" - OK");
        left = kLabelLeftOk;
        break;
    case app::PortTestResult::Missing:
        text += QStringLiteral("-не существует");
        left = kLabelLeftMissing;
        break;
    case app::PortTestResult::Busy:
    case app::PortTestResult::Refused:  // the line is in use by an exchange of this program
        text += QStringLiteral("-занят");
        break;
    }
    LabelCOMPortHelp->setText(text);
    LabelCOMPortHelp->adjustSize();
    LabelCOMPortHelp->move(left, kLabelTop);
    ComboBoxCOMPortNum->setEnabled(true);
}

void TfrmConfig::CheckBoxFirmNameClick()
{
    // Each check box writes its flag at once, but not while FormCreate sets it from the model.
    if (!SetupInProgress)
        m_model.settingsCommands().setHeaderFlag(app::HeaderFlag::FirmName, CheckBoxFirmName->isChecked());
}

void TfrmConfig::CheckBoxChamberNumClick()
{
    if (!SetupInProgress)
        m_model.settingsCommands().setHeaderFlag(app::HeaderFlag::ChamberNum, CheckBoxChamberNum->isChecked());
}

void TfrmConfig::CheckBoxDateTimeClick()
{
    if (!SetupInProgress)
        m_model.settingsCommands().setHeaderFlag(app::HeaderFlag::Date, CheckBoxDateTime->isChecked());
}

void TfrmConfig::CheckBoxCommentClick()
{
    if (!SetupInProgress)
        m_model.settingsCommands().setHeaderFlag(app::HeaderFlag::Comment, CheckBoxComment->isChecked());
}

void TfrmConfig::CheckBoxCoolModeClick()
{
    if (!SetupInProgress)
        m_model.settingsCommands().setCoolMode(CheckBoxCoolMode->isChecked());
}

void TfrmConfig::CheckBoxArchiveClick()
{
    if (!SetupInProgress)
        m_model.settingsCommands().setArchive(CheckBoxArchive->isChecked());
}

void TfrmConfig::ListBoxFirmNameMouseDown()
{
    // Passes the list's current row, which is -1 when no row is current.
    m_model.settingsCommands().pickFirm(ListBoxFirmName->currentRow());
}

void TfrmConfig::ButtonModifyClick()
{
    const int selected = ListBoxFirmName->currentRow();
    // A current row whose item is not selected counts as no choice.
    if (selected < 0 || !ListBoxFirmName->currentItem()->isSelected())
        return;
    // The text the model returns for that row is put in the edit, which then takes focus.
    EditFirmName->setText(qt(m_model.settingsCommands().beginFirmChange(selected)));
    EditFirmName->setFocus();
}

void TfrmConfig::ButtonFirmNameAddClick()
{
    const QListWidgetItem* current = ListBoxFirmName->currentItem();
    // Without a selected current item the model gets -1 as the row.
    const int selected = current && current->isSelected() ? ListBoxFirmName->currentRow() : -1;
    m_model.settingsCommands().addFirmName(EditFirmName->text().toStdString(), selected,
        platform::dialogParentOf(this));
}

void TfrmConfig::ButtonFirmNameDeleteClick()
{
    const QListWidgetItem* current = ListBoxFirmName->currentItem();
    // Deletion acts only on a selected current item; the Backspace and Delete keys in the list
    // come here too.
    if (!current || !current->isSelected())
        return;
    m_model.settingsCommands().deleteFirmName(ListBoxFirmName->currentRow(),
        platform::dialogParentOf(this));
}

// The dialog's list holds the model's names; a change of the list itself drops the selection.
void TfrmConfig::showFirms()
{
    QStringList names;
    for (const std::string& name : m_model.firms().names)
        names << qt(name);
    QStringList shown;
    for (int row = 0; row < ListBoxFirmName->count(); ++row)
        shown << ListBoxFirmName->item(row)->text();
    // Equal lists are left untouched, so an unchanged notification does not drop the user's
    // selection.
    if (names == shown)
        return;
    // Signals from the rebuild are blocked until this scope ends.
    const QSignalBlocker quiet(ListBoxFirmName);
    ListBoxFirmName->clear();
    ListBoxFirmName->addItems(names);
    ListBoxFirmName->setCurrentRow(-1);
}

bool TfrmConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ListBoxFirmName
            && (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)) {
            ButtonFirmNameDeleteClick();
            return true;
        }
        // Backspace is let through even though its text is not empty; keys with no text, such as
        // the arrows, pass untouched.
        if (watched == EditFirmName && !key->text().isEmpty() && key->key() != Qt::Key_Backspace) {
            // Control characters never reach the text (and Ctrl+V must stay a paste).
            for (const char32_t c : key->text().toUcs4()) {
                // A single refused printable character drops the whole key event. Example: ':' is
                // refused and never appears, while 'Ж' passes.
                if (c >= U' ' && !acceptFirmNameChar(c))
                    return true;
            }
        }
    }
    // Everything not consumed above takes Qt's normal path.
    return QDialog::eventFilter(watched, event);
}

void TfrmConfig::done(int result)
{
    // accept, reject and closing all end in done, so the placement is written on every close,
    // before the dialog hides.
    FormClose();
    QDialog::done(result);
}

void TfrmConfig::FormClose()
{
    app::WindowPlacement placement;
    // Only the rectangle is set; the other placement fields keep their defaults.
    placement.rect = {x(), y(), width(), height()};
    m_model.settingsCommands().writeConfigPlacement(placement);
}

} // namespace lvk9::dialogs
