#pragma once

#include "widgets/report/PreparedReport.h"

#include <string>
#include <vector>

namespace lvk9::test {

// A data set of `count` records whose end is told by CheckEOF, as the programs' data sets do.
inline report::UserDataSet countingDataSet(std::string name, const int& count)
{
    report::UserDataSet set;
    set.name = std::move(name);
    set.onCheckEof = [&count](const report::UserDataSet& s) { return s.recNo() >= count; };
    return set;
}

inline report::TextCell cell(double left, double width, double height, std::string text,
    unsigned frame = report::kFrameAll)
{
    report::TextCell c;
    c.left = left;
    c.width = width;
    c.height = height;
    c.text = std::move(text);
    c.frame = frame;
    return c;
}

inline report::Band band(report::BandKind kind, double height, std::vector<report::TextCell> cells,
    std::string dataSet = {})
{
    report::Band b;
    b.kind = kind;
    b.height = height;
    b.cells = std::move(cells);
    b.dataSet = std::move(dataSet);
    return b;
}

// The texts of a page's items of one band kind, in placing order.
inline std::vector<std::string> textsOf(const report::PreparedPage& page, report::BandKind kind)
{
    std::vector<std::string> texts;
    for (const auto& item : page.items) {
        if (item.band == kind)
            texts.push_back(item.text);
    }
    return texts;
}

} // namespace lvk9::test
