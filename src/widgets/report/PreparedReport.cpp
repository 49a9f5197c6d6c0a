/*
 * Lays out a report design as pages of texts placed in millimetre positions. Preparer walks the
 * design once: newPage places the report title on page 1 and the page headers, startColumn places
 * the column headers, and placeFlowing puts data bands into the column flow, moving to the next
 * column or page when a band would cross the bottom. finishPage places the page footers at the
 * page bottom, and bottom() keeps room above them for the tallest page footer. Master records
 * drive the detail and detail-footer bands; Footer bands follow all records. expandText fills the
 * bracketed fields in each cell's text.
 */
#include "widgets/report/PreparedReport.h"

#include <algorithm>
#include <cmath>

namespace lvk9::report {
namespace {

// Millimetre sums such as 5 + 5 + ... drift in the last bits; a band that fits within this
// still fits.
constexpr double kEpsilon = 1e-6;

// A band that is not marked for the first page is left off page 1 only.
bool printedOn(const Band& band, int page)
{
    return page > 1 || band.printOnFirstPage;
}

// n newlines give n + 1 lines; empty text still counts as one line.
int lineCount(std::string_view text)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class Preparer {
public:
    Preparer(const ReportDesign& design, std::span<UserDataSet* const> dataSets,
        const GetValue& getValue, std::string_view date)
        : m_design(design)
        , m_page(design.page)
        , m_dataSets(dataSets)
        , m_getValue(getValue)
        , m_date(date)
    {
        // The reserve is the tallest page footer, even one left off page 1, so the data bottom is
        // the same on every page.
        for (const Band& band : design.bands) {
            if (band.kind == BandKind::PageFooter)
                m_footerReserve = std::max(m_footerReserve, band.height);
        }
        m_report.page = design.page;
    }

    PreparedReport run()
    {
        newPage();
        // Only the first MasterData band runs; if it or its data set is missing there are no
        // records, but titles, headers, footers and Footer bands still appear.
        const Band* master = find(BandKind::MasterData);
        if (master) {
            if (UserDataSet* set = dataSet(master->dataSet))
                runMaster(*master, *set);
        }
        for (const Band& band : m_design.bands) {
            if (band.kind == BandKind::Footer)
                placeFlowing(band);
        }
        finishPage();
        return std::move(m_report);
    }

private:
    const Band* find(BandKind kind) const
    {
        for (const Band& band : m_design.bands) {
            if (band.kind == kind)
                return &band;
        }
        return nullptr;
    }

    UserDataSet* dataSet(const std::string& name) const
    {
        for (UserDataSet* set : m_dataSets) {
            if (set && set->name == name)
                return set;
        }
        return nullptr;
    }

    void runMaster(const Band& master, UserDataSet& set)
    {
        const Band* header = find(BandKind::MasterHeader);
        bool firstRecord = true;
        // The cursors of the shared data sets move here, so a data set is left at its end
        // afterwards.
        for (set.first(); !set.eof(); set.next()) {
            // startNewPage breaks before every record except the first.
            if (master.startNewPage && !firstRecord) {
                finishPage();
                newPage();
            }
            // The master header appears once, before the first record; it is not repeated on later
            // pages.
            if (header && firstRecord)
                placeFlowing(*header);
            placeFlowing(master);
            for (const Band& detail : m_design.bands) {
                if (detail.kind != BandKind::DetailData)
                    continue;
                UserDataSet* details = dataSet(detail.dataSet);
                if (!details)
                    continue;
                // Each detail set is read again from its first row for every master record.
                for (details->first(); !details->eof(); details->next())
                    placeFlowing(detail);
            }
            for (const Band& footer : m_design.bands) {
                if (footer.kind == BandKind::DetailFooter)
                    placeFlowing(footer);
            }
            firstRecord = false;
        }
    }

    double bottom() const
    {
        return m_page.pageHeight() - m_page.marginBottom - m_footerReserve;
    }

    void newPage()
    {
        // Page numbers are 1-based and follow the count of pages already made.
        PreparedPage page;
        page.number = static_cast<int>(m_report.pages.size()) + 1;
        m_report.pages.push_back(std::move(page));
        m_y = m_page.marginTop;
        const int number = m_report.pages.back().number;
        for (const Band& band : m_design.bands) {
            // Title and header bands are placed without any overflow check.
            if (band.kind == BandKind::ReportTitle && number == 1)
                m_y += place(band, m_page.marginLeft, m_y, 0);
        }
        for (const Band& band : m_design.bands) {
            if (band.kind == BandKind::PageHeader && printedOn(band, number))
                m_y += place(band, m_page.marginLeft, m_y, 0);
        }
        // All columns of the page start at this height, below the titles and page headers.
        m_columnsTop = m_y;
        m_column = 0;
        startColumn();
    }

    void startColumn()
    {
        m_y = m_columnsTop;
        for (const Band& band : m_design.bands) {
            if (band.kind == BandKind::ColumnHeader)
                m_y += place(band, m_page.columnLeft(m_column), m_y, m_column);
        }
        // placeFlowing never breaks while m_y is still here, so a band taller than a whole column
        // is placed anyway and the flow cannot loop forever.
        m_columnDataTop = m_y;
    }

    void finishPage()
    {
        const int number = m_report.pages.back().number;
        for (const Band& band : m_design.bands) {
            if (band.kind == BandKind::PageFooter && printedOn(band, number))
                place(band, m_page.marginLeft, m_page.pageHeight() - m_page.marginBottom - band.height, 0);
        }
    }

    // A data band in the flow of columns and pages.
    void placeFlowing(const Band& band)
    {
        std::vector<PreparedText> texts = expand(band);
        const double height = stretchedHeight(band, texts);
        // With bottom 280, m_y 270 and height 15: 285 > 280, so the band moves on; had m_y been at
        // the column's data top, it would stay.
        if (m_y + height > bottom() + kEpsilon && m_y > m_columnDataTop + kEpsilon) {
            // A column count below 1 counts as one column.
            if (m_column + 1 < std::max(1, m_page.columns)) {
                ++m_column;
                startColumn();
            } else {
                finishPage();
                newPage();
            }
            // [Page#] in a data band shows the page it lands on.
            texts = expand(band);
        }
        put(std::move(texts), band, m_page.columnLeft(m_column), m_y, m_column);
        m_y += height;
    }

    double place(const Band& band, double x, double y, int column)
    {
        std::vector<PreparedText> texts = expand(band);
        const double height = stretchedHeight(band, texts);
        put(std::move(texts), band, x, y, column);
        return height;
    }

    std::vector<PreparedText> expand(const Band& band) const
    {
        std::vector<PreparedText> texts;
        texts.reserve(band.cells.size());
        const int page = m_report.pages.back().number;
        for (const TextCell& cell : band.cells) {
            PreparedText t;
            t.rect = {cell.left, cell.top, cell.width, cell.height};
            t.text = expandText(cell.text, m_getValue, page, m_date);
            t.font = cell.font;
            t.hAlign = cell.hAlign;
            t.vAlign = cell.vAlign;
            t.frame = cell.frame;
            t.frameWidth = cell.frameWidth;
            t.wordWrap = cell.wordWrap;
            t.band = band.kind;
            texts.push_back(std::move(t));
        }
        return texts;
    }

    // Only stretch bands grow: each text grows to its lines times the line height, and the band to
    // its lowest text. A text at top 2, height 5, with three lines at line height 4 becomes 12
    // high and makes the band at least 14.
    static double stretchedHeight(const Band& band, std::vector<PreparedText>& texts)
    {
        double height = band.height;
        if (!band.stretch)
            return height;
        for (PreparedText& t : texts) {
            const double needed = lineCount(t.text) * lineHeight(t.font);
            t.rect.height = std::max(t.rect.height, needed);
            height = std::max(height, t.rect.top + t.rect.height);
        }
        return height;
    }

    // Band-relative rectangles become page positions; every call takes a new band number, shared
    // by all texts of that placement.
    void put(std::vector<PreparedText> texts, const Band&, double x, double y, int column)
    {
        std::vector<PreparedText>& items = m_report.pages.back().items;
        for (PreparedText& t : texts) {
            t.rect.left += x;
            t.rect.top += y;
            t.bandNumber = m_bandNumber;
            t.column = column;
            items.push_back(std::move(t));
        }
        ++m_bandNumber;
    }

    const ReportDesign& m_design;
    const PageDesign& m_page;
    std::span<UserDataSet* const> m_dataSets;
    const GetValue& m_getValue;
    std::string_view m_date;
    PreparedReport m_report;
    double m_footerReserve = 0.0;
    double m_y = 0.0;
    double m_columnsTop = 0.0;
    double m_columnDataTop = 0.0;
    int m_column = 0;
    int m_bandNumber = 0;
};

} // namespace

// Each "[name]" is replaced: Page# by the page number, Date by the date, other names by getValue,
// and by nothing when it gives no value or there is no getValue. An unclosed '[' copies the rest
// verbatim. "Page [Page#]" on page 3 gives "Page 3"; "[a[b]" looks up the name "a[b".
std::string expandText(std::string_view text, const GetValue& getValue, int page,
    std::string_view date)
{
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('[', pos);
        if (open == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        const std::size_t close = text.find(']', open + 1);
        if (close == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, open - pos));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        if (name == "Page#") {
            out += std::to_string(page);
        } else if (name == "Date") {
            out.append(date);
        } else if (getValue) {
            if (auto value = getValue(name))
                out += *value;
        }
        pos = close + 1;
    }
    return out;
}

PreparedReport prepareReport(const ReportDesign& design, std::span<UserDataSet* const> dataSets,
    const GetValue& getValue, std::string_view date)
{
    return Preparer(design, dataSets, getValue, date).run();
}

} // namespace lvk9::report
