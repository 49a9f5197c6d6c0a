/*
 * Checks how the Log dialog's settings are read from and written to the program's INI file. It
 * covers the design defaults when nothing is stored, the values in a CP1251 file like the one the
 * program writes, and a write-then-read round trip of the numbered name lists. It also checks the
 * day-serial date text with either decimal separator.
 */
#include "app/LogSettings.h"
#include "platform/Cp1251.h"
#include "platform/SettingsFile.h"

#include "../platform/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lvk9::platform;
using namespace lvk9::app;
using lvk9::log::JournalDate;
using lvk9::test::TempDir;

TEST(LogSettings, NothingStoredGivesTheDesignValues)
{
    TempDir dir;
    const SettingsFile settings(dir.path("LVK-9.ini"));
    // An empty firm string means no firm is shown in the main window, so the default firm name
    // stays and its edit stays enabled.
    const LogDialogState s = readLogDialogSettings(settings, "");
    EXPECT_TRUE(s.copyFirmName);
    EXPECT_EQ(s.firmName, "Название предприятия");
    EXPECT_TRUE(s.firmNameEnabled);
    EXPECT_EQ(s.sectionNum, "1");
    EXPECT_EQ(s.subscript1.text, "Иванов И.И.");
    EXPECT_EQ(s.subscript2.text, "Петров П.П.");
    EXPECT_EQ(s.startDate, (JournalDate{2002, 1, 1}));
    EXPECT_EQ(s.stopDate, (JournalDate{2002, 1, 1}));
    // A firm shown in the main window fills the disabled edit while the box is ticked.
    const LogDialogState shown = readLogDialogSettings(settings, "  Цех 2 ");
    // The shown firm is trimmed of its surrounding spaces before it fills the edit.
    EXPECT_EQ(shown.firmName, "Цех 2");
    EXPECT_FALSE(shown.firmNameEnabled);
}

TEST(LogSettings, ReadAsTheProgramInUseWritesThem)
{
    TempDir dir;
    // The file is written in CP1251 with CRLF line ends, as the program stores it. StopDate has a
    // fractional part written with a comma, and Subscript1_03 is missing, so Subscript1_04 should
    // never be reached.
    const SettingsFile settings(dir.write("LVK-9.ini", utf8ToCp1251(
        "[Log]\r\nCheckBoxCopyFirmName=0\r\nFirmName=ЖБИ-3\r\nSectionNum=2\r\nSpanNum=5\r\n"
        "LineNum=7\r\nStartDate=42795\r\nStopDate=42797,75\r\nSubscript1_01=Сидоров С.С.\r\n"
        "Subscript1_02=Алексеев А.А.\r\nSubscript1_04=Пропущенный\r\nSubscript1_Text=Алексеев А.А.\r\n")));
    const LogDialogState s = readLogDialogSettings(settings, "Цех 2");
    EXPECT_FALSE(s.copyFirmName);
    EXPECT_EQ(s.firmName, "ЖБИ-3");
    EXPECT_TRUE(s.firmNameEnabled);
    EXPECT_EQ(s.spanNum, "5");
    EXPECT_EQ(s.lineNum, "7");
    // Day serial 42795 reads as 1 March 2017, and 42797,75 reads as 3 March.
    EXPECT_EQ(s.startDate, (JournalDate{2017, 3, 1}));
    EXPECT_EQ(s.stopDate, (JournalDate{2017, 3, 3}));  // the time of day is dropped
    // The list ends at the first missing key.
    EXPECT_EQ(s.subscript1.items, (std::vector<std::string>{"Сидоров С.С.", "Алексеев А.А."}));
    EXPECT_EQ(s.subscript1.text, "Алексеев А.А.");
    // No Subscript2_ keys are stored, so that list is empty and its text falls back to the design
    // default.
    EXPECT_TRUE(s.subscript2.items.empty());
    EXPECT_EQ(s.subscript2.text, "Петров П.П.");
}

TEST(LogSettings, CloseWritesEveryKeyAndReadsBackTheSame)
{
    TempDir dir;
    SettingsFile settings(dir.path("LVK-9.ini"));
    // Six old Subscript2_ keys are planted so that the write has to delete every key past the
    // one-item list it saves.
    for (int n = 1; n <= 6; ++n)
        settings.writeText("Log", numberedKey("Subscript2_", n), "старое " + std::to_string(n));
    LogDialogState s;
    s.copyFirmName = false;
    s.firmName = "Завод";
    s.sectionNum = "3";
    s.spanNum = "4";
    s.lineNum = "5";
    s.startDate = {2016, 12, 31};
    s.stopDate = {2017, 1, 2};
    // Items and text are trimmed on write. A text that is not in the list is appended after it,
    // here as Subscript1_03.
    s.subscript1 = {{" Сидоров С.С. ", "Алексеев А.А."}, "Новиков Н.Н. "};  // a new name
    s.subscript2 = {{"Петров П.П."}, " Петров П.П."};                       // one of the list
    writeLogDialogSettings(settings, s);

    // Dates are written as whole day serials: 31 December 2016 gives 42735 and 2 January 2017
    // gives 42737, with no fraction.
    EXPECT_EQ(settings.readText("Log", "StartDate"), "42735");
    EXPECT_EQ(settings.readText("Log", "StopDate"), "42737");
    EXPECT_EQ(settings.readText("Log", "CheckBoxCopyFirmName"), "0");
    EXPECT_EQ(settings.readText("Log", "Subscript1_03"), "Новиков Н.Н.");
    // Subscript2's text matches its only item once trimmed, so nothing is appended, and every
    // planted key from _02 on is removed.
    EXPECT_EQ(settings.readText("Log", "Subscript2_02"), std::nullopt);
    EXPECT_EQ(settings.readText("Log", "Subscript2_03"), std::nullopt);  // the rest deleted
    EXPECT_EQ(settings.readText("Log", "Subscript2_06"), std::nullopt);

    const LogDialogState back = readLogDialogSettings(settings, "Цех 2");
    EXPECT_EQ(back.firmName, "Завод");
    EXPECT_EQ(back.sectionNum, "3");
    EXPECT_EQ(back.startDate, s.startDate);
    EXPECT_EQ(back.stopDate, s.stopDate);
    EXPECT_EQ(back.subscript1.items,
        (std::vector<std::string>{"Сидоров С.С.", "Алексеев А.А.", "Новиков Н.Н."}));
    EXPECT_EQ(back.subscript1.text, "Новиков Н.Н.");
    EXPECT_EQ(back.subscript2.items, (std::vector<std::string>{"Петров П.П."}));

    // An empty name deletes the key after the list and keeps the last name entered.
    s.subscript1 = {{"Сидоров С.С."}, "  "};
    // The list now has one name and the entered text is blank, so the key just after the list
    // (_02) is removed and the previous Subscript1_Text stays.
    writeLogDialogSettings(settings, s);
    EXPECT_EQ(settings.readText("Log", "Subscript1_02"), std::nullopt);
    EXPECT_EQ(settings.readText("Log", "Subscript1_Text"), "Новиков Н.Н.");
}

TEST(LogSettings, DateSerialsInEitherNumberFormat)
{
    // Each case holds the text, the decimal separator and the expected day. A fraction is cut down
    // to the day below, so "-1,5" gives -2. A point fraction fails when the separator is a comma.
    // Surrounding spaces are accepted, and empty or non-numeric text gives no value.
    const std::tuple<const char*, const char*, std::optional<int>> cases[] = {
        {"37257", ",", 37257}, {"37257,5", ",", 37257}, {"37257.25", ".", 37257},
        {"37257.25", ",", std::nullopt}, {"-1,5", ",", -2}, {"abc", ".", std::nullopt},
        {"", ".", std::nullopt}, {" 42795 ", ".", 42795}};
    for (const auto& [text, separator, expected] : cases)
        EXPECT_EQ(parseDateSerial(text, separator), expected) << text;
    EXPECT_EQ(formatDateSerial(37257), "37257");
}
