/*
 * Writes the report of one process of a block file to a PDF, using the settings the main window
 * would start with. readWindowSettings loads header flags, the firm name and chamber names and
 * writes nothing back. runReport opens the block file, picks a channel and a process, fills the
 * process table under that chamber's title, and prints it through ProcessReport into writePdf.
 * Each failed step writes one line to err and returns its own exit status.
 */
#include "report/ReportCommand.h"

#include "app/AppSettings.h"
#include "cli/BlockFile.h"
#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/SystemText.h"
#include "platform/SettingsFile.h"
#include "platform/Utf8Path.h"
#include "views/ProcessReport.h"
#include "widgets/report/ReportPdf.h"

#include <QDate>
#include <QString>

#include <array>

namespace lvk9::report_cli {
namespace {

using namespace lvk9::cli;

// The settings as the main window holds them after its start-up; nothing is written.
struct WindowSettings {
    app::HeaderFlags flags;
    std::string firmName;
    std::array<std::string, 8> chamberNames;
};

WindowSettings readWindowSettings(const std::optional<std::filesystem::path>& programDir)
{
    WindowSettings s;
    const platform::SettingsFile settings(
        platform::settingsFilePath(programDir ? platform::pathUtf8(*programDir) : std::string(".")));
    s.flags = app::readHeaderFlags(settings);
    s.firmName = app::readFirmList(settings).currentName();
    // The tabs carry the chamber names of the block the window starts on, whatever block an
    // opened file came from.
    int block = settings.readInt(app::kConfigSection, app::kKeyNumRS485, 1);
    // A stored block outside 0..kBlockCount-1 falls back to block 1, the same value used when the
    // key is absent.
    if (block < 0 || block >= app::kBlockCount)
        block = 1;
    s.chamberNames = app::readChamberNames(settings, block);
    return s;
}

} // namespace

int runReport(const CliOptions& o, std::ostream& err)
{
    const auto programDir = resolveProgramDir(o);
    const WindowSettings settings = readWindowSettings(programDir);
    // The chamber title stays empty here and is filled in per channel later. The decimal separator
    // comes from the environment's locale, so numbers in the table match it.
    const process::TableContext context{"", settings.flags.CoolMode54321, localeDecimalSeparator()};
    auto opened = openBlockFile(o.file, context, err);
    if (!opened)
        return kExitFileNotReadable;
    process::BlockData& block = *opened->block;

    std::optional<std::size_t> channel;
    if (o.channel) {
        // --channel counts from 1: --channel 3 reads channels[2].
        channel = static_cast<std::size_t>(*o.channel - 1);
    } else {
        // Without --channel, the first channel with any process is used. If channels 0 and 1 are
        // empty and channel 2 has processes, channel 2 is chosen and reported as channel 3.
        for (std::size_t ch = 0; ch < process::kChannelCount && !channel; ++ch) {
            if (block.channels[ch].processCount > 0)
                channel = ch;
        }
    }
    // This one test covers both cases: no channel with processes was found, or the chosen channel
    // is empty.
    if (!channel || block.channels[*channel].processCount == 0) {
        err << "lvk9-cli: no process in " << (o.channel ? "channel " + std::to_string(*o.channel)
            : std::string("any channel")) << " of " << o.file << '\n';
        return kExitNoSuchProcess;
    }
    const std::size_t count = block.channels[*channel].processCount;
    // Processes count from 0, and the default is the last one: with count 5, process 4.
    const std::size_t process = o.process ? static_cast<std::size_t>(*o.process) : count - 1;
    // With count 5, --process 5 is rejected as "processes 0..4, not 5".
    if (process >= count) {
        err << "lvk9-cli: channel " << *channel + 1 << " has processes 0.." << count - 1
            << ", not " << process << '\n';
        return kExitNoSuchProcess;
    }

    process::TableContext fill = context;
    // The names are indexed by the 0-based channel and come from the block the window starts on,
    // not from the opened file.
    fill.chamberTitle = settings.chamberNames[*channel];
    const process::ProcessTable table = process::FillProcessTable(block, *channel, process, fill);
    views::ReportSource source;
    source.grid = views::ProcessGrid(&table);
    source.tabCaption = fill.chamberTitle;
    source.comment = o.comment;
    // --firm replaces the firm name from the settings for this report only.
    source.firmName = o.firm ? *o.firm : settings.firmName;
    source.flags = settings.flags;
    // The same test the window applies. A process with fewer than two rows gets no report.
    if (!views::canPrintReport(source.grid)) {
        err << "lvk9-cli: process " << process << " of channel " << *channel + 1
            << " has fewer than two rows; the window prints no report of it\n";
        return kExitNoSuchProcess;
    }

    views::ProcessReport report(source);
    const std::string date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    const report::PreparedReport pages = report.prepare(views::frxReport1Template().page, date);
    QString error;
    QString title = QString::fromStdString(report.headerText());
    // The header text may span several lines. Its line breaks become spaces so that the PDF title
    // stays on one line.
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!report::writePdf(pages, QString::fromStdString(o.pdf), title, &error)) {
        err << "lvk9-cli: file not written: " << o.pdf << ": " << error.toStdString() << '\n';
        return kExitFileNotWritten;
    }
    return kExitOk;
}

} // namespace lvk9::report_cli
