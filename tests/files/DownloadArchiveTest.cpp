/*
 * Tests keeping downloads as archive files and listing the processes in them. archiveDownload
 * writes each download under Archive/<firm>/<block as two hex digits>, named by local time with a
 * number added for repeats in the same second. It skips bytes equal to the newest file already
 * there. listArchive walks those folders, filtered by block, firm and start date, and reports each
 * process once at the first file holding it. The helpers build block files from rings made by the
 * shared fixtures.
 */
#include "files/AllProcessesFile.h"
#include "files/ArchiveListing.h"
#include "files/DownloadArchive.h"

#include "Fixtures.h"

#include "platform/Utf8Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace lvk9::files {
namespace {

using test::Bytes;
namespace fs = std::filesystem;

constexpr LocalTime kNoon{2026, 3, 5, 12, 0, 7};

// Paths from UTF-8 text on every system.
fs::path u(std::string_view text)
{
    return platform::utf8Path(text);
}

// Layout B, as kHeaderB, started on another day and hour.
std::array<std::uint16_t, 15> headerOn(int day, int hour)
{
    auto header = test::kHeaderB;
    // Word 10 holds the start day in its high byte and the hour in its low byte; day 6, hour 9
    // gives 0x0609.
    header[10] = static_cast<std::uint16_t>((day << 8) | hour);
    return header;
}

// An all-processes file: the given rings in their channels, the others empty, a log image
// marked with `mark`.
Bytes blockFile(const std::vector<std::pair<int, Bytes>>& rings, std::uint8_t mark = 0)
{
    Bytes file(kAllProcessesFileSize, 0);
    for (const auto& [channel, ring] : rings)
        std::copy(ring.begin(), ring.end(), file.begin() + (channel - 1) * 4096);
    // The mark sits in the log image, so two files can differ in the log alone.
    file[kAllProcessesLogOffset + 100] = mark;
    return file;
}

Bytes readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& f : archivedFiles(folder))
        names.push_back(f.filename().string());
    return names;
}

TEST(ArchiveName, WrittenAndReadBack)
{
    // The first file has no number, and a second in the same second takes _2.
    EXPECT_EQ(archiveFileName(kNoon), "2026-03-05_12-00-07.lvka");
    EXPECT_EQ(archiveFileName(kNoon, 2), "2026-03-05_12-00-07_2.lvka");
    const auto parsed = parseArchiveFileName("2026-03-05_12-00-07_12.lvka");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->time, kNoon);
    EXPECT_EQ(parsed->sequence, 12);
    // Refused names: a wrong extension, an unpadded month, a space, an explicit _1, an empty
    // number, trailing text, a temporary name and a name not built from a time.
    for (const char* other : {"2026-03-05_12-00-07.lvk", "2026-3-05_12-00-07.lvka", "2026-03-05 12-00-07.lvka",
             "2026-03-05_12-00-07_1.lvka", "2026-03-05_12-00-07_.lvka", "2026-03-05_12-00-07x.lvka",
             "2026-03-05_12-00-07.lvka.1234.tmp", "Untitle.lvka"})
        EXPECT_FALSE(parseArchiveFileName(other)) << other;
}

TEST(ArchiveDownload, KeepsEachDifferentDownloadOnceAndNeverReplacesOne)
{
    test::TempDir dir;
    const fs::path folder = dir.root() / u("Archive/Цех 1/0B");
    const Bytes first = blockFile({{1, test::ringWithProcess(0, test::kHeaderB, test::kSamplesB)}});
    const Bytes second = blockFile({{1, test::ringWithProcess(0, test::kHeaderB, test::kSamplesB)}}, 1);

    // The firm name is trimmed, so " Цех 1 " gives the folder Цех 1, and block 11 gives 0B.
    auto r = archiveDownload(dir.root(), " Цех 1 ", 11, first, kNoon);
    ASSERT_EQ(r.outcome, ArchiveOutcome::Written);
    EXPECT_EQ(r.file, folder / "2026-03-05_12-00-07.lvka");
    EXPECT_EQ(readAll(r.file), first);

    // Identical bytes a day later are not written again: the result is Unchanged and points at the
    // existing file.
    r = archiveDownload(dir.root(), "Цех 1", 11, first, {2026, 3, 6, 8, 0, 0});
    EXPECT_EQ(r.outcome, ArchiveOutcome::Unchanged);
    EXPECT_EQ(r.file, folder / "2026-03-05_12-00-07.lvka");

    // Only the journal differs; and in the same second the name takes a number.
    r = archiveDownload(dir.root(), "Цех 1", 11, second, kNoon);
    ASSERT_EQ(r.outcome, ArchiveOutcome::Written);
    EXPECT_EQ(r.file.filename(), "2026-03-05_12-00-07_2.lvka");
    // Back to the first bytes: the newest file differs, so they are kept again.
    r = archiveDownload(dir.root(), "Цех 1", 11, first, kNoon);
    ASSERT_EQ(r.outcome, ArchiveOutcome::Written);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"2026-03-05_12-00-07.lvka",
                                   "2026-03-05_12-00-07_2.lvka", "2026-03-05_12-00-07_3.lvka"}));
    EXPECT_EQ(readAll(folder / "2026-03-05_12-00-07_2.lvka"), second);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

TEST(ArchiveDownload, FoldersFollowTheJournalsRule)
{
    struct Case {
        std::string firm;
        int block;
        std::string folder;
    };
    // An empty firm puts the block folder straight under Archive. Block 0 gives 00, 15 gives 0F,
    // and a trailing dot is dropped, as for journals.
    for (const Case& c : std::vector<Case>{{"", 1, "Archive/01"}, {"Цех 2", 0, "Archive/Цех 2/00"},
             {"Название цеха, предприятия и т.п.", 15, "Archive/Название цеха, предприятия и т.п/0F"}}) {
        test::TempDir dir;
        const auto r = archiveDownload(dir.root(), c.firm, c.block, blockFile({}), kNoon);
        EXPECT_EQ(r.outcome, ArchiveOutcome::Written) << c.firm;
        EXPECT_EQ(r.file, dir.root() / u(c.folder) / "2026-03-05_12-00-07.lvka");
        EXPECT_EQ(archiveBlockFolder(dir.root(), c.firm, c.block), dir.root() / u(c.folder));
    }
}

TEST(ArchiveDownload, FailsWithoutAFolderAndTouchesNothingElse)
{
    // A refused firm fails before any folder is made, so the root stays empty.
    for (const char* firm : {"..", "a/b", "CON"}) {
        test::TempDir dir;
        const auto r = archiveDownload(dir.root(), firm, 1, blockFile({}), kNoon);
        EXPECT_EQ(r.outcome, ArchiveOutcome::Failed) << firm;
        EXPECT_TRUE(fs::is_empty(dir.root())) << firm;
    }
    // A file where a level should be stops any user, root included.
    for (const char* level : {"Archive", "Archive/Цех 1", "Archive/Цех 1/01"}) {
        test::TempDir dir;
        fs::create_directories((dir.root() / u(level)).parent_path());
        std::ofstream(dir.root() / u(level)) << "x";
        const auto r = archiveDownload(dir.root(), "Цех 1", 1, blockFile({}), kNoon);
        EXPECT_EQ(r.outcome, ArchiveOutcome::Failed) << level;
        // The failure names the path of the file standing in the way.
        EXPECT_EQ(r.file, dir.root() / u(level));
    }
}

struct Listing : ::testing::Test {
    test::TempDir dir;
    const Bytes p = test::ringWithProcess(0, test::kHeaderB, test::kSamplesB);  // 5 March 2016 14:07
    const Bytes a = test::ringWithProcess(10, test::kHeaderA, test::kSamplesA);  // 29 February 2016
    const Bytes r = test::ringWithProcess(0, headerOn(6, 9), test::kSamplesB);  // 6 March 2016 09:07

    void SetUp() override
    {
        // The first download holds P and A; the second P again (its ring moved on) and R.
        ASSERT_EQ(archiveDownload(dir.root(), "Цех 1", 1, blockFile({{1, p}, {3, a}}), kNoon).outcome,
            ArchiveOutcome::Written);
        // The same process P, with its ring moved on by 700, must be recognised, so the second
        // file adds only R.
        const Bytes pMoved = test::ringWithProcess(700, test::kHeaderB, test::kSamplesB);
        ASSERT_EQ(archiveDownload(dir.root(), "Цех 1", 1, blockFile({{1, pMoved}, {2, r}}), {2026, 3, 7, 9, 0, 0}).outcome,
            ArchiveOutcome::Written);
        // Another block, and a download kept without a firm.
        ASSERT_EQ(archiveDownload(dir.root(), "Цех 1", 2, blockFile({{1, p}}), kNoon).outcome, ArchiveOutcome::Written);
        ASSERT_EQ(archiveDownload(dir.root(), "", 1, blockFile({{4, r}}), kNoon).outcome, ArchiveOutcome::Written);
        // Names the archive never writes are passed over, and so is a short file.
        std::ofstream(dir.root() / u("Archive/Цех 1/01/Untitle.lvka")) << "x";
        std::ofstream(dir.root() / u("Archive/Цех 1/01/2016-01-01_00-00-00.lvka")) << "short";
    }

    // "file channel process day" per listed process.
    std::vector<std::string> list(const ArchiveQuery& q) const
    {
        std::vector<std::string> out;
        for (const ArchivedProcess& x : listArchive(dir.root(), q)) {
            // Backslashes become slashes so the expected text is the same on every system.
            std::string file = platform::pathUtf8(fs::relative(x.file, dir.root() / "Archive"));
            std::replace(file.begin(), file.end(), '\\', '/');
            out.push_back(file + " "
                + std::to_string(x.channel) + " " + std::to_string(x.process) + " " + std::to_string(x.start.day));
            EXPECT_FALSE(x.caption.empty());
        }
        return out;
    }
};

TEST_F(Listing, EveryProcessOnceAtItsFirstFileOldestFirst)
{
    const std::string first = "Цех 1/01/2026-03-05_12-00-07.lvka";
    const std::string second = "Цех 1/01/2026-03-07_09-00-00.lvka";
    // Within block 1 of Цех 1, A (29 February) and P (5 March) come from the first file, and R (6
    // March) only from the second. Processes are ordered by start.
    EXPECT_EQ(list({1, std::string("Цех 1"), {}, {}}),
        (std::vector<std::string>{first + " 3 0 29", first + " 1 0 5", second + " 2 0 6"}));
    // An empty query spans every firm and block. R is listed twice here, because the two downloads
    // holding it lie in different folders.
    EXPECT_EQ(list({}), (std::vector<std::string>{first + " 3 0 29", first + " 1 0 5",
                            "Цех 1/02/2026-03-05_12-00-07.lvka 1 0 5", "01/2026-03-05_12-00-07.lvka 4 0 6",
                            second + " 2 0 6"}));
    // An empty firm selects only downloads kept without a firm. Other firms and ".." match
    // nothing.
    EXPECT_EQ(list({{}, std::string(""), {}, {}}), (std::vector<std::string>{"01/2026-03-05_12-00-07.lvka 4 0 6"}));
    EXPECT_TRUE(list({{}, std::string("Цех 2"), {}, {}}).empty());
    EXPECT_TRUE(list({{}, std::string(".."), {}, {}}).empty());
}

TEST_F(Listing, DatesBoundTheProcessStartsBothEndsIncluded)
{
    const auto day = [](int d) { return CalendarDate{2016, 3, d}; };
    // Both bounds on 5 March keep P alone. From 5 March gives P and R, up to 5 March gives A and
    // P, and from 7 March gives nothing.
    EXPECT_EQ(list({1, std::string("Цех 1"), day(5), day(5)}).size(), 1u);
    EXPECT_EQ(list({1, std::string("Цех 1"), day(5), {}}).size(), 2u);
    EXPECT_EQ(list({1, std::string("Цех 1"), {}, day(5)}).size(), 2u);
    EXPECT_TRUE(list({1, std::string("Цех 1"), day(7), {}}).empty());

    // Dates must be YYYY-MM-DD with padded fields and must exist, so 29 February passes in 2016
    // but not in 2015.
    EXPECT_TRUE(parseCalendarDate("2016-02-29"));
    for (const char* bad : {"2015-02-29", "2016-13-01", "2016-3-05", "05.03.2016", "2016-03-05x", ""})
        EXPECT_FALSE(parseCalendarDate(bad)) << bad;
}

} // namespace
} // namespace lvk9::files
