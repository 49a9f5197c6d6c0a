/*
 * Parses the lvk9-cli command line into CliOptions. parseCliOptions picks the command from the
 * first argument and hands "journal" to parseJournalOptions. For download, dump and report it
 * walks the remaining arguments, accepting each option only for the commands that use it, and then
 * checks the options each command requires. Counts go through parseCount and block numbers through
 * parseBlockNumber. Any error returns at once with ok false and a one-line message; usageText is
 * the help text.
 */
#include "cli/CliOptions.h"

#include <charconv>
#include <limits>

namespace lvk9::cli {
namespace {

// The highest block number, 15 or F.
constexpr int kLastBlock = 15;

// The whole text must be a decimal int of at least minimum: "12x" stops early, "+3" and " 3" fail
// from_chars, a value too large for an int sets ec, and "-1" with minimum 0 falls below the
// minimum; each of these gives nullopt.
std::optional<int> parseCount(std::string_view text, int minimum)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < minimum)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> parseBlockNumber(std::string_view text)
{
    // One letter A..F in either case gives 10..15; anything else must be a decimal count of at
    // most 15, e.g. "b" gives 11, "15" gives 15, "16" is rejected and "0F" fails in parseCount.
    if (text.size() == 1) {
        const char c = text[0];
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
    }
    const auto value = parseCount(text, 0);
    if (!value || *value > kLastBlock)
        return std::nullopt;
    return value;
}

ParseResult parseCliOptions(std::span<const std::string_view> args)
{
    ParseResult r;
    CliOptions& o = r.options;
    auto fail = [&r](std::string message) {
        r.ok = false;
        r.message = std::move(message);
        return r;
    };

    // --help anywhere wins before any other check, even in the place of a value (report F
    // --comment --help shows the usage) or after an unknown command.
    for (std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            o.command = Command::Help;
            return r;
        }
    }
    if (args.empty())
        return fail("no command given");
    const std::string_view command = args[0];
    // --version counts only when it is the only argument.
    if (command == "--version" && args.size() == 1) {
        o.command = Command::Version;
        return r;
    }
    // Everything after "journal" goes to its own parser; none of the checks below apply to it.
    if (command == "journal")
        return parseJournalOptions(args.subspan(1));
    if (command == "download")
        o.command = Command::Download;
    else if (command == "dump")
        o.command = Command::Dump;
    else if (command == "report")
        o.command = Command::Report;
    else
        return fail("unknown command: " + std::string(command));

    const bool download = o.command == Command::Download;
    const bool report = o.command == Command::Report;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Consumes the next argument by advancing i, so the loop goes on after it; it gives
        // nullopt at the end, and it takes the next argument even when it starts with "-", e.g.
        // "--out --overwrite" sets out to "--overwrite".
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        auto invalid = [&] { return fail("invalid or missing value for " + std::string(arg)); };

        if (arg == "--program-dir") {
            const auto v = value();
            if (!v || v->empty())
                return invalid();
            o.programDir = std::string(*v);
        } else if (download && arg == "--com") {
            const auto v = value();
            const auto n = v ? parseCount(*v, 1) : std::nullopt;
            if (!n)
                return invalid();
            o.com = *n;
        } else if (download && arg == "--device") {
            const auto v = value();
            if (!v || v->empty())
                return invalid();
            o.device = std::string(*v);
        } else if (download && arg == "--block") {
            const auto v = value();
            const auto n = v ? parseBlockNumber(*v) : std::nullopt;
            if (!n)
                return invalid();
            o.block = *n;
        } else if (download && arg == "--out") {
            const auto v = value();
            if (!v || v->empty())
                return invalid();
            o.out = std::string(*v);
        } else if (report && arg == "--channel") {
            const auto v = value();
            const auto n = v ? parseCount(*v, 1) : std::nullopt;
            // Channels are counted from 1, so 1..8 is accepted and 0 is already rejected by
            // parseCount.
            if (!n || *n > 8)
                return invalid();
            o.channel = *n;
        } else if (report && arg == "--process") {
            const auto v = value();
            const auto n = v ? parseCount(*v, 0) : std::nullopt;
            if (!n)
                return invalid();
            o.process = *n;
        } else if (report && arg == "--comment") {
            const auto v = value();
            if (!v)
                return invalid();
            o.comment = std::string(*v);
        } else if (report && arg == "--pdf") {
            const auto v = value();
            if (!v || v->empty())
                return invalid();
            o.pdf = std::string(*v);
        } else if ((download || report) && arg == "--firm") {
            const auto v = value();
            if (!v)
                return invalid();
            o.firm = std::string(*v);
        } else if (download && arg == "--attempts") {
            const auto v = value();
            const auto n = v ? parseCount(*v, 0) : std::nullopt;
            if (!n)
                return invalid();
            o.attempts = *n;
        } else if (download && arg == "--overwrite") {
            o.overwrite = true;
        } else if (o.command == Command::Dump && arg == "--csv") {
            o.csv = true;
        } else if (o.command == Command::Dump && arg == "--cool-mode") {
            const auto v = value();
            // Only the exact texts "0" and "1" are accepted.
            if (!v || (*v != "0" && *v != "1"))
                return invalid();
            o.coolMode = *v == "1";
        } else if (!download && !arg.starts_with("-") && o.file.empty()) {
            o.file = std::string(arg);
        } else {
            return fail("unexpected argument: " + std::string(arg));
        }
    }

    if (download) {
        // Both sides are equal exactly when both ports or neither are given, e.g. --com 3 --device
        // /dev/ttyS0 gives true == true and fails.
        if (o.com.has_value() == !o.device.empty())
            return fail("download needs exactly one of --com N and --device PATH");
        // block keeps its default of -1 when --block is not given.
        if (o.block < 0)
            return fail("download needs --block B");
        if (o.out.empty())
            return fail("download needs --out FILE");
    } else if (o.file.empty()) {
        // dump and report both need FILE; report additionally needs --pdf, which is checked only
        // once a file is present.
        return fail(std::string(report ? "report" : "dump") + " needs a FILE");
    } else if (report && o.pdf.empty()) {
        return fail("report needs --pdf OUT.pdf");
    }
    return r;
}

std::string usageText()
{
    return R"(usage:
  lvk9-cli download (--com N | --device PATH) --block B --out FILE.lvka
                    [--program-dir DIR] [--firm NAME] [--attempts N] [--overwrite]
  lvk9-cli dump FILE [--csv] [--cool-mode 0|1] [--program-dir DIR]
  lvk9-cli report FILE [--channel C] [--process K] [--comment TEXT] [--firm NAME]
                  [--program-dir DIR] --pdf OUT.pdf
  lvk9-cli journal --block B --from YYYY-MM-DD --to YYYY-MM-DD [--firm NAME]
                   [--program-dir DIR] [--pdf OUT.pdf]
  lvk9-cli --help | --version

download  Downloads the recordings and the steam-curing log of block B (0..15 or 0..F)
          as "Считать" does, writes them to FILE (an all-processes file, replaced when it
          exists), merges the log into DIR/Log/<firm>/<block> and keeps the download in
          DIR/Archive/<firm>/<block> unless the setting Archive is 0 (see archive list).
  --com N         the port COM<N> of DIR's port map (DIR/ports/COM<N> or a system port)
  --device PATH   this serial device instead
  --program-dir   the program folder (default: $LVK9_PROGRAM_DIR, else the folder of
                  lvk9-cli, or the window's data folder $XDG_DATA_HOME/lvk9 or
                  ~/.local/share/lvk9 when that folder is not writable); its LVK-9.ini
                  gives the firm name the main window shows
  --firm NAME     the firm name of the log folder instead ("" for none)
  --attempts N    give up after N attempts (default 0: never, like the window)
  --overwrite     replace stored log values that differ from the downloaded ones
                  (without it such a conflict stores nothing)

dump      Prints every process of FILE (.lvk, .lvka, or told by its size) as the tables
          show it: for each channel and process a line
            channel<TAB>C<TAB>process<TAB>K<TAB>CAPTION
          then ROW<TAB>DATE<TAB>TIME<TAB>TEMPERATURE<TAB>SETPOINT per row and an empty
          line. Numbers use the decimal separator of LC_NUMERIC.
  --csv           comma-separated values with a header line instead
  --cool-mode     parabolic cooling of old (layout A) processes; default: the setting
                  CoolMode54321 of --program-dir's LVK-9.ini, else 1

report    Writes the process report of "Печать отчета" for process K of channel C of FILE
          (.lvk or .lvka) to OUT.pdf, without a display. The title follows the header
          options, the firm name and the chamber names of DIR's LVK-9.ini as the main window
          shows them. Default: the newest process of the first channel that has one, and no
          comment. Needs lvk9-report beside lvk9-cli.
  --channel C     channel 1..8
  --process K     the process as dump numbers it (0 is the oldest)
  --comment TEXT  the comment line of the title
  --firm NAME     this firm name instead of the settings' one

journal   The steam-curing journal of block B for the journal dates from --from up to,
          not including, --to (a page per date: 8:00 of it to 7:00 of the next day), from
          DIR/Log/<firm>/<block>. The chamber names and the texts of the journal dialog come
          from DIR's LVK-9.ini. Without --pdf, per date a line date<TAB>DD.MM.YYYY, then
          CHAMBER<TAB>PROGRAMME<TAB>START<TAB>T8 .. T23<TAB>T0 .. T7 per chamber and an
          empty line; with --pdf the journal's pages (needs lvk9-report beside lvk9-cli).
  --firm NAME     this firm name instead of the settings' one ("" for none)

Exit status: 0 success, 2 usage, 3 no port, 4 port busy, 5 no reply after the attempts,
6 journal not received, 7 journal not stored (a conflict names its first hour),
8 file not written (a downloaded log is merged all the same; the message says whether),
9 file not readable, 10 interrupted (Ctrl+C or SIGTERM stop the download as "Отмена"
does, also while the log is awaited), 11 no such channel or process in FILE,
12 lvk9-report missing, 13 the download could not be archived (the journal and FILE are
stored all the same; a failure of either has its own status first).
)";
}

} // namespace lvk9::cli
