/*
 * Drives the save and open commands of ProgramModel against a real temporary folder. Dialogs are
 * scripted through RecorderHost: each file or message answer is queued before the command runs and
 * consumed in the order the model asks. A test then checks the recorded dialog requests, the bytes
 * written, the filter index stored in the settings file and the tab notifications collected by
 * EventLog. Program bundles one run of the model, and restart() replaces it to show what survives
 * only on disk. The fixture helpers clear the event log after setting up data, so each check sees
 * only what the command under test caused.
 */
#include "app/ProgramModel.h"

#include "../files/Fixtures.h"
#include "EventLog.h"
#include "ModelFixture.h"
#include "RecorderHost.h"

#include "app/AppSettings.h"
#include "block-sim/MemoryGenerator.h"
#include "files/AllProcessesFile.h"
#include "files/ProcessFile.h"
#include "log/LogMessages.h"
#include "platform/Utf8Path.h"
#include "platform/SettingsFile.h"
#include "process/ChannelView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lvk9::app {
namespace {

namespace ft = files::test;
using ft::Bytes;
using platform::FileDialogAnswer;
using platform::FileDialogRequest;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

// Shown for any file that is neither a one-process file nor an all-processes file.
const std::string kFormatText =
    "Информация в выбранном файле не соответствует формату .lvk-файла.\nВозможно, файл испорчен.";
// Filter index 1 is one process (.lvk), 2 is all processes (.lvka) and 3 is every file; the tests
// check which index is proposed and which one gets stored.
const std::string kFilter =
    "Один процесс (*.LVK)|*.lvk|Все процессы (*.LVKA)|*.lvka|Все файлы (*.*)|*.*";
// One run of the program on the folder: the model, its host and what it told its windows.
struct Program {
    // Members are built in declaration order, so clock and host exist before the model that takes
    // them. The event log comes after the model it subscribes to.
    explicit Program(const std::string& dir)
        : model(
            [&dir] {
                ModelConfig config;
                config.programDir = dir;
                config.serialRoots.enabled = false;
                // A fixed "." separator makes temperatures compare as text such as "20.0".
                config.decimalSeparator = ".";
                return config;
            }(),
            host, clock)
    {
    }

    platform::VirtualClock clock;
    test::RecorderHost host{clock};
    ProgramModel model;
    test::EventLog events{model};
};

class FileCommandsTest : public ::testing::Test {
protected:
    ft::TempDir dir;
    // The temporary folder is declared first, so it exists before the program that reads its
    // settings file.
    std::unique_ptr<Program> program = std::make_unique<Program>(dir.str());

    ProgramModel& model() { return program->model; }
    test::ScriptedDialogs& script() { return program->host.script; }
    const std::vector<FileDialogRequest>& fileRequests() { return script().fileRequests(); }
    const std::vector<platform::MessageBoxRequest>& boxes() { return script().messageRequests(); }
    // The redraws of the channel tabs.
    std::vector<std::string> log() const { return program->events.of({"clear", "active", "decode"}); }
    std::vector<std::string> blocks() const { return program->events.of({"block"}); }

    // The program started again on the same folder: nothing shown, nothing remembered.
    void restart() { program = std::make_unique<Program>(dir.str()); }

    void answer(const std::string& name, int filterIndex = 1)
    {
        // The answer carries the full path inside the temporary folder and the filter the user
        // "left" selected.
        script().answerFile(FileDialogAnswer{dir.path(name), filterIndex});
    }
    void cancelDialog() { script().answerFile(std::nullopt); }

    std::string storedFilterIndex() const
    {
        return platform::SettingsFile(platform::settingsFilePath(dir.str()))
            .readText(kConfigSection, kKeyFilterIndex)
            .value_or("<none>");
    }

    // Channel `channel` as a download leaves it: the ring decoded, the newest process selected.
    void download(int channel, const Bytes& ring)
    {
        // Decoding is followed by clearing the log, so later checks see only notifications from
        // the command under test.
        model().decodeChannel(channel, ring);
        program->events.clear();
    }

    void expectFormatMessage(std::size_t from)
    {
        ASSERT_EQ(boxes().size(), from + 1);
        const auto& box = boxes()[from];
        EXPECT_EQ(box.text, kFormatText);
        EXPECT_EQ(box.caption, "Неверный формат файла");
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        EXPECT_EQ(box.icon, MsgIcon::Warning);
    }
};

// --- Saving ------------------------------------------------------------------------------

TEST_F(FileCommandsTest, SaveProposesTheDatedNameAndWritesTheSelectedProcess)
{
    download(2, ft::ringWithProcess(1000, ft::kHeaderB, ft::kSamplesB));
    model().setActiveChannel(2);
    model().setComment(2, "Партия 7");
    // The chosen filter is 3, yet the stored index below is "1". The proposed name ends in the
    // channel counted from one: 2 gives "-3", matching the "lvk9channel3" signature.
    answer("2016.03.05-3.lvk", 3);

    model().saveProcess();

    ASSERT_EQ(fileRequests().size(), 1u);
    const FileDialogRequest& request = fileRequests()[0];
    EXPECT_EQ(request.title, "Сохранить процесс как...");
    EXPECT_EQ(request.fileName, "2016.03.05-3.lvk");
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.filter, kFilter);
    EXPECT_EQ(request.initialDir, dir.str());
    // The file is the signature, the header and samples, the "Text" marker and the comment at one
    // byte per character.
    EXPECT_EQ(dir.read("2016.03.05-3.lvk"),
        ft::concat({ft::ascii("lvk9channel3"), ft::kHeaderBBytes, ft::kSamplesBBytes, ft::ascii("Text"),
            {0xCF, 0xE0, 0xF0, 0xF2, 0xE8, 0xFF, 0x20, 0x37}}));
    EXPECT_EQ(storedFilterIndex(), "1");  // saving one process keeps "1" whatever filter was left
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FileCommandsTest, SaveWithoutDataShowsNothing)
{
    // Only channel 0 gets data, so saving the empty active channel 1 opens no dialog. The queued
    // cancel is consumed by saveAll instead.
    download(0, ft::ringWithProcess(0, ft::kHeaderB, ft::kSamplesB));
    model().setActiveChannel(1);
    model().saveProcess();
    cancelDialog();
    model().saveAll();  // channel 0 has data: this one asks
    ASSERT_EQ(fileRequests().size(), 1u);
    EXPECT_EQ(fileRequests()[0].title, "Сохранить все в файл ...");
    EXPECT_EQ(fileRequests()[0].initialDir, dir.str());

    for (int channel = 0; channel < 8; ++channel)
        model().clearChannel(channel);
    // With every channel cleared, neither command opens a dialog; the request count stays at one.
    model().saveAll();
    model().setActiveChannel(0);
    model().saveProcess();
    EXPECT_EQ(fileRequests().size(), 1u);
    EXPECT_EQ(storedFilterIndex(), "<none>");  // the dialog was cancelled before any choice
}

TEST_F(FileCommandsTest, NameWithoutTheExpectedExtensionIsProposedAgainWithIt)
{
    download(0, ft::ringWithProcess(0, ft::kHeaderB, ft::kSamplesB));
    const std::pair<const char*, const char*> cases[] = {{"proc", "proc.lvk"}, {"proc.txt", "proc.txt.lvk"}};
    // The extension is appended, never substituted: "proc.txt" becomes "proc.txt.lvk". The file is
    // written only under the re-proposed name.
    for (const auto& [chosen, proposed] : cases) {
        SCOPED_TRACE(chosen);
        const std::size_t from = fileRequests().size();
        answer(chosen);
        answer(proposed);
        model().saveProcess();
        ASSERT_EQ(fileRequests().size(), from + 2);
        EXPECT_EQ(fileRequests()[from + 1].fileName, dir.path(proposed));
        EXPECT_FALSE(std::filesystem::exists(dir.path(chosen)));
        EXPECT_EQ(dir.read(proposed).size(), 12 + 30 + 8u);
    }
}

// A process opened into a channel and saved with the whole block must come back as it was:
// the words after its samples may not hide it from the decoder.
TEST_F(FileCommandsTest, OneProcessWithPauseRowsRoundTripsThroughTheAllProcessesFile)
{
    // Each open and save below may raise that warning; acknowledging OK boxes keeps the script
    // from running out.
    script().acknowledgeOkBoxes();  // the block's journal memory is empty: its warning
    process::ChannelData source;
    ft::placeProcess(source, 0, ft::kHeaderB, ft::kSamplesB);
    dir.write("pause.lvk", files::writeProcessFile(2, source.linearArchive, 0, "партия 7"));
    answer("pause.lvk");
    model().openFile();
    const ChannelState opened = model().channel(2);
    ASSERT_TRUE(opened.table.has_value());
    ASSERT_EQ(opened.captions.size(), 1u);

    // "all" has no .lvka extension, so the dialog comes back with "all.lvka". The next open
    // answers with that file.
    answer("all", 2);
    answer("all.lvka", 2);
    model().saveAll();
    answer("all.lvka", 2);
    model().openFile();

    const ChannelState reopened = model().channel(2);
    // A process opened alone also names its period; decoded from the block it does not.
    ASSERT_EQ(reopened.captions.size(), 1u);
    // rfind at position 0 is a starts-with test: the reopened caption must be the beginning of the
    // caption of the process opened alone.
    EXPECT_EQ(opened.captions[0].rfind(reopened.captions[0], 0), 0u) << opened.captions[0];
    EXPECT_EQ(reopened.selected, 0);
    ASSERT_TRUE(reopened.table.has_value());
    ASSERT_EQ(reopened.table->rows.size(), opened.table->rows.size());
    for (std::size_t r = 0; r < opened.table->rows.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(reopened.table->rows[r].date, opened.table->rows[r].date);
        EXPECT_EQ(reopened.table->rows[r].time, opened.table->rows[r].time);
        EXPECT_EQ(reopened.table->rows[r].temperature, opened.table->rows[r].temperature);
        EXPECT_EQ(reopened.table->rows[r].setpoint, opened.table->rows[r].setpoint);
    }
}

TEST_F(FileCommandsTest, SaveAllWritesTheBlockAndStoresFilter2)
{
    // Channels without a process get a 4096-byte all-zero ring; only channel 4 holds one.
    std::array<Bytes, 8> rings;
    rings.fill(Bytes(4096, 0));
    rings[4] = ft::ringWithProcess(77, ft::kHeaderA, ft::kSamplesA);
    std::array<std::span<const std::uint8_t>, 8> archives;
    // Each byte vector converts to a read-only span over its own bytes, so the rings must outlive
    // the call below.
    std::copy(rings.begin(), rings.end(), archives.begin());
    process::LogImage logImage;
    logImage.fill(0x42);
    model().placeAllProcesses(archives, logImage);
    answer("block", 1);
    answer("block.lvka", 1);

    model().saveAll();

    // The first dialog proposes "Untitle.lvka" under filter 2. "block" lacks the extension, so a
    // second dialog proposes the full path with it.
    ASSERT_EQ(fileRequests().size(), 2u);
    EXPECT_EQ(fileRequests()[0].fileName, "Untitle.lvka");
    EXPECT_EQ(fileRequests()[0].filterIndex, 2);
    EXPECT_EQ(fileRequests()[1].fileName, dir.path("block.lvka"));
    EXPECT_EQ(model().blockData().logImage, logImage);
    // The saved bytes must equal a fresh serialisation of the model's block, log image included;
    // the filter then stored is "2".
    EXPECT_EQ(dir.read("block.lvka"), files::writeAllProcessesFile(model().blockData()));
    EXPECT_EQ(storedFilterIndex(), "2");
}

TEST_F(FileCommandsTest, OverwriteQuestionNoAsksAgainCancelEnds)
{
    download(0, ft::ringWithProcess(0, ft::kHeaderB, ft::kSamplesB));
    dir.write("old.lvk", Bytes{1, 2, 3});

    answer("old.lvk");
    // "No" to overwriting reopens the dialog on the same path, and the queued cancel ends the
    // command.
    script().answerMessage(MsgResult::No);
    cancelDialog();
    model().saveProcess();
    EXPECT_EQ(fileRequests().size(), 2u);
    EXPECT_EQ(fileRequests()[1].fileName, dir.path("old.lvk"));

    answer("old.lvk");
    // "Cancel" ends at once: no further dialog, and the old three bytes stay.
    script().answerMessage(MsgResult::Cancel);
    model().saveProcess();
    EXPECT_EQ(fileRequests().size(), 3u);
    EXPECT_EQ(dir.read("old.lvk"), (Bytes{1, 2, 3}));

    ASSERT_EQ(boxes().size(), 2u);
    for (const auto& box : boxes()) {
        EXPECT_EQ(box.text, "Файл существует. Перезаписать?");
        EXPECT_EQ(box.caption, "");  // the application title
        EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(box.icon, MsgIcon::Question);
    }

    answer("old.lvk");
    script().answerMessage(MsgResult::Yes);
    model().saveProcess();
    EXPECT_EQ(dir.read("old.lvk").size(), 12 + 30 + 8u);
    // Overwriting with "Yes" leaves no stray file beside the settings file and the saved process.
    // exhausted() confirms every queued answer was used.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LVK-9.ini", "old.lvk"}));
    EXPECT_TRUE(script().exhausted());
}

TEST_F(FileCommandsTest, FileThatCannotBeCreatedAsksAbortRetryIgnore)
{
    download(0, ft::ringWithProcess(0, ft::kHeaderB, ft::kSamplesB));
    struct Case {
        MsgResult reply;
        std::size_t dialogs;
    };
    // Only Retry reopens the file dialog, which is then cancelled, giving two dialogs. Abort and
    // Ignore both end after one.
    for (const Case c : {Case{MsgResult::Retry, 2}, Case{MsgResult::Abort, 1}, Case{MsgResult::Ignore, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.reply));
        const std::size_t requestsFrom = fileRequests().size();
        const std::size_t boxesFrom = boxes().size();
        answer("no/such/folder.lvk");
        script().answerMessage(c.reply);
        if (c.reply == MsgResult::Retry)
            cancelDialog();
        model().saveProcess();
        EXPECT_EQ(fileRequests().size() - requestsFrom, c.dialogs);
        ASSERT_EQ(boxes().size(), boxesFrom + 1);
        const auto& box = boxes()[boxesFrom];
        EXPECT_EQ(box.caption, "Ошибка записи на диск");
        EXPECT_EQ(box.text, "Не удается создать файл. Возможно, нет места на диске.");
        EXPECT_EQ(box.buttons, MsgButtons::AbortRetryIgnore);
        EXPECT_EQ(box.defaultButton, 1);  // Retry
        EXPECT_EQ(box.icon, MsgIcon::Warning);
        EXPECT_TRUE(script().exhausted());
    }
}

// --- Opening one process --------------------------------------------------------------------

// Saving a process and opening it again in a new run shows the caption of decoding with the
// period and the same table; saving the opened process once more gives the same file.
TEST_F(FileCommandsTest, OneProcessFileRoundTripsBothForms)
{
    struct Case {
        std::string name;
        Bytes ring;
        const char* period;
        std::size_t fileSize;
        const char* proposed;
    };
    const Case cases[] = {
        {"a.lvk", ft::ringWithProcess(2040, ft::kHeaderA, ft::kSamplesA), ", период - 30 мин", 30 + 12u,
            "2016.02.29-6.lvk"},
        {"b.lvk", ft::ringWithProcess(500, ft::kHeaderB, ft::kSamplesB), ", период - 10 мин", 12 + 30 + 8u,
            "2016.03.05-6.lvk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarting before each case drops everything from the previous case except files on
        // disk.
        restart();
        download(5, c.ring);
        const ChannelState downloaded = model().channel(5);
        ASSERT_EQ(downloaded.captions.size(), 1u);
        ASSERT_TRUE(downloaded.table.has_value());
        model().setActiveChannel(5);
        model().setComment(5, "проба");

        answer(c.name);
        model().saveProcess();
        const Bytes saved = dir.read(c.name);
        EXPECT_EQ(fileRequests().back().fileName, c.proposed);
        EXPECT_EQ(saved.size(), c.fileSize + 4 + 5);

        restart();
        answer(c.name);
        model().openFile();
        EXPECT_EQ(model().activeChannel(), 5);
        // Opening a file appends the period to the caption that decoding had shown.
        EXPECT_EQ(model().channel(5).captions, std::vector<std::string>{downloaded.captions[0] + c.period});
        EXPECT_EQ(model().channel(5).selected, 0);
        EXPECT_EQ(model().channel(5).comment, "проба");
        ASSERT_TRUE(model().channel(5).table.has_value());
        const auto& rows = model().channel(5).table->rows;
        ASSERT_EQ(rows.size(), downloaded.table->rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto& a = rows[r];
            const auto& b = downloaded.table->rows[r];
            EXPECT_EQ(std::tie(a.date, a.time, a.temperature, a.setpoint),
                std::tie(b.date, b.time, b.temperature, b.setpoint)) << r;
        }
        const auto& block = model().blockData();
        // The opened process becomes the only one of its channel and starts at position 0 of the
        // linear archive.
        EXPECT_EQ(block.channels[5].processCount, 1);
        EXPECT_EQ(block.channels[5].processIndex[0].position(), 0);
        EXPECT_EQ(block.channels[5].linearArchive[14], c.fileSize == 42 ? 0xFFFF : 4);

        // Saving the reopened process over its own file, confirmed with "Yes", must reproduce the
        // saved bytes exactly.
        answer(c.name);
        script().answerMessage(MsgResult::Yes);
        model().saveProcess();
        EXPECT_EQ(dir.read(c.name), saved);
        EXPECT_TRUE(script().exhausted());
    }
}

TEST_F(FileCommandsTest, OneProcessFileReplacesOnlyItsChannel)
{
    for (int ch = 0; ch < 8; ++ch)
        download(ch, ft::ringWithProcess(std::size_t(ch) * 100, ft::kHeaderA, ft::kSamplesA));
    model().setActiveChannel(6);
    program->events.clear();
    const process::BlockData before = model().blockData();
    std::array<ChannelState, 8> shownBefore;
    for (int ch = 0; ch < 8; ++ch)
        shownBefore[std::size_t(ch)] = model().channel(ch);
    // The save state is recorded before opening, to show afterwards that opening leaves it alone.
    const bool couldSave = model().canSave();
    process::ChannelData source;
    ft::placeProcess(source, 0, ft::kHeaderB, ft::kSamplesB);
    dir.write("three.lvk", files::writeProcessFile(2, source.linearArchive, 0, ""));
    answer("three.lvk");

    model().openFile();

    EXPECT_EQ(model().activeChannel(), 2);
    for (int ch = 0; ch < 8; ++ch) {
        if (ch == 2)
            continue;
        SCOPED_TRACE(ch);
        EXPECT_EQ(model().blockData().channels[ch].linearArchive, before.channels[ch].linearArchive);
        EXPECT_EQ(model().blockData().channels[ch].processCount, before.channels[ch].processCount);
        EXPECT_EQ(model().channel(ch).captions, shownBefore[std::size_t(ch)].captions);
        EXPECT_EQ(model().channel(ch).selected, shownBefore[std::size_t(ch)].selected);
    }
    // The tab moves to channel 2 before its decode, so the redraw happens on the tab of the opened
    // file.
    EXPECT_EQ(log(), (std::vector<std::string>{"clear 2", "active 2", "decode 2 on tab 2"}));
    EXPECT_EQ(model().channel(2).comment, "");
    EXPECT_EQ(model().channel(2).captions.size(), 1u);
    EXPECT_EQ(model().canSave(), couldSave);  // not touched by opening
}

// A pause row makes the table one row longer than the samples; that row must not show a word
// of what the channel held before.
TEST_F(FileCommandsTest, PauseRowsOfAnOpenedProcessDoNotShowTheChannelsOldData)
{
    // Written before selecting block 1, so the name is read for the third chamber (Ch3, channel
    // index 2).
    platform::SettingsFile(platform::settingsFilePath(dir.str())).writeText("Block1", "Ch3", "Ковш");
    ASSERT_TRUE(model().selectBlock(1));
    process::ChannelData& channel = model().channelData(2);
    // Every word is set to a marked value so that any leftover showing through the opened process
    // can be detected.
    channel.linearArchive.fill(291);  // 29.1 °C everywhere
    channel.processCount = 1;
    process::ChannelData source;
    ft::placeProcess(source, 0, ft::kHeaderB, ft::kSamplesB);
    dir.write("pause.lvk", files::writeProcessFile(2, source.linearArchive, 0, ""));
    answer("pause.lvk");

    model().openFile();

    ASSERT_TRUE(model().channel(2).table.has_value());
    const auto& rows = model().channel(2).table->rows;
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].temperature, "20.0");
    EXPECT_EQ(rows[2].temperature, "   -");  // the pause row
    EXPECT_EQ(rows[3].temperature, "30.0");
    EXPECT_EQ(rows[4].temperature, "   -");
    const auto& archive = model().blockData().channels[2].linearArchive;
    EXPECT_TRUE(std::none_of(archive.begin() + 19, archive.end(), [](std::uint16_t w) { return w == 291; }));
    // The table is titled with the chamber's name from the settings.
    EXPECT_EQ(model().blockData().currentChamberTitle, "Ковш");
}

TEST_F(FileCommandsTest, DamagedOneProcessFileChangesNothing)
{
    download(0, ft::ringWithProcess(0, ft::kHeaderA, ft::kSamplesA));
    model().setActiveChannel(3);
    program->events.clear();
    const process::BlockData before = model().blockData();
    const ChannelState shownBefore = model().channel(0);
    const Bytes good = ft::concat({ft::ascii("lvk9channel1"), ft::kHeaderBBytes, ft::kSamplesBBytes});
    Bytes digit0 = good;
    // Index 11 holds the channel digit right after "lvk9channel". The tests take 0 and 9 as
    // rejected and 1 to 8 as valid.
    digit0[11] = '0';
    Bytes digit9 = good;
    digit9[11] = '9';
    const Bytes shortSamples(good.begin(), good.end() - 1);

    int n = 0;
    // A bad channel digit, a file one byte short and an empty file each give the format message.
    // The channel, the active tab and the log all stay as they were.
    for (const Bytes& file : {digit0, digit9, shortSamples, Bytes{}}) {
        SCOPED_TRACE(n++);
        const std::size_t from = boxes().size();
        script().answerMessage(MsgResult::Ok);
        dir.write("bad.lvk", file);
        answer("bad.lvk");
        model().openFile();
        expectFormatMessage(from);
        EXPECT_EQ(model().blockData().channels[0].linearArchive, before.channels[0].linearArchive);
        EXPECT_EQ(model().blockData().channels[0].processCount, 1);
        EXPECT_EQ(model().channel(0).captions, shownBefore.captions);
        EXPECT_EQ(model().activeChannel(), 3);
        EXPECT_TRUE(log().empty());
    }
}

// --- Opening all processes -----------------------------------------------------------------

// A file of block 11 whose journal passes its check; channel 6 has no end marker.
process::BlockData blockForFile()
{
    process::BlockData source;
    for (int ch = 0; ch < 8; ++ch) {
        // Channel 6 gets an all-zero ring, which has no end marker; every other channel gets one
        // process at its own offset.
        const Bytes ring = ch == 6 ? Bytes(4096, 0) : ft::ringWithProcess(std::size_t(ch) * 300, ft::kHeaderB, ft::kSamplesB);
        // Only the side effects on source matter here; the decoder's return value is discarded.
        const auto decoded = process::DecodeChannelArchive(source, std::size_t(ch), ring, {});
        (void)decoded;
    }
    // The journal image is generated for block 11, which the open below must pick up from the
    // file.
    source.logImage = sim::generateBlockMemory(11, 5, sim::defaultNow(5)).log;
    return source;
}

TEST_F(FileCommandsTest, AllProcessesFileIsRecognisedBySizeAndDecoded)
{
    // Channel 6 of the file has no end marker: it must come out empty though it had data.
    download(6, ft::ringWithProcess(0, ft::kHeaderA, ft::kSamplesA));
    model().setActiveChannel(4);
    program->events.clear();
    const process::BlockData source = blockForFile();
    ASSERT_EQ(source.logImage[0], 'B');
    dir.write("block.bin", files::writeAllProcessesFile(source));
    // The file is named .bin and chosen under filter 3, so it must be recognised by its size
    // alone.
    answer("block.bin", 3);

    model().openFile();

    // Opening clears all eight tabs first. It then visits each tab and decodes it, skipping the
    // decode for channel 6, and finally returns to tab 4, which was active before.
    std::vector<std::string> expectedLog;
    for (int ch = 0; ch < 8; ++ch)
        expectedLog.push_back("clear " + std::to_string(ch));
    for (int ch = 0; ch < 8; ++ch) {
        expectedLog.push_back("active " + std::to_string(ch));
        if (ch != 6)
            expectedLog.push_back("decode " + std::to_string(ch) + " on tab " + std::to_string(ch));
    }
    expectedLog.push_back("active 4");
    EXPECT_EQ(log(), expectedLog);
    EXPECT_EQ(model().activeChannel(), 4);
    for (int ch = 0; ch < 8; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(model().blockData().channels[ch].processCount, ch == 6 ? 0 : 1);
        EXPECT_EQ(model().channel(ch).captions.size(), ch == 6 ? 0u : 1u);
        EXPECT_EQ(model().channel(ch).table.has_value(), ch != 6);
    }
    EXPECT_EQ(model().blockData().logImage, source.logImage);
    EXPECT_EQ(model().blockNumber(), 11);
    EXPECT_EQ(blocks(), std::vector<std::string>{"block 11"});

    // The journal went to the block of the image just taken, under the current firm.
    EXPECT_EQ(model().lastStoreOutcome(), log::LogStoreOutcome::Stored);
    // The journal is stored under the firm folder and the block written as two upper-case hex
    // digits: 11 gives "0B".
    const auto folder = dir.root() / "Log" / platform::utf8Path(kPlaceholderFirmFolder) / "0B";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(std::filesystem::is_empty(folder));
    EXPECT_EQ(program->host.panels[0].rfind(std::string(log::kStatusAddedPrefix), 0), 0u) << program->host.panels[0];

    EXPECT_EQ(storedFilterIndex(), "3");
    ASSERT_EQ(fileRequests().size(), 1u);
    EXPECT_EQ(fileRequests()[0].title, "");
    EXPECT_EQ(fileRequests()[0].filter, kFilter);
    // The first open proposes filter 2. The stored "3" is what the user picked, and the next
    // dialog starts from it.
    EXPECT_EQ(fileRequests()[0].filterIndex, 2);
    EXPECT_EQ(fileRequests()[0].initialDir, dir.str());
    EXPECT_TRUE(boxes().empty());

    // The next open starts on the user's last filter and file name, in the program's folder.
    cancelDialog();
    model().openFile();
    ASSERT_EQ(fileRequests().size(), 2u);
    EXPECT_EQ(fileRequests()[1].filterIndex, 3);
    EXPECT_EQ(fileRequests()[1].fileName, "block.bin");
    EXPECT_EQ(fileRequests()[1].initialDir, dir.str());
}

TEST_F(FileCommandsTest, OpenStartsInTheArchiveWhenThereIsOne)
{
    const auto archive = dir.root() / "Archive";
    const auto block = archive / platform::utf8Path(kPlaceholderFirmFolder) / "01";
    struct Step {
        std::filesystem::path made;  // empty: nothing yet
        std::string start;
    };
    // The steps build on one another. With no Archive folder the dialog starts in the program
    // folder. Another firm's downloads move it to Archive itself. Downloads of the shown firm and
    // block 01 move it there.
    for (const Step& step : std::vector<Step>{{{}, dir.str()},
             // Another firm's downloads: the Archive folder itself.
             {archive / platform::utf8Path("Цех 2") / "01", platform::pathUtf8(archive)},
             // The shown firm and block have downloads: there.
             {block, platform::pathUtf8(block)}}) {
        if (!step.made.empty())
            std::filesystem::create_directories(step.made);
        cancelDialog();
        model().openFile();
        ASSERT_FALSE(fileRequests().empty());
        EXPECT_EQ(fileRequests().back().initialDir, step.start);
    }
}

TEST_F(FileCommandsTest, FilesThatAreNeitherKindChangeNothing)
{
    download(1, ft::ringWithProcess(0, ft::kHeaderA, ft::kSamplesA));
    const process::BlockData before = model().blockData();
    const Bytes full = files::writeAllProcessesFile(blockForFile());

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // A file of unrelated size, and files one byte shorter or longer than an all-processes file,
    // are all rejected whatever their extension. No journal folder is created.
    const Case cases[] = {
        {"other.bin", Bytes(5000, 0)},
        {"short.lvka", Bytes(full.begin(), full.end() - 1)},
        {"long.dat", ft::concat({full, {0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t from = boxes().size();
        script().answerMessage(MsgResult::Ok);
        dir.write(c.name, c.bytes);
        answer(c.name);
        model().openFile();
        expectFormatMessage(from);
        EXPECT_TRUE(log().empty());
        EXPECT_TRUE(blocks().empty());
        EXPECT_EQ(model().blockData().channels[1].linearArchive, before.channels[1].linearArchive);
        EXPECT_EQ(model().blockData().channels[1].processCount, 1);
        EXPECT_EQ(model().blockData().logImage, before.logImage);
        EXPECT_FALSE(model().lastStoreOutcome().has_value());
        EXPECT_FALSE(std::filesystem::exists(dir.root() / "Log"));
    }
}

TEST_F(FileCommandsTest, OpenSelectsTheBlockFromTheFirstLogByte)
{
    // A changed first byte fails the journal's check: its warning is acknowledged.
    script().acknowledgeOkBoxes();
    // Only '0'-'9' and upper-case 'A'-'F' give their value. Lower-case 'b' and 0xFF both fall back
    // to block 1.
    const std::pair<std::uint8_t, int> cases[] = {{'0', 0}, {'7', 7}, {'F', 15}, {'b', 1}, {0xFF, 1}};
    for (const auto& [character, expected] : cases) {
        SCOPED_TRACE(int(character));
        process::BlockData source = blockForFile();
        source.logImage[0] = character;
        dir.write("b.lvka", files::writeAllProcessesFile(source));
        answer("b.lvka");
        // Events are cleared per case so blocks() lists only this open's block change.
        program->events.clear();
        model().openFile();
        EXPECT_EQ(model().blockNumber(), expected);
        EXPECT_EQ(blocks(), std::vector<std::string>{"block " + std::to_string(expected)});
        // The changed first byte breaks the journal's check, yet the block is still selected from
        // it.
        EXPECT_EQ(model().lastStoreOutcome(), log::LogStoreOutcome::ImageBroken);
    }
}

TEST_F(FileCommandsTest, FileThatCannotBeOpenedAsksAbortRetryIgnore)
{
    struct Case {
        MsgResult reply;
        std::size_t dialogs;
    };
    for (const Case c : {Case{MsgResult::Retry, 2}, Case{MsgResult::Abort, 1}, Case{MsgResult::Ignore, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.reply));
        const std::size_t requestsFrom = fileRequests().size();
        const std::size_t boxesFrom = boxes().size();
        // The file does not exist, so opening fails after the dialog and the read-error box
        // appears.
        answer("missing.lvk", 1);
        script().answerMessage(c.reply);
        if (c.reply == MsgResult::Retry)
            cancelDialog();
        model().openFile();
        EXPECT_EQ(fileRequests().size() - requestsFrom, c.dialogs);
        ASSERT_EQ(boxes().size(), boxesFrom + 1);
        const auto& box = boxes()[boxesFrom];
        EXPECT_EQ(box.caption, "Ошибка чтения файла");
        EXPECT_EQ(box.text, "Не могу открыть файл.");
        EXPECT_EQ(box.buttons, MsgButtons::AbortRetryIgnore);
        EXPECT_EQ(box.defaultButton, 1);
        EXPECT_EQ(box.icon, MsgIcon::Warning);
    }
    // The dialog comes back with the user's last choice.
    EXPECT_EQ(fileRequests().back().fileName, "missing.lvk");
    EXPECT_EQ(fileRequests().back().filterIndex, 1);
    // The filter chosen for the failed open is stored and proposed again with the same file name.
    EXPECT_EQ(storedFilterIndex(), "1");
    EXPECT_TRUE(log().empty());
}

} // namespace
} // namespace lvk9::app
