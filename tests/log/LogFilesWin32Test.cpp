#include "log/AtomicFile.h"
#include "log/LogFolder.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace lvk9::log::test {
namespace {

// The names in a folder as the wide API lists them.
std::vector<std::wstring> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder / L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Firm names in Cyrillic become folders of exactly those names (UTF-16 on disk), not names
// in the ANSI code page; the trailing dot Windows would drop is dropped by us.
TEST(LogFilesOnWindows, CyrillicFirmNamesNameTheFolders)
{
    TempDir dir;
    const std::filesystem::path programDir = dir.path() / L"ЛВК-9";
    std::filesystem::create_directory(programDir);
    const auto folder = createLogFolder(programDir, "  Цех №2 «Пропарка» и т.п.  ", 11);
    ASSERT_TRUE(folder);
    EXPECT_EQ(namesIn(programDir / L"Log"), std::vector<std::wstring>{L"Цех №2 «Пропарка» и т.п"});
    EXPECT_EQ(namesIn(programDir / L"Log" / L"Цех №2 «Пропарка» и т.п"), std::vector<std::wstring>{L"0B"});
    EXPECT_EQ(pathToUtf8(*folder), pathToUtf8(programDir) + "\\Log\\Цех №2 «Пропарка» и т.п\\0B");
}

// The month file is replaced whole over an existing one; nothing of the write stays beside it.
TEST(LogFilesOnWindows, AtomicReplaceOverAnExistingFile)
{
    TempDir dir;
    const auto folder = createLogFolder(dir.path(), "Камера №1", 1);
    ASSERT_TRUE(folder);
    const auto target = *folder / L"1703.rlg";
    writeFile(target, std::vector<std::uint8_t>(5984, 0x11));

    const std::vector<std::uint8_t> month(5792, 0x22);
    ASSERT_TRUE(replaceFileAtomically(target, month));
    EXPECT_EQ(readFile(target), month);
    EXPECT_EQ(namesIn(*folder), std::vector<std::wstring>{L"1703.rlg"});
}

} // namespace
} // namespace lvk9::log::test
