/*
 * Runs lvk9-cli programme read and programme write as child processes against an lvk9-sim child
 * serving blocks 1 and A, and checks stdout, stderr and the exit status. Bench owns a temporary
 * folder and the simulator, builds the target arguments, and saves the programme text to a file
 * before each write. The tests cover a write followed by a read-back, a programme given on
 * standard input, values refused before anything is sent, missing replies and confirmations, and
 * usage, port and file errors. The exit statuses seen are 0, 2, 3, 5 and 9.
 */
#include "ChildProcess.h"
#include "CliTestSupport.h"
#include "SimChild.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace lvk9::cli::test {
namespace {

using lvk9::test::ChildResult;
using lvk9::test::runChild;
using lvk9::test::SimChild;

const std::string kCli = LVK9_CLI_PATH;
const std::string kSim = LVK9_SIM_PATH;
constexpr int kCom = 9;

// A complete programme in the key=value form that read prints and write accepts. Once written,
// read returns exactly this text.
constexpr const char* kProgramme =
    "t1=02:00\n"
    "t2=03:30\n"
    "t3=123:45\n"
    "t4=04:00\n"
    "T1=25\n"
    "T3=85\n"
    "start=2026-12-24 06:30\n"
    "periodicity=weekdays\n"
    "weekdays=Mon,Wed,Sun\n"
    "heating=3\n"
    "cooling=parabola\n"
    "heating-in-cooling=1\n"
    "hysteresis=1.5\n"
    "period=12 hour\n";

// dir is declared before sim, so the folder exists before the simulator starts and is destroyed
// only after the simulator is gone.
struct Bench {
    TempDir dir;
    std::unique_ptr<SimChild> sim;

    explicit Bench(std::vector<std::string> extra = {})
    {
        // --fast is passed to the simulator on every bench, with blocks 1 and A.
        std::vector<std::string> args = {"--blocks", "1,A", "--fast", "--com", std::to_string(kCom), "--dir", dir.str()};
        args.insert(args.end(), extra.begin(), extra.end());
        // Extra arguments, such as fault switches, are appended after the common ones.
        sim = std::make_unique<SimChild>(kSim, args);
    }

    std::vector<std::string> target(const char* block, const char* chamber) const
    {
        return {"--com", std::to_string(kCom), "--block", block, "--chamber", chamber, "--program-dir", dir.str()};
    }
    ChildResult read(const char* block = "A", const char* chamber = "4")
    {
        std::vector<std::string> args = {"programme", "read"};
        const auto t = target(block, chamber);
        args.insert(args.end(), t.begin(), t.end());
        // The child runs with the temporary folder as its working directory.
        return runChild(kCli, args, dir.str());
    }
    ChildResult write(const std::string& text, const char* block = "A", const char* chamber = "4")
    {
        const std::string file = dir.str("programme.txt");
        // The temporary ofstream is flushed and closed at the end of this statement, before the
        // CLI reads the file.
        std::ofstream(file, std::ios::binary) << text;
        std::vector<std::string> args = {"programme", "write"};
        const auto t = target(block, chamber);
        args.insert(args.end(), t.begin(), t.end());
        args.insert(args.end(), {"--file", file});
        return runChild(kCli, args, dir.str());
    }
};

TEST(CliProgramme, WrittenThenReadBack)
{
    Bench b;
    ASSERT_FALSE(b.sim->devicePath().empty());
    // Chamber 5 is read before the write so the test can show afterwards that it kept its
    // programme.
    const ChildResult before = b.read("A", "5");
    ASSERT_EQ(before.status, 0) << before.err;

    const ChildResult w = b.write(kProgramme);
    ASSERT_EQ(w.status, 0) << w.err;
    // On success, write prints the programme the block confirmed, which must match the input.
    EXPECT_EQ(w.out, kProgramme) << "what the block confirmed";
    EXPECT_TRUE(w.err.empty()) << w.err;

    const ChildResult r = b.read();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kProgramme);
    EXPECT_EQ(b.read("A", "5").out, before.out) << "the other chambers keep theirs";
    // Block 1 chamber 4 must not have the programme written to block A chamber 4.
    EXPECT_NE(b.read("1", "4").out, kProgramme) << "and so do the other blocks";
}

TEST(CliProgramme, StandardInput)
{
    Bench b;
    ASSERT_FALSE(b.sim->devicePath().empty());
    const std::string file = b.dir.str("in.txt");
    std::ofstream(file, std::ios::binary) << kProgramme;
    // The shell redirects the file into standard input, and "--file -" tells the CLI to read it
    // from there. Block 10 is the block that is read back as A below.
    const std::string command = "'" + kCli + "' programme write --com " + std::to_string(kCom) +
        " --block 10 --chamber 2 --program-dir '" + b.dir.str() + "' --file - < '" + file + "'";
    const ChildResult w = runChild("/bin/sh", {"-c", command}, b.dir.str());
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(b.read("A", "2").out, kProgramme);
}

TEST(CliProgramme, RefusedValuesSendNothing)
{
    struct Case {
        std::string from;
        std::string to;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"T1=25", "T1=130", "T1=130: allowed 0..125"},
        {"t3=123:45", "t3=745:00", "t3=745:00: allowed 00:00..744:00"},
        {"period=12 hour", "period=12 days", "period=12 days: allowed 1..59 and sec|min|hour"},
        {"hysteresis=1.5", "", "hysteresis is missing"},
        {"heating=3", "heating three", "line 10 is not key=value"},
    };
    Bench b;
    ASSERT_FALSE(b.sim->devicePath().empty());
    const std::string before = b.read().out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = kProgramme;
        // Replaces the first occurrence; each from string occurs once in kProgramme.
        text.replace(text.find(c.from), c.from.size(), c.to);
        const ChildResult w = b.write(text);
        // A refused programme exits with 2, prints nothing on stdout, and says on stderr that
        // nothing was sent.
        EXPECT_EQ(w.status, 2);
        EXPECT_TRUE(w.out.empty());
        EXPECT_NE(w.err.find(c.err), std::string::npos) << w.err;
        EXPECT_NE(w.err.find("nothing sent"), std::string::npos) << w.err;
    }
    // After all the refused writes, the block still holds its earlier programme.
    EXPECT_EQ(b.read().out, before);
}

TEST(CliProgramme, NoReplyOrNoConfirmationExitsWith5)
{
    struct Case {
        std::vector<std::string> sim;
        bool write;
        const char* block;
        std::string err;
    };
    // Block 3 is not served by this simulator, so the read gets no reply. The other cases switch
    // on simulator faults: a short or corrupted programme on read, and a missing or wrong
    // acknowledgement on write.
    const std::vector<Case> cases = {
        {{}, false, "3", "Нет связи с прибором\nlvk9-cli: no reply from block 3 chamber 4\n"},
        {{"--short-programme", "26"}, false, "A", "Нет связи с прибором"},
        {{"--bad-programme-checksum"}, false, "A", "Ошибка чтения параметров из прибора"},
        {{"--no-ack"}, true, "A", "Нет подтверждения записи в прибор\nlvk9-cli: no confirmation from block 10"},
        {{"--wrong-ack"}, true, "A", "Нет подтверждения записи в прибор"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        Bench b(c.sim);
        ASSERT_FALSE(b.sim->devicePath().empty());
        const ChildResult r = c.write ? b.write(kProgramme, c.block) : b.read(c.block);
        // Every one of these link failures exits with 5 and prints nothing on stdout.
        EXPECT_EQ(r.status, 5);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

TEST(CliProgramme, UsageAndPort)
{
    Bench b;
    // Usage errors: no subcommand, an unknown subcommand, no chamber, chamber 9, both --com and
    // --device, and a write with no --file.
    const std::vector<std::vector<std::string>> usage = {
        {"programme"},
        {"programme", "erase", "--com", "9", "--block", "1", "--chamber", "1"},
        {"programme", "read", "--com", "9", "--block", "1"},
        {"programme", "read", "--com", "9", "--block", "1", "--chamber", "9"},
        {"programme", "read", "--com", "9", "--device", "/dev/null", "--block", "1", "--chamber", "1"},
        {"programme", "write", "--com", "9", "--block", "1", "--chamber", "1"},
    };
    for (const auto& args : usage) {
        SCOPED_TRACE(args.back());
        EXPECT_EQ(runChild(kCli, args, b.dir.str()).status, 2);
    }
    // COM 12 is served by no simulator, so the run exits with 3.
    const ChildResult noPort = runChild(kCli,
        {"programme", "read", "--com", "12", "--block", "1", "--chamber", "1", "--program-dir", b.dir.str()}, b.dir.str());
    EXPECT_EQ(noPort.status, 3) << noPort.err;
    // A --file that does not exist exits with 9.
    const ChildResult noFile = runChild(kCli, {"programme", "write", "--com", "9", "--block", "1", "--chamber", "1",
        "--program-dir", b.dir.str(), "--file", b.dir.str("none.txt")}, b.dir.str());
    EXPECT_EQ(noFile.status, 9) << noFile.err;
}

} // namespace
} // namespace lvk9::cli::test
