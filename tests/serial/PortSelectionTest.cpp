/*
 * Tests PortSelection against a private program folder whose ports entries are symlinks to
 * pseudo-terminals or /dev/null. A recorder host scripts the message-box answers and records
 * panels, lamps and boxes, and a virtual clock counts the pauses. The fixture builds PortMap,
 * TComm and PortSelection over one shared LineState and collects exit codes from the abort
 * callback instead of ending the process. The cases cover listing order and the twenty-entry
 * limit, the port menu, missing and busy ports under Abort, Retry and Ignore, reopening after
 * Ignore or a pulled adapter, exact name matching, the red lamp, and the modem-line sequence seen
 * through a recording device.
 */
#include "serial/PortSelection.h"

#include "platform/SerialDevicePlatform.h"
#include "serial/QueueDispatcher.h"
#include "PtyPair.h"
#include "RecorderHost.h"
#include "TempProgramDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lvk9::serial {
namespace {

using platform::LampColor;
using platform::MsgResult;
using test::PtyPair;
using test::TempProgramDir;

using RecorderHost = lvk9::test::RecorderHost;

// Keeps only the colours and drops the timestamps, so a test can compare the whole lamp sequence
// in one expectation.
std::vector<LampColor> lampColors(const RecorderHost& host)
{
    std::vector<LampColor> colors;
    for (const auto& lamp : host.lamps)
        colors.push_back(lamp.color);
    return colors;
}

// Expected text of the missing-port question, with the number placed after "COM": 5 gives
// "(COM5)". The missing-port test appends the simulator hint after a blank line.
std::string missingText(int n)
{
    return "Выбранный COM-порт (COM" + std::to_string(n) +
           ") не существует. \nОбмен с терморегулятором работать не будет.\nПродолжить выполнение?";
}

// Shares its prefix and tail with missingText and differs only in the middle phrase. The busy test
// compares it with no hint appended.
std::string busyText(int n)
{
    return "Выбранный COM-порт (COM" + std::to_string(n) +
           ") открыт другой программой. \nОбмен с терморегулятором работать не будет.\nПродолжить выполнение?";
}

class PortSelectionTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so map sees a finished dir, comm gets the event
    // dispatcher, and selection gets references to all of them. System serial roots are off, so
    // only the temporary ports folder lists ports. The callback records exit codes rather than
    // leaving.
    PortSelectionTest()
        : map(dir.path(), platform::SystemSerialRoots{.enabled = false}),
          comm(platform::makePlatformSerialDeviceFactory(map), events.dispatcher()),
          selection(comm, map, host, clock, state, [this](int code) { exitCodes.push_back(code); })
    {
        // The line settings are in place before any selection opens the port.
        applyComm1Settings(comm);
    }

    std::vector<int> listedPorts()
    {
        // Only the first count entries of ports() belong to this listing, so the vector is cut
        // there.
        const int count = selection.EnumerateSerialPorts();
        return {selection.ports().begin(), selection.ports().begin() + count};
    }

    // A second program holding the device of ports/<name>.
    std::unique_ptr<TComm> holdPort(const std::string& name)
    {
        // This holder has no dispatcher but uses the same map, so it resolves the same ports
        // entry; keeping it open makes the fixture's comm meet a busy port. The check is
        // non-fatal, so the holder is returned even if the open failed.
        auto holder = std::make_unique<TComm>(platform::makePlatformSerialDeviceFactory(map));
        holder->SetDeviceName(name);
        holder->Open();
        EXPECT_TRUE(holder->Enabled());
        return holder;
    }

    bool bytesReach(PtyPair& pty)
    {
        const std::vector<std::uint8_t> bytes{0x42, 0xBD};
        // Both conditions must hold: comm reports two bytes written, and the master end receives
        // exactly those two bytes before receive's default deadline of five seconds.
        return comm.Write(bytes) == 2 && pty.receive(2) == bytes;
    }

    // Declared first, so the folder is destroyed last, after every object that opened something
    // inside it.
    TempProgramDir dir;
    platform::PortMap map;
    QueueDispatcher events;
    TComm comm;
    platform::VirtualClock clock;
    RecorderHost host{clock};
    serial::LineState state;
    std::vector<int> exitCodes;
    // Declared last, because it holds references to comm, map, host, clock and state, and those
    // must exist first and outlive it.
    PortSelection selection;
};

TEST_F(PortSelectionTest, PortsAreListedAscendingAndTheMenuShowsThem)
{
    // The links are made out of order, so the ascending result comes from sorting and not from
    // creation order.
    dir.link("COM3", "/dev/null");
    dir.link("COM1", "/dev/null");
    dir.link("COM", "/dev/null");    // three characters: skipped
    dir.link("COMX", "/dev/null");   // no number: names no port
    EXPECT_EQ(listedPorts(), (std::vector<int>{1, 3}));

    // /dev/null is no serial line, so it cannot be opened; the menu is filled all the same.
    EXPECT_EQ(selection.SelectSerialPort(3, true), kPortBusy);
    const auto& actions = selection.actions();
    EXPECT_TRUE(actions[0].Visible);
    EXPECT_EQ(actions[0].Caption, "COM1");
    EXPECT_EQ(actions[0].Tag, 1);
    EXPECT_FALSE(actions[0].Checked);
    EXPECT_TRUE(actions[1].Visible);
    EXPECT_EQ(actions[1].Caption, "COM3");
    EXPECT_EQ(actions[1].Tag, 3);
    EXPECT_TRUE(actions[1].Checked);
    // Every action after the listed ports stays hidden, up to kMaxListedPorts.
    for (int k = 2; k < kMaxListedPorts; ++k)
        EXPECT_FALSE(actions[k].Visible) << "ACOM" << k + 1;
}

TEST_F(PortSelectionTest, OnlyTheFirstTwentyListedPortsAreLookedAt)
{
    // Twenty-five entries, five more than are looked at.
    for (int n = 1; n <= 25; ++n)
        dir.link("COM" + std::to_string(n), "/dev/null");
    // The map lists the folder in name order: COM1, COM10 .. COM19, COM2, COM20 .. COM25, COM3,
    // COM4 make the first twenty.
    std::vector<int> expected{1, 2, 3, 4};
    // The expected list is the twenty names taken in name order, then sorted by number: 1 to 4,
    // then 10 to 25.
    for (int n = 10; n <= 25; ++n)
        expected.push_back(n);
    EXPECT_EQ(listedPorts(), expected);
}

TEST_F(PortSelectionTest, SelectingAListedPortOpensItAndSetsItUp)
{
    PtyPair pty;
    dir.link("COM5", pty.slavePath());
    const std::uint32_t start = clock.tickCount();

    // false asks questions if needed; none is expected because the port opens.
    EXPECT_EQ(selection.SelectSerialPort(5, false), kPortSelected);
    EXPECT_FALSE(state.PortFailed);
    EXPECT_TRUE(comm.Enabled());
    // The device name carries the "\\.\" prefix before the COM name.
    EXPECT_EQ(comm.DeviceName(), "\\\\.\\COM5");
    EXPECT_EQ(host.panels[2], "COM5");
    EXPECT_TRUE(host.boxes().empty());
    // Two message-pumping pauses of 50 ms; a pseudo-terminal reads CTS off, so no more.
    EXPECT_EQ(clock.tickCount() - start, 100u);
    EXPECT_GT(host.pumps, 0);
    EXPECT_TRUE(bytesReach(pty));
    EXPECT_TRUE(selection.IsSelectedPortPresent());
}

TEST_F(PortSelectionTest, AMissingPortAsksAbortRetryOrIgnore)
{
    PtyPair pty;
    struct Case {
        MsgResult answer;
        int result;
        std::vector<int> exitCodes;
    };
    // Ignore gives kPortMissing and calls no exit. Abort calls the exit callback once with
    // kAbortExitCode and returns kPortAborted.
    const Case cases[] = {
        {MsgResult::Ignore, kPortMissing, {}},
        {MsgResult::Abort, kPortAborted, {kAbortExitCode}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Each case starts from an empty script; the count of exactly one box per case relies on
        // this reset.
        host.script = {};
        exitCodes.clear();
        host.script.answerMessage(c.answer);
        EXPECT_EQ(selection.SelectSerialPort(5, false), c.result);
        EXPECT_EQ(exitCodes, c.exitCodes);
        EXPECT_TRUE(state.PortFailed);
        EXPECT_FALSE(comm.Enabled());
        ASSERT_EQ(host.boxes().size(), 1u);
        const auto& box = host.boxes()[0];
        EXPECT_EQ(box.text, missingText(5) + "\n\n" + simulatorHint(5, dir.path()));
        EXPECT_EQ(box.caption, "");  // the application title
        EXPECT_EQ(box.buttons, platform::MsgButtons::AbortRetryIgnore);
        EXPECT_EQ(box.icon, platform::MsgIcon::Question);
        // Index 1 is the second of Abort, Retry and Ignore.
        EXPECT_EQ(box.defaultButton, 1);  // Retry
    }

    // Retry after plugging in an adapter that shows up as COM5: the ports are listed again.
    host.script = {};
    // The callback runs when the box is answered and links COM5 before the retry lists the ports
    // again, so the second attempt succeeds with no further box.
    host.script.answerMessage(MsgResult::Retry, [&] { dir.link("COM5", pty.slavePath()); });
    EXPECT_EQ(selection.SelectSerialPort(5, false), kPortSelected);
    EXPECT_EQ(host.boxes().size(), 1u);
    EXPECT_FALSE(state.PortFailed);
    EXPECT_TRUE(bytesReach(pty));
}

// The hint's command is pasted into a shell as it stands: a folder with blanks or quotes is
// one quoted word. Without a program folder there is nothing to register the port in.
TEST(SimulatorHint, NamesTheCommandThatRegistersThePort)
{
#ifdef _WIN32
    // On Windows the hint is always empty.
    EXPECT_EQ(simulatorHint(1, "C:\\lvk9"), "");
#else
    // A plain path stays unquoted; blanks or shell characters put the path in single quotes; an
    // embedded quote closes the quoting, is escaped, and reopens it; $( ) stays literal inside the
    // quotes.
    const struct {
        int number;
        std::string dir;
        std::string command;
    } cases[] = {
        {1, "/home/op/.local/share/lvk9", "lvk9-sim --com 1 --dir /home/op/.local/share/lvk9"},
        {7, "/srv/ЛВК 9", "lvk9-sim --com 7 --dir '/srv/ЛВК 9'"},
        {2, "/tmp/it's", "lvk9-sim --com 2 --dir '/tmp/it'\\''s'"},
        {3, "/tmp/$(rm -rf x)", "lvk9-sim --com 3 --dir '/tmp/$(rm -rf x)'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(simulatorHint(c.number, c.dir),
            "Без адаптера программу можно опробовать на имитаторе блоков: запустите " + c.command +
                " и нажмите «Повторить».");
    }
    // An empty folder gives an empty hint.
    EXPECT_EQ(simulatorHint(1, {}), "");
#endif
}

// After Ignore, an exchange may open only the user's port: not the component's design name
// COM1, nor a port opened before; the user's port is used once it appears.
TEST_F(PortSelectionTest, AfterIgnoreOnlyTheUsersPortIsOpened)
{
    PtyPair com1;
    PtyPair com5;
    dir.link("COM1", com1.slavePath());
    // The second pass first opens COM1, showing that Ignore does not leave an earlier port usable.
    for (const bool openBefore : {false, true}) {
        SCOPED_TRACE(openBefore);
        if (openBefore) {
            ASSERT_EQ(selection.SelectSerialPort(1, false), kPortSelected);
        }
        host.script = {};
        host.script.answerMessage(MsgResult::Ignore);
        ASSERT_EQ(selection.SelectSerialPort(5, false), kPortMissing);

        // The exchange is refused while COM5 is absent, even though COM1 exists, and the device
        // name stays COM5.
        EXPECT_FALSE(selection.EnsurePortReady());
        EXPECT_FALSE(comm.Enabled());
        EXPECT_TRUE(state.PortFailed);
        EXPECT_EQ(comm.DeviceName(), "\\\\.\\COM5");
    }

    // Once COM5 appears, EnsurePortReady opens it with no question.
    dir.link("COM5", com5.slavePath());
    EXPECT_TRUE(selection.EnsurePortReady());
    EXPECT_FALSE(state.PortFailed);
    EXPECT_TRUE(bytesReach(com5));
}

TEST_F(PortSelectionTest, ABusyPortAsksAbortRetryOrIgnore)
{
    PtyPair pty;
    dir.link("COM2", pty.slavePath());
    auto holder = holdPort("COM2");

    // The script is not reset in this test, so the answers and recorded boxes pile up; that is why
    // two boxes are counted after the silent call.
    host.script.answerMessage(MsgResult::Ignore);
    EXPECT_EQ(selection.SelectSerialPort(2, false), kPortBusy);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, busyText(2));
    EXPECT_EQ(host.boxes()[0].buttons, platform::MsgButtons::AbortRetryIgnore);
    EXPECT_TRUE(state.PortFailed);
    // The status panel names the port even when it is busy.
    EXPECT_EQ(host.panels[2], "COM2");

    host.script.answerMessage(MsgResult::Abort);
    EXPECT_EQ(selection.SelectSerialPort(2, false), kPortAborted);
    EXPECT_EQ(exitCodes, std::vector<int>{kAbortExitCode});

    EXPECT_EQ(selection.SelectSerialPort(2, true), kPortBusy);  // silent: no question
    EXPECT_EQ(host.boxes().size(), 2u);

    // Retry once the other program has let go.
    host.script.answerMessage(MsgResult::Retry, [&] { holder.reset(); });
    EXPECT_EQ(selection.SelectSerialPort(2, false), kPortSelected);
    EXPECT_FALSE(state.PortFailed);
    EXPECT_TRUE(bytesReach(pty));
}

TEST_F(PortSelectionTest, ASilentSelectionOfAMissingPortKeepsTheOpenPort)
{
    PtyPair pty;
    dir.link("COM5", pty.slavePath());
    ASSERT_EQ(selection.SelectSerialPort(5, false), kPortSelected);

    // A silent miss marks the line as failed but keeps COM5 open and named.
    EXPECT_EQ(selection.SelectSerialPort(6, true), kPortMissing);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_TRUE(state.PortFailed);
    EXPECT_TRUE(comm.Enabled());
    EXPECT_EQ(comm.DeviceName(), "\\\\.\\COM5");
}

TEST_F(PortSelectionTest, OnlyTheNewPortCarriesTheCheckMark)
{
    PtyPair pty3;
    PtyPair pty4;
    dir.link("COM3", pty3.slavePath());
    dir.link("COM4", pty4.slavePath());
    ASSERT_EQ(selection.SelectSerialPort(3, false), kPortSelected);
    // Selecting COM4 must close COM3.
    ASSERT_EQ(selection.SelectSerialPort(4, false), kPortSelected);

    const auto& actions = selection.actions();
    // actions[0] is COM3, because the ports are listed ascending.
    EXPECT_FALSE(actions[0].Checked);
    EXPECT_TRUE(actions[1].Checked);
    EXPECT_EQ(actions[1].Caption, "COM4");
    EXPECT_TRUE(bytesReach(pty4));
    // COM3 was given back.
    TComm other(platform::makePlatformSerialDeviceFactory(map));
    other.SetDeviceName("COM3");
    other.Open();
    EXPECT_TRUE(other.Enabled());
}

TEST_F(PortSelectionTest, TheSelectedPortMustBeListedExactly)
{
    struct Case {
        const char* deviceName;
        std::vector<const char*> listed;
        bool present;
    };
    // The prefix is matched case-insensitively, so "\\.\com3" finds COM3. The number must match in
    // full, and a name with no COM number finds nothing.
    const Case cases[] = {
        {"\\\\.\\COM12", {"COM12"}, true},
        {"\\\\.\\COM12", {"COM1"}, false},  // "COM1" is only a prefix of "COM12"
        {"\\\\.\\com3", {"COM3"}, true},
        {"Com2", {"COM1", "COM3"}, false},
        {"serial", {"COM1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviceName);
        // The ports folder is emptied between cases, so each case sees only its own listing.
        for (const auto& entry : std::filesystem::directory_iterator(dir.ports()))
            std::filesystem::remove(entry.path());
        for (const char* name : c.listed)
            dir.link(name, "/dev/null");
        // Only the name changes; nothing is opened here.
        comm.SetDeviceName(c.deviceName);
        EXPECT_EQ(selection.IsSelectedPortPresent(), c.present);
    }
}

TEST_F(PortSelectionTest, APulledAdapterIsRefusedAndWorksAgainWhenBack)
{
    auto first = std::make_unique<PtyPair>();
    dir.link("COM5", first->slavePath());
    ASSERT_EQ(selection.SelectSerialPort(5, false), kPortSelected);
    EXPECT_TRUE(selection.EnsurePortReady());

    // Closing the master removes the slave node, so the ports link now points at nothing.
    first->closeMaster();  // pulled out: the device node goes, the link dangles
    EXPECT_FALSE(selection.EnsurePortReady());
    EXPECT_TRUE(state.PortFailed);
    EXPECT_TRUE(host.textsOf(0).empty());  // refused without a word
    // After the refusal, a write sends nothing.
    EXPECT_EQ(comm.Write(std::vector<std::uint8_t>{1}), 0);

    PtyPair second;
    // link replaces the dangling entry, and EnsurePortReady reopens the port by name with no
    // selection call.
    dir.link("COM5", second.slavePath());
    EXPECT_TRUE(selection.EnsurePortReady());
    EXPECT_FALSE(state.PortFailed);
    EXPECT_TRUE(bytesReach(second));
}

TEST_F(PortSelectionTest, APortListedButNotOpenableShowsTheRedLamp)
{
    PtyPair pty;
    dir.link("COM5", pty.slavePath());
    ASSERT_EQ(selection.SelectSerialPort(5, false), kPortSelected);
    // Closing the port by hand also marks the line as failed.
    selection.ClosePort();
    EXPECT_TRUE(state.PortFailed);
    EXPECT_FALSE(comm.Enabled());
    // The port stays listed, but the holder keeps it from being opened.
    auto holder = holdPort("COM5");

    const std::uint32_t start = clock.tickCount();
    EXPECT_FALSE(selection.EnsurePortReady());
    EXPECT_TRUE(state.PortFailed);
    // Panel 0 carries the absent-port message, and panel 1 is cleared.
    EXPECT_EQ(host.panels[0], "Выбранный COM-порт отсутствует");
    EXPECT_EQ(host.panels[1], "");
    // The lamp goes red and then back to ButtonFace, at least 200 virtual ms apart.
    ASSERT_EQ(lampColors(host), (std::vector<LampColor>{LampColor::Red, LampColor::ButtonFace}));
    EXPECT_GE(host.lamps[1].at - host.lamps[0].at, 200u) << "red for a while";
    EXPECT_GE(clock.tickCount() - start, 200u);

    // Once the holder lets go, the same call succeeds.
    holder.reset();
    EXPECT_TRUE(selection.EnsurePortReady());
    EXPECT_TRUE(comm.Enabled());
}

// A device that records the line switches and shows chosen modem lines.
class LineRecorder final : public platform::SerialDevice {
public:
    // The log is held by reference; the factory and every recorder write into the caller's vector,
    // so that vector must outlive them.
    explicit LineRecorder(std::uint32_t modemBits, std::vector<platform::EscapeFunction>& log)
        : m_modemBits(modemBits), m_log(log)
    {
    }
    bool setupQueues(std::uint32_t, std::uint32_t) override { return true; }
    bool getLineSettings(platform::LineSettings&) override { return true; }
    bool setLineSettings(const platform::LineSettings&) override { return true; }
    bool setReadTimeout(std::uint32_t) override { return true; }
    int read(std::uint8_t*, std::size_t) override { return 0; }
    // Reports every byte as written.
    int write(const std::uint8_t*, std::size_t count) override { return static_cast<int>(count); }
    bool clearError(std::uint32_t& errors, platform::ComStat& status) override
    {
        errors = 0;
        status = {};
        return true;
    }
    bool purge(std::uint32_t) override { return true; }
    // Records each line switch in call order, which is what the set-up test compares.
    bool escape(platform::EscapeFunction function) override
    {
        m_log.push_back(function);
        return true;
    }
    bool modemStatus(std::uint32_t& bits) override
    {
        bits = m_modemBits;
        return true;
    }
    bool setEventMask(std::uint32_t) override { return true; }
    // Blocks until cancelWait sets the flag, then returns false, so no event is ever reported.
    bool waitEvent(std::uint32_t&) override
    {
        std::unique_lock guard(m_mutex);
        m_cv.wait(guard, [this] { return m_cancelled; });
        return false;
    }
    void cancelWait() override
    {
        std::lock_guard guard(m_mutex);
        m_cancelled = true;
        m_cv.notify_all();
    }
    int lastError() const override { return 0; }

private:
    // Modem bits returned unchanged on every modemStatus call.
    std::uint32_t m_modemBits;
    std::vector<platform::EscapeFunction>& m_log;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_cancelled = false;
};

class LineRecorderFactory final : public platform::SerialDeviceFactory {
public:
    LineRecorderFactory(std::uint32_t modemBits, std::vector<platform::EscapeFunction>& log)
        : m_modemBits(modemBits), m_log(log)
    {
    }
    // Ignores the name and leaves the error untouched; each open gives a new recorder sharing the
    // same bits and log.
    std::unique_ptr<platform::SerialDevice> open(const std::string&, int&) override
    {
        return std::make_unique<LineRecorder>(m_modemBits, m_log);
    }

private:
    std::uint32_t m_modemBits;
    std::vector<platform::EscapeFunction>& m_log;
};

TEST(PortLineSetUp, TheAdapterIsWokenAndLeftReceiving)
{
    using platform::EscapeFunction;
    struct Case {
        std::uint32_t modemBits;
        std::uint32_t pauseMs;
    };
    // The pause is 100 ms except when CTS is on and DSR is off, which gives 200 ms.
    const Case cases[] = {
        {0, 100},
        {platform::kMsCtsOn | platform::kMsDsrOn, 100},
        {platform::kMsCtsOn, 200},  // CTS on and DSR off: the adapter needs longer
        {platform::kMsDsrOn, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modemBits);
        // Each case builds its own folder, map, comm and selection, so no state passes between
        // cases.
        TempProgramDir dir;
        // The /dev/null link exists only so COM1 is listed; the factory never looks at the path.
        dir.link("COM1", "/dev/null");
        const platform::PortMap map(dir.path(), platform::SystemSerialRoots{.enabled = false});
        std::vector<EscapeFunction> log;
        TComm comm(std::make_shared<LineRecorderFactory>(c.modemBits, log));
        RecorderHost host;
        platform::VirtualClock clock;
        serial::LineState state;
        // The callback fails the test if selection ever tries to end the program.
        PortSelection selection(comm, map, host, clock, state, [](int) { FAIL() << "ended"; });

        const std::uint32_t start = clock.tickCount();
        EXPECT_EQ(selection.SelectSerialPort(1, false), kPortSelected);
        EXPECT_EQ(clock.tickCount() - start, c.pauseMs);
        // RTS is set while DTR is cleared, then RTS is cleared and DTR set, in exactly this order.
        EXPECT_EQ(log, (std::vector<EscapeFunction>{EscapeFunction::SetRts, EscapeFunction::ClrDtr,
                                                    EscapeFunction::ClrRts, EscapeFunction::SetDtr}));
    }
}

} // namespace
} // namespace lvk9::serial
