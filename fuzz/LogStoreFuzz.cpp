// Input: the first 2048 bytes are a log image (padded with 0xFF), the rest is a firm name. The
// whole input is also read as a month file. Everything is written below one scratch folder,
// and the target aborts if anything appears outside its Log folder.
#include "log/LogFolder.h"
#include "log/LogImage.h"
#include "log/MergeHourRecord.h"
#include "log/MonthLogFile.h"
#include "log/StoreLogPages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace lvk9;

// A host with no window that serves as its own Dialogs: every message box answers Yes and every
// file dialog returns no file.
class FuzzHost final : public platform::Host, private platform::Dialogs {
public:
    void pumpMessages() override {}
    void setLinkLamp(platform::LampColor) override {}
    platform::LampColor linkLamp() const override { return platform::LampColor::ButtonFace; }
    void setStatusText(int, const std::string&) override {}
    void setProgressVisible(bool) override {}
    bool progressVisible() const override { return false; }
    void setProgressRange(int, int) override {}
    void setProgressPosition(int) override {}
    int progressPosition() const override { return 0; }
    void setCancelVisible(bool) override {}
    platform::Dialogs& dialogs() override { return *this; }

private:
    // Yes: a conflict restarts the store with overwriting, the longest path.
    platform::MsgResult messageBox(const platform::MessageBoxRequest&) override
    {
        return platform::MsgResult::Yes;
    }
    std::optional<platform::FileDialogAnswer> getOpenFileName(const platform::FileDialogRequest&) override
    {
        return std::nullopt;
    }
    std::optional<platform::FileDialogAnswer> getSaveFileName(const platform::FileDialogRequest&) override
    {
        return std::nullopt;
    }
};

struct Scratch {
    fs::path root;
    fs::path programDir;

    // mkdtemp makes a fresh, uniquely named folder, or the target aborts; prog inside it is the
    // program folder that the store writes under.
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "lvk9-fuzz-log-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        programDir = root / "prog";
        fs::create_directory(programDir);
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Scratch& scratch()
{
    // Function-local static: one scratch folder serves every input of the process and is removed
    // on exit.
    static Scratch s;
    return s;
}

// Nothing but ProgramDir in the scratch folder and nothing but Log in ProgramDir.
void checkNothingEscaped(const Scratch& s)
{
    // This runs after fuzzMonthFile has removed its month folder; any other entry in the root, or
    // anything but Log in prog, aborts.
    for (const auto& e : fs::directory_iterator(s.root))
        if (e.path() != s.programDir)
            std::abort();
    for (const auto& e : fs::directory_iterator(s.programDir))
        if (e.path().filename() != "Log")
            std::abort();
}

void fuzzMonthFile(std::span<const std::uint8_t> bytes, const Scratch& s)
{
    log::LogMonths months;
    // Month and two-digit year come from the first two bytes: 0x0D, 0xC8 gives month 2, year 0,
    // and empty input gives month 1, year 17.
    const int month = bytes.empty() ? 1 : bytes[0] % 12 + 1;
    const int yy = bytes.size() < 2 ? 17 : bytes[1] % 100;
    // The bytes are first read directly, then written to a file and loaded through LoadMonthLog
    // with the host that answers Yes.
    static_cast<void>(log::readMonthLogFile(bytes, yy, months.month(month)));

    // A damaged month is kept beside it under another name: the folder goes whole afterwards.
    const fs::path folder = s.root / "month";
    fs::create_directory(folder);
    const fs::path file = folder / "month.rlg";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    FuzzHost host;
    static_cast<void>(log::LoadMonthLog(months, file, month, yy, host));
    std::error_code ec;
    // The month folder is removed here so that checkNothingEscaped does not find it.
    fs::remove_all(folder, ec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    Scratch& s = scratch();

    static_cast<void>(log::checkLogImage(bytes));
    fuzzMonthFile(bytes, s);

    auto block = std::make_unique<process::BlockData>();
    // The image starts as all empty values and takes at most kLogImageSize input bytes. Anything
    // after them is the firm name, so a short input leaves the firm empty.
    block->logImage.fill(log::kEmptyLogValue);
    const std::size_t imageBytes = std::min(size, log::kLogImageSize);
    std::copy_n(data, imageBytes, block->logImage.begin());
    const std::string firm(reinterpret_cast<const char*>(data) + imageBytes, size - imageBytes);

    const log::LogImageCheck check = log::checkLogImage(block->logImage);
    // Only an image that passes the check is merged, one hour record at a time; after that, a
    // changed month with a year above 99 aborts the target.
    if (check.ok) {
        log::LogMonths months;
        for (std::size_t k = 0; k < log::kHourRecordCount; ++k) {
            const std::span<const std::uint8_t, log::kChannelsPerRecord> record(
                block->logImage.data() + log::recordOffset(k), log::kChannelsPerRecord);
            static_cast<void>(log::MergeHourRecord(months, record, log::recordHour(check.info, k)));
        }
        for (const auto& m : months.months)
            if (m.changed && m.year > 99)
                std::abort();
    }

    // The store gets a fresh set of months and writes below programDir; the Log folder is removed
    // after the check, so the next input starts without one.
    log::LogMonths months;
    FuzzHost host;
    static_cast<void>(log::StoreLogPages(*block, months, s.programDir, firm, ",", host));
    checkNothingEscaped(s);
    std::error_code ec;
    fs::remove_all(s.programDir / "Log", ec);
    return 0;
}
