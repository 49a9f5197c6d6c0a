// The download archive as users meet it: lvk9-cli downloads from lvk9-sim, then finds its
// processes again with `archive list`.

#include "ChildProcess.h"
#include "CliTestSupport.h"
#include "SimChild.h"

#include "app/AppSettings.h"
#include "files/DownloadArchive.h"
#include "platform/SettingsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace lvk9::cli::test {
namespace {

using lvk9::test::ChildResult;
using lvk9::test::runChild;
using lvk9::test::SimChild;

// Paths of the two programs under test, fixed at build time.
const std::string kCli = LVK9_CLI_PATH;
const std::string kSim = LVK9_SIM_PATH;
// The same port number goes to the simulator and to the CLI so that the two meet on one line.
constexpr int kCom = 7;
// The exit status the CLI is expected to give when the download file is written but the archive
// copy is not.
constexpr int kExitArchiveNotWritten = 13;

// One row of `archive list`, without the literal "channel" and "process" fields.
struct Line {
    std::string file;
    std::string channel;
    std::string process;
    std::string caption;
};

// Splits each row at tabs; a row must have six fields laid out as file, "channel", channel,
// "process", process, caption. For example, "a.lvka\tchannel\t3\tprocess\t12\tname" becomes
// {a.lvka, 3, 12, name}, and any other shape fails the expectation and is skipped.
std::vector<Line> parseList(const std::string& text)
{
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string row;
    while (std::getline(in, row)) {
        std::vector<std::string> fields;
        std::size_t at = 0;
        for (std::size_t tab; (tab = row.find('\t', at)) != std::string::npos; at = tab + 1)
            fields.push_back(row.substr(at, tab - at));
        // The text after the last tab is the final field; a row without a tab yields one field.
        fields.push_back(row.substr(at));
        EXPECT_EQ(fields.size(), 6u) << row;
        if (fields.size() == 6 && fields[1] == "channel" && fields[3] == "process")
            lines.push_back({fields[0], fields[2], fields[4], fields[5]});
    }
    return lines;
}

// Each instance works in its own temporary folder, which serves both as the simulator's folder and
// as the CLI's program folder.
struct Archive {
    TempDir dir;
    std::string out = dir.str("block.lvka");

    // One download of block 1 from a simulator whose present time is `now`.
    ChildResult download(const std::string& now, const std::vector<std::string>& extra = {})
    {
        // The tests rely on the fixed seed and --now giving the same block contents, so two
        // downloads with the same time match byte for byte.
        SimChild sim(kSim, {"--blocks", "1", "--fast", "--seed", "11", "--now", now, "--com",
                               std::to_string(kCom), "--dir", dir.str()});
        EXPECT_FALSE(sim.devicePath().empty()) << "lvk9-sim did not come up";
        // --overwrite lets every download reuse the same output path; the firm name also names a
        // folder under Archive.
        std::vector<std::string> args = {"download", "--com", std::to_string(kCom), "--block", "1",
            "--out", out, "--program-dir", dir.str(), "--firm", "Цех 1", "--overwrite"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runChild(kCli, args, dir.str());
    }
    ChildResult run(std::vector<std::string> args) { return runChild(kCli, args, dir.str()); }
    // Archive files for a block are kept under Archive/<firm>/<two-digit block number>.
    std::filesystem::path blockFolder() const { return dir.path() / "Archive" / "Цех 1" / "01"; }
    std::vector<std::filesystem::path> archived() const { return files::archivedFiles(blockFolder()); }
};

TEST(CliArchive, UnchangedBlockIsKeptOnceAChangedOneAgain)
{
    Archive a;
    auto r = a.download("2025-03-01T10:00");
    ASSERT_EQ(r.status, 0) << r.err;
    r = a.download("2025-03-01T10:00");
    ASSERT_EQ(r.status, 0) << r.err;
    auto kept = a.archived();
    // Two identical downloads leave a single archived file.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(files::parseArchiveFileName(kept[0].filename().string()).has_value()) << kept[0];
    // The archived file is the one the download wrote.
    EXPECT_EQ(readBytes(kept[0]), readBytes(a.out));

    // Two hours on, the running processes have new samples.
    r = a.download("2025-03-01T12:00");
    ASSERT_EQ(r.status, 0) << r.err;
    kept = a.archived();
    // Changed contents add a second file, and the newest file, kept[1], matches the latest
    // download.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(readBytes(kept[0]), readBytes(kept[1]));
    EXPECT_EQ(readBytes(kept[1]), readBytes(a.out));
}

// Root passes any permission, so a file stands where the folder should be.
TEST(CliArchive, ArchiveThatCannotBeWrittenStillStoresTheJournalAndTheFile)
{
    // Each case puts a plain file where one level of the archive path must be a folder.
    for (const char* blocked : {"Archive", "Archive/Цех 1", "Archive/Цех 1/01"}) {
        SCOPED_TRACE(blocked);
        Archive a;
        const auto blocker = a.dir.path() / blocked;
        std::filesystem::create_directories(blocker.parent_path());
        writeBytes(blocker, {'x'});

        const auto r = a.download("2025-03-01T10:00");
        EXPECT_EQ(r.status, kExitArchiveNotWritten) << r.err;
        // The message names the exact path that blocked the archive.
        EXPECT_NE(r.err.find("lvk9-cli: archive not written: " + blocker.string() + "\n"), std::string::npos) << r.err;
        EXPECT_EQ(readBytes(blocker), std::vector<std::uint8_t>{'x'});
        // The download file is still written in full even though the archive failed.
        EXPECT_EQ(readBytes(a.out).size(), 34816u);
        bool journal = false;
        // The journal is written under Log/<firm>/<block>, apart from the archive, and must still
        // appear.
        for (const auto& e : std::filesystem::directory_iterator(a.dir.path() / "Log" / "Цех 1" / "01"))
            journal = journal || e.path().extension() == ".rlg";
        EXPECT_TRUE(journal);
    }
}

TEST(CliArchive, ListFindsAProcessTheRingHasOverwritten)
{
    Archive a;
    ASSERT_EQ(a.download("2025-03-01T10:00").status, 0);
    // Two months on, the ring of every channel holds other processes.
    ASSERT_EQ(a.download("2025-05-01T10:00").status, 0);
    const auto kept = a.archived();
    ASSERT_EQ(kept.size(), 2u);

    // The dump of the newest file shows which processes the ring still holds.
    const auto now = a.run({"dump", kept[1].string()});
    ASSERT_EQ(now.status, 0) << now.err;
    const auto r = a.run({"archive", "list", "--program-dir", a.dir.str()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const auto listed = parseList(r.out);

    // Counts processes listed from the older file whose caption no longer appears in the newer
    // dump, i.e. ones the ring has overwritten.
    std::size_t gone = 0;
    std::set<std::pair<std::string, std::string>> seen;
    for (const Line& l : listed) {
        // A process held in both files must be listed only once.
        EXPECT_TRUE(seen.insert({l.channel, l.caption}).second) << "listed twice: " << l.caption;
        if (l.file == kept[0].string() && now.out.find(l.caption) == std::string::npos)
            ++gone;
    }
    EXPECT_GT(gone, 0u) << r.out;
    ASSERT_FALSE(listed.empty());
    // The oldest process comes first; it is only in the first download.
    EXPECT_EQ(listed.front().file, kept[0].string());

    // The process as listed can be printed from its file.
    const auto old = a.run({"dump", listed.front().file});
    // dump prints a process in the same tab layout that list uses.
    EXPECT_NE(old.out.find("channel\t" + listed.front().channel + "\tprocess\t" + listed.front().process + "\t"
                  + listed.front().caption + "\n"),
        std::string::npos);

    // The filters: another block or firm, or a period before the first start, find nothing.
    for (const std::vector<std::string>& filter : std::vector<std::vector<std::string>>{
             {"--block", "2"}, {"--firm", "Цех 2"}, {"--firm", ""}, {"--to", "2020-01-01"}}) {
        std::vector<std::string> args = {"archive", "list", "--program-dir", a.dir.str()};
        args.insert(args.end(), filter.begin(), filter.end());
        const auto none = a.run(args);
        EXPECT_EQ(none.status, 0) << none.err;
        EXPECT_TRUE(none.out.empty()) << filter[0] << ": " << none.out;
    }
    // A firm name with spaces around it lists exactly the same rows.
    const auto same = a.run({"archive", "list", "--program-dir", a.dir.str(), "--block", "1", "--firm", " Цех 1 "});
    EXPECT_EQ(same.out, r.out);
    // A start date between the two downloads leaves only processes from the second file.
    const auto after = a.run({"archive", "list", "--program-dir", a.dir.str(), "--from", "2025-04-01"});
    const auto later = parseList(after.out);
    EXPECT_FALSE(later.empty());
    EXPECT_LT(later.size(), listed.size());
    for (const Line& l : later)
        EXPECT_EQ(l.file, kept[1].string()) << l.caption;

    // An impossible date is an error with exit status 2.
    const auto bad = a.run({"archive", "list", "--from", "2025-02-30"});
    EXPECT_EQ(bad.status, 2);
}

TEST(CliArchive, SettingOffWritesNothing)
{
    Archive a;
    platform::SettingsFile settings(platform::settingsFilePath(a.dir.str()));
    // Switching the archive off in the settings file of the program folder.
    ASSERT_TRUE(settings.writeText(app::kConfigSection, app::kKeyArchive, "0"));
    const auto r = a.download("2025-03-01T10:00");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readBytes(a.out).size(), 34816u);
    // With the archive off, not even the Archive folder is created.
    EXPECT_FALSE(std::filesystem::exists(a.dir.path() / "Archive"));
}

} // namespace
} // namespace lvk9::cli::test
