/*
 * Reads or writes the heat-treatment programme of one chamber of one block. runProgramme parses
 * its own arguments. For a write, it parses the whole programme text before any port is opened. It
 * then resolves the program folder, builds a ProgramModel on a ConsoleHost and exchanges one
 * record over the opened line. exchangeFailure maps exchange outcomes to exit statuses. An
 * interrupt reaches the exchange only through the host's pump, which cancels the model.
 */
#include "cli/ProgrammeCommand.h"

#include "cli/CliOptions.h"
#include "cli/CliPort.h"
#include "cli/Commands.h"
#include "cli/ConsoleHost.h"
#include "cli/ExitCodes.h"
#include "cli/SystemText.h"

#include "app/ProgramModel.h"
#include "app/ProgrammeCommands.h"
#include "files/FileIo.h"
#include "log/LogFolder.h"
#include "programming/ProgrammeForm.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace lvk9::cli {
namespace {

constexpr const char* kPrefix = "lvk9-cli: ";

// Options of the programme command, parsed separately from CliOptions. A block of -1 and a chamber
// of 0 mean the option was not given.
struct ProgrammeOptions {
    bool write = false;
    std::optional<int> com;
    std::string device;
    int block = -1;
    int chamber = 0;  // 1..8
    std::optional<std::string> file;
    std::optional<std::string> programDir;
};

std::optional<int> parseNumber(std::string_view s)
{
    // At most six digits, so the value cannot overflow an int. For example, 0042 gives 42, while
    // -1 and 1e3 are refused.
    if (s.empty() || s.size() > 6)
        return std::nullopt;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The reason, or nothing when the options are complete.
std::optional<std::string> parse(std::span<const std::string_view> args, ProgrammeOptions& o)
{
    // The first word chooses read or write, and the options follow it.
    if (args.empty() || (args[0] != "read" && args[0] != "write"))
        return "programme needs read or write";
    o.write = args[0] == "write";
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Every option takes a value, so a final option without one fails here.
        if (i + 1 >= args.size())
            return "unknown option or missing value: " + std::string(arg);
        const std::string_view value = args[++i];
        if (arg == "--com") {
            const auto n = parseNumber(value);
            if (!n || *n < 1 || *n > 255)
                return "--com takes a port number 1..255";
            o.com = *n;
        } else if (arg == "--device") {
            o.device = std::string(value);
        } else if (arg == "--block") {
            const auto b = parseBlockNumber(value);
            if (!b)
                return "--block takes 0..15 or 0..F";
            o.block = *b;
        } else if (arg == "--chamber") {
            const auto k = parseNumber(value);
            if (!k || *k < 1 || *k > 8)
                return "--chamber takes 1..8";
            o.chamber = *k;
        } else if (arg == "--file" && o.write) {
            o.file = std::string(value);
        } else if (arg == "--program-dir") {
            o.programDir = std::string(value);
        } else {
            return "unknown option " + std::string(arg);
        }
    }
    // Exactly one of --com and --device must be given; both or neither fail here.
    if (o.com.has_value() == !o.device.empty())
        return "give one of --com N and --device PATH";
    if (o.block < 0)
        return "--block is required";
    if (o.chamber == 0)
        return "--chamber is required";
    if (o.write && !o.file)
        return "programme write needs --file F (- for standard input)";
    return std::nullopt;
}

std::string portName(const ProgrammeOptions& o)
{
    return cli::portName(o.com, o.device);
}

// Writes the message for each failed outcome and returns its status. Every failure except
// Cancelled exits with kExitNoReply.
int exchangeFailure(std::ostream& err, programming::ProgrammeOutcome outcome, const ProgrammeOptions& o)
{
    using programming::ProgrammeOutcome;
    const std::string where = "block " + std::to_string(o.block) + " chamber " + std::to_string(o.chamber);
    switch (outcome) {
    case ProgrammeOutcome::Done:
        return kExitOk;
    case ProgrammeOutcome::NoLink:
        return failWith(err, kExitNoReply, "no reply from " + where);
    case ProgrammeOutcome::BadChecksum:
        return failWith(err, kExitNoReply, "the reply of " + where + " was damaged (checksum)");
    case ProgrammeOutcome::WriteError:
        return failWith(err, kExitNoReply, "nothing written: " + portName(o) + " did not take the record");
    case ProgrammeOutcome::NotConfirmed:
        return failWith(err, kExitNoReply, "no confirmation from " + where);
    case ProgrammeOutcome::Cancelled:
        return failWith(err, kExitInterrupted, "interrupted");
    case ProgrammeOutcome::LineBusy:
        break;
    }
    // LineBusy, and any value outside the listed cases, are reported as a busy line.
    return failWith(err, kExitNoReply, "the line is busy");
}

} // namespace

int runProgramme(std::span<const std::string_view> args, std::istream& in, std::ostream& out, std::ostream& err,
    std::function<bool()> interrupted)
{
    ProgrammeOptions o;
    // A parse error prints the reason and the usage hint, then exits with kExitUsage before any
    // file or port is touched.
    if (const auto reason = parse(args, o)) {
        err << kPrefix << *reason << "\n(lvk9-cli --help shows the usage)\n";
        return kExitUsage;
    }

    // The file is checked whole before anything goes on the line.
    programming::ParamBlock params;
    if (o.write) {
        std::string text;
        if (*o.file == "-") {
            // A file name of - reads standard input to its end.
            text.assign(std::istreambuf_iterator<char>(in), {});
        } else {
            std::ifstream file(files::pathFromUtf8(*o.file), std::ios::binary);
            if (!file)
                return failWith(err, kExitFileNotReadable, "cannot read " + *o.file);
            text.assign(std::istreambuf_iterator<char>(file), {});
        }
        // The whole text is parsed here, so a bad line exits with kExitUsage and nothing is sent.
        const programming::FormResult form = programming::parseProgramme(text);
        if (!form.params)
            return failWith(err, kExitUsage, form.error->message + "; nothing sent");
        params = *form.params;
    }

    // resolveProgramDir takes CliOptions, so only the folder option is copied into an otherwise
    // empty set.
    CliOptions dirOptions;
    dirOptions.programDir = o.programDir;
    const auto dir = resolveProgramDir(dirOptions);
    if (!dir)
        return failWith(err, kExitUsage, "the program folder is unknown; give --program-dir");

    ConsoleHost host(err, false);
    platform::SteadyClock clock;
    try {
        app::ModelConfig config;
        config.programDir = log::pathToUtf8(*dir);
        config.decimalSeparator = localeDecimalSeparator();
        app::ProgramModel model(std::move(config), host, clock);
        app::Line& line = model.line();
        if (const auto failed = openNamedPort(line, o.com, o.device, err))
            return *failed;
        host.setOnPump([&] {
            if (interrupted && interrupted())
                model.cancel();
        });
        // Chambers are given as 1..8 on the command line and passed as 0..7 to the exchange.
        const int chamber = o.chamber - 1;
        if (!o.write) {
            // A read that returns no params reports its outcome. On success, the programme is
            // printed in the same key=value form that a write takes.
            const programming::ReadResult r = app::readProgramme(line, o.block, chamber);
            if (!r.params)
                return exchangeFailure(err, r.outcome, o);
            out << programming::formatProgramme(*r.params);
            return kExitOk;
        }
        // Sends the params parsed above. Anything other than Done is reported through
        // exchangeFailure.
        const programming::ProgrammeOutcome outcome = app::writeProgramme(line, o.block, chamber, params);
        if (outcome != programming::ProgrammeOutcome::Done)
            return exchangeFailure(err, outcome, o);
        // The block confirmed the record as it went out (the start's second as 0).
        out << programming::formatProgramme(params);
        return kExitOk;
    } catch (const std::exception& e) {
        return failWith(err, kExitNoReply, std::string("serial port failure: ") + e.what());
    }
}

// Usage lines of the programme command, including the key=value format a write takes and the exit
// statuses of a write.
std::string programmeUsageText()
{
    return R"(
  lvk9-cli programme read (--com N | --device PATH) --block B --chamber K [--program-dir DIR]
  lvk9-cli programme write (--com N | --device PATH) --block B --chamber K --file F
                           [--program-dir DIR]

programme Reads the heat-treatment programme of chamber K (1..8) of block B and prints it as
          key=value lines, or writes one given in that form (F, or - for standard input):
            t1=04:00  t2=04:00  t3=10:00  t4=04:00   (hours:minutes)
            T1=20  T3=80                             (whole °C, 0..125)
            start=2011-03-17 08:00
            periodicity=once|daily|continuous|weekdays
            weekdays=Mon,Tue,Wed,Thu,Fri,Sat,Sun     (the ticked days; may be empty)
            heating=0..5  cooling=linear|parabola  heating-in-cooling=0|1
            hysteresis=0.1..5.0  period=1..59 sec|min|hour
          one per line, each key once. A write checks the whole file first: a value out of
          range or a line that does not parse exits with 2 and sends nothing. On success it
          prints the programme the block confirmed. No reply or no confirmation exits with 5.
)";
}

} // namespace lvk9::cli
