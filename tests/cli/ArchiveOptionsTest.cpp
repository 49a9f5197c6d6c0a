/*
 * Checks how the archive subcommand reads its arguments, using only the shown calls.
 * parseArchiveOptions turns the words after "archive" into an ArchiveParse: a success flag, a
 * message, and options holding a query and a program folder. runArchive is checked only by its
 * exit status and the text it writes to the two streams. Each bad argument must be refused with a
 * message that names that argument. Help goes to the output stream with status 0. A refusal goes
 * only to the error stream with status 2.
 */
#include "cli/ArchiveCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace lvk9::cli::test {
namespace {

ArchiveParse parse(std::vector<std::string_view> args)
{
    // Copies the brace list into a vector so each test can pass literal words straight to the
    // parser.
    return parseArchiveOptions(args);
}

TEST(ArchiveOptions, ListWithEveryFilter)
{
    // The block word "b" must come back as block 11, so the block is not read as a plain decimal
    // number.
    const auto r = parse({"list", "--block", "b", "--firm", "", "--from", "2025-03-01", "--to", "2025-03-31",
        "--program-dir", "/p"});
    ASSERT_TRUE(r.ok) << r.message;
    const files::ArchiveQuery& q = r.options.query;
    EXPECT_EQ(q.block, 11);
    EXPECT_EQ(q.firm, "") << "an empty firm name is a choice: the downloads kept without a firm";
    ASSERT_TRUE(q.from && q.to);
    EXPECT_EQ(q.from->day, 1);
    EXPECT_EQ(q.to->day, 31);
    EXPECT_EQ(r.options.programDir, "/p");

    const auto plain = parse({"list"});
    ASSERT_TRUE(plain.ok);
    // With no filters each part of the query stays unset, so "list" alone means the whole archive.
    EXPECT_FALSE(plain.options.query.block || plain.options.query.firm || plain.options.query.from
        || plain.options.query.to);
}

TEST(ArchiveOptions, WrongArgumentsNameTheirFault)
{
    // Each pair is the arguments and the exact message expected. Values that are present but wrong
    // must give the same message as missing ones: "16" for --block, a day-first date, and
    // 2025-02-29, which does not exist because 2025 is not a leap year.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
        {{}, "archive needs a subcommand: list"},
        {{"show"}, "unknown archive subcommand: show"},
        {{"list", "--block"}, "invalid or missing value for --block"},
        {{"list", "--block", "16"}, "invalid or missing value for --block"},
        {{"list", "--from", "1.3.2025"}, "invalid or missing value for --from"},
        {{"list", "--to", "2025-02-29"}, "invalid or missing value for --to"},
        {{"list", "--program-dir", ""}, "invalid or missing value for --program-dir"},
        {{"list", "--firm", "a/b"}, "no folder can carry the firm name a/b"},
        {{"list", "--out", "x"}, "unexpected argument: --out"},
    };
    for (const auto& [args, message] : cases) {
        const auto r = parse(args);
        EXPECT_FALSE(r.ok) << message;
        EXPECT_EQ(r.message, message);
    }
}

TEST(ArchiveOptions, UsageAndStatus)
{
    std::ostringstream out, err;
    const std::vector<std::string_view> help = {"list", "--help"};
    EXPECT_EQ(runArchive(help, out, err), 0);
    EXPECT_NE(out.str().find("lvk9-cli archive list"), std::string::npos);
    // Clears the output so the second run can be checked for writing nothing there.
    out.str("");
    const std::vector<std::string_view> wrong = {"list", "--block", "x"};
    EXPECT_EQ(runArchive(wrong, out, err), 2);
    EXPECT_TRUE(out.str().empty());
    // The refusal is prefixed with the program name and followed by a hint line on its own.
    EXPECT_EQ(err.str(), "lvk9-cli: invalid or missing value for --block\n(lvk9-cli --help shows the usage)\n");
}

} // namespace
} // namespace lvk9::cli::test
