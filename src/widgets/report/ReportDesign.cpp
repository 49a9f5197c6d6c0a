/*
 * Derives page and column positions from the portrait paper and its orientation, turns a font size
 * into a line height, and steps a user data set through its callbacks, which see the record number
 * already moved.
 */
#include "widgets/report/ReportDesign.h"

namespace lvk9::report {
namespace {

constexpr double kMmPerScreenPixel = 25.4 / 96.0;
constexpr double kLineSpacing = 1.15;

} // namespace

double PageDesign::pageWidth() const
{
    return orientation == Orientation::Portrait ? paperWidth : paperHeight;
}

double PageDesign::pageHeight() const
{
    return orientation == Orientation::Portrait ? paperHeight : paperWidth;
}

double PageDesign::printableWidth() const
{
    return pageWidth() - marginLeft - marginRight;
}

double PageDesign::printableHeight() const
{
    return pageHeight() - marginTop - marginBottom;
}

double PageDesign::columnLeft(int column) const
{
    // With one column this is always marginLeft; with two columns of 95 mm, column 1 starts at 10
    // + 95 = 105.
    return marginLeft + (columns > 1 ? column * columnWidth : 0.0);
}

double lineHeight(const Font& font)
{
    // 13 px gives 13 × 25.4 / 96 × 1.15 ≈ 3.96 mm.
    return font.pixelHeight * kMmPerScreenPixel * kLineSpacing;
}

void UserDataSet::first()
{
    m_recNo = 0;
    if (onFirst)
        onFirst(*this);
}

void UserDataSet::next()
{
    ++m_recNo;
    if (onNext)
        onNext(*this);
}

bool UserDataSet::eof() const
{
    // A Count end is checked first: with 3, records 0 to 2 are read and recNo 3 is the end.
    // Without CheckEOF the set ends at once.
    if (rangeEnd == RangeEnd::Count && m_recNo >= rangeEndCount)
        return true;
    return onCheckEof ? onCheckEof(*this) : true;
}

} // namespace lvk9::report
