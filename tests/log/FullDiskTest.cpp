// A write that fails half way, made real with the file size limit of the process: the kernel
// refuses every byte beyond it (EFBIG) just as a full disk would.
#include "log/LogFolder.h"
#include "log/StoreLogPages.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace lvk9::log::test {
namespace {

namespace fs = std::filesystem;

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

TEST(FullDisk, AMonthThatCannotBeWrittenWholeLeavesTheOldFile)
{
    TempDir dir;
    const fs::path folder = dir.path() / "Log" / "0B";
    auto block = std::make_unique<process::BlockData>();
    block->channels[0].processIndex[0] = entryB(LayoutB{});
    block->channels[0].processCount = 1;

    // First store: March holds one hour.
    block->logImage = makeImage('B', {2017, 3, 1, 0}, pointerToRecord(0));
    fillRecord(block->logImage, 0, 70);
    LogMonths months;
    RecorderHost first = storeHost();
    ASSERT_EQ(StoreLogPages(*block, months, dir.path(), "", ".", first), LogStoreOutcome::Stored);
    fs::remove(folder / "1702.rlg");
    fs::remove(folder / "1703.ini");
    const auto march = readFile(folder / "1703.rlg");

    // Second store adds an hour to March; February (5600 bytes) fits under the limit, March
    // (5984 bytes) does not.
    fillRecord(block->logImage, 1, 71);
    block->logImage[kImageWritePointer] = static_cast<std::uint8_t>(pointerToRecord(1) & 0xFF);
    RecorderHost host = storeHost();
    LogStoreOutcome outcome{};
    {
        FileSizeLimit limit(5700);
        ASSERT_TRUE(limit.active());
        outcome = StoreLogPages(*block, months, dir.path(), "", ".", host);
    }
    EXPECT_EQ(outcome, LogStoreOutcome::WriteFailed);
    EXPECT_EQ(host.script.messageTexts(),
        std::vector<std::string>{"Не удалось обновить журнал пропарки.\nВозможно нет места на диске"});
    EXPECT_TRUE(statusTexts(host).empty());
    EXPECT_EQ(readFile(folder / "1703.rlg"), march);
    EXPECT_FALSE(fs::exists(folder / "1703.rlg.tmp"));
    EXPECT_EQ(fs::file_size(folder / "1702.rlg"), 5600u);  // saved before the failure, stays
    EXPECT_FALSE(fs::exists(folder / "1703.ini"));
}

} // namespace
} // namespace lvk9::log::test
