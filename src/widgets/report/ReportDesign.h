#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A report as the report pack describes it: one page design, bands of framed text cells bound
// to user data sets, and a value callback for the "[name]" variables of the texts. Lengths are
// millimetres from the top left corner.
namespace lvk9::report {

enum class Orientation { Portrait, Landscape };

struct PageDesign {
    // The paper as it stands in portrait; the orientation turns it.
    double paperWidth = 210.0;
    double paperHeight = 297.0;
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 10.0;
    double marginRight = 10.0;
    double marginTop = 10.0;
    double marginBottom = 10.0;
    // Columns of the data bands: `columns` of `columnWidth` each, side by side from the left
    // margin. One column: the whole width between the margins.
    int columns = 1;
    double columnWidth = 0.0;

    double pageWidth() const;
    double pageHeight() const;
    double printableWidth() const;
    double printableHeight() const;
    double columnLeft(int column) const;  // from the page's left edge
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

enum FrameSide : unsigned {
    kFrameNone = 0,
    kFrameLeft = 1,
    kFrameTop = 2,
    kFrameRight = 4,
    kFrameBottom = 8,
    kFrameAll = 15,
};

struct Font {
    std::string family = "Arial";
    // Character height in pixels of a 96 dpi screen, as the designer gives it.
    double pixelHeight = 13.0;
    bool bold = false;
    bool italic = false;
};

// Height of one line of text of `font` in millimetres (line spacing of 1.15 character
// heights); enough for the layout to keep lines apart without the toolkit's metrics.
double lineHeight(const Font& font);

struct TextCell {
    double left = 0.0;  // within the band (its column for data and column header bands)
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    std::string text;   // "[name]" parts are replaced by their values; "\n" breaks lines
    Font font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    unsigned frame = kFrameNone;  // FrameSide bits
    double frameWidth = 1.0;      // points
    bool wordWrap = true;
};

enum class BandKind {
    ReportTitle,   // once, at the top of the first page, across the page
    PageHeader,    // at the top of every page, across the page
    ColumnHeader,  // at the top of every column
    MasterHeader,  // before the first record of the master data
    MasterData,    // one per record of its data set
    DetailData,    // one per record of its data set, for every master record
    DetailFooter,  // after the detail records of every master record
    Footer,        // once, after the last master record
    PageFooter,    // at the bottom of every page
};

struct Band {
    BandKind kind = BandKind::MasterData;
    double height = 0.0;
    std::vector<TextCell> cells;
    bool printOnFirstPage = true;  // page header and page footer
    bool stretch = false;          // grows to hold every line of its texts
    bool startNewPage = false;     // a master record begins on a new page
    std::string dataSet;           // data bands: the name of their data set
};

struct ReportDesign {
    PageDesign page;
    std::vector<Band> bands;
};

// A data set fed by callbacks, like the pack's user data set: First and Next move, CheckEOF
// tells the end. The record number counts from 0. Without a range end count the callbacks
// alone decide the end.
class UserDataSet {
public:
    enum class RangeEnd { Last, Count };

    std::string name;
    std::function<void(UserDataSet&)> onFirst;
    std::function<void(UserDataSet&)> onNext;
    std::function<bool(const UserDataSet&)> onCheckEof;
    RangeEnd rangeEnd = RangeEnd::Last;
    int rangeEndCount = 0;

    void first();
    void next();
    bool eof() const;
    int recNo() const { return m_recNo; }

private:
    int m_recNo = 0;
};

// The value of a variable; std::nullopt: none (the text shows nothing for it).
using GetValue = std::function<std::optional<std::string>(std::string_view name)>;

} // namespace lvk9::report
