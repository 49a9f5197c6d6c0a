/*
 * Builds the steam-curing journal dialog in code with fixed pixel geometry. It loads the controls
 * from the settings file when created and writes them back once when it ends. The two date pickers
 * keep the period consistent through startDateChanged and stopDateChanged; each handler moves the
 * other picker with that picker's signals blocked. The preview button gathers the dialog state
 * into a JournalSource, runs a JournalReport inside a ReportPreview, and then accepts the dialog.
 * One event filter shows each control's long hint in status panel 0 and lets a name list drop an
 * entry when Delete or Backspace empties its edit.
 */
#include "log/LogQuestion.h"

#include "app/ProgramModel.h"
#include "log/JournalReport.h"
#include "log/LogFolder.h"
#include "views/Hint.h"
#include "widgets/report/ReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>

namespace lvk9::log {
namespace {

constexpr int kClientWidth = 408;
constexpr int kClientHeight = 281;
constexpr int kFontPixelSize = 11;
constexpr const char* kCommentHint = "|Ввод комментария для заголовков отчетов";

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QDate toQDate(const JournalDate& d)
{
    return QDate(d.year, d.month, d.day);
}

JournalDate fromQDate(const QDate& d)
{
    return {d.year(), d.month(), d.day()};
}

// A new settings object is built on each call, pointed at the settings file in the program folder.
platform::SettingsFile settingsOf(const app::ProgramModel& model)
{
    return platform::SettingsFile(platform::settingsFilePath(model.programDir()));
}

QLabel* label(const char* name, const char* text, int x, int y, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    return l;
}

QLineEdit* edit(const char* name, const QRect& geometry, const char* hint, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(geometry);
    // The hint is kept in a dynamic property that eventFilter and showLongHint read back when the
    // mouse is over the control.
    e->setProperty("hint", QString::fromUtf8(hint));
    return e;
}

QComboBox* nameList(const char* name, const QRect& geometry, const char* hint, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    // The box is editable so a new name can be typed, but NoInsert keeps Enter from adding it to
    // the list. The items come only from the settings.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setProperty("hint", QString::fromUtf8(hint));
    return box;
}

QDateEdit* picker(const char* name, const QRect& geometry, QWidget* parent)
{
    auto* p = new QDateEdit(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(geometry);
    p->setCalendarPopup(true);
    p->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    p->setDisplayFormat(QStringLiteral("d MMMM yyyy 'г.'"));
    p->setDateRange(toQDate(app::kFirstPickerDate), toQDate(app::kLastPickerDate));
    return p;
}

void fillNameList(QComboBox* box, const app::NameList& list)
{
    box->clear();
    for (const std::string& item : list.items)
        box->addItem(qt(item));
    // The edit text is set last because clearing and then filling an editable box changes its
    // current text.
    box->model()->sort(0);  // a sorted list
    box->setEditText(qt(list.text));
}

app::NameList nameListOf(const QComboBox* box)
{
    app::NameList list;
    for (int i = 0; i < box->count(); ++i)
        list.items.push_back(utf8(box->itemText(i)));
    // For an editable box, currentText is the typed text, which need not be one of the items.
    list.text = utf8(box->currentText());
    return list;
}

} // namespace

TfrmLogQuestion::TfrmLogQuestion(app::ProgramModel& model, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_model(model)
{
    setObjectName(QStringLiteral("frmLogQuestion"));
    setWindowTitle(QStringLiteral("Журнал пропарки"));
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPixelSize(kFontPixelSize);
    setFont(designFont);
    setFixedSize(kClientWidth, kClientHeight);

    GroupBox2 = new QGroupBox(QStringLiteral("Информация для заголовков"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 4, 392, 100);
    Label3 = label("Label3", "Предприяние", 10, 22, GroupBox2);
    EditFirmName = edit("EditFirmName", QRect(90, 18, 160, 21), kCommentHint, GroupBox2);
    // The texts set in the constructor are defaults that FormCreate replaces with the stored
    // settings.
    EditFirmName->setText(QStringLiteral("Название предприятия"));
    CheckBoxCopyFirmName = new QCheckBox(QStringLiteral("из главного окна"), GroupBox2);
    CheckBoxCopyFirmName->setObjectName(QStringLiteral("CheckBoxCopyFirmName"));
    CheckBoxCopyFirmName->setGeometry(258, 20, 130, 17);
    CheckBoxCopyFirmName->setChecked(true);
    Label4 = label("Label4", "Цех №", 10, 52, GroupBox2);
    EditSectionNum = edit("EditSectionNum", QRect(90, 48, 60, 21), kCommentHint, GroupBox2);
    Label5 = label("Label5", "Пролет №", 160, 52, GroupBox2);
    EditSpanNum = edit("EditSpanNum", QRect(220, 48, 60, 21), kCommentHint, GroupBox2);
    Label6 = label("Label6", "Линия №", 10, 78, GroupBox2);
    EditLineNum = edit("EditLineNum", QRect(90, 74, 60, 21), kCommentHint, GroupBox2);
    for (QLineEdit* e : {EditSectionNum, EditSpanNum, EditLineNum})
        e->setText(QStringLiteral("1"));

    GroupBox3 = new QGroupBox(QStringLiteral("Подписи"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(8, 108, 392, 76);
    Label7 = label("Label7", "Начальник лаборатории", 10, 22, GroupBox3);
    ComboBoxSubscript1 = nameList("ComboBoxSubscript1", QRect(160, 18, 222, 21),
        "|Ввод или выбор из списка фамилии начальника лаборатории", GroupBox3);
    ComboBoxSubscript1->setEditText(QStringLiteral("Иванов И.И."));
    Label8 = label("Label8", "Исполнитель", 10, 50, GroupBox3);
    ComboBoxSubscript2 = nameList("ComboBoxSubscript2", QRect(160, 46, 222, 21),
        "|Ввод или выбор из списка фамилии исполнителя", GroupBox3);
    ComboBoxSubscript2->setEditText(QStringLiteral("Петров П.П."));

    GroupBox1 = new QGroupBox(QStringLiteral("Период формирования журнала"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 188, 280, 86);
    Label1 = label("Label1", "с", 12, 26, GroupBox1);
    DateTimePickerStartDate = picker("DateTimePickerStartDate", QRect(40, 22, 228, 21), GroupBox1);
    DateTimePickerStartDate->setProperty("hint", QStringLiteral("|Дата начала регистрации процесса"));
    Label2 = label("Label2", "по", 12, 56, GroupBox1);
    DateTimePickerStopDate = picker("DateTimePickerStopDate", QRect(40, 52, 228, 21), GroupBox1);
    for (QDateEdit* p : {DateTimePickerStartDate, DateTimePickerStopDate})
        p->setDate(toQDate(app::kDefaultPickerDate));

    Button1 = new QPushButton(QStringLiteral("Просмотр"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(304, 206, 96, 25);
    // As the default button, it runs the preview when Enter is pressed in a line edit.
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(304, 242, 96, 25);

    // The settings are loaded before any connection exists, so setting the stored dates calls no
    // dateChanged handler that would move the other picker.
    FormCreate();

    // User clicks only: the state set above is no click.
    connect(CheckBoxCopyFirmName, &QCheckBox::clicked, this, &TfrmLogQuestion::CheckBoxCopyFirmNameClick);
    connect(DateTimePickerStartDate, &QDateEdit::dateChanged, this, &TfrmLogQuestion::DateTimePickerStartDateChange);
    connect(DateTimePickerStopDate, &QDateEdit::dateChanged, this, &TfrmLogQuestion::DateTimePickerStopDateChange);
    connect(Button1, &QPushButton::clicked, this, &TfrmLogQuestion::Button1Click);
    // Cancel goes through done() like accept does, so the settings are written on cancel as well.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    for (QComboBox* box : {ComboBoxSubscript1, ComboBoxSubscript2})
        box->lineEdit()->installEventFilter(this);
    setMouseTracking(true);
    // Mouse tracking makes MouseMove arrive without a button pressed, so the hint follows the
    // pointer over every child.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    installEventFilter(this);
}

TfrmLogQuestion::~TfrmLogQuestion() = default;

void TfrmLogQuestion::FormCreate()
{
    const platform::SettingsFile settings = settingsOf(m_model);
    // The main window's current firm name is handed to the settings reader, and every control is
    // filled from that single read.
    const app::LogDialogState s = app::readLogDialogSettings(settings, m_model.currentFirmName());
    CheckBoxCopyFirmName->setChecked(s.copyFirmName);
    EditFirmName->setText(qt(s.firmName));
    EditFirmName->setEnabled(s.firmNameEnabled);
    EditSectionNum->setText(qt(s.sectionNum));
    EditSpanNum->setText(qt(s.spanNum));
    EditLineNum->setText(qt(s.lineNum));
    DateTimePickerStartDate->setDate(toQDate(s.startDate));
    DateTimePickerStopDate->setDate(toQDate(s.stopDate));
    fillNameList(ComboBoxSubscript1, s.subscript1);
    fillNameList(ComboBoxSubscript2, s.subscript2);
}

app::LogDialogState TfrmLogQuestion::state() const
{
    app::LogDialogState s;
    s.copyFirmName = CheckBoxCopyFirmName->isChecked();
    s.firmName = utf8(EditFirmName->text());
    // The enabled state is saved too, because CheckBoxCopyFirmNameClick disables the edit while a
    // firm name copied from the main window is shown.
    s.firmNameEnabled = EditFirmName->isEnabled();
    s.sectionNum = utf8(EditSectionNum->text());
    s.spanNum = utf8(EditSpanNum->text());
    s.lineNum = utf8(EditLineNum->text());
    s.subscript1 = nameListOf(ComboBoxSubscript1);
    s.subscript2 = nameListOf(ComboBoxSubscript2);
    s.startDate = fromQDate(DateTimePickerStartDate->date());
    s.stopDate = fromQDate(DateTimePickerStopDate->date());
    return s;
}

void TfrmLogQuestion::CheckBoxCopyFirmNameClick()
{
    platform::SettingsFile settings = settingsOf(m_model);
    // The edit is enabled first. It is disabled again only when copying is on and the main window
    // has a firm name to copy.
    EditFirmName->setEnabled(true);
    // Clearing the box restores the firm name kept in the log settings, if one was kept. Otherwise
    // the copied name stays in the edit.
    if (!CheckBoxCopyFirmName->isChecked()) {
        if (auto firm = app::readLogFirmName(settings))
            EditFirmName->setText(qt(*firm));
        return;
    }
    // Kept, so that it returns when the box is cleared again.
    if (!EditFirmName->text().isEmpty())
        app::writeLogFirmName(settings, utf8(EditFirmName->text()));
    // An empty firm name in the main window leaves the typed name in place and the edit enabled.
    const std::string firm = m_model.currentFirmName();
    if (!firm.empty()) {
        EditFirmName->setText(qt(firm));
        EditFirmName->setEnabled(false);
    }
}

void TfrmLogQuestion::DateTimePickerStartDateChange()
{
    // startDateChanged returns the adjusted period, and only its stop date is applied, because the
    // start is what the user just chose.
    const JournalPeriod p = startDateChanged(
        {fromQDate(DateTimePickerStartDate->date()), fromQDate(DateTimePickerStopDate->date())});
    // Blocking the stop picker keeps this change from calling DateTimePickerStopDateChange, which
    // would move the start date back.
    const QSignalBlocker block(DateTimePickerStopDate);
    DateTimePickerStopDate->setDate(toQDate(p.stop));
}

void TfrmLogQuestion::DateTimePickerStopDateChange()
{
    const JournalPeriod p = stopDateChanged(
        {fromQDate(DateTimePickerStartDate->date()), fromQDate(DateTimePickerStopDate->date())});
    // The same guard in the other direction: the start picker must not call
    // DateTimePickerStartDateChange.
    const QSignalBlocker block(DateTimePickerStartDate);
    DateTimePickerStartDate->setDate(toQDate(p.start));
}

void TfrmLogQuestion::Button1Click()
{
    // processEvents and the preview's exec run nested event loops that could deliver a second
    // click, so m_preparing and the disabled button keep the report from being started twice.
    if (m_preparing)
        return;
    m_preparing = true;
    Button1->setEnabled(false);

    const app::LogDialogState s = state();
    JournalSource source;
    // The journal reads the month files from the log folder of the current firm and block under
    // the program folder.
    source.folder = logFolderPath(pathFromUtf8(m_model.programDir()), m_model.currentFirmName(),
        m_model.blockNumber());
    source.chamberTitles = m_model.chamberTitles();
    source.header = {s.firmName, s.sectionNum, s.spanNum, s.lineNum, s.subscript1.text, s.subscript2.text};
    source.start = s.startDate;
    source.stop = s.stopDate;
    JournalReport report(std::move(source), m_model.host());

    // The pages are prepared on this thread; the progress keeps the windows painted.
    QProgressDialog progress(QStringLiteral("Формирование журнала пропарки..."), QString(), 0,
        report.dayCount(), this);
    progress.setObjectName(QStringLiteral("ProgressJournal"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    // A minimum duration of 0 shows the progress at once instead of after Qt's default delay.
    progress.setMinimumDuration(0);
    report.onProgress = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        QCoreApplication::processEvents();
    };
    // Today's date is formatted once, so every page preparation in this preview prints the same
    // date.
    const std::string date = utf8(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    {
        report::ReportPreview preview(
            [&report, &date, &progress](const report::PageDesign& page) {
                progress.reset();
                progress.show();
                auto prepared = report.prepare(page, date);
                progress.hide();
                return prepared;
            },
            frxReportLogTemplate().page, m_model.host().dialogs(), windowTitle(),
            m_model.decimalSeparator(), this);
        preview.setObjectName(QStringLiteral("frxReportLogPreview"));
        preview.exec();
    }
    // The preview has closed by this point. The guard is cleared and accept() ends the dialog,
    // which saves the settings through done().
    m_preparing = false;
    Button1->setEnabled(true);
    accept();
}

void TfrmLogQuestion::ComboBoxSubscriptKeyUp(QComboBox* box, int key)
{
    if ((key != Qt::Key_Delete && key != Qt::Key_Backspace) || !box->currentText().isEmpty())
        return;
    platform::MessageBoxRequest request;
    request.text = "Удалить запись?";
    request.buttons = platform::MsgButtons::YesNo;
    request.icon = platform::MsgIcon::Question;
    request.parent.window = this;
    if (m_model.host().dialogs().messageBox(request) != platform::MsgResult::Yes)
        return;
    // By key release the edit is already empty, so the entry to remove is the text that
    // eventFilter remembered at key press. Only the first item with that text is removed.
    const QString remembered = qt(m_textAtKeyDown);
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i) == remembered) {
            // Signals are blocked and the empty edit text restored, because removing the current
            // item would otherwise put another item's text in the edit.
            const QSignalBlocker block(box);
            const QString text = box->currentText();
            box->removeItem(i);
            box->setEditText(text);
            break;
        }
    }
}

void TfrmLogQuestion::showLongHint(QObject* control)
{
    const std::string hint = control->property("hint").toString().toStdString();
    // A control with no hint property reads as an empty string, so an empty hint is passed on.
    m_model.host().setStatusText(0, std::string(views::hintLongPart(hint)));
}

bool TfrmLogQuestion::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two name lists' line edits are tracked. The text at key press is kept for
    // ComboBoxSubscriptKeyUp, which runs on key release.
    for (QComboBox* box : {ComboBoxSubscript1, ComboBoxSubscript2}) {
        if (watched != box->lineEdit())
            continue;
        if (event->type() == QEvent::KeyPress)
            m_textAtKeyDown = utf8(box->currentText());
        else if (event->type() == QEvent::KeyRelease)
            ComboBoxSubscriptKeyUp(box, static_cast<QKeyEvent*>(event)->key());
    }
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        QObject* control = watched;
        // A combo box's edit reports for the combo box.
        if (control != this && !control->property("hint").isValid() && control->parent()
            && control->parent()->property("hint").isValid())
            control = control->parent();
        showLongHint(control);
    }
    // The filter only observes; each event is passed on to the base class's filter.
    return QDialog::eventFilter(watched, event);
}

void TfrmLogQuestion::done(int result)
{
    // Accept, reject and closing the window all end in done(), so FormClose saves the settings
    // however the dialog ends. m_closed keeps a second done() from writing them again.
    FormClose();
    QDialog::done(result);
}

void TfrmLogQuestion::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    platform::SettingsFile settings = settingsOf(m_model);
    app::writeLogDialogSettings(settings, state());
}

} // namespace lvk9::log
