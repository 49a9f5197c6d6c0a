/*
 * Lays out the chamber names dialog and hands its events to ChamberNamesLogic, which holds the
 * current block's names and the save timer's state. The widgets only show the names, pass edits in
 * and keep Timer1 in step with what the logic reports. Block changes come from the combo box's
 * activated signal or from typed keys. Every way of closing goes through Button1Click.
 */
#include "dialogs/ChamberName.h"

#include "app/ProgramModel.h"
#include "app/SettingsCommands.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace lvk9::dialogs {
namespace {

constexpr int kClientWidth = 354;
constexpr int kClientHeight = 253;
constexpr int kFontPixelSize = 11;

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// The logic gets two lambdas that read and write a block's names through the model's settings
// commands.
TfrmChamberName::TfrmChamberName(app::ProgramModel& model, platform::Clock& clock,
    QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
              | Qt::MSWindowsFixedSizeDialogHint)
    , m_model(model)
    , m_logic(clock,
          {[&model](int block) { return model.settingsCommands().chamberNames(block); },
              [&model](int block, const ChamberNames& names) {
                  model.settingsCommands().setChamberNames(block, names);
              }})
{
    setObjectName(QStringLiteral("frmChamberName"));
    setWindowTitle(QStringLiteral("Названия пропарочных камер"));
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPixelSize(kFontPixelSize);
    setFont(designFont);
    setFixedSize(kClientWidth, kClientHeight);

    Label9 = new QLabel(QStringLiteral("Номер блока в сети RS-485"), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->move(16, 15);
    ComboBoxNumRS485 = new QComboBox(this);
    ComboBoxNumRS485->setObjectName(QStringLiteral("ComboBoxNumRS485"));
    ComboBoxNumRS485->setGeometry(177, 10, 40, 22);
    // Sixteen items, 0 to F, so each item's index equals its block number.
    for (const char* item : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"})
        ComboBoxNumRS485->addItem(QString::fromLatin1(item));
    ComboBoxNumRS485->installEventFilter(this);
    Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(262, 8, 75, 25);
    Button1->setAutoDefault(false);
    for (int k = 0; k < 8; ++k) {
        auto* label = new QLabel(QStringLiteral("Камера № ") + QString::number(k + 1), this);
        label->setObjectName(QStringLiteral("Label") + QString::number(k + 1));
        label->move(16, 48 + 24 * k);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit") + QString::number(k + 1));
        edit->setGeometry(88, 44 + 24 * k, 249, 21);
        // Each edit passes its own index k; pressing Return in an edit saves and closes the way
        // the button does.
        connect(edit, &QLineEdit::textChanged, this, [this, k] { Edit1Change(k); });
        connect(edit, &QLineEdit::returnPressed, this, &TfrmChamberName::Button1Click);
        Label[static_cast<std::size_t>(k)] = label;
        Edit[static_cast<std::size_t>(k)] = edit;
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Single-shot, because armTimer sets each wait from the logic's remaining time instead of a
    // repeating period.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfrmChamberName::Timer1Timer);
    // activated fires only on a user's choice, not on setCurrentIndex, so code that sets the index
    // calls ComboBoxNumRS485Change itself.
    connect(ComboBoxNumRS485, &QComboBox::activated, this, &TfrmChamberName::ComboBoxNumRS485Change);
    connect(Button1, &QPushButton::clicked, this, &TfrmChamberName::Button1Click);

    if (mainWindow) {
        const QRect main = mainWindow->geometry();
        move(main.x() + (main.width() - width()) / 2, main.y() + (main.height() - height()) / 2);
    }
    FormCreate();
}

TfrmChamberName::~TfrmChamberName() = default;

void TfrmChamberName::FormCreate()
{
    ComboBoxNumRS485->setCurrentIndex(m_model.blockNumber());
    // Called by hand because setCurrentIndex emits no activated signal; it loads and shows the
    // starting block's names and arms the timer.
    ComboBoxNumRS485Change();
}

void TfrmChamberName::ComboBoxNumRS485Change()
{
    // The logic switches block first, then the edits show the new names, and then the timer
    // follows the logic's new state.
    m_logic.ComboBoxNumRS485Change(ComboBoxNumRS485->currentIndex());
    showNames();
    armTimer();
}

void TfrmChamberName::showNames()
{
    // m_loading makes the textChanged signals raised by setText skip Edit1Change, so showing names
    // is not taken as an edit.
    m_loading = true;
    for (std::size_t k = 0; k < Edit.size(); ++k)
        Edit[k]->setText(qt(m_logic.names()[k]));
    m_loading = false;
}

void TfrmChamberName::Edit1Change(int channel)
{
    if (m_loading)
        return;  // the loading restarted the timer itself
    m_logic.Edit1Change(channel, Edit[static_cast<std::size_t>(channel)]->text().toStdString());
    armTimer();
}

void TfrmChamberName::armTimer()
{
    if (m_logic.timerRunning())
        Timer1->start(static_cast<int>(std::max<std::uint32_t>(1, m_logic.timerLeftMs())));
    else
        Timer1->stop();
}

void TfrmChamberName::Timer1Timer()
{
    if (!m_logic.timerRunning())
        return;
    // If the logic's clock says the time is not up yet, the timer is rearmed for the rest instead
    // of saving.
    if (!m_logic.timerDue()) {
        armTimer();
        return;
    }
    m_logic.Timer1Timer();
    Timer1->stop();
}

void TfrmChamberName::Button1Click()
{
    // The timer is stopped first so no save can fire after the dialog has closed.
    Timer1->stop();
    m_logic.Button1Click();
    QDialog::accept();
}

// Escape closes the way "Закрыть" does: nothing typed is lost.
void TfrmChamberName::reject()
{
    Button1Click();
}

bool TfrmChamberName::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ComboBoxNumRS485 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        char32_t typed = 0;
        // Return and Enter become '\r'; other keys give their single character, and keys with no
        // character or several go to the list's own handling.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            typed = U'\r';
        else if (const QList<uint> text = key->text().toUcs4(); text.size() == 1)
            typed = text.front();
        else
            return QDialog::eventFilter(watched, event);  // arrows and the like: the list's own
        const std::optional<char> filtered = filterBlockKey(typed);
        if (filtered == '\r') {
            Button1Click();
        } else if (filtered) {
            // A key for the block already shown changes nothing; any other block is selected and
            // loaded as a user's choice would be.
            if (const auto index = blockIndexOfKey(*filtered); index && *index != ComboBoxNumRS485->currentIndex()) {
                ComboBoxNumRS485->setCurrentIndex(*index);
                ComboBoxNumRS485Change();
            }
        }
        // Every single-character key is swallowed here, whether or not filterBlockKey accepts it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lvk9::dialogs
