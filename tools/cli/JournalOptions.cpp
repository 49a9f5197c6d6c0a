/*
 * Parses the journal command's arguments as option and value pairs into CliOptions. It then checks
 * that a block and both dates are given, that they lie within 2000 to 2099, and that --to is later
 * than --from. Any problem returns the result with ok set to false and a message.
 */
#include "cli/CliOptions.h"

#include "log/JournalDate.h"

namespace lvk9::cli {

ParseResult parseJournalOptions(std::span<const std::string_view> args)
{
    ParseResult r;
    CliOptions& o = r.options;
    o.command = Command::Journal;
    // fail sets the message and then returns a copy of r, so each error ends the parse at once.
    auto fail = [&r](std::string message) {
        r.ok = false;
        r.message = std::move(message);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A final option without a value gets an empty view and fails its own check.
        const bool hasValue = i + 1 < args.size();
        const std::string_view v = hasValue ? args[i + 1] : std::string_view();
        auto invalid = [&] { return fail("invalid or missing value for " + std::string(arg)); };
        if (arg == "--block") {
            const auto n = hasValue ? parseBlockNumber(v) : std::nullopt;
            if (!n)
                return invalid();
            o.block = *n;
        } else if (arg == "--from" || arg == "--to") {
            if (!hasValue || !log::parseIsoDate(v))
                return invalid();
            (arg == "--from" ? o.from : o.to) = std::string(v);
        } else if (arg == "--firm") {
            if (!hasValue)
                return invalid();
            o.firm = std::string(v);
        } else if (arg == "--program-dir" || arg == "--pdf") {
            if (!hasValue || v.empty())
                return invalid();
            if (arg == "--pdf")
                o.pdf = std::string(v);
            else
                o.programDir = std::string(v);
        } else {
            return fail("unexpected argument: " + std::string(arg));
        }
        // Skips the value just used; every accepted option takes exactly one value.
        ++i;
    }
    if (o.block < 0)
        return fail("journal needs --block B");
    if (o.from.empty() || o.to.empty())
        return fail("journal needs --from YYYY-MM-DD and --to YYYY-MM-DD");
    // Both parses succeed here, since each date was checked when it was read.
    const auto from = log::parseIsoDate(o.from);
    const auto to = log::parseIsoDate(o.to);
    if (from->year > 2099 || to->year > 2099)
        return fail("journal dates lie in the years 2000 to 2099");
    // Only --from needs the lower bound, because --to must be later than it anyway.
    if (*from < log::JournalDate{2000, 1, 1})
        return fail("journal dates lie in the years 2000 to 2099");
    // Equal dates are refused too: --from 2020-05-01 with --to 2020-05-01 fails.
    if (!(*from < *to))
        return fail("--to must be later than --from: the period ends before --to");
    return r;
}

} // namespace lvk9::cli
