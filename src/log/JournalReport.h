#pragma once

#include "log/JournalDay.h"
#include "widgets/report/PreparedReport.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lvk9::log {

// The header and signature texts of the journal dialog.
struct JournalHeader {
    std::string firmName;    // "Предприятие"
    std::string sectionNum;  // "Номер цеха"
    std::string spanNum;     // "Номер пролета"
    std::string lineNum;     // "Номер линии"
    std::string subscript1;  // "ФИО нач. лаб."
    std::string subscript2;  // "ФИО исполнителя"
};

// Everything the journal reads besides the files: the block's log folder (that of the firm
// shown in the main window and the block selected there), the tab captions, the texts of the
// dialog and the period: journal dates from `start` up to, not including, `stop` (at least
// `start` itself).
struct JournalSource {
    std::optional<std::filesystem::path> folder;
    std::array<std::string, 8> chamberTitles;
    JournalHeader header;
    JournalDate start;
    JournalDate stop;
};

// The template of frxReportLog: landscape A4, the page header, the master band of every journal
// date with its column heading, eight chamber rows and the signature footer.
report::ReportDesign frxReportLogTemplate();

// The report state and callbacks of the journal: data set 1 walks the journal dates and fills
// the page, data set 2 its eight chamber rows.
class JournalReport {
public:
    JournalReport(JournalSource source, platform::Host& host);

    int dayCount() const;

    void frxUserDataSetLogDateFirst(report::UserDataSet& set);
    void frxUserDataSetLogDateNext(report::UserDataSet& set);
    bool frxUserDataSetLogDateCheckEOF(const report::UserDataSet& set);
    void frxUserDataSetTemperatureFirst(report::UserDataSet& set);
    bool frxUserDataSetTemperatureCheckEOF(const report::UserDataSet& set);
    std::optional<std::string> frxReportLogGetValue(std::string_view name) const;

    // Told after each journal date is filled: dates done so far and the period's count.
    std::function<void(int done, int total)> onProgress;

    // Every page of the period on `page`; `date` is what "[Date]" shows. The month files are
    // read afresh.
    report::PreparedReport prepare(const report::PageDesign& page, std::string_view date);
    // The page of the `index`th journal date alone, for writers that keep one page at a time.
    // Month files already read by this object are not read again.
    report::PreparedReport preparePage(const report::PageDesign& page, std::string_view date,
        int index);
    // The journal as text, from the same callbacks and values as the report: per journal date
    // a line "date<TAB>dd.mm.yyyy", a line per chamber "CHAMBER<TAB>PROGRAMME<TAB>START<TAB>T8
    // .. T23<TAB>T0 .. T7", then an empty line. The month files are read afresh.
    std::string text();
    // Forgets the month files read so far.
    void rereadFiles() { m_months.clear(); }

    // The date the last record callback filled the page of.
    const log::JournalDate& journalDate() const { return m_journalDate; }

private:
    report::PreparedReport run(const report::PageDesign& page, std::string_view date,
        log::JournalDate from, log::JournalDate stop);

    JournalSource m_source;
    JournalMonths m_months;
    log::JournalDate m_journalDate;
    log::JournalDate m_runStart;
    log::JournalDate m_runStop;
    JournalDay m_day;
    bool m_dateEof = false;
    bool m_channelEof = false;
    int m_done = 0;
    report::UserDataSet frxUserDataSetLogDate;
    report::UserDataSet frxUserDataSetTemperature;
};

} // namespace lvk9::log
