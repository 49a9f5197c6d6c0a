/*
 * Describes the steaming journal as a banded report and answers its field values.
 * frxReportLogTemplate lays out landscape A4 with a page header, a master band per journal date
 * that starts a new page, a detail band per chamber and a signature footer. JournalReport wires
 * two UserDataSets to its callbacks: the date set's First and Next fill m_day through
 * FillJournalDay and its EOF check stops at m_runStop, the chamber set runs records 0 .. 7, and
 * frxReportLogGetValue reads bracketed fields from m_day, the header texts and the current record.
 * prepare, preparePage and text set the run bounds those callbacks read before each walk.
 */
#include "log/JournalReport.h"

#include <algorithm>
#include <utility>

namespace lvk9::log {
namespace {

using report::Band;
using report::BandKind;
using report::HAlign;
using report::TextCell;
using report::VAlign;

// These names tie the master and detail bands to the two UserDataSets the constructor names the
// same way.
constexpr std::string_view kDateSetName = "frxUserDataSet1";
constexpr std::string_view kChannelSetName = "frxUserDataSet2";
constexpr const char* kFamily = "Times New Roman";
constexpr int kChannels = 8;

// The template's measures, millimetres.
constexpr double kPrintableWidth = 272.0;
constexpr double kPageHeaderHeight = 25.0;
constexpr double kMasterHeight = 28.0;
constexpr double kHeadingRow = 7.0;
constexpr double kDetailHeight = 14.0;
constexpr double kFooterHeight = 30.0;
constexpr double kThick = 3.0;
// Twenty-four hour cells of 6 mm: 16 of them make the 96 mm day block and 8 the 48 mm night block.
constexpr double kHourWidth = 6.0;
constexpr double kLeftColumnsWidth = 128.0;  // 34 + 53 + 19 + 22
constexpr double kDayHoursWidth = 96.0;      // hours 8 .. 23
constexpr double kNightHoursWidth = 48.0;    // hours 0 .. 7
constexpr std::array<double, 4> kColumnWidths = {34.0, 53.0, 19.0, 22.0};
constexpr double kSignatureLeft = 80.0;
constexpr double kNameLeft = 156.0;
constexpr double kLineWidth = 66.0;

// The hour of the n-th hour cell: 8 .. 23, then 0 .. 7.
int hourOfCell(int n)
{
    // n = 15 gives 23 and n = 16 gives 0, so the night hours follow the day hours.
    return (n + 8) % 24;
}

report::Font points(double size)
{
    report::Font font;
    font.family = kFamily;
    // Points to pixels at 96 per inch: 10 pt becomes about 13.3 px.
    font.pixelHeight = size * 96.0 / 72.0;
    return font;
}

TextCell text(double left, double top, double width, double height, std::string value,
    double size, HAlign h = HAlign::Center, unsigned frame = report::kFrameNone,
    double frameWidth = 1.0)
{
    TextCell cell;
    cell.left = left;
    cell.top = top;
    cell.width = width;
    cell.height = height;
    cell.text = std::move(value);
    cell.font = points(size);
    cell.hAlign = h;
    cell.vAlign = VAlign::Center;
    cell.frame = frame;
    cell.frameWidth = frameWidth;
    return cell;
}

// An empty cell whose thick frame surrounds a block of cells; placed after them, so it is
// drawn over their thin lines.
TextCell thickFrame(double left, double top, double width, double height)
{
    return text(left, top, width, height, "", 10, HAlign::Center, report::kFrameAll, kThick);
}

Band pageHeader()
{
    Band band;
    band.kind = BandKind::PageHeader;
    band.height = kPageHeaderHeight;
    // 197 + 75 fill the 272 mm width; bracketed texts are fields, "[Date]" showing the text passed
    // to the run and the others answered by frxReportLogGetValue.
    band.cells.push_back(text(0, 3, 197, 7, "[Предприятие]", 12, HAlign::Left));
    band.cells.push_back(text(197, 3, kPrintableWidth - 197, 7, "[Date]", 12, HAlign::Right));
    band.cells.push_back(text(0, 13, 90, 7, "Цех № [Номер цеха]", 12, HAlign::Left));
    band.cells.push_back(text(90, 13, 92, 7, "Пролет № [Номер пролета]", 12, HAlign::Center));
    band.cells.push_back(text(182, 13, 90, 7, "Линия № [Номер линии]", 12, HAlign::Right));
    return band;
}

Band masterBand()
{
    Band band;
    band.kind = BandKind::MasterData;
    band.height = kMasterHeight;
    band.dataSet = std::string(kDateSetName);
    band.startNewPage = true;
    const std::array<const char*, 4> headings = {
        "Наименование теплоиспользующей установки\n(№№ точек замера)",
        "Введенная программа тепловой обработки\nВремя (температура):\n"
        "предварительной выдержки (t) +\nподъема температуры +\nизотермии (t) + охлаждения",
        "Время начала тепловой обработки\n\nчас : мин",
        "Примечание",
    };
    double left = 0;
    for (std::size_t k = 0; k < headings.size(); ++k) {
        band.cells.push_back(text(left, 0, kColumnWidths[k], kMasterHeight, headings[k], 10,
            HAlign::Center, report::kFrameAll));
        left += kColumnWidths[k];
    }
    const double block = kLeftColumnsWidth;
    // The hour numbers sit in the fourth heading row, top 21 mm, which with its 7 mm height ends
    // at the band's 28 mm.
    for (int n = 0; n < 24; ++n) {
        band.cells.push_back(text(block + n * kHourWidth, 3 * kHeadingRow, kHourWidth, kHeadingRow,
            std::to_string(hourOfCell(n)), 10, HAlign::Center, report::kFrameAll));
    }
    // The title, the two date captions and the hour caption fill rows at 0, 7 and 14 mm over the
    // hour cells, thick-framed; the date captions split at 96 mm between the journal date and the
    // next day.
    band.cells.push_back(text(block, 0, kDayHoursWidth + kNightHoursWidth, kHeadingRow,
        "Температура в точках замера, °C", 10, HAlign::Center, report::kFrameAll, kThick));
    band.cells.push_back(text(block, kHeadingRow, kDayHoursWidth, kHeadingRow, "Дата: [Дата до 24]",
        10, HAlign::Center, report::kFrameAll, kThick));
    band.cells.push_back(text(block + kDayHoursWidth, kHeadingRow, kNightHoursWidth, kHeadingRow,
        "Дата: [Дата после 24]", 10, HAlign::Center, report::kFrameAll, kThick));
    band.cells.push_back(text(block, 2 * kHeadingRow, kDayHoursWidth + kNightHoursWidth,
        kHeadingRow, "Час замера температуры", 10, HAlign::Center, report::kFrameAll, kThick));
    band.cells.push_back(thickFrame(0, 0, kLeftColumnsWidth, kMasterHeight));
    band.cells.push_back(thickFrame(block, 3 * kHeadingRow, kDayHoursWidth, kHeadingRow));
    band.cells.push_back(thickFrame(block + kDayHoursWidth, 3 * kHeadingRow, kNightHoursWidth,
        kHeadingRow));
    return band;
}

Band detailBand()
{
    Band band;
    band.kind = BandKind::DetailData;
    band.height = kDetailHeight;
    band.dataSet = std::string(kChannelSetName);
    // The fourth, note column stays empty on every row.
    const std::array<const char*, 4> texts = {"[№ канала]", "[Задание]", "[Время начала]", ""};
    double left = 0;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        band.cells.push_back(text(left, 0, kColumnWidths[k], kDetailHeight, texts[k], 10,
            HAlign::Center, report::kFrameAll));
        left += kColumnWidths[k];
    }
    for (int n = 0; n < 24; ++n) {
        // Fields "[T8]" .. "[T23]", then "[T0]" .. "[T7]", each answered for the current chamber
        // record.
        band.cells.push_back(text(kLeftColumnsWidth + n * kHourWidth, 0, kHourWidth, kDetailHeight,
            "[T" + std::to_string(hourOfCell(n)) + "]", 8, HAlign::Center, report::kFrameAll));
    }
    band.cells.push_back(thickFrame(0, 0, kLeftColumnsWidth, kDetailHeight));
    band.cells.push_back(thickFrame(kLeftColumnsWidth, 0, kDayHoursWidth, kDetailHeight));
    band.cells.push_back(thickFrame(kLeftColumnsWidth + kDayHoursWidth, 0, kNightHoursWidth,
        kDetailHeight));
    return band;
}

Band signatureFooter()
{
    Band band;
    band.kind = BandKind::DetailFooter;
    band.height = kFooterHeight;
    // A zero-height cell with only a thick top frame: a rule across the whole width above the
    // signatures.
    band.cells.push_back(
        text(0, 0, kPrintableWidth, 0, "", 10, HAlign::Center, report::kFrameTop, kThick));
    const std::array<std::pair<const char*, const char*>, 2> rows = {
        std::pair{"Начальник лаборатории:", "[ФИО нач. лаб.]"},
        std::pair{"Исполнитель:", "[ФИО исполнителя]"}};
    // Rows at 6 and 18 mm, each a 6 mm line for the signature and a 3 mm caption under it, which
    // fits the 30 mm footer.
    double top = 6;
    for (const auto& [role, name] : rows) {
        band.cells.push_back(text(0, top, kSignatureLeft - 2, 6, role, 10, HAlign::Right));
        band.cells.push_back(text(kSignatureLeft, top, kLineWidth, 6, "", 10, HAlign::Center,
            report::kFrameBottom));
        band.cells.push_back(text(kSignatureLeft, top + 6, kLineWidth, 3, "Подпись", 6));
        band.cells.push_back(text(kNameLeft, top, kLineWidth, 6, name, 10, HAlign::Center,
            report::kFrameBottom));
        band.cells.push_back(text(kNameLeft, top + 6, kLineWidth, 3, "ФИО", 6));
        top += 12;
    }
    return band;
}

} // namespace

report::ReportDesign frxReportLogTemplate()
{
    report::ReportDesign design;
    report::PageDesign& page = design.page;
    page.paperWidth = 210.0;
    page.paperHeight = 297.0;
    // With 210 × 297 turned landscape, the width between margins is 297 - 20 - 5 = 272 mm,
    // kPrintableWidth, and 128 + 96 + 48 fill it exactly.
    page.orientation = report::Orientation::Landscape;
    page.marginLeft = 20.0;
    page.marginRight = 5.0;
    page.marginTop = 5.0;
    page.marginBottom = 5.0;
    design.bands.push_back(pageHeader());
    design.bands.push_back(masterBand());
    design.bands.push_back(detailBand());
    design.bands.push_back(signatureFooter());
    return design;
}

JournalReport::JournalReport(JournalSource source, platform::Host& host)
    : m_source(std::move(source))
    , m_months(host)
    , m_journalDate(m_source.start)
{
    frxUserDataSetLogDate.name = std::string(kDateSetName);
    // The callbacks capture `this`, so a copy of a JournalReport would keep its sets calling back
    // into the original object.
    frxUserDataSetLogDate.onFirst = [this](report::UserDataSet& set) { frxUserDataSetLogDateFirst(set); };
    frxUserDataSetLogDate.onNext = [this](report::UserDataSet& set) { frxUserDataSetLogDateNext(set); };
    frxUserDataSetLogDate.onCheckEof = [this](const report::UserDataSet& set) {
        return frxUserDataSetLogDateCheckEOF(set);
    };
    // The chamber set gets no Next callback; its end depends only on its record number.
    frxUserDataSetTemperature.name = std::string(kChannelSetName);
    frxUserDataSetTemperature.onFirst = [this](report::UserDataSet& set) {
        frxUserDataSetTemperatureFirst(set);
    };
    frxUserDataSetTemperature.onCheckEof = [this](const report::UserDataSet& set) {
        return frxUserDataSetTemperatureCheckEOF(set);
    };
    // Until a run sets them, the callbacks walk the whole period.
    m_runStart = m_source.start;
    m_runStop = m_source.stop;
}

int JournalReport::dayCount() const
{
    // The period holds its start date even when the stop date is not later.
    return std::max(1, dateSerial(m_source.stop) - dateSerial(m_source.start));
}

void JournalReport::frxUserDataSetLogDateFirst(report::UserDataSet&)
{
    m_dateEof = false;
    m_done = 0;
    // Every walk restarts at the run's start, so the same object can prepare again.
    m_journalDate = m_runStart;
    m_day = FillJournalDay(m_journalDate, m_source.folder, m_months);
    if (onProgress)
        onProgress(++m_done, std::max(1, dateSerial(m_runStop) - dateSerial(m_runStart)));
}

void JournalReport::frxUserDataSetLogDateNext(report::UserDataSet&)
{
    m_journalDate = addDays(m_journalDate, 1);
    // The page of the date that ends the walk is filled too; progress is told only for dates
    // before m_runStop, so `done` does not pass the total.
    m_day = FillJournalDay(m_journalDate, m_source.folder, m_months);
    if (onProgress && m_journalDate < m_runStop)
        onProgress(++m_done, std::max(1, dateSerial(m_runStop) - dateSerial(m_runStart)));
}

bool JournalReport::frxUserDataSetLogDateCheckEOF(const report::UserDataSet&)
{
    // The first date always gets its page; the stop date itself gets none.
    m_dateEof = m_dateEof || (m_journalDate != m_runStart && m_journalDate >= m_runStop);
    return m_dateEof;
}

void JournalReport::frxUserDataSetTemperatureFirst(report::UserDataSet&)
{
    m_channelEof = false;
}

bool JournalReport::frxUserDataSetTemperatureCheckEOF(const report::UserDataSet& set)
{
    // Records 0 .. 7 are the eight chambers; record 8 ends the set.
    m_channelEof = m_channelEof || set.recNo() >= kChannels;
    return m_channelEof;
}

std::optional<std::string> JournalReport::frxReportLogGetValue(std::string_view name) const
{
    // Chamber fields read the chamber set's current record; outside 0 .. 7 they give nothing.
    const int record = frxUserDataSetTemperature.recNo();
    const bool rowRecord = record >= 0 && record < kChannels;
    // Hour fields are "T" and one or two digits: "T8" and "T08" both give hour 8, "T24" and "Tx"
    // give nothing, and a lone "T" falls through to the names below.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'T') {
        int hour = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9')
                return std::nullopt;
            hour = hour * 10 + (name[i] - '0');
        }
        if (hour > 23 || !rowRecord)
            return std::nullopt;
        return m_day.cell(hour, record);
    }
    const JournalHeader& h = m_source.header;
    if (name == "Предприятие")
        return h.firmName;
    if (name == "Номер цеха")
        return h.sectionNum;
    if (name == "Номер пролета")
        return h.spanNum;
    if (name == "Номер линии")
        return h.lineNum;
    // The master band's two captions: the journal date, and the next day whose hours 0 .. 7 the
    // page also shows.
    if (name == "Дата до 24")
        return formatJournalDate(m_journalDate);
    if (name == "Дата после 24")
        return formatJournalDate(addDays(m_journalDate, 1));
    if (name == "ФИО нач. лаб.")
        return h.subscript1;
    if (name == "ФИО исполнителя")
        return h.subscript2;
    if (!rowRecord)
        return std::nullopt;
    const auto c = static_cast<std::size_t>(record);
    if (name == "№ канала")
        return m_source.chamberTitles[c];
    if (name == "Задание")
        return m_day.ChannelProgrammes[c];
    if (name == "Время начала")
        return m_day.ChannelStartTimes[c];
    return std::nullopt;
}

report::PreparedReport JournalReport::run(const report::PageDesign& page, std::string_view date,
    log::JournalDate from, log::JournalDate stop)
{
    // First and CheckEOF read these bounds, so they are set before the report walks.
    m_runStart = from;
    m_runStop = stop;
    // The template is rebuilt on each run and only its page replaced by the caller's.
    report::ReportDesign design = frxReportLogTemplate();
    design.page = page;
    report::UserDataSet* sets[] = {&frxUserDataSetLogDate, &frxUserDataSetTemperature};
    return report::prepareReport(design, sets,
        [this](std::string_view name) { return frxReportLogGetValue(name); }, date);
}

report::PreparedReport JournalReport::prepare(const report::PageDesign& page, std::string_view date)
{
    // Clearing first makes each full preparation read and report the month files afresh.
    m_months.clear();
    return run(page, date, m_source.start, m_source.stop);
}

report::PreparedReport JournalReport::preparePage(const report::PageDesign& page,
    std::string_view date, int index)
{
    // Index k is the journal date start + k, stopping the next day, so the run holds exactly that
    // date's page.
    const log::JournalDate day = addDays(m_source.start, index);
    return run(page, date, day, addDays(day, 1));
}

std::string JournalReport::text()
{
    // The walk the report generator makes, asking the same variables.
    m_months.clear();
    // Restores the full period, since preparePage may have left one-date bounds.
    m_runStart = m_source.start;
    m_runStop = m_source.stop;
    static constexpr std::array<std::string_view, 3> kLeading = {"№ канала", "Задание", "Время начала"};
    std::string out;
    report::UserDataSet& dates = frxUserDataSetLogDate;
    report::UserDataSet& rows = frxUserDataSetTemperature;
    for (dates.first(); !dates.eof(); dates.next()) {
        out += "date\t" + formatJournalDate(m_journalDate) + '\n';
        for (rows.first(); !rows.eof(); rows.next()) {
            std::string line;
            for (std::string_view name : kLeading) {
                line += frxReportLogGetValue(name).value_or(std::string());
                line += '\t';
            }
            for (int n = 0; n < 24; ++n) {
                if (n > 0)
                    line += '\t';
                // Hours run 8 .. 23 then 0 .. 7 as on the page; a missing value prints empty.
                line += frxReportLogGetValue("T" + std::to_string(hourOfCell(n))).value_or(std::string());
            }
            out += line + '\n';
        }
        out += '\n';
    }
    return out;
}

} // namespace lvk9::log
