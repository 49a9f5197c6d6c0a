#pragma once

#include "widgets/report/ReportDesign.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lvk9::report {

struct Rect {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// One text of a prepared page, at its place on the page, its variables replaced.
struct PreparedText {
    Rect rect;
    std::string text;
    Font font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    unsigned frame = kFrameNone;
    double frameWidth = 1.0;
    bool wordWrap = true;
    BandKind band = BandKind::MasterData;
    int bandNumber = 0;  // counts the placed bands through the report: the exports' rows
    int column = 0;      // the page column it stands in
};

struct PreparedPage {
    int number = 1;
    std::vector<PreparedText> items;
};

struct PreparedReport {
    PageDesign page;
    std::vector<PreparedPage> pages;
};

// Replaces every "[name]" of `text` by its value: "Page#" is the page number, "Date" the
// report's date, any other name is asked of `getValue` (no value: nothing). A "[" without its
// "]" stays as it is.
std::string expandText(std::string_view text, const GetValue& getValue, int page,
    std::string_view date);

// Lays the report out: the data bands walk their data sets (First, then Next until CheckEOF),
// the bands fill a column top to bottom, then the next column, then a new page. A band that
// does not fit an empty column is placed all the same, so a report always ends. `date` is
// what "[Date]" shows.
PreparedReport prepareReport(const ReportDesign& design, std::span<UserDataSet* const> dataSets,
    const GetValue& getValue, std::string_view date);

} // namespace lvk9::report
