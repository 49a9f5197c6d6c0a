// lvk9-cli journal as the nightly task runs it: a download from lvk9-sim, then yesterday's
// journal page as text and as a PDF.

#include "ChildProcess.h"
#include "CliTestSupport.h"
#include "SimChild.h"

#include "cli/JournalSource.h"
#include "RecorderHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lvk9::cli::test {
namespace {

using lvk9::test::runChild;
using lvk9::test::SimChild;

// The paths to the built executables come from compile definitions.
const std::string kCli = LVK9_CLI_PATH;
const std::string kSim = LVK9_SIM_PATH;
// The simulator publishes the block on this COM number, and the CLI opens the same one.
constexpr int kCom = 8;

TEST(CliJournal, DownloadThenTheJournalAsTextAndAsPdf)
{
    TempDir dir;
    // A fixed seed and a fixed --now keep the simulated block memory the same on every run.
    SimChild sim(kSim, {"--blocks", "3", "--fast", "--seed", "5", "--now", "2026-03-05T10:30", "--com",
                           std::to_string(kCom), "--dir", dir.str()});
    ASSERT_FALSE(sim.devicePath().empty()) << "lvk9-sim did not come up";
    const auto download = runChild(kCli, {"download", "--com", std::to_string(kCom), "--block", "3", "--out",
        dir.str("b3.lvka"), "--program-dir", dir.str(), "--firm", "Цех 1"}, dir.str(), {});
    ASSERT_EQ(download.status, 0) << download.err;

    const std::vector<std::string> args = {"journal", "--block", "3", "--from", "2026-03-01", "--to",
        "2026-03-03", "--firm", "Цех 1", "--program-dir", dir.str()};
    const auto text = runChild(kCli, args, dir.str(), {});
    ASSERT_EQ(text.status, 0) << text.err;
    // The output must begin with the first day's date line, followed at once by a chamber line.
    EXPECT_EQ(text.out.rfind("date\t01.03.2026\nКамера №17\t", 0), 0u) << text.out.substr(0, 200);
    EXPECT_NE(text.out.find("\n\ndate\t02.03.2026\n"), std::string::npos);
    // Two days, each with a date line, eight chamber lines and a blank separator: 2 × (1 + 8 + 1)
    // = 20 newlines.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 2 * (1 + 8 + 1));
    // Every chamber line has its chamber, programme, start and 24 hours.
    std::size_t lines = 0;
    for (std::size_t from = 0; from < text.out.size();) {
        const std::size_t end = text.out.find('\n', from);
        const std::string line = text.out.substr(from, end - from);
        if (!line.empty() && line.rfind("date\t", 0) != 0) {
            // 26 tabs separate 27 fields: chamber, programme, start, and 24 hourly cells.
            EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 26) << line;
            ++lines;
        }
        from = end + 1;
    }
    // Eight chamber lines on each of the two days.
    EXPECT_EQ(lines, 16u);

    // The same cells as the journal the window prepares from the same folder.
    CliOptions options;
    options.block = 3;
    options.from = "2026-03-01";
    options.to = "2026-03-03";
    options.firm = "Цех 1";
    lvk9::test::RecorderHost host;
    // Builds the same report in-process from the same options and folder, with a recording host,
    // so the CLI text must equal report.text() exactly.
    log::JournalReport report(journalSourceForConsole(options, dir.path()), host);
    EXPECT_EQ(text.out, report.text());
    EXPECT_NE(text.out.find("\t-\t"), std::string::npos) << "the hours after the download are empty";

#ifdef LVK9_PDFTOTEXT
    std::vector<std::string> pdfArgs = args;
    pdfArgs.insert(pdfArgs.end(), {"--pdf", dir.str("journal.pdf")});
    // The offscreen platform lets the PDF be rendered without a display.
    const auto pdf = runChild(kCli, pdfArgs, dir.str(), {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    const auto extracted = runChild(LVK9_PDFTOTEXT, {"-layout", dir.str("journal.pdf"), "-"}, dir.str(), {});
    ASSERT_EQ(extracted.status, 0);
    // pdftotext ends each page with a form feed, so two form feeds mean two pages, one per journal
    // day.
    EXPECT_EQ(std::count(extracted.out.begin(), extracted.out.end(), '\f'), 2);
    EXPECT_NE(extracted.out.find("Дата: 02.03.2026"), std::string::npos);
    EXPECT_NE(extracted.out.find("Дата: 03.03.2026"), std::string::npos);
    EXPECT_NE(extracted.out.find("Камера №24"), std::string::npos);
#endif
}

TEST(CliJournal, NoLogFolderGivesDashesAndAWrongPeriodIsAUsageError)
{
    TempDir dir;
    const auto text = runChild(kCli, {"journal", "--block", "1", "--from", "2026-03-01", "--to", "2026-03-02",
        "--program-dir", dir.str()}, dir.str(), {});
    ASSERT_EQ(text.status, 0) << text.err;
    // With no log folder, a chamber line has empty programme and start fields and a dash in each
    // hour.
    EXPECT_NE(text.out.find("Камера №8\t\t\t-\t-\t-"), std::string::npos) << text.out;
    const auto wrong = runChild(kCli, {"journal", "--block", "1", "--from", "2026-03-02", "--to", "2026-03-01"},
        dir.str(), {});
    // A period that ends before it starts is a usage error, with exit status 2.
    EXPECT_EQ(wrong.status, 2);
}

} // namespace
} // namespace lvk9::cli::test
