/*
 * Parses and runs "archive list": parseArchiveOptions turns the arguments after "archive" into a
 * files::ArchiveQuery and an optional program folder, and runArchive resolves that folder and
 * prints one tab-separated line for each process that files::listArchive returns, in the order it
 * returns them. Parsing stops at the first bad argument or at --help. It then returns what was
 * filled in so far, either with ok false and a one-line message or with help set. The exit status
 * is kExitUsage for bad arguments or an unknown program folder, else kExitOk.
 */
#include "cli/ArchiveCommand.h"

#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "log/LogFolder.h"

namespace lvk9::cli {

ArchiveParse parseArchiveOptions(std::span<const std::string_view> args)
{
    ArchiveParse r;
    ArchiveOptions& o = r.options;
    // Sets ok to false and returns a copy of r, so every error is a single return statement.
    auto fail = [&r](std::string message) {
        r.ok = false;
        r.message = std::move(message);
        return r;
    };
    if (args.empty())
        return fail("archive needs a subcommand: list");
    // --help is also honoured later, but only where an option name is expected; if it sits in a
    // value's place it is taken as that value.
    if (args[0] == "--help" || args[0] == "-h") {
        o.help = true;
        return r;
    }
    if (args[0] != "list")
        return fail("unknown archive subcommand: " + std::string(args[0]));

    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // v peeks at the next argument without consuming it; since every option here takes a
        // value, the ++i at the end of the loop skips it, e.g. ["list", "--block", "3"] reads
        // "--block" at i = 1 and goes on from i = 3.
        const std::optional<std::string_view> v =
            i + 1 < args.size() ? std::optional<std::string_view>(args[i + 1]) : std::nullopt;
        auto invalid = [&] { return fail("invalid or missing value for " + std::string(arg)); };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return r;
        }
        if (arg == "--block") {
            const auto n = v ? parseBlockNumber(*v) : std::nullopt;
            if (!n)
                return invalid();
            o.query.block = *n;
        } else if (arg == "--firm") {
            if (!v)
                return invalid();
            // A firm name for which log::firmFolderName gives nothing is rejected here, before any
            // listing is done.
            if (!log::firmFolderName(*v))
                return fail("no folder can carry the firm name " + std::string(*v));
            o.query.firm = std::string(*v);
        } else if (arg == "--from" || arg == "--to") {
            // The same date parser serves both bounds, and the option's name picks which field of
            // the query it fills.
            const auto date = v ? files::parseCalendarDate(*v) : std::nullopt;
            if (!date)
                return invalid();
            (arg == "--from" ? o.query.from : o.query.to) = *date;
        } else if (arg == "--program-dir") {
            // An empty folder name is rejected rather than left for the folder lookup.
            if (!v || v->empty())
                return invalid();
            o.programDir = std::string(*v);
        } else {
            return fail("unexpected argument: " + std::string(arg));
        }
        ++i;
    }
    return r;
}

std::string archiveUsageText()
{
    return R"(
  lvk9-cli archive list [--block B] [--firm NAME] [--from DATE] [--to DATE]
                        [--program-dir DIR]

archive list  Every process kept in DIR/Archive, oldest start first, one line each:
            FILE<TAB>channel<TAB>C<TAB>process<TAB>K<TAB>CAPTION
          A process seen in several downloads is listed once, at the first file that
          holds it; `lvk9-cli report FILE --channel C --process K --pdf OUT.pdf`
          prints it.
  --block B       only block B (0..15 or 0..F)
  --firm NAME     only this firm's downloads ("" for those kept without a firm);
                  default: every firm
  --from DATE     only processes started on DATE (YYYY-MM-DD) or later
  --to DATE       only processes started on DATE or earlier
)";
}

int runArchive(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    const ArchiveParse parsed = parseArchiveOptions(args);
    if (!parsed.ok) {
        err << "lvk9-cli: " << parsed.message << "\n(lvk9-cli --help shows the usage)\n";
        return kExitUsage;
    }
    if (parsed.options.help) {
        out << archiveUsageText();
        return kExitOk;
    }
    // resolveProgramDir takes a whole CliOptions; only programDir is filled in, and the other
    // fields keep their defaults.
    CliOptions where;
    where.programDir = parsed.options.programDir;
    const auto dir = resolveProgramDir(where);
    if (!dir) {
        err << "lvk9-cli: the program folder is unknown; give --program-dir\n";
        return kExitUsage;
    }
    for (const files::ArchivedProcess& p : files::listArchive(*dir, parsed.options.query)) {
        out << log::pathToUtf8(p.file) << "\tchannel\t" << p.channel << "\tprocess\t" << p.process
            << '\t' << p.caption << '\n';
    }
    return kExitOk;
}

} // namespace lvk9::cli
