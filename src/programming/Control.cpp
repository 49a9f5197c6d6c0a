/*
 * Edits one heat-treatment programme, kept in m_params, for a chosen block and chamber: it reads
 * the programme over the model's line, lets the user change it, and writes it back. buildControls
 * lays out fixed-geometry widgets, and connectHandlers wires each edit and list to a handler that
 * clamps the shown value, stores it into m_params and marks the programme modified. FormCreate
 * sets defaults, runs every handler once, shows the window and reads the block. ExchangeBusy is
 * shared state: while it is set, the handlers store nothing, so text set by code during default
 * setup or a read is not taken as an edit. A write is sent only while ProgrammeModified is set,
 * and a close during an exchange defers deletion until EndExchange.
 */
#include "programming/Control.h"

#include "app/ProgramModel.h"
#include "programming/ProgrammeTexts.h"
#include "widgets/chart/ChartWidget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>

#include <algorithm>

namespace lvk9::programming {
namespace {

// The constructor fixes the window at this size, so every geometry in buildControls is an absolute
// pixel position.
constexpr int kFormWidth = 422;
constexpr int kFormHeight = 416;
constexpr int kFontPixelSize = 11;
const QDate kDateMinimum(2000, 1, 1);  // year - 2000 is one byte of 0..99
const QDate kDateMaximum(2099, 12, 31);

// The masks of the edits, in Qt's notation: '0' an optional digit, '9' a required one.
constexpr const char* kMaskDuration = "00:99; ";
// Used only for t3, which allows three hour digits; durationEditText is called with 3 for that
// edit.
constexpr const char* kMaskLongDuration = "000:99; ";
constexpr const char* kMaskTemperature = "000; ";
// Two required digits around the dot, with '_' as the blank character instead of a space.
constexpr const char* kMaskHysteresis = "9.9;_";
// Two optional digits; periodEditText pads on the right to match, as in the initial "5 ".
constexpr const char* kMaskPeriod = "00; ";

QString text(const char* utf8)
{
    // Every caption in this file is a UTF-8 literal converted here.
    return QString::fromUtf8(utf8);
}

std::string std8(const QString& s)
{
    return s.toStdString();
}

// The text an edit with `hourDigits` optional hour digits shows for `minutes`.
QString durationEditText(long long minutes, int hourDigits)
{
    // Pads on the left with spaces to hourDigits + 3 characters, the width of "00:99" or "000:99"
    // without the blank-character suffix: 2 gives 5 characters, 3 gives 6.
    return QString::fromStdString(durationText(minutes)).rightJustified(hourDigits + 3, QLatin1Char(' '));
}

QString temperatureEditText(const std::string& whole)
{
    // Right-justified to the three digits of kMaskTemperature, so "80" becomes " 80".
    return QString::fromStdString(whole).rightJustified(3, QLatin1Char(' '));
}

QString periodEditText(int value)
{
    return QString::fromStdString(periodValueText(value)).leftJustified(2, QLatin1Char(' '));
}

app::ScreenSize screenOf(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    // Without a screen the saved placement is checked against a 1024x768 rectangle.
    const QRect r = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    return {r.width(), r.height()};
}

QLabel* label(QWidget* parent, const char* caption, int left, int top)
{
    // Labels are only positioned and sized to their text; the parent owns them and no pointer is
    // kept.
    auto* l = new QLabel(text(caption), parent);
    l->move(left, top);
    l->adjustSize();
    return l;
}

QComboBox* fixedList(QWidget* parent, const char* name, const QStringList& items, QRect place)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    box->setGeometry(place);
    return box;
}

QLineEdit* maskEdit(QWidget* parent, const char* name, const char* mask, const QString& initial, QRect place)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // The mask is set before the text, so the initial text is laid into the mask's positions.
    edit->setInputMask(QLatin1String(mask));
    edit->setText(initial);
    edit->setGeometry(place);
    return edit;
}

chart::ChartWidget* preview(QWidget* parent, const char* name, QRect place)
{
    auto* c = new chart::ChartWidget(parent);
    c->setObjectName(QLatin1String(name));
    // The previews are static pictures, so zooming is off.
    c->setZoomEnabled(false);
    c->setGeometry(place);
    return c;
}

// A preview has no axes or grid and a fixed left range, and draws the points as a single black
// series on the given background.
chart::ChartContent previewContent(const std::vector<PreviewPoint>& points, PreviewRange range, chart::Color back)
{
    chart::ChartContent content;
    content.showAxes = false;
    content.gridWidth = 0;
    content.bottomDateTime = false;
    content.background = back;
    // A fixed range makes the curve's height follow the programme's temperatures rather than the
    // spread of the points.
    content.leftFixed = chart::Range{range.min, range.max};
    chart::Series series;
    for (const PreviewPoint& p : points)
        series.points.push_back({p.x, p.y, chart::Color{0, 0, 0}});
    content.series.push_back(std::move(series));
    return content;
}

} // namespace

// A top-level window with dialog decorations, owned by the main window; the settings object is
// built from the same model.
TfrmControl::TfrmControl(app::ProgramModel& model, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_model(model), m_settings(model)
{
    setObjectName(QStringLiteral("frmControl"));
    setWindowTitle(text("Управление термообработкой (программирование)"));
    setFixedSize(kFormWidth, kFormHeight);
    // The layout is in pixels, so the font is fixed in pixels too, keeping captions inside their
    // fixed boxes.
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPixelSize(kFontPixelSize);
    setFont(designFont);
    // FormCreate needs both the widgets and the connections, so it runs last.
    buildControls();
    connectHandlers();
    FormCreate();
}

TfrmControl::~TfrmControl() = default;

void TfrmControl::buildControls()
{
    QStringList blocks;
    // Sixteen block addresses, shown as hex digits 0 to F; the list index is the address passed to
    // readProgramme and writeProgramme.
    for (int b = 0; b < 16; ++b)
        blocks << text("Блок № ") + QString::number(b, 16).toUpper();
    ComboBoxRS485Num = fixedList(this, "ComboBoxRS485Num", blocks, {8, 8, 81, 19});
    QStringList chambers;
    // Chambers are shown as 1 to 8, but the index passed on is 0 to 7.
    for (int c = 1; c <= 8; ++c)
        chambers << text("Камера № ") + QString::number(c);
    ComboBoxCameraNum = fixedList(this, "ComboBoxCameraNum", chambers, {96, 8, 145, 19});
    BitBtnRead = new QPushButton(text("Считать"), this);
    BitBtnRead->setObjectName(QStringLiteral("BitBtnRead"));
    BitBtnRead->setGeometry(256, 8, 73, 25);
    BitBtnWrite = new QPushButton(text("Записать"), this);
    BitBtnWrite->setObjectName(QStringLiteral("BitBtnWrite"));
    BitBtnWrite->setGeometry(344, 8, 73, 25);

    GroupBoxProcDefinition = new QGroupBox(text("Описание процесса"), this);
    GroupBoxProcDefinition->setObjectName(QStringLiteral("GroupBoxProcDefinition"));
    GroupBoxProcDefinition->setGeometry(8, 48, 217, 201);
    QWidget* g = GroupBoxProcDefinition;
    MaskEdit_t1 = maskEdit(g, "MaskEdit_t1", kMaskDuration, QStringLiteral("04:00"), {48, 24, 41, 21});
    MaskEdit_t2 = maskEdit(g, "MaskEdit_t2", kMaskDuration, QStringLiteral("04:00"), {48, 48, 41, 21});
    MaskEdit_t3 = maskEdit(g, "MaskEdit_t3", kMaskLongDuration, QStringLiteral(" 10:00"), {48, 72, 41, 21});
    MaskEdit_t4 = maskEdit(g, "MaskEdit_t4", kMaskDuration, QStringLiteral("04:00"), {48, 96, 41, 21});
    label(g, "t1=", 24, 27);
    label(g, "t2=", 24, 51);
    label(g, "t3=", 24, 75);
    label(g, "t4=", 24, 99);
    MaskEdit__T1 = maskEdit(g, "MaskEdit__T1", kMaskTemperature, QStringLiteral(" 20"), {144, 72, 33, 21});
    MaskEdit__T3 = maskEdit(g, "MaskEdit__T3", kMaskTemperature, QStringLiteral(" 80"), {144, 96, 33, 21});
    label(g, "T1=", 118, 75);
    label(g, "T3=", 118, 99);
    label(g, "°C", 182, 75);
    label(g, "°C", 182, 99);
    // The order matters: RefreshProgrammeView maps index i to kLimits[i] and values[i], treats i
    // >= 4 as temperatures and i == 2 as the three-digit duration, and eventFilter moves focus
    // along this order.
    m_programmeEdits = {MaskEdit_t1, MaskEdit_t2, MaskEdit_t3, MaskEdit_t4, MaskEdit__T1, MaskEdit__T3};
    ChartProcess = preview(g, "ChartProcess", {112, 24, 81, 42});
    EditWarmTemp = new QLineEdit(g);
    EditWarmTemp->setObjectName(QStringLiteral("EditWarmTemp"));
    EditWarmTemp->setGeometry(112, 144, 41, 21);
    EditCoolTemp = new QLineEdit(g);
    EditCoolTemp->setObjectName(QStringLiteral("EditCoolTemp"));
    EditCoolTemp->setGeometry(112, 168, 41, 21);
    // These two edits only show rates derived in drawDerivedViews; eventFilter discards every key
    // pressed in them.
    for (QLineEdit* rateEdit : {EditWarmTemp, EditCoolTemp}) {
        rateEdit->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
        QPalette p = rateEdit->palette();
        p.setColor(QPalette::Text, Qt::black);
        rateEdit->setPalette(p);
    }
    label(g, "Темп нагрева", 8, 147);
    label(g, "Темп охлаждения", 8, 171);
    label(g, "°C/час", 158, 147);
    label(g, "°C/час", 158, 171);

    GroupBoxProcStart = new QGroupBox(text("Начало процесса"), this);
    GroupBoxProcStart->setObjectName(QStringLiteral("GroupBoxProcStart"));
    GroupBoxProcStart->setGeometry(8, 256, 217, 153);
    g = GroupBoxProcStart;
    dtpStartTime = new QTimeEdit(QTime(8, 0), g);
    dtpStartTime->setObjectName(QStringLiteral("dtpStartTime"));
    dtpStartTime->setDisplayFormat(QStringLiteral("HH:mm"));
    dtpStartTime->setGeometry(16, 24, 81, 21);
    ButtonAutoStartOff = new QPushButton(text("Выкл."), g);
    ButtonAutoStartOff->setObjectName(QStringLiteral("ButtonAutoStartOff"));
    ButtonAutoStartOff->setGeometry(104, 24, 57, 25);
    dtpStartDate = new QDateEdit(QDate(2011, 3, 17), g);
    dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
    dtpStartDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtpStartDate->setCalendarPopup(true);
    dtpStartDate->setDateRange(kDateMinimum, kDateMaximum);
    // A little wider than designed: the toolkit's drop-down button would cut the year.
    dtpStartDate->setGeometry(16, 56, 89, 21);
    label(g, "Периодичность запуска", 16, 94);
    ComboBoxPeriodicity = fixedList(g, "ComboBoxPeriodicity",
        {text("Однократно"), text("Ежедневно"), text("Непрерывно"), text("По дням недели")}, {16, 112, 129, 19});
    // Index d of these arrays is bit d of the weekday mask in storeStart and showProgramme, so
    // Monday is bit 0 and Sunday bit 6.
    const char* dayNames[] = {"CheckBoxMon", "CheckBoxTue", "CheckBoxWed", "CheckBoxThu", "CheckBoxFri",
        "CheckBoxSat", "CheckBoxSun"};
    const char* dayCaptions[] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
    // The gap between Friday and Saturday sets the weekend apart.
    const int dayTops[] = {16, 32, 48, 64, 80, 104, 120};
    for (std::size_t d = 0; d < CheckBoxDays.size(); ++d) {
        CheckBoxDays[d] = new QCheckBox(text(dayCaptions[d]), g);
        CheckBoxDays[d]->setObjectName(QLatin1String(dayNames[d]));
        CheckBoxDays[d]->setGeometry(168, dayTops[d], 41, 17);
    }

    GroupBoxWarmMode = new QGroupBox(text("Режим нагрева"), this);
    GroupBoxWarmMode->setObjectName(QStringLiteral("GroupBoxWarmMode"));
    GroupBoxWarmMode->setGeometry(232, 48, 185, 113);
    // Index 0 is linear heating and 1 to 5 the acceleration levels; ComboBoxWarmModeChange stores
    // the index as HeatMode.
    QStringList warmModes{text("Линейный")};
    for (int k = 1; k <= 5; ++k)
        warmModes << text("Нагрев с ускорением ") + QString::number(k);
    ComboBoxWarmMode = fixedList(GroupBoxWarmMode, "ComboBoxWarmMode", warmModes, {16, 24, 145, 19});
    ChartWarmMode = preview(GroupBoxWarmMode, "ChartWarmMode", {48, 56, 81, 42});

    GroupBoxCoolMode = new QGroupBox(text("Режим охлаждения"), this);
    GroupBoxCoolMode->setObjectName(QStringLiteral("GroupBoxCoolMode"));
    GroupBoxCoolMode->setGeometry(232, 168, 185, 97);
    // Index 1 sets kParabolicCooling in storeModeFlags.
    ComboBoxCoolMode = fixedList(GroupBoxCoolMode, "ComboBoxCoolMode",
        {text("Линейный"), text("Парабола (5-4-3-2-1)")}, {16, 24, 145, 22});
    // Index 1 sets kHeatingInCooling in storeModeFlags.
    ComboBoxCoolModeWarm = fixedList(GroupBoxCoolMode, "ComboBoxCoolModeWarm",
        {text("Нагрев запрещен"), text("Нагрев разрешен")}, {16, 64, 145, 19});

    GroupBoxHyst = new QGroupBox(text("Гистерезис регулятора"), this);
    GroupBoxHyst->setObjectName(QStringLiteral("GroupBoxHyst"));
    GroupBoxHyst->setGeometry(232, 272, 185, 65);
    MaskEditHyst = maskEdit(GroupBoxHyst, "MaskEditHyst", kMaskHysteresis, QStringLiteral("0.1"), {56, 28, 33, 21});
    label(GroupBoxHyst, "°C", 94, 31);

    GroupBoxPeriod = new QGroupBox(text("Период отсчетов"), this);
    GroupBoxPeriod->setObjectName(QStringLiteral("GroupBoxPeriod"));
    GroupBoxPeriod->setGeometry(232, 344, 185, 65);
    label(GroupBoxPeriod, "(общий для всех камер)", 40, 14);
    MaskEditPeriodDigit = maskEdit(GroupBoxPeriod, "MaskEditPeriodDigit", kMaskPeriod, QStringLiteral("5 "), {40, 32, 41, 21});
    // A fixed list: a unit typed outside it would be stored as unit bits 3, which no block knows.
    ComboBoxPeriodDim = fixedList(GroupBoxPeriod, "ComboBoxPeriodDim", {text("сек"), text("мин"), text("час")},
        {96, 32, 49, 21});
}

void TfrmControl::connectHandlers()
{
    connect(BitBtnRead, &QPushButton::clicked, this, &TfrmControl::BitBtnReadClick);
    connect(BitBtnWrite, &QPushButton::clicked, this, &TfrmControl::BitBtnWriteClick);
    // Changing the block or chamber does not reread; it only marks the programme modified, so the
    // next write sends it to the new address.
    connect(ComboBoxRS485Num, &QComboBox::currentIndexChanged, this, &TfrmControl::ComboBoxRS485NumChange);
    connect(ComboBoxCameraNum, &QComboBox::currentIndexChanged, this, &TfrmControl::ComboBoxRS485NumChange);
    for (QLineEdit* edit : m_programmeEdits) {
        // All six programme edits share one handler, which rechecks all six on every change.
        connect(edit, &QLineEdit::textChanged, this, &TfrmControl::MaskEdit_t1Change);
        edit->installEventFilter(this);
    }
    EditWarmTemp->installEventFilter(this);
    EditCoolTemp->installEventFilter(this);
    // Any change to a schedule widget stores the whole start record and schedule again.
    connect(ComboBoxPeriodicity, &QComboBox::currentIndexChanged, this, &TfrmControl::ComboBoxPeriodicityChange);
    for (QCheckBox* day : CheckBoxDays)
        connect(day, &QCheckBox::toggled, this, &TfrmControl::ComboBoxPeriodicityChange);
    connect(dtpStartTime, &QTimeEdit::timeChanged, this, &TfrmControl::ComboBoxPeriodicityChange);
    connect(dtpStartDate, &QDateEdit::dateChanged, this, &TfrmControl::ComboBoxPeriodicityChange);
    connect(ButtonAutoStartOff, &QPushButton::clicked, this, &TfrmControl::ButtonAutoStartOffClick);
    connect(ComboBoxWarmMode, &QComboBox::currentIndexChanged, this, &TfrmControl::ComboBoxWarmModeChange);
    connect(ComboBoxCoolMode, &QComboBox::currentIndexChanged, this, &TfrmControl::ComboBoxCoolModeChange);
    connect(ComboBoxCoolModeWarm, &QComboBox::currentIndexChanged, this, &TfrmControl::ComboBoxCoolModeChange);
    connect(MaskEditHyst, &QLineEdit::textChanged, this, &TfrmControl::MaskEditHystChange);
    connect(MaskEditPeriodDigit, &QLineEdit::textChanged, this, &TfrmControl::MaskEditPeriodDigitChange);
    connect(ComboBoxPeriodDim, &QComboBox::currentIndexChanged, this, &TfrmControl::MaskEditPeriodDigitChange);
}

void TfrmControl::FormCreate()
{
    // The current geometry is the fallback when no placement has been saved.
    const app::WindowPlacement placement = m_settings.readPlacement({x(), y(), width(), height()}, screenOf(*this));
    move(placement.rect.left, placement.rect.top);

    // The defaults are set without running the change handlers; step 3 stores them at once.
    ExchangeBusy = true;
    // Clamped to the sixteen list entries, so a stored block number outside 0..15 still selects an
    // item.
    ComboBoxRS485Num->setCurrentIndex(std::clamp(m_model.blockNumber(), 0, 15));
    ComboBoxCameraNum->setCurrentIndex(0);
    ComboBoxPeriodicity->setCurrentIndex(0);
    ComboBoxWarmMode->setCurrentIndex(0);
    ComboBoxCoolMode->setCurrentIndex(0);
    ComboBoxCoolModeWarm->setCurrentIndex(0);
    // Index 1 selects minutes.
    ComboBoxPeriodDim->setCurrentIndex(1);
    ExchangeBusy = false;

    // With ExchangeBusy cleared, each call stores its widgets' values into m_params, filling every
    // field the window edits before the first read.
    ComboBoxPeriodicityChange();
    RefreshProgrammeView();
    MaskEditHystChange();
    MaskEditPeriodDigitChange();
    ComboBoxWarmModeChange();  // the heating preview follows the list: mode 0
    ComboBoxCoolModeChange();

    if (placement.maximized)
        showMaximized();
    else
        show();
    // A read that returns parameters replaces these defaults; when it fails, the defaults stay in
    // m_params and remain marked modified, so they can be written.
    BitBtnReadClick();
}

void TfrmControl::setModified(bool modified)
{
    // The Write button turns bold while modified, and BitBtnWriteClick sends nothing while this is
    // false.
    ProgrammeModified = modified;
    QFont f = BitBtnWrite->font();
    f.setBold(modified);
    BitBtnWrite->setFont(f);
}

void TfrmControl::BeginExchange()
{
    BitBtnRead->setEnabled(false);
    BitBtnWrite->setEnabled(false);
    // Besides disabling both buttons, this stops the handlers fired by showProgramme during a read
    // from storing anything back.
    ExchangeBusy = true;
}

void TfrmControl::EndExchange()
{
    BitBtnRead->setEnabled(true);
    BitBtnWrite->setEnabled(true);
    ExchangeBusy = false;
    // Finishes a close that arrived during the exchange; deleteLater lets the running handler
    // return before the window goes.
    if (m_closePending)
        deleteLater();
}

void TfrmControl::ComboBoxRS485NumChange()
{
    setModified(true);
}

void TfrmControl::MaskEdit_t1Change()
{
    RefreshProgrammeView();
}

void TfrmControl::RefreshProgrammeView()
{
    // Text set by code during an exchange or default setup is not parsed or stored.
    if (ExchangeBusy)
        return;
    static constexpr Limit kLimits[] = {ProgrammeLimits::Time1, ProgrammeLimits::Time2, ProgrammeLimits::Time3,
        ProgrammeLimits::Time4, ProgrammeLimits::Temperature, ProgrammeLimits::Temperature};
    std::array<int, 6> values{};
    for (std::size_t i = 0; i < m_programmeEdits.size(); ++i) {
        QLineEdit* edit = m_programmeEdits[i];
        const std::string shown = std8(edit->displayText());
        const bool temperature = i >= 4;
        const int typed = temperature ? temperatureFromText(shown) : durationFromText(shown);
        // A value outside its limit is replaced by the nearest bound, and the edit is then
        // rewritten to show that bound.
        values[i] = kLimits[i].clamp(typed);
        if (values[i] != typed) {
            // Temperatures are held in tenths, so the edit shows values[i] / 10 whole degrees;
            // durations keep the edit's own hour-digit count.
            const QString rewritten = temperature ? temperatureEditText(std::to_string(values[i] / 10))
                                                  : durationEditText(values[i], i == 2 ? 3 : 2);
            // When the rewritten text equals what is shown, the loop goes on with the clamped
            // value instead of returning.
            if (rewritten != edit->displayText()) {
                // Re-enters through the edit's change; that pass finds nothing to clamp.
                edit->setText(rewritten);
                return;
            }
        }
    }
    // Only a pass with every edit within its limits gets here, and it stores all six fields
    // together.
    m_params.Time1 = static_cast<std::uint16_t>(values[0]);
    m_params.Time2 = static_cast<std::uint16_t>(values[1]);
    m_params.Time3 = static_cast<std::uint32_t>(values[2]);
    m_params.Time4 = static_cast<std::uint16_t>(values[3]);
    m_params.T1 = static_cast<std::uint16_t>(values[4]);
    m_params.T3 = static_cast<std::uint16_t>(values[5]);
    drawDerivedViews();
    setModified(true);
}

QString TfrmControl::rateText(double value) const
{
    QString shown = QString::fromStdString(programming::rateText(value));
    // Shows the rate with the model's decimal separator in place of a dot.
    return shown.replace(QLatin1Char('.'), QString::fromStdString(m_model.decimalSeparator()));
}

void TfrmControl::drawDerivedViews()
{
    const auto points = processPreviewPoints(m_params);
    const QColor face = palette().color(QPalette::Button);
    const chart::Color back{static_cast<std::uint8_t>(face.red()), static_cast<std::uint8_t>(face.green()),
        static_cast<std::uint8_t>(face.blue())};
    ChartProcess->setContent(previewContent(std::vector<PreviewPoint>(points.begin(), points.end()),
        processPreviewRange(m_params.T1, m_params.T3), back));
    // The heating rate comes from T1, T3 and Time2, the cooling rate from T1, T3 and Time4.
    EditWarmTemp->setText(rateText(rate(m_params.T1, m_params.T3, m_params.Time2)));
    EditCoolTemp->setText(rateText(rate(m_params.T1, m_params.T3, m_params.Time4)));
}

void TfrmControl::drawHeatingPreview(int mode)
{
    const QColor face = palette().color(QPalette::Button);
    const chart::Color back{static_cast<std::uint8_t>(face.red()), static_cast<std::uint8_t>(face.green()),
        static_cast<std::uint8_t>(face.blue())};
    ChartWarmMode->setContent(previewContent(heatingPreviewPoints(mode), kHeatingPreviewRange, back));
}

void TfrmControl::periodicityView()
{
    // The weekday boxes are visible only for the by-weekdays periodicity.
    const bool byWeekdays = ComboBoxPeriodicity->currentIndex() == static_cast<int>(Periodicity::Weekdays);
    for (QCheckBox* day : CheckBoxDays)
        day->setVisible(byWeekdays);
    // The date picker carries no time of day here, so its time part is midnight already.
    const QDateTime start(dtpStartDate->date(), dtpStartTime->time());
    const bool once = ComboBoxPeriodicity->currentIndex() == static_cast<int>(Periodicity::Once);
    // A one-time start already in the past is the state this button itself produces, so it is
    // disabled then.
    ButtonAutoStartOff->setEnabled(!(once && start < QDateTime::currentDateTime()));
}

void TfrmControl::storeStart()
{
    const QDate d = dtpStartDate->date();
    const QTime t = dtpStartTime->time();
    // The time editor shows only hours and minutes, so seconds are always stored as zero.
    m_params.Start.second = 0;
    m_params.Start.minute = static_cast<std::uint8_t>(t.minute());
    m_params.Start.hour = static_cast<std::uint8_t>(t.hour());
    m_params.Start.day = static_cast<std::uint8_t>(d.day());
    m_params.Start.month = static_cast<std::uint8_t>(d.month());
    // The picker's range of 2000 to 2099 keeps this within 0..99.
    m_params.Start.year = static_cast<std::uint8_t>(d.year() - 2000);
    std::uint8_t weekdays = 0;
    for (std::size_t d2 = 0; d2 < CheckBoxDays.size(); ++d2)
        if (CheckBoxDays[d2]->isChecked())
            weekdays = static_cast<std::uint8_t>(weekdays | (1u << d2));
    // No selection (-1) is stored as the first periodicity.
    const int index = std::max(ComboBoxPeriodicity->currentIndex(), 0);
    m_params.Schedule = encodeSchedule(static_cast<Periodicity>(index), weekdays);
}

void TfrmControl::ComboBoxPeriodicityChange()
{
    periodicityView();
    if (ExchangeBusy)
        return;
    storeStart();
    setModified(true);
}

void TfrmControl::ButtonAutoStartOffClick()
{
    // These setters fire the handler through their signals when their values change; the call at
    // the end covers the case where neither changed.
    ComboBoxPeriodicity->setCurrentIndex(static_cast<int>(Periodicity::Once));
    dtpStartDate->setDate(QDate::currentDate().addDays(-1));
    ComboBoxPeriodicityChange();
}

void TfrmControl::ComboBoxWarmModeChange()
{
    if (ExchangeBusy)
        return;
    const int mode = ComboBoxWarmMode->currentIndex();
    drawHeatingPreview(mode);
    m_params.HeatMode = static_cast<std::uint8_t>(mode);
    setModified(true);
}

void TfrmControl::storeModeFlags()
{
    // ModeFlags is rebuilt from the two lists alone, so any other bits read from a block are
    // dropped on the first change here.
    m_params.ModeFlags = static_cast<std::uint8_t>((ComboBoxCoolMode->currentIndex() != 0 ? kParabolicCooling : 0) |
                                                   (ComboBoxCoolModeWarm->currentIndex() != 0 ? kHeatingInCooling : 0));
}

void TfrmControl::ComboBoxCoolModeChange()
{
    if (ExchangeBusy)
        return;
    storeModeFlags();
    setModified(true);
}

void TfrmControl::MaskEditHystChange()
{
    if (ExchangeBusy)
        return;
    // The same clamp-and-rewrite as RefreshProgrammeView: a rewrite re-enters through textChanged
    // and returns.
    const int typed = hysteresisFromText(std8(MaskEditHyst->displayText()));
    const int value = ProgrammeLimits::Hysteresis.clamp(typed);
    if (value != typed) {
        const QString rewritten = QString::fromStdString(hysteresisText(value));
        if (rewritten != MaskEditHyst->displayText()) {
            MaskEditHyst->setText(rewritten);
            return;
        }
    }
    m_params.Hysteresis = static_cast<std::uint8_t>(value);
    setModified(true);
}

void TfrmControl::MaskEditPeriodDigitChange()
{
    if (ExchangeBusy)
        return;
    const int typed = periodValueFromText(std8(MaskEditPeriodDigit->displayText()));
    const int value = ProgrammeLimits::SamplePeriodValue.clamp(typed);
    if (value != typed) {
        const QString rewritten = periodEditText(value);
        if (rewritten != MaskEditPeriodDigit->displayText()) {
            MaskEditPeriodDigit->setText(rewritten);
            return;
        }
    }
    // No unit chosen (a unit 3 read from a block) keeps unit bits 3, as the block sent them.
    const int unit = ComboBoxPeriodDim->currentIndex();
    m_params.SamplePeriod = static_cast<std::uint8_t>(((unit < 0 ? 3 : unit) << kPeriodUnitShift) | value);
    setModified(true);
}

void TfrmControl::showProgramme(const ParamBlock& p)
{
    // Called while ExchangeBusy is set, so none of these setters' handlers store anything back
    // into m_params.
    MaskEdit_t1->setText(durationEditText(p.Time1, 2));
    MaskEdit_t2->setText(durationEditText(p.Time2, 2));
    MaskEdit_t3->setText(durationEditText(p.Time3, 3));
    MaskEdit_t4->setText(durationEditText(p.Time4, 2));
    MaskEdit__T1->setText(temperatureEditText(temperatureText(p.T1)));
    MaskEdit__T3->setText(temperatureEditText(temperatureText(p.T3)));
    // The start date is set by BitBtnReadClick, which first checks that the stored day, month and
    // year form a valid date.
    dtpStartTime->setTime(QTime(p.Start.hour, p.Start.minute));
    const ScheduleFields schedule = decodeSchedule(p.Schedule);
    ComboBoxPeriodicity->setCurrentIndex(static_cast<int>(schedule.periodicity));
    for (std::size_t d = 0; d < CheckBoxDays.size(); ++d)
        CheckBoxDays[d]->setChecked((schedule.weekdays >> d) & 1u);
    // A heat mode without a list entry leaves the list with no selection.
    ComboBoxWarmMode->setCurrentIndex(p.HeatMode < kHeatModeCount ? p.HeatMode : -1);
    ComboBoxCoolModeWarm->setCurrentIndex((p.ModeFlags & kHeatingInCooling) ? 1 : 0);
    ComboBoxCoolMode->setCurrentIndex((p.ModeFlags & kParabolicCooling) ? 1 : 0);
    MaskEditHyst->setText(QString::fromStdString(hysteresisText(p.Hysteresis)));
    MaskEditPeriodDigit->setText(periodEditText(p.SamplePeriod & kPeriodValueMask));
    const int unit = p.SamplePeriod >> kPeriodUnitShift;
    // A unit beyond the three list entries leaves no selection, which MaskEditPeriodDigitChange
    // keeps as unit 3.
    ComboBoxPeriodDim->setCurrentIndex(unit < ComboBoxPeriodDim->count() ? unit : -1);
}

void TfrmControl::BitBtnReadClick()
{
    BeginExchange();
    const ReadResult r = app::readProgramme(m_model.line(), ComboBoxRS485Num->currentIndex(),
        ComboBoxCameraNum->currentIndex(), platform::DialogParent{this});
    // When nothing is read, m_params and the modified flag keep their previous values.
    if (r.params) {
        m_params = *r.params;
        showProgramme(m_params);
        // The programme stores the year as an offset from 2000.
        const QDate date(2000 + m_params.Start.year, m_params.Start.month, m_params.Start.day);
        const bool dateShown = date.isValid();
        dtpStartDate->setDate(dateShown ? date : dtpStartDate->minimumDate());
        // The handlers skipped storing during showProgramme, so the dependent views are redrawn
        // here from m_params.
        periodicityView();
        drawDerivedViews();
        // Drawn from the stored HeatMode even when the list has no entry for it.
        drawHeatingPreview(m_params.HeatMode);
        setModified(false);
        if (!dateShown) {
            // No date to show: the picker's minimum stands in, and the programme holds it too,
            // so that a write sends what the window shows.
            storeStart();
            setModified(true);
        }
    }
    EndExchange();
}

void TfrmControl::BitBtnWriteClick()
{
    // Nothing is sent unless the programme changed since the last read or successful write.
    if (!ProgrammeModified)
        return;
    BeginExchange();
    const ProgrammeOutcome outcome = app::writeProgramme(m_model.line(), ComboBoxRS485Num->currentIndex(),
        ComboBoxCameraNum->currentIndex(), m_params, platform::DialogParent{this});
    // Any other outcome keeps the programme marked modified, so the write can be tried again.
    if (outcome == ProgrammeOutcome::Done)
        setModified(false);
    EndExchange();
}

bool TfrmControl::eventFilter(QObject* watched, QEvent* event)
{
    // Consuming the key press leaves the text exactly as drawDerivedViews set it.
    if ((watched == EditWarmTemp || watched == EditCoolTemp) && event->type() == QEvent::KeyPress)
        return true;  // EditWarmTempKeyPress: every typed key is discarded
    // Down moves to the next programme edit and Up to the previous one; at either end focus stays
    // where it is.
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto it = std::find(m_programmeEdits.begin(), m_programmeEdits.end(), watched);
        if (it != m_programmeEdits.end()) {
            const auto i = static_cast<std::size_t>(it - m_programmeEdits.begin());
            if (key->key() == Qt::Key_Down && i + 1 < m_programmeEdits.size())
                m_programmeEdits[i + 1]->setFocus();
            else if (key->key() == Qt::Key_Up && i > 0)
                m_programmeEdits[i - 1]->setFocus();
        }
    }
    // All other events go on to the watched widget as usual.
    return QWidget::eventFilter(watched, event);
}

void TfrmControl::closeEvent(QCloseEvent* event)
{
    app::WindowPlacement placement;
    // The placement is saved on every close, maximized or not.
    placement.maximized = (windowState() & Qt::WindowMaximized) != 0;
    placement.rect = {x(), y(), width(), height()};
    m_settings.writePlacement(placement);
    event->accept();
    // An exchange under way is still inside this window's handler: it goes when that ends.
    if (ExchangeBusy)
        m_closePending = true;
    else
        deleteLater();
}

} // namespace lvk9::programming
