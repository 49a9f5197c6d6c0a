// lvk9-cli as users run it: downloads from lvk9-sim on a pseudo-terminal, dumps of small
// files checked against golden text, exit statuses.
//
// Fixtures in tests/data/cli: b-process.lvk (a layout-B process of channel 3 with a pause
// row and a comment, the form with signature), a-process.lvk (a layout-A process of channel 6
// with a no-reading row and a cooling row, the form without signature), block.lvka (both
// processes, in channels 1 and 6, the others empty); the .txt and .csv beside them are their
// dumps in the C locale.

#include "ChildProcess.h"
#include "CliTestSupport.h"
#include "SimChild.h"

#include "block-sim/SimOptions.h"
#include "files/AllProcessesFile.h"
#include "log/LogFolder.h"
#include "log/LogMessages.h"
#include "app/AppSettings.h"
#include "platform/SerialDevicePlatform.h"
#include "process/ChannelView.h"
#include "serial/Comm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

namespace lvk9::cli::test {
namespace {

using lvk9::test::ChildResult;
using lvk9::test::RunningChild;
using lvk9::test::runChild;

using lvk9::test::SimChild;

// Build-time paths to the two programs and the fixture folder. Port 7 is the number both lvk9-sim
// and lvk9-cli are given, which is why messages name COM7.
const std::string kCli = LVK9_CLI_PATH;
const std::string kSim = LVK9_SIM_PATH;
const std::filesystem::path kData = LVK9_TEST_DATA_DIR;
constexpr int kCom = 7;

// The all-processes file the window would save after downloading the block the options
// describe.
std::vector<std::uint8_t> expectedFile(const std::vector<std::string>& simArgs, int blockNumber)
{
    std::vector<std::string_view> views(simArgs.begin(), simArgs.end());
    // Parses the same arguments lvk9-sim was started with and rebuilds the memory it serves, so
    // the expected file follows from the seed and flags alone.
    const auto parsed = sim::parseSimOptions(views);
    EXPECT_TRUE(parsed.ok) << parsed.message;
    const auto config = sim::makeLineConfig(parsed.options);
    auto block = std::make_unique<process::BlockData>();
    // Only the block with the requested number is decoded. If none matches, the file of an empty
    // BlockData is returned.
    for (const auto& b : config.config.blocks) {
        if (b.number != blockNumber)
            continue;
        for (std::size_t ch = 0; ch < 8; ++ch)
            static_cast<void>(process::DecodeChannelArchive(*block, ch, b.memory.channels[ch], {}));
        block->logImage = b.memory.log;
    }
    return files::writeAllProcessesFile(*block);
}

std::vector<std::filesystem::path> filesUnder(const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> found;
    // An error, such as a missing root, ends the walk, and the paths found so far are returned. A
    // missing folder therefore gives an empty list rather than an exception.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            found.push_back(it->path());
    // Sorted so that listings and snapshots compare the same way from run to run.
    std::sort(found.begin(), found.end());
    return found;
}

// Maps every file under root to its bytes, so comparing two snapshots tells whether any journal
// file was added, removed or changed.
std::map<std::filesystem::path, std::vector<std::uint8_t>> snapshot(const std::filesystem::path& root)
{
    std::map<std::filesystem::path, std::vector<std::uint8_t>> files;
    for (const auto& f : filesUnder(root))
        files[f] = readBytes(f);
    return files;
}

struct Cli {
    // One temporary folder per Cli serves as program folder, scratch folder for child output,
    // lvk9-sim's --dir and the place of the downloaded file.
    TempDir dir;
    std::string out = dir.str("block.lvka");

    ChildResult run(std::vector<std::string> args, const std::map<std::string, std::optional<std::string>>& env = {})
    {
        return runChild(kCli, args, dir.str(), env);
    }
    ChildResult download(const std::vector<std::string>& extra)
    {
        // Extra arguments go after the fixed ones, so a test can add --firm, --attempts or
        // --overwrite.
        std::vector<std::string> args = {"download", "--com", std::to_string(kCom), "--block", "1", "--out", out,
            "--program-dir", dir.str()};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    std::vector<std::string> simArgs(std::vector<std::string> extra)
    {
        // The simulator is given the same port number and folder that download passes, and serves
        // one block in fast mode.
        std::vector<std::string> args = {"--blocks", "1", "--fast", "--com", std::to_string(kCom), "--dir", dir.str()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // "01" is the journal folder of block 1, the block every download here asks for.
    std::filesystem::path logFolder(const std::string& firm) const { return dir.path() / "Log" / firm / "01"; }
};

TEST(CliDownload, BothVariantsGiveTheWindowsFileAndTheJournal)
{
    struct Case {
        const char* name;
        std::vector<std::string> sim;
        bool byDevice;
    };
    const std::vector<Case> cases = {
        {"plain, by port number", {"--plain", "--seed", "7"}, false},
        {"acknowledged, by device", {"--ack", "1", "--seed", "8"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cli cli;
        const auto simArgs = cli.simArgs(c.sim);
        SimChild sim(kSim, simArgs);
        ASSERT_FALSE(sim.devicePath().empty()) << "lvk9-sim did not come up";

        // The device case reaches the simulator through its device path instead of a port number.
        // Its firm name has surrounding spaces yet must land in the "Цех 1" folder.
        const auto r = c.byDevice
            ? cli.run({"download", "--device", sim.devicePath(), "--block", "1", "--out", cli.out,
                  "--program-dir", cli.dir.str(), "--firm", " Цех 1 "})
            : cli.download({"--firm", "Цех 1"});
        EXPECT_EQ(r.status, 0) << r.err;
        // The downloaded file must match, byte for byte, the file rebuilt from the same simulator
        // options.
        EXPECT_EQ(readBytes(cli.out), expectedFile(simArgs, 1));
        const auto journal = filesUnder(cli.logFolder("Цех 1"));
        EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [](const auto& p) { return p.extension() == ".rlg"; }));
        EXPECT_NE(r.err.find(std::string(log::kStatusAddedPrefix)), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\r'), std::string::npos) << "no progress when the error stream is no terminal";
        // Everything is reported on the error stream, and standard output stays empty.
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CliDownload, FaultsOfTheBlock)
{
    struct Case {
        std::vector<std::string> sim;
        std::vector<std::string> cli;
        int status;
        bool fileWritten;
        const char* errText;
    };
    // Each case lists simulator faults, extra CLI arguments, the exit status, whether the file and
    // journal appear, and a piece of the error text. A one-time bad page is retried and succeeds.
    // Dropped bytes are recovered with no message required, since finding "" always succeeds. A
    // page that is always bad ends with status 5 after the given attempts. Stopping after the
    // channels, with no log received, gives status 6.
    const std::vector<Case> cases = {
        {{"--plain", "--bad-page", "3"}, {}, 0, true, "Попытка связи № 2"},
        {{"--ack", "1", "--drop-bytes", "5:10"}, {}, 0, true, ""},
        {{"--plain", "--bad-page-always", "2"}, {"--attempts", "2"}, 5,
         false, "lvk9-cli: no reply from block 1 after 2 attempts\n"},
        {{"--ack", "1", "--bad-page-always", "6"}, {"--attempts", "1"}, 5, false, "after 1 attempt\n"},
        {{"--plain", "--stop-after-channels"}, {}, 6, false, "Журнал пропарки не принят\n"},
    };
    for (const Case& c : cases) {
        // The last simulator argument tells the cases apart in failure reports.
        SCOPED_TRACE(c.sim.back());
        Cli cli;
        SimChild sim(kSim, cli.simArgs(c.sim));
        ASSERT_FALSE(sim.devicePath().empty()) << "lvk9-sim did not come up";
        std::vector<std::string> extra = {"--firm", "Цех 1"};
        extra.insert(extra.end(), c.cli.begin(), c.cli.end());
        const auto r = cli.download(extra);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(std::filesystem::exists(cli.out), c.fileWritten);
        EXPECT_EQ(std::filesystem::exists(cli.dir.path() / "Log"), c.fileWritten) << "journal only with the file";
        EXPECT_NE(r.err.find(c.errText), std::string::npos) << r.err;
    }
}

TEST(CliDownload, NoPortAndPortBusy)
{
    Cli cli;
    auto r = cli.download({"--firm", "x"});
    // Without a simulator the port does not exist, giving status 3. A device path that does not
    // exist gives the same status.
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "lvk9-cli: no port: COM7 does not exist\n");
    r = cli.run({"download", "--device", cli.dir.str("nothing"), "--block", "1", "--out", cli.out});
    EXPECT_EQ(r.status, 3);

    SimChild sim(kSim, cli.simArgs({}));
    ASSERT_FALSE(sim.devicePath().empty()) << "lvk9-sim did not come up";
    // Opens the simulator's device in this process and keeps it open to the end of the test. The
    // CLI must then report it busy with status 4 and write no file, whether it is given the port
    // number or the device path.
    serial::TComm holder(platform::makePlatformSerialDeviceFactory());
    holder.SetDeviceName(sim.devicePath());
    holder.Open();
    ASSERT_TRUE(holder.Enabled());
    r = cli.download({"--firm", "x"});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, "lvk9-cli: port busy: COM7 is held by another program\n");
    r = cli.run({"download", "--device", sim.devicePath(), "--block", "1", "--out", cli.out});
    EXPECT_EQ(r.status, 4);
    EXPECT_FALSE(std::filesystem::exists(cli.out));
}

// A block whose log disagrees with the stored journal: without --overwrite the journal stays
// as it was (the downloaded file is kept all the same); with it the journal takes the block's
// values.
TEST(CliDownload, JournalConflictStoresNothingUnlessOverwriteIsGiven)
{
    Cli cli;
    {
        // The first simulator is stopped at the end of this block before the second one serves the
        // same port and folder.
        SimChild first(kSim, cli.simArgs({"--seed", "3", "--now", "2025-03-10T12:00"}));
        ASSERT_FALSE(first.devicePath().empty());
        ASSERT_EQ(cli.download({"--firm", "Цех 1"}).status, 0);
    }
    const auto stored = snapshot(cli.dir.path() / "Log");
    ASSERT_FALSE(stored.empty());

    // Same clock, different seed, so the block's log disagrees with the journal stored by the
    // first download.
    SimChild second(kSim, cli.simArgs({"--seed", "4", "--now", "2025-03-10T12:00"}));
    ASSERT_FALSE(second.devicePath().empty());
    // Removed so that the existence check below shows this download wrote the file again.
    std::filesystem::remove(cli.out);
    auto r = cli.download({"--firm", "Цех 1"});
    // Status 7 means the file was written but the journal was left untouched. The snapshot must
    // equal the one taken before.
    EXPECT_EQ(r.status, 7) << r.err;
    EXPECT_NE(r.err.find(std::string(log::kMsgConflict)), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("lvk9-cli: journal not updated: it differs from the stored journal first at "),
        std::string::npos) << r.err;
    EXPECT_NE(r.err.find(", канал "), std::string::npos) << "the first differing hour is named: " << r.err;
    EXPECT_NE(r.err.find(std::string(log::kStatusNotUpdated)), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(cli.dir.path() / "Log"), stored);
    EXPECT_TRUE(std::filesystem::exists(cli.out));

    // Reuses the second simulator. With --overwrite the status is 0 and the stored journal
    // changes.
    r = cli.download({"--firm", "Цех 1", "--overwrite"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(snapshot(cli.dir.path() / "Log"), stored);
}

// The block's journal ring moves on after a download: a file that cannot be written must not
// take the night's journal hours with it.
TEST(CliDownload, FileNotWrittenStillStoresTheJournal)
{
    Cli cli;
    SimChild sim(kSim, cli.simArgs({"--seed", "5"}));
    ASSERT_FALSE(sim.devicePath().empty());
    // A folder where the file should go: its folder exists, the file cannot replace it.
    std::filesystem::create_directories(cli.out);

    const auto r = cli.download({"--firm", "Цех 1"});
    // Status 8 reports the file failure, yet the .rlg journal and its status line must still
    // appear, and the directory in the file's place is left as it was.
    EXPECT_EQ(r.status, 8) << r.err;
    EXPECT_NE(r.err.find("lvk9-cli: file not written: " + cli.out + " (the journal was stored)\n"), std::string::npos)
        << r.err;
    const auto journal = filesUnder(cli.logFolder("Цех 1"));
    EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [](const auto& p) { return p.extension() == ".rlg"; }));
    EXPECT_NE(r.err.find(std::string(log::kStatusAddedPrefix)), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(cli.out));
}

TEST(CliDownload, FirmNameOfTheSettingsFile)
{
    Cli cli;
    SimChild sim(kSim, cli.simArgs({}));
    ASSERT_FALSE(sim.devicePath().empty());

    // Without settings the main window shows its placeholder line, and the journal goes
    // where the window would put it.
    auto r = cli.download({});
    EXPECT_EQ(r.status, 0) << r.err;
    // With no settings file the journal goes to the placeholder firm's folder for block 1, as
    // log::logFolderPath computes it.
    const auto placeholderFolder = log::logFolderPath(cli.dir.path(), app::kFirmNamePlaceholder, 1);
    ASSERT_TRUE(placeholderFolder.has_value());
    EXPECT_TRUE(std::filesystem::is_directory(*placeholderFolder));

    platform::SettingsFile settings(platform::settingsFilePath(cli.dir.str()));
    ASSERT_TRUE(settings.writeText(app::kConfigSection, "FirmName00", "Цех 7"));
    ASSERT_TRUE(settings.writeText(app::kConfigSection, "FirmName01", "Цех 3"));
    // With the firm index set to 1, the journal must go under the name stored as FirmName00, not
    // FirmName01.
    ASSERT_TRUE(settings.writeInt(app::kConfigSection, app::kKeyFirmName, 1));
    r = cli.download({});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(cli.logFolder("Цех 7")));
    EXPECT_FALSE(std::filesystem::exists(cli.logFolder("Цех 3")));
}

// A block that never answers keeps an unbounded download trying; SIGTERM (a scheduler's
// time limit) stops it like "Отмена", with its own exit status.
TEST(CliDownload, StopSignalEndsTheDownloadLikeCancel)
{
    Cli cli;
    // The simulator serves only block 2, so the download of block 1 gets no reply and keeps
    // retrying.
    SimChild sim(kSim, {"--blocks", "2", "--fast", "--com", std::to_string(kCom), "--dir", cli.dir.str()});
    ASSERT_FALSE(sim.devicePath().empty());
    RunningChild child(kCli, {"download", "--com", std::to_string(kCom), "--block", "1", "--out", cli.out,
        "--program-dir", cli.dir.str(), "--firm", "x"}, cli.dir.str());
    // Waits for the second connection attempt, which shows the retry loop is running, before
    // sending SIGTERM.
    ASSERT_TRUE(child.waitUntil([&] { return child.errSoFar().find("Попытка связи № 2") != std::string::npos; },
        std::chrono::seconds(30)));
    ::kill(child.pid(), SIGTERM);
    const auto r = child.finish(std::chrono::seconds(30));
    // Status 10, with no file written, marks an interrupted download.
    EXPECT_EQ(r.status, 10) << r.err;
    EXPECT_NE(r.err.find("lvk9-cli: download interrupted\n"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(cli.out));
}

// A line that never falls quiet (noise on the bus): the countdown shows while the drain waits,
// a stop signal ends the download there, and no command went into the noise.
TEST(CliDownload, NeverQuietLineCountsDownAndStopsWithoutACommand)
{
    Cli cli;
    const std::string trace = cli.dir.str("trace.txt");
    // The trace file records the line's traffic, and it is used below to show the host sent
    // nothing.
    SimChild sim(kSim, cli.simArgs({"--noise", "--trace", trace}));
    ASSERT_FALSE(sim.devicePath().empty());
    RunningChild child(kCli, {"download", "--com", std::to_string(kCom), "--block", "1", "--out", cli.out,
        "--program-dir", cli.dir.str(), "--firm", "x"}, cli.dir.str());
    // Waits until the countdown has reached 4 before stopping the child.
    ASSERT_TRUE(child.waitUntil([&] { return child.errSoFar().find("Ждите...4") != std::string::npos; },
        std::chrono::seconds(30))) << child.errSoFar();
    ::kill(child.pid(), SIGTERM);
    const auto r = child.finish(std::chrono::seconds(30));
    EXPECT_EQ(r.status, 10) << r.err;
    EXPECT_NE(r.err.find("lvk9-cli: download interrupted\n"), std::string::npos) << r.err;
    const auto traced = readBytes(trace);
    // No " host " entry in the trace means no byte left the CLI while it waited for quiet.
    EXPECT_EQ(std::string(traced.begin(), traced.end()).find(" host "), std::string::npos) << "no byte from the host";
}

TEST(CliDownload, RefusedBeforeTheLineIsTouched)
{
    Cli cli;
    // The output folder does not exist, so the run fails with status 8 even though port 1 is never
    // set up for it.
    auto r = cli.run({"download", "--com", "1", "--block", "1", "--out", cli.dir.str("no/such/folder.lvka"),
        "--program-dir", cli.dir.str()});
    EXPECT_EQ(r.status, 8);
    r = cli.run({"download", "--com", "1", "--block", "G", "--out", cli.out});
    EXPECT_EQ(r.status, 2);
    // Only the first line is compared, because a usage hint follows it.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "lvk9-cli: invalid or missing value for --block");
}

// The dump reads the downloaded file as the window opens it: every channel with processes,
// every process in selector order, rows numbered from 1.
TEST(CliDump, DownloadedFile)
{
    Cli cli;
    {
        SimChild sim(kSim, cli.simArgs({"--seed", "5"}));
        ASSERT_FALSE(sim.devicePath().empty());
        // An empty firm name is passed so the download needs no settings file.
        ASSERT_EQ(cli.download({"--firm", ""}).status, 0);
    }
    const auto text = cli.run({"dump", cli.out});
    ASSERT_EQ(text.status, 0) << text.err;
    const auto csv = cli.run({"dump", cli.out, "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;

    auto block = std::make_unique<process::BlockData>();
    // Decodes the downloaded file again to learn each channel's process captions in selector
    // order, which the dump must follow.
    const auto content = files::readAllProcessesFile(readBytes(cli.out));
    ASSERT_TRUE(content.ok());
    std::array<std::vector<std::string>, 8> captions;
    for (std::size_t ch = 0; ch < 8; ++ch)
        captions[ch] = process::DecodeChannelArchive(*block, ch, content.value().archives[ch], {}).decode.captions;

    std::istringstream lines(text.out);
    std::string line;
    std::size_t dataRows = 0;
    for (std::size_t ch = 0; ch < 8; ++ch) {
        for (std::size_t k = 0; k < captions[ch].size(); ++k) {
            ASSERT_TRUE(std::getline(lines, line));
            // Each process starts with a header line, with channels counted from 1 and processes
            // from 0.
            EXPECT_EQ(line, "channel\t" + std::to_string(ch + 1) + "\tprocess\t" + std::to_string(k) + "\t" + captions[ch][k]);
            // Rows count from 1, each row has five tab-separated fields, and an empty line ends
            // the process.
            for (std::size_t row = 1;; ++row) {
                ASSERT_TRUE(std::getline(lines, line));
                if (line.empty())
                    break;
                EXPECT_EQ(line.substr(0, line.find('\t')), std::to_string(row));
                EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
                ++dataRows;
            }
        }
    }
    EXPECT_FALSE(std::getline(lines, line)) << "nothing after the last process";
    EXPECT_GT(dataRows, 0u);
    // The CSV has exactly one more line than there are data rows.
    EXPECT_EQ(static_cast<std::size_t>(std::count(csv.out.begin(), csv.out.end(), '\n')), dataRows + 1);
}

TEST(CliDump, GoldenFiles)
{
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{"b-process.lvk"}, "b-process.txt"},
        {{"a-process.lvk"}, "a-process.txt"},
        {{"a-process.lvk", "--cool-mode", "0"}, "a-process-cool0.txt"},
        {{"block.lvka"}, "block.txt"},
        {{"block.lvka", "--csv"}, "block.csv"},
    };
    Cli cli;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<std::string> args = {"dump", (kData / c.args[0]).string()};
        // Words after the file name are passed on, such as --csv or --cool-mode.
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        // The C locale keeps the decimal point fixed, so the output matches the golden text byte
        // for byte.
        const auto r = cli.run(args, {{"LC_ALL", "C"}});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, readText(kData / c.expected));
    }
}

// Only the parabolic cooling row of the layout-A process depends on the cooling flag.
TEST(CliDump, CoolingFlagFromTheSettingsFile)
{
    Cli cli;
    platform::SettingsFile settings(platform::settingsFilePath(cli.dir.str()));
    const auto dumpWithSettings = [&] {
        return cli.run({"dump", (kData / "a-process.lvk").string(), "--program-dir", cli.dir.str()}, {{"LC_ALL", "C"}});
    };
    // With no cooling key in the settings file the dump matches the default golden file. With the
    // key set to 0 it matches the cool0 file.
    EXPECT_EQ(dumpWithSettings().out, readText(kData / "a-process.txt")) << "on without the key";
    ASSERT_TRUE(settings.writeInt(app::kConfigSection, app::kKeyCoolMode54321, 0));
    EXPECT_EQ(dumpWithSettings().out, readText(kData / "a-process-cool0.txt"));

    const std::string on = readText(kData / "a-process.txt");
    const std::string off = readText(kData / "a-process-cool0.txt");
    // Both golden files agree up to the start of their last line that begins with row 6, and the
    // two files still differ.
    EXPECT_EQ(on.substr(0, on.rfind("\n6\t")), off.substr(0, off.rfind("\n6\t")));
    EXPECT_NE(on, off);
}

// Numbers take the decimal separator of LC_NUMERIC. The machine has no locale with a comma,
// so the test compiles one for itself.
TEST(CliDump, DecimalSeparatorOfTheLocale)
{
    Cli cli;
    const std::string locales = cli.dir.str("locales");
    std::filesystem::create_directory(locales);
    // Builds the locale into the temporary folder. If localedef is missing or fails, the test is
    // skipped rather than failed.
    const auto made = runChild("/usr/bin/localedef", {"-i", "ru_RU", "-f", "UTF-8", locales + "/ru_RU.UTF-8"},
        cli.dir.str());
    if (made.status != 0 || !std::filesystem::exists(locales + "/ru_RU.UTF-8"))
        GTEST_SKIP() << "localedef could not build ru_RU.UTF-8: " << made.err;

    const std::map<std::string, std::optional<std::string>> russian = {
        {"LOCPATH", locales}, {"LC_ALL", std::nullopt}, {"LANG", "C"}, {"LC_NUMERIC", "ru_RU.UTF-8"}};
    const auto text = cli.run({"dump", (kData / "b-process.lvk").string()}, russian);
    ASSERT_EQ(text.status, 0) << text.err;
    std::string expected = readText(kData / "b-process.txt");
    // Turns each "20.0", "25.0" and "30.0" into its comma form. Setting to[2] makes "20.0" into
    // "20,0". The replacement has the same length and no longer matches, so the search moves on.
    for (const char* from : {"20.0", "25.0", "30.0"}) {
        std::string to = from;
        to[2] = ',';
        for (auto at = expected.find(from); at != std::string::npos; at = expected.find(from, at))
            expected.replace(at, 4, to);
    }
    EXPECT_EQ(text.out, expected);

    const auto csv = cli.run({"dump", (kData / "b-process.lvk").string(), "--csv"}, russian);
    // In CSV the numbers now hold commas, so they must be quoted, while the time field stays bare.
    EXPECT_NE(csv.out.find(",14:17,\"25,0\",\"20,0\"\n"), std::string::npos) << csv.out;
}

TEST(CliExit, HelpVersionAndUnreadableFiles)
{
    Cli cli;
    auto r = cli.run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage:", 0), 0u);
    r = cli.run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("lvk9-cli ", 0), 0u);
    r = cli.run({});
    // Running with no arguments is a usage error, status 2.
    EXPECT_EQ(r.status, 2);

    r = cli.run({"dump", cli.dir.str("missing.lvka")});
    // Status 9 covers every file that cannot be read, whether missing or in the wrong format.
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(r.err, "lvk9-cli: file not readable: " + cli.dir.str("missing.lvka") + ": Не могу открыть файл.\n");

    writeBytes(cli.dir.path() / "five.bin", std::vector<std::uint8_t>(5000, 0));
    writeBytes(cli.dir.path() / "whole.bin", readBytes(kData / "block.lvka"));
    auto badChannel = readBytes(kData / "b-process.lvk");
    // One byte of a valid process file is changed to '9', which must make the file unreadable.
    badChannel[11] = '9';
    writeBytes(cli.dir.path() / "channel9.lvk", badChannel);
    // The format message is reported on one line, with its first newline replaced by a space.
    const std::string formatLine = std::string(files::kFormatMessage).replace(
        std::string(files::kFormatMessage).find('\n'), 1, " ");
    for (const char* name : {"five.bin", "channel9.lvk"}) {
        r = cli.run({"dump", cli.dir.str(name)});
        EXPECT_EQ(r.status, 9) << name;
        EXPECT_EQ(r.err, "lvk9-cli: file not readable: " + cli.dir.str(name) + ": " + formatLine + "\n");
        EXPECT_TRUE(r.out.empty());
    }
    // A copy of block.lvka with another extension is still read in full, so the contents decide
    // the file kind, not the extension.
    r = cli.run({"dump", cli.dir.str("whole.bin")}, {{"LC_ALL", "C"}});
    EXPECT_EQ(r.status, 0) << "34816 bytes read as an all-processes file";
    EXPECT_EQ(r.out, readText(kData / "block.txt"));
}

} // namespace
} // namespace lvk9::cli::test
