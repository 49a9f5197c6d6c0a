#include "platform/Cp1251.h"
#include "platform/SettingsFile.h"
#include "platform/Utf8Path.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

using namespace lvk9::platform;
using lvk9::test::TempDir;

namespace {

// The file's bytes, read through the wide API by its UTF-16 name.
std::string bytesOf(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<cannot open>";
    std::string bytes(65536, '\0');
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

} // namespace

// The program in a folder with a Cyrillic name, Cyrillic values: the file is found under its
// UTF-16 name, holds Windows-1251 bytes, and is replaced whole by each write.
TEST(SettingsFileOnWindows, CyrillicFolderAndWindows1251Content)
{
    TempDir dir;
    const std::filesystem::path programDir = dir.path() / L"Программа ЛВК-9";
    std::filesystem::create_directory(programDir);
    SettingsFile settings(settingsFilePath(pathUtf8(programDir)));

    ASSERT_TRUE(settings.writeInt("Config", "COMPortNumber", 5));
    ASSERT_TRUE(settings.writeText("Config", "FirmName00", "Цех №2 «Пропарка»"));
    ASSERT_TRUE(settings.writeText("Block3", "Ch2", "Камера ТО-5"));

    const std::wstring widePath = (programDir / L"LVK-9.ini").wstring();
    const std::string bytes = bytesOf(widePath);
    EXPECT_NE(bytes.find(utf8ToCp1251("FirmName00=Цех №2 «Пропарка»\r\n")), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(utf8ToCp1251("[Block3]\r\nCh2=Камера ТО-5\r\n")), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("\xD0"), std::string::npos) << "UTF-8 in the file";

    EXPECT_EQ(settings.readInt("Config", "COMPortNumber", 1), 5);
    EXPECT_EQ(settings.readText("Config", "FirmName00"), "Цех №2 «Пропарка»");
    EXPECT_EQ(settings.readText("Block3", "Ch2"), "Камера ТО-5");

    // A file the program in use today wrote, in Windows-1251, reads back as UTF-8.
    {
        HANDLE file = CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
            FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const std::string old = utf8ToCp1251("[Config]\r\nFirmName00=ООО «Бетон»\r\n");
        DWORD written = 0;
        WriteFile(file, old.data(), static_cast<DWORD>(old.size()), &written, nullptr);
        CloseHandle(file);
    }
    EXPECT_EQ(settings.readText("Config", "FirmName00"), "ООО «Бетон»");
    ASSERT_TRUE(settings.writeText("Config", "FirmName01", "Цех 3"));
    EXPECT_EQ(bytesOf(widePath), utf8ToCp1251("[Config]\r\nFirmName00=ООО «Бетон»\r\nFirmName01=Цех 3\r\n"));

    // Only the file is left in the folder: no temporary file of the replace stays behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(programDir))
        ++entries;
    EXPECT_EQ(entries, 1);
}
