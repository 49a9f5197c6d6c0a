/*
 * Checks how parseCliOptions reads the journal command: block, the from/to period, firm, program
 * folder and PDF path. It also checks that bad input is refused with a message on a single line.
 * parseJournal puts "journal" in front of each argument list.
 */
#include "cli/CliOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace lvk9::cli::test {
namespace {

ParseResult parseJournal(std::vector<std::string_view> args)
{
    // The list is a by-value copy, so the command can be put in front without changing the
    // caller's data.
    args.insert(args.begin(), "journal");
    return parseCliOptions(args);
}

TEST(JournalOptions, ThePeriodTheBlockAndTheRest)
{
    // Lower-case "b" gives block 11, a period may cross the year end, and an empty --firm is kept
    // as an empty string.
    const auto r = parseJournal({"--block", "b", "--from", "2016-12-31", "--to", "2017-01-01", "--firm", "",
        "--program-dir", "/p", "--pdf", "j.pdf"});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.options.command, Command::Journal);
    EXPECT_EQ(r.options.block, 11);
    EXPECT_EQ(r.options.from, "2016-12-31");
    EXPECT_EQ(r.options.to, "2017-01-01");
    EXPECT_EQ(r.options.firm, std::optional<std::string>(""));
    EXPECT_EQ(r.options.programDir, std::optional<std::string>("/p"));
    EXPECT_EQ(r.options.pdf, "j.pdf");
    const auto plain = parseJournal({"--from", "2017-03-01", "--to", "2017-03-02", "--block", "0"});
    ASSERT_TRUE(plain.ok) << plain.message;
    EXPECT_FALSE(plain.options.firm.has_value());
    EXPECT_TRUE(plain.options.pdf.empty());
}

TEST(JournalOptions, RefusedWithOneLineReasons)
{
    // The refusals also cover a reversed period, an unpadded date, block 16, an empty PDF path, an
    // option of another command, and --to left without its value.
    const std::vector<std::vector<std::string_view>> refused = {
        {"--from", "2017-03-01", "--to", "2017-03-02"},                       // no block
        {"--block", "1", "--to", "2017-03-02"},                               // no start
        {"--block", "1", "--from", "2017-03-02", "--to", "2017-03-02"},       // no journal date
        {"--block", "1", "--from", "2017-03-03", "--to", "2017-03-02"},
        {"--block", "1", "--from", "2017-02-29", "--to", "2017-03-02"},       // no such day
        {"--block", "1", "--from", "1999-12-31", "--to", "2000-01-02"},       // before the files
        {"--block", "1", "--from", "2017-3-1", "--to", "2017-03-02"},
        {"--block", "16", "--from", "2017-03-01", "--to", "2017-03-02"},
        {"--block", "1", "--from", "2017-03-01", "--to", "2017-03-02", "--pdf", ""},
        {"--block", "1", "--from", "2017-03-01", "--to", "2017-03-02", "--csv"},
        {"--block", "1", "--from", "2017-03-01", "--to"},
    };
    for (const auto& args : refused) {
        const auto r = parseJournal(args);
        // Messages are not fixed here, so the first argument and the list length identify a
        // failing case.
        EXPECT_FALSE(r.ok) << args.front() << " " << args.size();
        // Only checks that the reason fits on one line.
        EXPECT_EQ(r.message.find('\n'), std::string::npos);
    }
}

} // namespace
} // namespace lvk9::cli::test
