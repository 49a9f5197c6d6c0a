// lvk9-sim over a pseudo-terminal, driven by a minimal host written here.
#include "SimFixtures.h"
#include "SimProcess.h"

#include "../support/TempDir.h"

#include "block-sim/SimOptions.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <cctype>

namespace lvk9::sim {
namespace {

using namespace testing;
using namespace std::chrono_literals;

const std::vector<std::uint8_t> kDownload{0x02, 0xFD};
// Eight channel pages, each 4096 data bytes plus a two-byte checksum.
constexpr std::size_t kChannelBytes = 8 * 4098;
// Adding eight log pages of 258 bytes gives 34'848 bytes in all.
constexpr std::size_t kPlainBytes = kChannelBytes + 8 * 258;

// The memory lvk9-sim builds for a block from these options.
BlockMemory memoryFor(const std::vector<std::string>& args, int block)
{
    // Parses and builds the configuration as the simulator does, so with a fixed seed the test
    // knows every byte the process will send.
    std::vector<std::string_view> views(args.begin(), args.end());
    const ParseResult parsed = parseSimOptions(views);
    EXPECT_TRUE(parsed.ok) << parsed.message;
    const ConfigResult config = makeLineConfig(parsed.options);
    for (const BlockConfig& b : config.config.blocks)
        if (b.number == block)
            return b.memory;
    // Returns an empty memory once the failure is recorded.
    ADD_FAILURE() << "no block " << block;
    return {};
}

std::vector<std::string> withBase(std::vector<std::string> args)
{
    // Put in front of every run's options; the fixed seed is what keeps memoryFor and the process
    // in step.
    args.insert(args.begin(), {"--fast", "--answer-delay", "20", "--seed", "5"});
    return args;
}

std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& v, std::size_t from, std::size_t count)
{
    // A start past the end gives an empty slice, and a count running past the end is cut short.
    from = std::min(from, v.size());
    return {v.begin() + std::ptrdiff_t(from), v.begin() + std::ptrdiff_t(std::min(v.size(), from + count))};
}

std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<std::uint8_t> writeFrame(int block, std::uint8_t chamber, const ParamBlock& p)
{
    // Write command 0x04 with its complement and the chamber, then the record in programme frame
    // format.
    return concat({frame(block, {0x04, 0xFB, chamber}), programmeFrame(p, chamber)});
}

// Nothing more is coming: a programme read the block answers now must be the first thing that
// comes back, so a late byte of what went before would show up ahead of its reply. Waiting for
// a quiet spell could not tell silence from a late answer on a loaded machine.
void expectNothingMoreFrom(SimProcess& sim, int block, const BlockMemory& m)
{
    sim.send(frame(block, {0x03, 0xFC, 0}));
    const auto reply = programmeFrame(m.programmes[0], 0);
    EXPECT_EQ(sim.receive(reply.size()), reply) << "nothing came before the reply";
}

// Reads until what arrived ends with `tail`, at most `limit` bytes.
std::vector<std::uint8_t> receiveThrough(SimProcess& sim, const std::vector<std::uint8_t>& tail, std::size_t limit)
{
    std::vector<std::uint8_t> got;
    // Reads one byte at a time so it can stop right after the tail, and stops early when receive
    // returns nothing.
    while (got.size() < limit) {
        const auto b = sim.receive(1);
        if (b.empty())
            break;
        got.push_back(b[0]);
        if (got.size() >= tail.size() && std::equal(tail.begin(), tail.end(), got.end() - std::ptrdiff_t(tail.size())))
            break;
    }
    return got;
}

std::vector<std::uint8_t> acknowledgedChannels(SimProcess& sim)
{
    // The opening reply, eight page numbers and page 0; after that, each page needs its request
    // byte, for 8 + 8 × 4098 bytes when all arrive.
    std::vector<std::uint8_t> got = sim.receive(8 + 4098);
    for (std::uint8_t p = 1; p < 8; ++p) {
        sim.send({p});
        const auto page = sim.receive(4098);
        got.insert(got.end(), page.begin(), page.end());
    }
    return got;
}

TEST(PtySim, PlainDownloadByteForByte)
{
    // With --plain, block 2 sends its whole download without requests.
    const auto args = withBase({"--blocks", "12", "--plain"});
    const BlockMemory m = memoryFor(args, 2);
    SimProcess sim(args);
    ASSERT_TRUE(sim.started()) << sim.error();
    sim.send(frame(2, kDownload));
    EXPECT_EQ(sim.receive(kPlainBytes), plainDownload(m));
    // The stream ends exactly at the last log byte.
    expectNothingMoreFrom(sim, 2, m);
}

TEST(PtySim, AcknowledgedDownloadWithARepeatedPage)
{
    const auto args = withBase({"--blocks", "12"});  // block 1 answers acknowledged by default
    const BlockMemory m = memoryFor(args, 1);
    SimProcess sim(args);
    ASSERT_TRUE(sim.started()) << sim.error();
    sim.send(frame(1, kDownload));
    EXPECT_EQ(sim.receive(8 + 4098), concat({{0, 1, 2, 3, 4, 5, 6, 7}, channelPage(m, 0, true)}));
    for (std::uint8_t p = 1; p < 8; ++p) {
        sim.send({p});
        EXPECT_EQ(sim.receive(4098), channelPage(m, p, true)) << "page " << int(p);
    }
    // Page 4, asked for again after page 7, comes again.
    sim.send({4});
    EXPECT_EQ(sim.receive(4098), channelPage(m, 4, true));
    sim.send({0x08});
    // 0x08 brings all eight log pages in one run.
    EXPECT_EQ(sim.receive(8 * 258), logPages(m));
    expectNothingMoreFrom(sim, 1, m);
}

TEST(PtySim, ProgrammeReadAfterWriteAndFramesForOtherBlocks)
{
    const auto args = withBase({"--blocks", "1,2"});
    const BlockMemory m2 = memoryFor(args, 2);
    SimProcess sim(args);
    ASSERT_TRUE(sim.started()) << sim.error();

    // Block 3 is not on the line: block 2's reply is the first thing that comes back, and it
    // comes from block 2 alone (each reply below is the first after its frame).
    sim.send(frame(3, kDownload));
    sim.send(frame(2, {0x03, 0xFC, 6}));
    EXPECT_EQ(sim.receive(27), programmeFrame(m2.programmes[6], 6));

    ParamBlock written{};
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<std::uint8_t>(i + 1);
    // Block 1, chamber 5: the single acknowledge byte must be the first thing back.
    sim.send(writeFrame(1, 5, written));
    EXPECT_EQ(sim.receive(1), std::vector<std::uint8_t>{0xA5});
    sim.send(frame(1, {0x03, 0xFC, 5}));
    EXPECT_EQ(sim.receive(27), programmeFrame(written, 5));
    // Block 2's chamber 5 did not change.
    sim.send(frame(2, {0x03, 0xFC, 5}));
    EXPECT_EQ(sim.receive(27), programmeFrame(m2.programmes[5], 5));
}

// One fault scenario: simulator options, the block whose memory it needs, and the exchange to run
// against the started process.
struct FaultCase {
    const char* name;
    std::vector<std::string> args;
    int block;
    std::function<void(SimProcess&, const BlockMemory&)> check;
};

// A plain download of block 2 with page `page` damaged at one byte; the checksum word is the
// one of the right data, so the page fails its check.
void expectDamagedPage(const std::vector<std::uint8_t>& got, const BlockMemory& m, int page)
{
    const auto right = channelPage(m, page, false);
    // Pages lie back to back in the plain stream, so page n starts at n × 4098.
    const auto seen = slice(got, std::size_t(page) * 4098, 4098);
    ASSERT_EQ(seen.size(), right.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < seen.size(); ++i)
        differing += seen[i] != right[i];
    // Exactly one byte differs from the right page.
    EXPECT_EQ(differing, 1u);
    const std::vector<std::uint8_t> data(seen.begin(), seen.end() - 2);
    // The checksum sent does not match the data sent.
    EXPECT_NE(protocol::linkChecksum(data), std::uint16_t(seen[4096] | (seen[4097] << 8)));
}

// Each case runs with the base options put in front of its own.
const std::vector<FaultCase> kFaultCases = {
    {"damaged page once", {"--blocks", "2", "--plain", "--bad-page", "3"}, 2,
     [](SimProcess& sim, const BlockMemory& m) {
         sim.send(frame(2, kDownload));
         expectDamagedPage(sim.receive(kPlainBytes), m, 3);
         // --bad-page damages the page once, and the next download is whole.
         sim.send(frame(2, kDownload));
         EXPECT_EQ(sim.receive(kPlainBytes), plainDownload(m));
     }},
    {"damaged page every time", {"--blocks", "2", "--plain", "--bad-page-always", "3"}, 2,
     [](SimProcess& sim, const BlockMemory& m) {
         // With --bad-page-always, both downloads carry the damage.
         for (int attempt = 0; attempt < 2; ++attempt) {
             sim.send(frame(2, kDownload));
             expectDamagedPage(sim.receive(kPlainBytes), m, 3);
         }
     }},
    {"damaged page, acknowledged, asked again", {"--blocks", "1", "--bad-page", "3"}, 1,
     [](SimProcess& sim, const BlockMemory& m) {
         sim.send(frame(1, kDownload));
         sim.receive(8 + 4098);
         for (std::uint8_t p = 1; p < 3; ++p) {
             sim.send({p});
             sim.receive(4098);
         }
         // The first answer to request 3 is damaged, and the repeated request gets the right page.
         sim.send({3});
         EXPECT_NE(sim.receive(4098), channelPage(m, 3, true));
         sim.send({3});
         EXPECT_EQ(sim.receive(4098), channelPage(m, 3, true));
     }},
    {"stall before a page", {"--blocks", "2", "--plain", "--stall", "2:1000"}, 2,
     [](SimProcess& sim, const BlockMemory& m) {
         sim.send(frame(2, kDownload));
         // Two pages arrive before the stall.
         auto got = sim.receive(2 * 4098);
         const auto quietFrom = std::chrono::steady_clock::now();
         const auto rest = sim.receive(kPlainBytes - got.size());
         // The rest comes only after at least 900 ms of quiet, and the stream is still complete.
         EXPECT_GE(std::chrono::steady_clock::now() - quietFrom, 900ms);
         got.insert(got.end(), rest.begin(), rest.end());
         EXPECT_EQ(got, plainDownload(m));
     }},
    {"dropped bytes", {"--blocks", "2", "--plain", "--drop-bytes", "1:3"}, 2,
     [](SimProcess& sim, const BlockMemory& m) {
         sim.send(frame(2, kDownload));
         auto expected = plainDownload(m);
         // Three bytes, starting 100 bytes into page 1, never arrive, and nothing takes their
         // place.
         expected.erase(expected.begin() + 4098 + 100, expected.begin() + 4098 + 103);
         EXPECT_EQ(sim.receive(expected.size()), expected);
         expectNothingMoreFrom(sim, 2, m);
     }},
    {"stop after the channel pages, plain", {"--blocks", "2", "--plain", "--stop-after-channels"}, 2,
     [](SimProcess& sim, const BlockMemory& m) {
         sim.send(frame(2, kDownload));
         // Only the channel pages come; no log follows.
         EXPECT_EQ(sim.receive(kChannelBytes), slice(plainDownload(m), 0, kChannelBytes));
         expectNothingMoreFrom(sim, 2, m);
     }},
    {"stop after the channel pages, acknowledged", {"--blocks", "1", "--stop-after-channels"}, 1,
     [](SimProcess& sim, const BlockMemory& m) {
         sim.send(frame(1, kDownload));
         EXPECT_EQ(acknowledgedChannels(sim).size(), 8 + kChannelBytes);
         // The log request goes unanswered, so the read reply is the first thing back.
         sim.send({0x08});
         expectNothingMoreFrom(sim, 1, m);
     }},
    {"log page 0 with the short checksum", {"--blocks", "2", "--plain", "--log-short-checksum"}, 2,
     [](SimProcess& sim, const BlockMemory& m) {
         sim.send(frame(2, kDownload));
         const auto got = sim.receive(kPlainBytes);
         // Log page 0 must equal logPage(m, 0, 2) and differ from logPage(m, 0, 0); log pages 1 to
         // 7 are as usual.
         EXPECT_EQ(slice(got, kChannelBytes, 258), logPage(m, 0, 2));
         EXPECT_NE(logPage(m, 0, 2), logPage(m, 0, 0));
         EXPECT_EQ(slice(got, kChannelBytes + 258, 7 * 258), slice(logPages(m), 258, 7 * 258));
     }},
    {"wrong acknowledge", {"--blocks", "2", "--wrong-ack"}, 2,
     [](SimProcess& sim, const BlockMemory& m) {
         ParamBlock p{};
         p.fill(9);
         sim.send(writeFrame(2, 1, p));
         // 0x5A comes back where 0xA5 would acknowledge the write.
         EXPECT_EQ(sim.receive(1), std::vector<std::uint8_t>{0x5A});
         expectNothingMoreFrom(sim, 2, m);
     }},
    {"missing acknowledge", {"--blocks", "2", "--no-ack"}, 2,
     [](SimProcess& sim, const BlockMemory&) {
         ParamBlock p{};
         p.fill(9);
         sim.send(writeFrame(2, 1, p));
         // No acknowledge: the reply to the read is the first byte that comes back.
         sim.send(frame(2, {0x03, 0xFC, 1}));
         EXPECT_EQ(sim.receive(27), programmeFrame(p, 1)) << "the record was kept all the same";
     }},
    {"truncated programme reply", {"--blocks", "2", "--short-programme", "26"}, 2,
     [](SimProcess& sim, const BlockMemory& m) {
         // The first 26 of the 27 programme bytes; the final checksum byte is missing.
         const auto cut = slice(programmeFrame(m.programmes[4], 4), 0, 26);
         sim.send(frame(2, {0x03, 0xFC, 4}));
         EXPECT_EQ(sim.receive(26), cut);
         // A 27th byte, however late, would come ahead of the next reply.
         sim.send(frame(2, {0x03, 0xFC, 4}));
         EXPECT_EQ(sim.receive(26), cut);
     }},
    {"programme reply with a wrong checksum", {"--blocks", "2", "--bad-programme-checksum"}, 2,
     [](SimProcess& sim, const BlockMemory& m) {
         auto expected = programmeFrame(m.programmes[5], 5);
         // The lowest bit of each checksum byte is flipped.
         expected[25] ^= 0x01;
         expected[26] ^= 0x01;
         sim.send(frame(2, {0x03, 0xFC, 5}));
         EXPECT_EQ(sim.receive(27), expected) << "the record itself is right";
     }},
    {"keeps sending after the host gave up", {"--blocks", "1", "--keep-sending"}, 1,
     [](SimProcess& sim, const BlockMemory& m) {
         sim.send(frame(1, kDownload));
         // Only 100 bytes are taken before the read frame goes out.
         auto got = sim.receive(100);
         sim.send(frame(1, {0x03, 0xFC, 0}));
         std::vector<std::uint8_t> expected{0, 1, 2, 3, 4, 5, 6, 7};
         for (int p = 0; p < 8; ++p) {
             const auto page = channelPage(m, p, true);
             expected.insert(expected.end(), page.begin(), page.end());
         }
         expected = concat({expected, logPages(m)});
         // The rest of the stream must follow with nothing in between.
         const auto rest = sim.receive(expected.size() - got.size());
         got.insert(got.end(), rest.begin(), rest.end());
         EXPECT_EQ(got, expected);
         expectNothingMoreFrom(sim, 1, m);  // the read sent meanwhile went unheard
     }},
    {"without the fault a new frame stops the transfer", {"--blocks", "2", "--plain"}, 2,
     [](SimProcess& sim, const BlockMemory& m) {
         sim.send(frame(2, kDownload));
         sim.receive(100);
         sim.send(frame(2, {0x03, 0xFC, 0}));
         const auto reply = programmeFrame(m.programmes[0], 0);
         const auto rest = receiveThrough(sim, reply, kPlainBytes + reply.size());
         // How much of the transfer was already on its way when the frame came depends on
         // the machine's load; that the frame was answered at all is what tells the cases
         // apart (a block that keeps sending ignores it).
         ASSERT_GE(rest.size(), reply.size());
         // At most the rest of the download plus the reply.
         EXPECT_LE(rest.size(), kPlainBytes - 100 + reply.size());
         EXPECT_EQ(slice(rest, rest.size() - reply.size(), reply.size()), reply);
     }},
};

// Runs each FaultCase against its own simulator process.
class PtySimFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PtySimFault, DoesWhatItSays)
{
    const FaultCase& c = GetParam();
    const auto args = withBase(c.args);
    const BlockMemory m = memoryFor(args, c.block);
    SimProcess sim(args);
    ASSERT_TRUE(sim.started()) << sim.error();
    c.check(sim, m);
}

// Test names keep only the letters and digits of the case name, so "damaged page once" becomes
// damagedpageonce.
INSTANTIATE_TEST_SUITE_P(Faults, PtySimFault, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

using TempDir = lvk9::testsupport::TempDir;

TEST(PtySim, RegistersTheComPortAndRemovesItOnTermination)
{
    // Each signal gets a fresh directory and a fresh process.
    for (int signal : {SIGTERM, SIGINT}) {
        TempDir dir;
        const auto link = dir.path() / "ports" / "COM7";
        SimProcess sim(withBase({"--com", "7", "--dir", dir.path().string()}));
        ASSERT_TRUE(sim.started()) << sim.error();
        ASSERT_TRUE(std::filesystem::is_symlink(link));
        // ports/COM7 under --dir points at the pseudo-terminal's device path.
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.devicePath());
        EXPECT_EQ(sim.stop(signal), 0);
        // Exit code 0 is required, and symlink_status counts even a dangling link, so only a
        // removed link passes.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link))) << "signal " << signal;
    }
}

TEST(PtySim, TraceNamesEveryByteBothWays)
{
    TempDir dir;
    const auto tracePath = dir.path() / "trace.txt";
    const auto args = withBase({"--blocks", "1", "--trace", tracePath.string()});
    const BlockMemory m = memoryFor(args, 1);
    {
        SimProcess sim(args);
        ASSERT_TRUE(sim.started()) << sim.error();
        // Programme read of chamber 2: five host bytes and a 27-byte reply, each byte on its own
        // trace line.
        sim.send(frame(1, {0x03, 0xFC, 2}));
        ASSERT_EQ(sim.receive(27).size(), 27u);
        // The trace is read only after the process has exited.
        EXPECT_EQ(sim.stop(SIGTERM), 0);
    }
    std::ifstream in(tracePath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u + 27u);
    // The reply's checksum is seeded with the chamber number, as in every programme frame.
    const std::uint16_t sum = protocol::linkChecksum(m.programmes[2], protocol::ChecksumUpdate(0, 2));
    char sumText[8];
    // "0x" and four hex digits take seven characters with the terminating zero, which fits the
    // eight.
    std::snprintf(sumText, sizeof sumText, "0x%04X", sum);
    const std::vector<std::string> endings = {
        "host   0x31  address \"1\"", "host   0xCE  address complement", "host   0x03  command programme read",
        "host   0xFC  command complement", "host   0x02  chamber 2",
    };
    // Each host line ends with its direction, the byte in hex and its meaning, after the ms
    // timestamp.
    for (std::size_t i = 0; i < endings.size(); ++i)
        EXPECT_NE(lines[i].find(" ms  " + endings[i]), std::string::npos) << lines[i];
    EXPECT_NE(lines[5].find("block  0x"), std::string::npos) << lines[5];
    EXPECT_NE(lines[5].find("block 1, programme of chamber 2 byte 0"), std::string::npos) << lines[5];
    // The last of the 27 block lines is the checksum's high byte, labelled with the whole word.
    EXPECT_NE(lines[31].find(std::string("checksum high (") + sumText + ")"), std::string::npos) << lines[31];
}

TEST(PtySim, LoadsAnAllProcessesFileAndRefusesOtherSizes)
{
    TempDir dir;
    // 34'816 bytes; the download below takes channel page 1's data from offset 4096 and log data
    // from offset 32768.
    std::vector<std::uint8_t> file(34816);
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<std::uint8_t>(i % 251);
    const auto good = dir.path() / "all.lvka";
    const auto bad = dir.path() / "short.lvka";
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), 5000);

    // A file of any other size is refused with exit code 2, and nothing goes to standard output.
    const SimRun refused = runSim({"--load", bad.string()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("short.lvka: an all-processes file has 34816 bytes, this one has 5000"), std::string::npos) << refused.err;
    EXPECT_TRUE(refused.out.empty());

    // Block B, addressed as 11 below, takes its memory from the good file.
    SimProcess sim(withBase({"--blocks", "B", "--plain", "--load", "B=" + good.string()}));
    ASSERT_TRUE(sim.started()) << sim.error();
    sim.send(frame(11, kDownload));
    const auto got = sim.receive(kPlainBytes);
    ASSERT_EQ(got.size(), kPlainBytes);
    // Page 1's data are file bytes 4096 to 8191.
    EXPECT_EQ(slice(got, 4098, 4096), slice(file, 4096, 4096));
    // The log memory carries the block's own character, whatever the file said.
    EXPECT_EQ(got[kChannelBytes], 'B');
    EXPECT_EQ(got[kChannelBytes + 1], static_cast<std::uint8_t>(~'B'));
    // The rest of log page 0's data comes from the file.
    EXPECT_EQ(slice(got, kChannelBytes + 2, 254), slice(file, 32768 + 2, 254));
}

TEST(PtySim, CommandLineMistakesAndHelp)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* text;
    };
    // Help exits with 0, and each mistake exits with 2 and its message.
    const std::vector<Case> cases = {
        {{"--help"}, 0, "usage: lvk9-sim"},
        {{"--frobnicate"}, 2, "unknown option --frobnicate"},
        {{"--blocks", "G"}, 2, "invalid or missing value for --blocks"},
        {{"--com", "3"}, 2, "--com and --dir go together"},
        {{"--stall", "16"}, 2, "invalid or missing value for --stall"},
        {{"--load", "/nonexistent/x.lvka"}, 2, "/nonexistent/x.lvka: cannot be opened"},
    };
    for (const Case& c : cases) {
        const SimRun run = runSim(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0];
        // The text may appear on either output stream.
        EXPECT_NE((run.out + run.err).find(c.text), std::string::npos) << run.out << run.err;
    }
}

} // namespace
} // namespace lvk9::sim
