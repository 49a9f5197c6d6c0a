/*
 * Exercises TComm, the serial port component, against a pseudo-terminal pair standing in for a
 * device. The CommOnPty fixture points a TComm at the pair's slave side and hands it a
 * QueueDispatcher, so event handlers run only when the test pumps that queue on its own thread.
 * Tests cover property defaults, line settings applied to the tty at open and while open, the
 * component's refusals and exception texts, byte transfer through its own input queue, event
 * delivery, and lock files. They also check that no watcher thread survives Close or a failed
 * Open. Thread counts come from the process's task list.
 */
#include "serial/Comm.h"

#include "platform/SerialBaudLinux.h"
#include "serial/QueueDispatcher.h"
#include "PtyPair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <numeric>
#include <thread>
#include <unistd.h>

namespace lvk9::serial {
namespace {

using test::PtyPair;
using test::waitUntil;

std::size_t threadCount()
{
    // Every entry under /proc/self/task is one thread of this process.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

std::uint32_t slaveBaud(const PtyPair& pty)
{
    // Reads the rate through the pair's master descriptor. On a failed read the EXPECT records the
    // failure and 0 is returned.
    std::uint32_t rate = 0;
    int error = 0;
    EXPECT_TRUE(platform::readBaudRate(pty.master(), rate, error));
    return rate;
}

std::string lockFileFor(const std::string& slavePath)
{
    // Expects a path under "/dev/". For example, "/dev/pts/3" becomes "pts/3", then "pts_3",
    // giving "/run/lock/LCK..pts_3".
    std::string name = slavePath.substr(5);  // after "/dev/"
    for (char& c : name)
        if (c == '/')
            c = '_';
    return "/run/lock/LCK.." + name;
}

class CommOnPty : public ::testing::Test {
protected:
    // Each test then opens the slave side of its own fresh pair.
    CommOnPty() { comm.SetDeviceName(pty.slavePath()); }

    // Runs posted handlers on this thread until `done` holds.
    bool runEventsUntil(const std::function<bool()>& done)
    {
        // Handlers that are posted run only inside waitAndRun. The loop gives up after 5 seconds,
        // waiting at most 20 ms per round.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            events.waitAndRun(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Members are built in declaration order and destroyed in reverse, so comm is destroyed before
    // the dispatcher and the pair it uses.
    PtyPair pty;
    QueueDispatcher events;
    TComm comm{nullptr, events.dispatcher()};
};

TEST(CommProperties, DefaultsAndTheStoredSettingsOfComm1)
{
    // A default-constructed TComm has no dispatcher; only its stored properties are read here.
    TComm comm;
    EXPECT_EQ(comm.DeviceName(), "Com2");
    EXPECT_EQ(comm.ReadTimeout(), 1000);
    EXPECT_EQ(comm.WriteTimeout(), 1000);
    EXPECT_EQ(comm.ReadBufSize(), 4096);
    EXPECT_EQ(comm.WriteBufSize(), 2048);
    EXPECT_EQ(comm.SuspendTime(), 5u);
    EXPECT_EQ(comm.MonitorEvents(), kAllCommEvents);
    EXPECT_EQ(comm.BaudRate(), br9600);
    EXPECT_EQ(comm.Parity(), paNone);
    EXPECT_EQ(comm.StopBits(), sb10);
    EXPECT_EQ(comm.DataBits(), da8);
    EXPECT_TRUE(comm.Options().empty());
    EXPECT_EQ(comm.FlowControl(), fcDefault);
    const auto& chars = comm.EventChars();
    EXPECT_EQ((std::vector<int>{chars.XOnChar(), chars.XOffChar(), chars.ErrorChar(), chars.EofChar(), chars.EvtChar()}),
              (std::vector<int>{17, 19, 0, 0, 0}));
    EXPECT_FALSE(comm.Enabled());

    // The Comm1 settings change the device, buffers, events, rate, stop bits and flow control, and
    // keep the parity and data bits.
    applyComm1Settings(comm);
    EXPECT_EQ(comm.DeviceName(), "Com1");
    EXPECT_EQ(comm.ReadBufSize(), 40960);
    EXPECT_EQ(comm.WriteBufSize(), 32);
    EXPECT_EQ(comm.MonitorEvents(), TCommEventTypes{evRxChar});
    EXPECT_EQ(comm.BaudRate(), br19200);
    EXPECT_EQ(comm.Parity(), paNone);
    EXPECT_EQ(comm.StopBits(), sb20);
    EXPECT_EQ(comm.DataBits(), da8);
    EXPECT_EQ(comm.FlowControl(), fcNone);
}

TEST(CommProperties, EventMaskBitsAreTheWindowsOnes)
{
    // Each event owns one bit, and the nine events listed here together make up the whole mask.
    EXPECT_EQ(eventMask(kAllCommEvents), 0x1FFu);
    EXPECT_EQ(eventMask({evRxChar}), 0x01u);
    EXPECT_EQ(eventMask({evBreak, evError, evRing}), 0x40u | 0x80u | 0x100u);
    EXPECT_EQ(eventMask({evCts, evDsr, evRlsd, evRxFlag, evTxEmpty}), 0x08u | 0x10u | 0x20u | 0x02u | 0x04u);
}

TEST(CommProperties, EventCharsAssignCopiesAllFive)
{
    TCommEventChars source;
    source.SetXOnChar(1);
    source.SetXOffChar(2);
    source.SetErrorChar(3);
    source.SetEofChar(4);
    source.SetEvtChar(5);
    TComm comm;
    comm.SetEventChars(source);
    // GetEventChar takes 1 to 5 in the order XOn, XOff, Error, Eof, Evt; an index past that range
    // answers 0.
    for (int index = 1; index <= 5; ++index)
        EXPECT_EQ(comm.EventChars().GetEventChar(index), index);
    EXPECT_EQ(comm.EventChars().GetEventChar(6), 0);
}

TEST_F(CommOnPty, OpenAppliesTheComm1LineAndARawTty)
{
    applyComm1Settings(comm);
    // The Comm1 settings name their own device, so the pair's path is set again after them.
    comm.SetDeviceName(pty.slavePath());
    comm.Open();
    ASSERT_TRUE(comm.Enabled());

    const termios tio = pty.slaveSettings();
    // Eight data bits, two stop bits (sb20), no parity and no hardware flow control; the tty is
    // raw, with no line editing, echo, signals, software flow, CR translation or output
    // processing.
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_FALSE(tio.c_cflag & PARENB);
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF | ICRNL));
    EXPECT_FALSE(tio.c_oflag & OPOST);
    EXPECT_EQ(slaveBaud(pty), 19200u);

    // A line setting changed while open applies at once.
    comm.SetBaudRate(br57600);
    EXPECT_EQ(slaveBaud(pty), 57600u);
}

TEST_F(CommOnPty, EveryBaudRateOfTheEnumerationCanBeSet)
{
    comm.Open();
    ASSERT_TRUE(comm.Enabled());
    // Walks every enumerator from br110 to br256000 by integer value, so the enumerators between
    // them must be consecutive.
    for (int r = br110; r <= br256000; ++r) {
        const auto rate = static_cast<TBaudRate>(r);
        SCOPED_TRACE(baudRateValue(rate));
        comm.SetBaudRate(rate);
        EXPECT_EQ(slaveBaud(pty), baudRateValue(rate));
    }
}

TEST_F(CommOnPty, SettingsChangedWhileClosedApplyAtTheNextOpen)
{
    // Set while closed, the rate is stored at once and reaches the tty only at Open.
    comm.SetBaudRate(br38400);
    EXPECT_EQ(comm.BaudRate(), br38400);
    comm.Open();
    ASSERT_TRUE(comm.Enabled());
    EXPECT_EQ(slaveBaud(pty), 38400u);

    // The device name is not changed under an open port.
    comm.SetDeviceName("/dev/elsewhere");
    EXPECT_EQ(comm.DeviceName(), pty.slavePath());
    comm.SetReadBufSize(100);
    EXPECT_EQ(comm.ReadBufSize(), 4096);
}

TEST_F(CommOnPty, TheComponentsOwnRefusals)
{
    // Closed port: the line setters raise, everything else answers -1 or false quietly.
    try {
        // Line-state setters raise when the port is closed, with code -1.
        comm.SetRTSState(true);
        FAIL() << "no exception";
    } catch (const CommException& e) {
        EXPECT_STREQ(e.what(), "Port not open (Error: -1)");
        EXPECT_EQ(e.code(), -1);
    }
    std::uint8_t buffer[4] = {1, 2, 3, 4};
    // The queries answer -1 or false and the purges and Close do nothing, with no exception.
    EXPECT_EQ(comm.Write(buffer, 4), -1);
    EXPECT_EQ(comm.Read(buffer, 4), -1);
    EXPECT_EQ(comm.InQueCount(), -1);
    EXPECT_EQ(comm.OutQueCount(), -1);
    EXPECT_FALSE(comm.GetModemState(1));
    EXPECT_FALSE(comm.GetComState(1));
    comm.PurgeIn();
    comm.PurgeOut();
    comm.Close();
    // CheckOpen only refuses a port that is already open, so on a closed port it passes.
    EXPECT_NO_THROW(comm.CheckOpen());

    comm.Open();
    ASSERT_TRUE(comm.Enabled());
    // Both a second Open and CheckOpen raise while open, and the port stays open afterwards.
    const std::function<void()> calls[] = {[&] { comm.Open(); }, [&] { comm.CheckOpen(); }};
    for (const auto& call : calls) {
        try {
            call();
            FAIL() << "no exception";
        } catch (const CommException& e) {
            EXPECT_STREQ(e.what(), "Port already assigned (open) (Error: -1)");
            EXPECT_EQ(e.code(), -1);
        }
        EXPECT_TRUE(comm.Enabled());
    }
}

TEST(CommLine, ASettingTheDeviceCannotRunFailsTheOpenAndLeavesNothingBehind)
{
    PtyPair pty;
    const std::size_t threadsBefore = threadCount();
    TComm comm;
    comm.SetDeviceName(pty.slavePath());
    // Four data bits cannot be set on the tty, so Open fails with the error code of the settings
    // call.
    comm.SetDataBits(da4);
    try {
        comm.Open();
        FAIL() << "no exception";
    } catch (const CommException& e) {
        EXPECT_STREQ(e.what(), "Error updating DataControlBlock (Error: 22)");
        EXPECT_EQ(e.code(), 22);
    }
    EXPECT_FALSE(comm.Enabled());
    // The failed Open leaves no watcher thread behind and the port closed.
    EXPECT_EQ(threadCount(), threadsBefore);

    // The device was released: it opens again, and a bad setting made while open raises at once.
    comm.SetDataBits(da8);
    comm.Open();
    ASSERT_TRUE(comm.Enabled());
    // Once open, an invalid setting raises at once, yet the port stays open.
    EXPECT_THROW(comm.SetStopBits(sb15), CommException);
    EXPECT_TRUE(comm.Enabled());
}

TEST_F(CommOnPty, APortHeldElsewhereStaysClosedWithoutAnException)
{
    comm.Open();
    ASSERT_TRUE(comm.Enabled());
    // The customary lock file, where the machine lets us write one.
    const bool lockFolder = ::access("/run/lock", W_OK) == 0;
    // Where /run/lock is writable, Open leaves a lock file named after the device; elsewhere there
    // is none.
    EXPECT_EQ(std::filesystem::exists(lockFileFor(pty.slavePath())), lockFolder);

    // A second component asking for the same device is refused without an exception.
    TComm second;
    second.SetDeviceName(pty.slavePath());
    EXPECT_NO_THROW(second.Open());
    EXPECT_FALSE(second.Enabled());

    comm.Close();
    // Close removes the lock file, after which the second component can open the device.
    EXPECT_FALSE(std::filesystem::exists(lockFileFor(pty.slavePath())));
    second.Open();
    EXPECT_TRUE(second.Enabled());
}

TEST_F(CommOnPty, BytesPassBothWaysAndTheInputQueueHoldsMoreThanTheTtyBuffer)
{
    comm.SetReadBufSize(40960);
    comm.Open();
    ASSERT_TRUE(comm.Enabled());

    // A whole download page and more: the kernel's tty buffer alone holds 4095 bytes.
    std::vector<std::uint8_t> page(10000);
    // The bytes count up and wrap at 256, so their order can be checked.
    std::iota(page.begin(), page.end(), std::uint8_t{0});
    pty.send(page);
    // The count reaches 10000 only if the component drains the tty into its own 40960-byte queue.
    ASSERT_TRUE(waitUntil([&] { return comm.InQueCount() == 10000; }));
    std::vector<std::uint8_t> got(12000);
    // A zero-length read takes nothing and leaves the queue whole.
    EXPECT_EQ(comm.Read(got.data(), 0), 0);
    EXPECT_EQ(comm.InQueCount(), 10000);
    // Asking for more than is queued returns only what is there.
    ASSERT_EQ(comm.Read(got.data(), 12000), 10000);
    got.resize(10000);
    EXPECT_EQ(got, page);
    EXPECT_EQ(comm.InQueCount(), 0);

    const std::vector<std::uint8_t> command{0x30, 0xCF, 0x02, 0xFD};
    // The whole command is accepted, nothing is left pending, and the same four bytes come out at
    // the other end.
    EXPECT_EQ(comm.Write(command), 4);
    EXPECT_EQ(comm.OutQueCount(), 0);
    EXPECT_EQ(pty.receive(4), command);

    pty.send({1, 2, 3});
    ASSERT_TRUE(waitUntil([&] { return comm.InQueCount() == 3; }));
    // PurgeIn drops whatever the input queue still holds.
    comm.PurgeIn();
    EXPECT_EQ(comm.InQueCount(), 0);
}

TEST_F(CommOnPty, TheInputQueueKeepsItsRequestedSize)
{
    // Only errors are watched: an earlier event would take the error word with it.
    comm.SetMonitorEvents({evError});
    comm.Open();  // ReadBufSize 4096
    ASSERT_TRUE(comm.Enabled());
    int errors = 0;
    // Error words are ORed together, so any report that includes the overrun bit passes the check.
    comm.OnError = [&](TThreadComm&, int e) { errors |= e; };
    pty.send(std::vector<std::uint8_t>(5000, 0x55));
    ASSERT_TRUE(runEventsUntil([&] { return errors != 0; }));
    EXPECT_EQ(errors & platform::kCeRxOver, static_cast<int>(platform::kCeRxOver));
    // Of the 5000 bytes, only the 4096 of the default queue size are kept; the rest cause the
    // overrun.
    EXPECT_EQ(comm.InQueCount(), 4096);
}

TEST_F(CommOnPty, ModemLinesOfAPseudoTerminalAreAcceptedAndReadOff)
{
    comm.Open();
    ASSERT_TRUE(comm.Enabled());
    EXPECT_NO_THROW(comm.SetRTSState(true));
    EXPECT_NO_THROW(comm.SetDTRState(false));
    EXPECT_NO_THROW(comm.SetRTSState(false));
    EXPECT_NO_THROW(comm.SetDTRState(true));
    EXPECT_NO_THROW(comm.SetBREAKState(true));
    EXPECT_NO_THROW(comm.SetBREAKState(false));
    // Every line queried here reads as off on a pseudo-terminal.
    for (int line : {1, 2, 3, 4, 7})
        EXPECT_FALSE(comm.GetModemState(line)) << line;
}

TEST_F(CommOnPty, EventsReachTheHandlersOnTheOwnersThread)
{
    comm.SetMonitorEvents({evRxChar, evRxFlag, evTxEmpty});
    // A newline is the event character, so its arrival raises RxFlag besides RxChar.
    comm.EventChars().SetEvtChar('\n');
    std::vector<std::thread::id> threads;
    std::uint32_t received = 0;
    int flags = 0;
    int txEmpty = 0;
    std::uint32_t seen = 0;
    // Each call records its thread and overwrites the count, so the wait ends once a report says 3
    // bytes are queued.
    comm.OnRxChar = [&](TThreadComm& sender, std::uint32_t count) {
        EXPECT_EQ(&sender, &comm);
        threads.push_back(std::this_thread::get_id());
        received = count;
    };
    comm.OnRxFlag = [&](TThreadComm&) { ++flags; };
    comm.OnTxEmpty = [&](TThreadComm&) { ++txEmpty; };
    comm.OnComStatEvent = [&](TThreadComm&, std::uint32_t status, const platform::ComStat&) { seen |= status; };
    comm.Open();
    ASSERT_TRUE(comm.Enabled());

    pty.send({'o', 'k', '\n'});
    // Handlers run only while this loop pumps the queue, which is why every recorded thread id
    // must be the test's own.
    ASSERT_TRUE(runEventsUntil([&] { return received == 3 && flags > 0; }));
    ASSERT_FALSE(threads.empty());
    for (auto id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    // The status word passed to OnComStatEvent carries the bits of the events that occurred.
    EXPECT_EQ(seen & (platform::kEvRxChar | platform::kEvRxFlag), platform::kEvRxChar | platform::kEvRxFlag);

    EXPECT_EQ(comm.Write(std::vector<std::uint8_t>{0x41}), 1);
    // Writing a byte later produces TxEmpty once the output drains.
    ASSERT_TRUE(runEventsUntil([&] { return txEmpty > 0; }));
}

TEST_F(CommOnPty, CloseLeavesNoWatcherAndDropsEventsStillOnTheirWay)
{
    comm.SetMonitorEvents({evRxChar});
    int handled = 0;
    comm.OnRxChar = [&](TThreadComm&, std::uint32_t) { ++handled; };
    const std::size_t threadsBefore = threadCount();

    comm.Open();
    ASSERT_TRUE(comm.Enabled());
    // Open starts at least one thread to watch the device.
    EXPECT_GT(threadCount(), threadsBefore);
    pty.send({1});
    // Waits until an event has been posted but not yet run.
    ASSERT_TRUE(waitUntil([&] { return events.pending() > 0; }));
    comm.Close();
    EXPECT_FALSE(comm.Enabled());
    // Close stops the watcher, bringing the thread count back to its value before Open.
    EXPECT_EQ(threadCount(), threadsBefore);

    // Running the posted entries after Close calls no handler, so events already queued are
    // discarded.
    events.runPending();
    EXPECT_EQ(handled, 0);

    // A port reopened after Close delivers its own events again.
    comm.Open();
    // After reopening, new bytes reach the handler again.
    pty.send({2});
    ASSERT_TRUE(runEventsUntil([&] { return handled > 0; }));
}

TEST_F(CommOnPty, AVanishedDeviceFailsReadsAndWritesWithoutHanging)
{
    // A short read timeout keeps the reads below from waiting long.
    comm.SetReadTimeout(50);
    comm.Open();
    ASSERT_TRUE(comm.Enabled());
    // Closing the master makes the device vanish from the component's point of view.
    pty.closeMaster();

    const std::vector<std::uint8_t> bytes{1, 2, 3};
    // Write may still succeed until the hangup is seen, hence the wait until it answers 0.
    ASSERT_TRUE(waitUntil([&] { return comm.Write(bytes) == 0; }));
    std::uint8_t buffer[8];
    // Reads and queue counts answer 0 rather than -1, because the port still counts as open.
    EXPECT_EQ(comm.Read(buffer, 8), 0);
    EXPECT_EQ(comm.InQueCount(), 0);
    EXPECT_EQ(comm.OutQueCount(), 0);
    EXPECT_FALSE(comm.GetModemState(1));
    try {
        comm.SetRTSState(true);
        FAIL() << "no exception";
    } catch (const CommException& e) {
        // A line-state change on a vanished device raises with the underlying error code.
        EXPECT_STREQ(e.what(), "EscapeCommFunction failure (Error: 5)");
        EXPECT_EQ(e.code(), 5);
    }
    // The port stays open until Close is called explicitly.
    EXPECT_TRUE(comm.Enabled());
    comm.Close();
    EXPECT_FALSE(comm.Enabled());
}

} // namespace
} // namespace lvk9::serial
