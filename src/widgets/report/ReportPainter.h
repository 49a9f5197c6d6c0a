#pragma once

#include "widgets/report/PreparedReport.h"

#include <QFont>
#include <QString>

class QPainter;
class QPageLayout;

namespace lvk9::report {

// The family a design font is drawn with: Arial and Times New Roman fall back to their
// metric-compatible Liberation fonts where the system lacks them, so lines break and texts fit
// on every system as they do on the designer's.
QString drawnFamily(const std::string& family);
QFont drawnFont(const Font& font);

// Paints one prepared page on `painter`, whose device is the page: millimetres are taken at
// the device's resolution from its top left corner. The preview, the printer and the PDF
// writer all paint through here.
void paintPage(QPainter& painter, const PreparedPage& page);

// The page layout of the design (paper, orientation; margins zero, the design places
// everything itself).
QPageLayout pageLayoutOf(const PageDesign& page);

} // namespace lvk9::report
