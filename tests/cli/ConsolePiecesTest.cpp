// The console host, the firm name the window would show, and the dump's line formats.

#include "CliTestSupport.h"

#include "app/AppSettings.h"
#include "cli/ConsoleHost.h"
#include "cli/DumpFormat.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lvk9::cli::test {
namespace {

using platform::MsgButtons;
using platform::MsgResult;

// Builds a message-box request. The caption is empty by default, as the question boxes below use
// it.
platform::MessageBoxRequest box(std::string text, MsgButtons buttons, std::string caption = {})
{
    platform::MessageBoxRequest request;
    request.text = std::move(text);
    request.caption = std::move(caption);
    request.buttons = buttons;
    return request;
}

TEST(ConsoleHost, AnswersQuestionsAsTheCommandLineSays)
{
    std::ostringstream err;
    // The second argument turns the progress percentage on or off; the next test compares both
    // settings.
    ConsoleHost host(err, false);
    platform::Dialogs& dialogs = host.dialogs();
    // With no yes answer set, each button set gets its declining or only choice: No where it
    // exists, Abort for abort/retry/ignore, Cancel for the other cancel sets, and Ok for a plain
    // Ok.
    const std::vector<std::pair<MsgButtons, MsgResult>> withoutYes = {
        {MsgButtons::Ok, MsgResult::Ok}, {MsgButtons::YesNo, MsgResult::No},
        {MsgButtons::YesNoCancel, MsgResult::No}, {MsgButtons::AbortRetryIgnore, MsgResult::Abort},
        {MsgButtons::OkCancel, MsgResult::Cancel}, {MsgButtons::RetryCancel, MsgResult::Cancel},
    };
    for (const auto& [buttons, answer] : withoutYes)
        EXPECT_EQ(dialogs.messageBox(box("вопрос", buttons)), answer);
    // After setYesAnswer(true), a YesNo question is answered Yes.
    host.setYesAnswer(true);
    EXPECT_EQ(dialogs.messageBox(box("вопрос", MsgButtons::YesNo)), MsgResult::Yes);
    // Seven boxes so far: six from the loop and one after setYesAnswer.
    EXPECT_EQ(host.messageCount(), 7);
    EXPECT_EQ(dialogs.messageBox(box("Не могу открыть файл.", MsgButtons::Ok, "Ошибка чтения файла")), MsgResult::Ok);
    // A box with a caption is written to the error stream as "caption: text" on a line of its own.
    EXPECT_NE(err.str().find("Ошибка чтения файла: Не могу открыть файл.\n"), std::string::npos);
}

TEST(ConsoleHost, StatusLinesOnceEachAndProgressOnlyWhenAsked)
{
    // The same calls are run with progress off and on; only the expected output differs.
    for (bool progress : {false, true}) {
        std::ostringstream err;
        ConsoleHost host(err, progress);
        host.setStatusText(1, "Ждите...");
        // Repeating identical status text prints it only once.
        host.setStatusText(1, "Ждите...");
        // Neither the panel 2 text nor clearing panel 1 to empty appears in either expected
        // output.
        host.setStatusText(2, "COM5");
        host.setProgressRange(0, 200);
        host.setProgressVisible(true);
        host.setProgressPosition(100);
        // 100 of the range 0..200 prints "50 %" after a carriage return. 101 still shows as 50 %,
        // so only one percentage line appears.
        host.setProgressPosition(101);
        host.setProgressVisible(false);
        host.setStatusText(0, "Попытка связи № 2");
        host.setStatusText(1, "");
        EXPECT_EQ(err.str(), progress ? "Ждите...\n\r50 %\nПопытка связи № 2\n" : "Ждите...\nПопытка связи № 2\n");
    }
}

// lvk9-cli names the journal folder after the firm the main window shows.
TEST(FirmNameSetting, TheLineTheMainWindowShows)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> keys;  // Config keys
        std::string expected;
    };
    // Names are trimmed and sorted, and FirmName indexes the sorted list, clamped to its ends. For
    // example, Б and А sort to А, Б, so index 7 gives Б and index -3 gives А. Without FirmName00,
    // the placeholder takes that slot and is sorted with the others.
    const std::vector<Case> cases = {
        {"no settings: the placeholder", {}, std::string(app::kFirmNamePlaceholder)},
        {"sorted, top index 1", {{"FirmName00", "Цех 2"}, {"FirmName01", " Цех 1 "}, {"FirmName", "1"}}, "Цех 2"},
        {"top index 0", {{"FirmName00", "Цех 2"}, {"FirmName01", " Цех 1 "}, {"FirmName", "0"}}, "Цех 1"},
        {"top index past the end", {{"FirmName00", "Б"}, {"FirmName01", "А"}, {"FirmName", "7"}}, "Б"},
        {"negative top index", {{"FirmName00", "Б"}, {"FirmName01", "А"}, {"FirmName", "-3"}}, "А"},
        {"without 00 the placeholder stays, sorted in", {{"FirmName01", "А"}, {"FirmName", "1"}},
         std::string(app::kFirmNamePlaceholder)},
        {"after the placeholder", {{"FirmName05", "Я"}, {"FirmName", "1"}}, "Я"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Each case gets a fresh settings file in its own temporary folder, so no keys carry over
        // between cases.
        platform::SettingsFile settings(platform::settingsFilePath(dir.str()));
        for (const auto& [key, value] : c.keys)
            ASSERT_TRUE(settings.writeText(app::kConfigSection, key, value));
        EXPECT_EQ(app::readFirmList(settings).currentName(), c.expected);
    }
}

TEST(DumpFormat, TextAndCsvOfOneProcess)
{
    // Channel 3, process 1, a heading that contains commas, and two rows of four fields each.
    DumpedProcess d{3, 1, " 5 марта 2016 г, 14:07: цикл 7:00",
        {{{" 5 марта 2016", "14:07", "20,0", "20,0"}, {" 5 марта 2016", "14:17", "   -", "22,5"}}}};
    std::ostringstream text;
    writeTextDump(text, d);
    // The text form is a tab-separated header line, then rows numbered from 1, then an empty line
    // that ends the process.
    EXPECT_EQ(text.str(),
        "channel\t3\tprocess\t1\t 5 марта 2016 г, 14:07: цикл 7:00\n"
        "1\t 5 марта 2016\t14:07\t20,0\t20,0\n"
        "2\t 5 марта 2016\t14:17\t   -\t22,5\n"
        "\n");
    std::ostringstream csv;
    writeCsvDump(csv, d);
    // The CSV form repeats channel, process and heading on every row and adds no blank line. A
    // field is quoted only if it needs it, so "20,0" is quoted and "   -" is not.
    EXPECT_EQ(csv.str(),
        "3,1,\" 5 марта 2016 г, 14:07: цикл 7:00\",1, 5 марта 2016,14:07,\"20,0\",\"20,0\"\n"
        "3,1,\" 5 марта 2016 г, 14:07: цикл 7:00\",2, 5 марта 2016,14:17,   -,\"22,5\"\n");
    // Embedded quotes are doubled inside a quoted field, and a newline also forces quoting.
    EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvField("a\nb"), "\"a\nb\"");
}

} // namespace
} // namespace lvk9::cli::test
