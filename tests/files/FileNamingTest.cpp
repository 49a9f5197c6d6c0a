/*
 * Pins the naming rules: the dated default name of a one-process file, appending the expected
 * extension, and the period suffix of a caption. It also covers choosing a file kind from the
 * extension or else from the size, the block number taken from a log character, and splitting the
 * dialog filter into caption and pattern pairs.
 */
#include "platform/Dialogs.h"
#include "files/FileNaming.h"

#include <gtest/gtest.h>

namespace lvk9::files {
namespace {

TEST(FileNaming, ProposedProcessName)
{
    // The two-digit year gets 20 in front, month and day are padded to two digits, and the last
    // argument is printed one higher: 16, 3, 5, 0 gives 2016.03.05-1.
    EXPECT_EQ(proposedProcessFileName(16, 3, 5, 0), "2016.03.05-1.lvk");
    EXPECT_EQ(proposedProcessFileName(9, 12, 31, 7), "2009.12.31-8.lvk");
}

TEST(FileNaming, ExpectedExtensionIsAppendedToTheWholeName)
{
    struct Case {
        const char* chosen;
        const char* extension;
        std::optional<std::string> proposed;
    };
    // A matching extension yields nullopt whatever its case. Any other ending gets the expected
    // extension appended to the whole name, even when that ending is another known extension. Dots
    // in folder names do not count.
    const Case cases[] = {
        {"/data/proc", ".lvk", "/data/proc.lvk"},
        {"/data/proc.txt", ".lvk", "/data/proc.txt.lvk"},
        {"/data/proc.lvka", ".lvk", "/data/proc.lvka.lvk"},
        {"/data/proc.lvk", ".lvk", std::nullopt},
        {"/data/PROC.LvK", ".lvk", std::nullopt},
        {"/data.d/all", ".lvka", "/data.d/all.lvka"},
        {"C:\\data.d\\all", ".lvka", "C:\\data.d\\all.lvka"},
        {"/data/all.lvk", ".lvka", "/data/all.lvk.lvka"},
        {"/data/ALL.LVKA", ".lvka", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withExpectedExtension(c.chosen, c.extension), c.proposed) << c.chosen;
}

TEST(FileNaming, PeriodSuffix)
{
    struct Case {
        std::uint16_t period;
        const char* text;
    };
    // Below 60 s the suffix shows seconds. Below 3600 s it shows whole minutes rounded down, so 90
    // gives 1 and 3599 gives 59. From 3600 s on it shows whole hours, so 64800 gives 18.
    const Case cases[] = {
        {1, ", период - 1 сек"},
        {59, ", период - 59 сек"},
        {60, ", период - 1 мин"},
        {90, ", период - 1 мин"},
        {3599, ", период - 59 мин"},
        {3600, ", период - 1 час"},
        {7200, ", период - 2 час"},
        {64800, ", период - 18 час"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(periodSuffix(c.period), c.text) << c.period;
}

TEST(FileNaming, KindByExtensionThenBySize)
{
    struct Case {
        const char* path;
        std::uintmax_t size;
        FileKind kind;
    };
    // A known extension wins whatever the size. Otherwise exactly 34816 bytes means all processes,
    // under 4096 bytes means one process, and anything else is unknown. Only the extension of the
    // last path part counts, so dir.lvk/noext falls back to its size.
    const Case cases[] = {
        {"a.lvk", 34816, FileKind::Process},
        {"a.LVK", 100000, FileKind::Process},
        {"a.lvka", 10, FileKind::AllProcesses},
        {"a.LvKa", 34816, FileKind::AllProcesses},
        {"a.bin", 34816, FileKind::AllProcesses},
        {"a.bin", 5000, FileKind::Unknown},
        {"a.bin", 34817, FileKind::Unknown},
        {"a.bin", 4096, FileKind::Unknown},
        {"a.bin", 4095, FileKind::Process},
        {"noext", 50, FileKind::Process},
        {"dir.lvk/noext", 5000, FileKind::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideFileKind(c.path, c.size), c.kind) << c.path << " " << c.size;
}

TEST(FileNaming, BlockFromLogImage)
{
    // Digits and uppercase A..F give their hexadecimal value; lowercase letters and every other
    // byte give block 1.
    const std::pair<std::uint8_t, int> cases[] = {
        {'0', 0}, {'9', 9}, {'A', 10}, {'B', 11}, {'F', 15},
        {'a', 1}, {'G', 1}, {'/', 1}, {':', 1}, {0x00, 1}, {0xFF, 1},
    };
    for (const auto& [c, block] : cases)
        EXPECT_EQ(blockFromLogImage(c), block) << int(c);
}

TEST(FileNaming, DialogFilterSplitsIntoItems)
{
    const auto items = platform::splitFileFilter(kFileFilter);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].caption, "Один процесс (*.LVK)");
    EXPECT_EQ(items[0].patterns, "*.lvk");
    EXPECT_EQ(items[1].caption, "Все процессы (*.LVKA)");
    EXPECT_EQ(items[1].patterns, "*.lvka");
    EXPECT_EQ(items[2].caption, "Все файлы (*.*)");
    EXPECT_EQ(items[2].patterns, "*.*");
    // A caption with no pattern after it is dropped rather than kept as a half item.
    EXPECT_EQ(platform::splitFileFilter("A|*.a|dangling").size(), 1u);
}

} // namespace
} // namespace lvk9::files
