/*
 * Links the print and clipboard commands to the program model. The active channel's table, chamber
 * title, comment, firm name and header flags are gathered into a ReportSource, which feeds a modal
 * report preview; the clipboard command builds its tab-separated text from the channel's table and
 * comment.
 */
#include "views/ProcessReportWindow.h"

#include "app/ProgramModel.h"
#include "views/ProcessReport.h"
#include "widgets/report/ReportPreview.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace lvk9::views {
namespace {

ReportSource activeSource(const app::ProgramModel& model)
{
    const int active = model.activeChannel();
    const app::ChannelState& state = model.channel(active);
    ReportSource source;
    // Without a table the grid has only its title row, so neither printing nor copying goes ahead.
    source.grid = ProcessGrid(state.table ? &*state.table : nullptr);
    source.tabCaption = model.chamberTitles().at(static_cast<std::size_t>(active));
    source.comment = state.comment;
    source.firmName = model.currentFirmName();
    source.flags = model.headerFlags();
    return source;
}

} // namespace

void printProcessReport(app::ProgramModel& model, QWidget* parent, QWidget* printButton,
    QAction* printItem)
{
    const ReportSource source = activeSource(model);
    if (!canPrintReport(source.grid))
        return;
    // A QPointer becomes null if its widget or action is destroyed while the modal preview runs,
    // so enablePrint skips it then.
    QPointer<QWidget> button(printButton);
    QPointer<QAction> item(printItem);
    const auto enablePrint = [&](bool on) {
        if (button)
            button->setEnabled(on);
        if (item)
            item->setEnabled(on);
    };
    enablePrint(false);
    {
        ProcessReport report(source);
        // The date is formatted once and shown by "[Date]" each time the pages are prepared again.
        const std::string date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
        report::ReportPreview preview(
            [&report, &date](const report::PageDesign& page) { return report.prepare(page, date); },
            frxReport1Template().page, model.host().dialogs(),
            QString::fromStdString(report.headerText()).replace(QLatin1Char('\n'), QLatin1Char(' ')),
            model.decimalSeparator(), parent);
        preview.exec();
    }
    enablePrint(true);
}

bool copyProcessToClipboard(const app::ProgramModel& model)
{
    const app::ChannelState& state = model.channel(model.activeChannel());
    const ProcessGrid grid(state.table ? &*state.table : nullptr);
    // Unlike printing, one data row is enough here: only a non-empty first date is checked.
    if (grid.cell(1, 1).empty())
        return false;
    putOnClipboard(processClipboardText(grid, state.comment));
    return true;
}

void putOnClipboard(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace lvk9::views
