/*
 * Turns the simulator's command-line arguments into SimOptions, then turns those options into a
 * LineConfig holding one BlockConfig per present block. parseSimOptions walks the arguments once,
 * and a later option overwrites what an earlier one set: --plain after --ack clears every
 * acknowledged flag, while --ack after --plain sets them again. Parsing stops at the first bad
 * argument. makeLineConfig reads every --load file first, then for each present block generates
 * its memory from the seed and the present time, and finally lays the loaded files over that
 * memory in command-line order.
 */
#include "block-sim/SimOptions.h"

#include "block-sim/AllProcessesFile.h"
#include "block-sim/MemoryGenerator.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace lvk9::sim {

namespace {

// Succeeds only if the whole text is a number of type T inside [lo, hi]. On failure value keeps
// its prior content, which matters where the target is a field of the options themselves.
template <typename T>
bool parseNumber(std::string_view text, T& value, T lo, T hi)
{
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < lo || v > hi)
        return false;
    value = v;
    return true;
}

// Lowercase a-f are raised to uppercase before the lookup, so "a" and "A" name the same block.
std::optional<int> blockDigit(char c)
{
    if (c >= 'a' && c <= 'f')
        c = static_cast<char>(c - 'a' + 'A');
    const auto block = blockFromCharacter(static_cast<std::uint8_t>(c));
    return block ? std::optional<int>(*block) : std::nullopt;
}

// "all", "0123456789ABCDEF" or "1,3,a": hexadecimal digits, commas and blanks between.
std::optional<std::array<bool, kBlockCount>> parseBlockList(std::string_view text)
{
    std::array<bool, kBlockCount> set{};
    if (text == "all") {
        set.fill(true);
        return set;
    }
    // any records that at least one block was named. Empty text, or text of only commas and
    // blanks, yields nullopt. A block named twice is simply set twice.
    bool any = false;
    for (char c : text) {
        if (c == ',' || c == ' ')
            continue;
        const auto block = blockDigit(c);
        if (!block)
            return std::nullopt;
        set[*block] = any = true;
    }
    return any ? std::optional(set) : std::nullopt;
}

// "P" or "P:N" with P a page 0..15.
bool parsePageArgument(std::string_view text, int& page, unsigned& extra, unsigned extraMax)
{
    // Without a colon, substr(0, npos) is the whole text. "3:500" gives page 3 and extra 500. "3:"
    // fails on the empty number. extra is written only when a colon is present, so it otherwise
    // keeps its default.
    const auto colon = text.find(':');
    if (!parseNumber(text.substr(0, colon), page, 0, kPageCount - 1))
        return false;
    // With extraMax 0 the range 1..0 is empty, so any ":N" part fails.
    return colon == std::string_view::npos || parseNumber(text.substr(colon + 1), extra, 1u, extraMax);
}

} // namespace

SimOptions::SimOptions()
{
    // By default every block is on the line and every block takes the faults.
    present.fill(true);
    faulty.fill(true);
    // Block 1 and the other odd blocks answer in the acknowledged variant, the even ones plain.
    for (std::size_t b = 0; b < kBlockCount; ++b)
        acknowledged[b] = b % 2 == 1;
}

std::string simUsage()
{
    return R"(usage: lvk9-sim [options]
Plays a line of LVK-9 blocks on a pseudo-terminal (or a serial device) and prints the
device path on the first line of its output.

  --blocks LIST        blocks on the line, e.g. 0123456789ABCDEF, "1,2,A" or all (default all)
  --seed N             seed of the generated memories (default 1)
  --now YYYY-MM-DDTHH:MM  the blocks' present time (default: a date derived from the seed)
  --load [B=]FILE      memories of an all-processes file (.lvka, 34816 bytes) for block B,
                       or for every block; repeatable
  --ack LIST           blocks answering a download in the acknowledged variant, the others
                       plain (default: the odd blocks 1,3,5,7,9,B,D,F)
  --plain              every block answers in the plain variant
  --fast               no pacing: replies go out at once after the answer delay
  --answer-delay MS    turnaround of a block before it answers (default 80)
  --com N --dir DIR    register the pseudo-terminal as DIR/ports/COM<N> while running
  --device PATH        use this serial device (19200 8N2) instead of a pseudo-terminal
  --trace FILE         write every byte both ways with its time and meaning to FILE
  --help               this text

Faults (pages 0..7 are the channel pages, 8..15 the log pages 0..7):
  --bad-page P         page P goes out with one wrong byte, the first time only
  --bad-page-always P  page P goes out with one wrong byte every time
  --stall P[:MS]       the first time, a pause of MS ms (default 3500) before page P
  --drop-bytes P[:N]   the first time, N bytes (default 1) of page P are lost
  --stop-after-channels  no log pages follow the channel pages
  --log-short-checksum log page 0 carries the checksum of its bytes 2..255 only
  --wrong-ack          a programme write is acknowledged with 0x5A instead of 0xA5
  --no-ack             a programme write is not acknowledged
  --short-programme N  a programme reply stops after N of its 27 bytes
  --bad-programme-checksum  a programme reply carries a wrong checksum
  --keep-sending       a download runs to its end whatever the host sends meanwhile
  --noise              the line never falls quiet: a noise byte every 2 ms, whatever
                       the blocks do (an unbiased RS-485 bus, a second talker)
  --fault-blocks LIST  the blocks the faults apply to (default all)
)";
}

ParseResult parseSimOptions(std::span<const std::string_view> args)
{
    ParseResult r;
    SimOptions& o = r.options;
    // Returns a copy of r marked failed. The options parsed up to that point travel along with the
    // message.
    auto fail = [&r](std::string message) {
        r.ok = false;
        r.message = std::move(message);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Consumes the next argument by advancing i, so the outer loop skips it. This returns
        // false when the option is the last argument.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string_view v;
        // Yields an empty string on success; on failure the message names the option.
        const auto needs = [&](bool parsed) { return parsed ? std::string() : "invalid or missing value for " + std::string(arg); };
        std::string error;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--blocks") {
            const auto set = value(v) ? parseBlockList(v) : std::nullopt;
            if (set)
                o.present = *set;
            error = needs(bool(set));
        } else if (arg == "--seed") {
            error = needs(value(v) && parseNumber<std::uint64_t>(v, o.seed, 0, UINT64_MAX));
        } else if (arg == "--now") {
            o.now = value(v) ? parsePlantTime(v) : std::nullopt;
            error = needs(bool(o.now));
        } else if (arg == "--load") {
            // The "B=FILE" form is recognised only when there are more than two characters and the
            // second is '='. For example, "a=x.lvka" gives block a and path "x.lvka", while "c="
            // alone is taken as a path. A first character that is not a block digit fails the
            // parse.
            bool ok = value(v) && !v.empty();
            if (ok) {
                LoadSpec spec{std::nullopt, std::string(v)};
                if (v.size() > 2 && v[1] == '=') {
                    spec.block = blockDigit(v[0]);
                    spec.path = std::string(v.substr(2));
                    ok = spec.block.has_value();
                }
                o.loads.push_back(spec);
            }
            error = needs(ok);
        } else if (arg == "--ack") {
            const auto set = value(v) ? parseBlockList(v) : std::nullopt;
            if (set)
                o.acknowledged = *set;
            error = needs(bool(set));
        } else if (arg == "--plain") {
            o.acknowledged.fill(false);
        } else if (arg == "--fast") {
            o.fast = true;
        } else if (arg == "--answer-delay") {
            error = needs(value(v) && parseNumber<std::uint32_t>(v, o.answerDelayMs, 0, 10'000));
        } else if (arg == "--com") {
            int n = 0;
            const bool ok = value(v) && parseNumber(v, n, 1, 255);
            if (ok)
                o.com = n;
            error = needs(ok);
        } else if (arg == "--dir") {
            error = needs(value(v) && !v.empty());
            o.dir = std::string(v);
        } else if (arg == "--device") {
            error = needs(value(v) && !v.empty());
            o.device = std::string(v);
        } else if (arg == "--trace") {
            error = needs(value(v) && !v.empty());
            o.tracePath = std::string(v);
        } else if (arg == "--bad-page" || arg == "--bad-page-always") {
            int page = 0;
            unsigned unused = 0;
            // Any colon is rejected up front, so only a bare page number is accepted.
            const bool ok = value(v) && v.find(':') == std::string_view::npos && parsePageArgument(v, page, unused, 0);
            if (ok) {
                o.faults.damagedPage = page;
                o.faults.damagedPageEveryTime = arg == "--bad-page-always";
            }
            error = needs(ok);
        } else if (arg == "--stall") {
            int page = 0;
            // MS is written straight into faults.stallMs within 1..600000; without ":MS" the field
            // keeps its default.
            const bool ok = value(v) && parsePageArgument(v, page, o.faults.stallMs, 600'000);
            if (ok)
                o.faults.stallPage = page;
            error = needs(ok);
        } else if (arg == "--drop-bytes") {
            int page = 0;
            const bool ok = value(v) && parsePageArgument(v, page, o.faults.dropCount, 4000);
            if (ok)
                o.faults.dropPage = page;
            error = needs(ok);
        } else if (arg == "--stop-after-channels") {
            o.faults.stopAfterChannels = true;
        } else if (arg == "--log-short-checksum") {
            o.faults.logPage0ShortChecksum = true;
        } else if (arg == "--wrong-ack") {
            o.faults.ack = AckFault::Wrong;
        } else if (arg == "--no-ack") {
            o.faults.ack = AckFault::Missing;
        } else if (arg == "--short-programme") {
            std::size_t n = 0;
            // At most 26, so the reply is always cut short of its 27 bytes.
            const bool ok = value(v) && parseNumber<std::size_t>(v, n, 0, 26);
            if (ok)
                o.faults.programmeReplyBytes = n;
            error = needs(ok);
        } else if (arg == "--bad-programme-checksum") {
            o.faults.programmeBadChecksum = true;
        } else if (arg == "--keep-sending") {
            o.faults.keepSending = true;
        } else if (arg == "--noise") {
            o.noise = true;
        } else if (arg == "--fault-blocks") {
            const auto set = value(v) ? parseBlockList(v) : std::nullopt;
            if (set)
                o.faulty = *set;
            error = needs(bool(set));
        } else {
            return fail("unknown option " + std::string(arg) + " (see --help)");
        }
        if (!error.empty())
            return fail(error);
    }
    // Both options or neither: has_value() and a non-empty dir must agree.
    if (o.com.has_value() != !o.dir.empty())
        return fail("--com and --dir go together");
    return r;
}

ConfigResult makeLineConfig(const SimOptions& o)
{
    ConfigResult r;
    r.config.paced = !o.fast;
    // Widened to 64 bits before the multiplication, so 80 ms becomes 80000 µs.
    r.config.answerDelayUs = std::uint64_t(o.answerDelayMs) * 1000;
    // Computed once, so every block shares the same present time. Without --now it follows from
    // the seed alone.
    const PlantSeconds now = o.now.value_or(defaultNow(o.seed));

    std::vector<std::pair<LoadSpec, std::vector<std::uint8_t>>> files;
    // All files are read before any block is built, so a file that cannot be opened fails before
    // any generation happens. Their contents are checked only by loadAllProcessesFile, once per
    // block.
    for (const LoadSpec& spec : o.loads) {
        std::ifstream in(spec.path, std::ios::binary);
        if (!in) {
            r.ok = false;
            r.message = spec.path + ": cannot be opened";
            return r;
        }
        files.emplace_back(spec, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
    // Blocks are visited in ascending number, and absent ones are skipped, so the config lists
    // present blocks in order.
    for (int b = 0; b < int(kBlockCount); ++b) {
        if (!o.present[b])
            continue;
        BlockConfig block;
        block.number = b;
        block.variant = o.acknowledged[b] ? DownloadVariant::Acknowledged : DownloadVariant::Plain;
        block.memory = generateBlockMemory(b, o.seed, now);
        // Blocks outside --fault-blocks keep the default faults of BlockConfig.
        if (o.faulty[b])
            block.faults = o.faults;
        // A load without a block applies to every present block; one with a block applies only to
        // that block. A failing load aborts the whole config.
        for (const auto& [spec, bytes] : files) {
            if (spec.block && *spec.block != b)
                continue;
            const LoadResult loaded = loadAllProcessesFile(bytes, b, block.memory);
            if (!loaded.ok) {
                r.ok = false;
                r.message = spec.path + ": " + loaded.message;
                return r;
            }
        }
        r.config.blocks.push_back(std::move(block));
    }
    // Reached when the present set has no block, for example when the defaults were changed to
    // none.
    if (r.config.blocks.empty()) {
        r.ok = false;
        r.message = "no block on the line";
    }
    return r;
}

} // namespace lvk9::sim
