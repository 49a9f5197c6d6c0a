/*
 * Exercises the lvk9-cli argument parser: parseBlockNumber on single block numbers, and
 * parseCliOptions turning an argument list into a ParseResult whose ok flag, message and
 * CliOptions fields are checked. The local parse helper only forwards its list. The tests cover
 * full download, dump and report commands, the fields left unset as empty optionals when an option
 * is omitted, help and version taking over any command line, and a table of refused inputs, each
 * matched against its exact one-line reason.
 */
#include "cli/CliOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace lvk9::cli::test {
namespace {

// Takes the vector by value so that each test can pass a brace list of string literals directly.
ParseResult parse(std::vector<std::string_view> args)
{
    return parseCliOptions(args);
}

TEST(CliOptions, BlockNumbersInDecimalOrAsOneHexDigit)
{
    // Only decimal 0..15 or one hex digit in either case is accepted; "A" and "10" both give 10.
    // Everything else gives nullopt: 16, a sign, a 0x prefix, trailing space, the empty string and
    // two hex digits such as "AB".
    const std::vector<std::pair<std::string_view, std::optional<int>>> cases = {
        {"0", 0}, {"9", 9}, {"10", 10}, {"15", 15}, {"A", 10}, {"f", 15}, {"F", 15},
        {"16", std::nullopt}, {"-1", std::nullopt}, {"G", std::nullopt}, {"", std::nullopt},
        {"0x1", std::nullopt}, {"1 ", std::nullopt}, {"AB", std::nullopt},
    };
    // The text is quoted in the failure message so that the empty and trailing-space cases can be
    // told apart.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseBlockNumber(text), expected) << "'" << text << "'";
}

TEST(CliOptions, Download)
{
    // Block "B" parses to 11. An empty --firm is stored as an empty string, not left unset.
    const auto r = parse({"download", "--com", "3", "--block", "B", "--out", "x.lvka", "--program-dir", "/p",
        "--firm", "", "--attempts", "4", "--overwrite"});
    ASSERT_TRUE(r.ok) << r.message;
    const CliOptions& o = r.options;
    EXPECT_EQ(o.command, Command::Download);
    EXPECT_EQ(o.com, 3);
    EXPECT_TRUE(o.device.empty());
    EXPECT_EQ(o.block, 11);
    EXPECT_EQ(o.out, "x.lvka");
    EXPECT_EQ(o.programDir, "/p");
    EXPECT_EQ(o.firm, "") << "an empty firm name is a choice: no firm folder";
    EXPECT_EQ(o.attempts, 4);
    EXPECT_TRUE(o.overwrite);

    // Chooses the port by device path instead of a COM number, and omits --firm and --attempts so
    // that their defaults can be checked.
    const auto d = parse({"download", "--device", "/dev/pts/4", "--block", "0", "--out", "y"});
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.options.device, "/dev/pts/4");
    EXPECT_FALSE(d.options.firm.has_value());
    EXPECT_EQ(d.options.attempts, 0) << "unbounded by default";
}

TEST(CliOptions, Dump)
{
    // The option may come before the positional file. --cool-mode 0 stores false, and leaving the
    // flag out leaves the optional empty.
    const auto r = parse({"dump", "--csv", "a.lvk", "--cool-mode", "0"});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.options.command, Command::Dump);
    EXPECT_EQ(r.options.file, "a.lvk");
    EXPECT_TRUE(r.options.csv);
    EXPECT_EQ(r.options.coolMode, false);
    EXPECT_FALSE(parse({"dump", "a.lvk"}).options.coolMode.has_value());
}

TEST(CliOptions, Report)
{
    // Channel 8 and process 0 are the accepted edges: the refusal table below rejects channel 0,
    // channel 9 and process -1.
    const auto r = parse({"report", "b.lvka", "--channel", "8", "--process", "0", "--comment", "",
        "--firm", "Цех 1", "--program-dir", "/p", "--pdf", "out.pdf"});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.options.command, Command::Report);
    EXPECT_EQ(r.options.file, "b.lvka");
    EXPECT_EQ(r.options.channel, 8);
    EXPECT_EQ(r.options.process, 0);
    EXPECT_EQ(r.options.comment, "");
    EXPECT_EQ(r.options.firm, "Цех 1");
    EXPECT_EQ(r.options.programDir, "/p");
    EXPECT_EQ(r.options.pdf, "out.pdf");

    // The defaults: first channel with a process, its newest, no comment, the settings' firm.
    const auto d = parse({"report", "--pdf", "o.pdf", "a.lvk"});
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_FALSE(d.options.channel.has_value());
    EXPECT_FALSE(d.options.process.has_value());
    EXPECT_FALSE(d.options.firm.has_value());
    EXPECT_TRUE(d.options.comment.empty());
}

TEST(CliOptions, HelpAndVersion)
{
    EXPECT_EQ(parse({"--help"}).options.command, Command::Help);
    // --help wins even when an unknown option comes before it, which would otherwise be refused.
    EXPECT_EQ(parse({"download", "--bogus", "--help"}).options.command, Command::Help);
    EXPECT_EQ(parse({"--version"}).options.command, Command::Version);
}

TEST(CliOptions, RefusedWithOneLineReasons)
{
    // Each argument list is paired with the exact reason. An option left at the end without its
    // value, such as a bare --out or --comment, is reported as an invalid or missing value, not as
    // a missing option. An option that belongs to another command is reported as an unexpected
    // argument.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
        {{}, "no command given"},
        {{"upload"}, "unknown command: upload"},
        {{"download", "--block", "1", "--out", "f"}, "download needs exactly one of --com N and --device PATH"},
        {{"download", "--com", "1", "--device", "/d", "--block", "1", "--out", "f"},
         "download needs exactly one of --com N and --device PATH"},
        {{"download", "--com", "1", "--out", "f"}, "download needs --block B"},
        {{"download", "--com", "1", "--block", "1"}, "download needs --out FILE"},
        {{"download", "--com", "0", "--block", "1", "--out", "f"}, "invalid or missing value for --com"},
        {{"download", "--com", "1", "--block", "16", "--out", "f"}, "invalid or missing value for --block"},
        {{"download", "--com", "1", "--block", "1", "--out"}, "invalid or missing value for --out"},
        {{"download", "--com", "1", "--block", "1", "--out", "f", "--attempts", "x"},
         "invalid or missing value for --attempts"},
        {{"download", "--com", "1", "--block", "1", "--out", "f", "--csv"}, "unexpected argument: --csv"},
        {{"dump"}, "dump needs a FILE"},
        {{"dump", "a", "b"}, "unexpected argument: b"},
        {{"dump", "a", "--cool-mode", "2"}, "invalid or missing value for --cool-mode"},
        {{"dump", "a", "--overwrite"}, "unexpected argument: --overwrite"},
        {{"dump", "a", "--pdf", "o.pdf"}, "unexpected argument: --pdf"},
        {{"report", "--pdf", "o.pdf"}, "report needs a FILE"},
        {{"report", "a.lvk"}, "report needs --pdf OUT.pdf"},
        {{"report", "a.lvk", "--pdf", ""}, "invalid or missing value for --pdf"},
        {{"report", "a.lvk", "--pdf", "o", "--channel", "0"}, "invalid or missing value for --channel"},
        {{"report", "a.lvk", "--pdf", "o", "--channel", "9"}, "invalid or missing value for --channel"},
        {{"report", "a.lvk", "--pdf", "o", "--process", "-1"}, "invalid or missing value for --process"},
        {{"report", "a.lvk", "--pdf", "o", "--comment"}, "invalid or missing value for --comment"},
        {{"report", "a.lvk", "--pdf", "o", "--csv"}, "unexpected argument: --csv"},
        {{"report", "a.lvk", "--pdf", "o", "--block", "1"}, "unexpected argument: --block"},
    };
    for (const auto& [args, message] : cases) {
        const auto r = parse(args);
        // Streaming the expected message makes a failure name its case even when ok is wrongly
        // true.
        EXPECT_FALSE(r.ok) << message;
        EXPECT_EQ(r.message, message);
    }
}

} // namespace
} // namespace lvk9::cli::test
