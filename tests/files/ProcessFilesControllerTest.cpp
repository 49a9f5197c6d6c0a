/*
 * Drives ProcessFilesController through its save, save-all and open buttons using fakes.
 * RecordingView stands in for the channel tabs and logs each clear and show. ScriptedDialogs
 * answers file dialogs from a queue, and RecordingHost answers message boxes from a queue, failing
 * on any box it was not told to expect. Each test fills the block with download, queues answers
 * and replies, clicks, then checks the disk, block, view, boxes and stored filter index.
 */
#include "files/ProcessFilesController.h"

#include "Fixtures.h"
#include "files/AllProcessesFile.h"
#include "files/ProcessFile.h"
#include "platform/MainSettings.h"
#include "process/ProcessCaption.h"

#include <gtest/gtest.h>

#include <deque>

namespace lvk9::files {
namespace {

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using test::Bytes;

// The text of the box shown for any file that does not match the format.
const std::string kFormatText =
    "Информация в выбранном файле не соответствует формату .lvk-файла.\nВозможно, файл испорчен.";

// What one channel tab shows: its process captions, the selected one (-1 for none), the table, the
// comment, and whether a decode enabled saving.
struct ShownChannel {
    std::vector<std::string> items;
    int current = -1;
    process::ProcessTable table;
    std::string comment;
    bool saveEnabled = false;
};

// The channel tabs as the window would show them, with a log of what was done to them.
class RecordingView final : public ProcessFilesView {
public:
    // Index of the tab in front; block is the last block number shown, -1 until one is.
    int active = 0;
    int block = -1;
    std::array<ShownChannel, 8> channels;
    std::array<std::string, 8> titles{"Камера 1", "Камера 2", "Камера 3", "Камера 4", "Камера 5",
        "Камера 6", "Камера 7", "Камера 8"};
    std::vector<std::string> log;

    int activeChannel() const override { return active; }
    void setActiveChannel(int channel) override { active = channel; }
    int selectedProcess(int channel) const override { return channels[channel].current; }
    std::string commentText(int channel) const override { return channels[channel].comment; }
    void setCommentText(int channel, const std::string& text) override { channels[channel].comment = text; }
    process::TableContext tableContext(int channel) const override { return {titles[channel], false, "."}; }

    // Empties the tab, as the window does before new data is shown.
    void clearChannelView(int channel) override
    {
        log.push_back("clear " + std::to_string(channel));
        channels[channel].items.clear();
        channels[channel].current = -1;
        channels[channel].comment.clear();
        channels[channel].table = {};
    }
    // The log records which tab was in front during each decode. Captions change only when the
    // decode found the end marker, so a channel without one keeps the cleared state.
    void showDecodedChannel(int channel, const process::ChannelDecode& decoded) override
    {
        log.push_back("decode " + std::to_string(channel) + " on tab " + std::to_string(active));
        if (decoded.decode.endMarkerFound) {
            channels[channel].items = decoded.decode.captions;
            channels[channel].current = decoded.decode.selected;
        }
        if (decoded.table) {
            channels[channel].table = *decoded.table;
            channels[channel].saveEnabled = true;
        }
    }
    // Shows one opened process as the only caption, selected, with its table.
    void showSingleProcess(int channel, const std::string& caption, const process::ProcessTable& table) override
    {
        log.push_back("single " + std::to_string(channel));
        channels[channel].items = {caption};
        channels[channel].current = 0;
        channels[channel].table = table;
    }
    void showBlockNumber(int b) override { block = b; }
};

class ScriptedDialogs final : public FileDialogs {
public:
    // Each dialog takes the next answer; an empty optional cancels that dialog.
    std::deque<std::optional<FileDialogAnswer>> answers;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<FileDialogRequest> openRequests;

    std::optional<FileDialogAnswer> getSaveFileName(const FileDialogRequest& request) override
    {
        saveRequests.push_back(request);
        return next();
    }
    std::optional<FileDialogAnswer> getOpenFileName(const FileDialogRequest& request) override
    {
        openRequests.push_back(request);
        return next();
    }

private:
    std::optional<FileDialogAnswer> next()
    {
        if (answers.empty())
            return std::nullopt;  // an unscripted dialog is cancelled
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

class RecordingHost final : public platform::Host {
public:
    // Replies handed to message boxes in order, while boxes records every request.
    std::deque<MsgResult> replies;
    std::vector<platform::MessageBoxRequest> boxes;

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
    // A box with no scripted reply fails the test and is answered Cancel, so the controller can
    // still finish.
    MsgResult messageBox(const platform::MessageBoxRequest& request) override
    {
        boxes.push_back(request);
        if (replies.empty()) {
            ADD_FAILURE() << "unexpected message box: " << request.text;
            return MsgResult::Cancel;
        }
        const MsgResult r = replies.front();
        replies.pop_front();
        return r;
    }
};

class ProcessFilesControllerTest : public ::testing::Test {
protected:
    test::TempDir dir;
    platform::SettingsFile settings{dir.path("LVK-9.ini")};
    process::BlockData block;
    RecordingView view;
    ScriptedDialogs dialogs;
    RecordingHost host;
    int storeCalls = 0;
    std::uint8_t blockCharAtStore = 0;
    // The controller gets the temporary folder as its initial directory. The store callback counts
    // its calls and records the first log image byte at that moment, so tests can tell whether the
    // image was filled before storing.
    ProcessFilesController controller{block, view, dialogs, host, settings, dir.root().string(), 2, [this] {
        ++storeCalls;
        blockCharAtStore = block.logImage[0];
    }};

    // Queues a dialog answer naming a file in the temporary folder, with the given filter index.
    void answer(const std::string& name, int filterIndex = 1)
    {
        dialogs.answers.push_back(FileDialogAnswer{dir.path(name), filterIndex});
    }
    void cancelDialog() { dialogs.answers.push_back(std::nullopt); }

    std::string storedFilterIndex() const
    {
        return settings.readText(platform::kConfigSection, platform::kKeyFilterIndex).value_or("<none>");
    }

    // Channel `channel` as a download leaves it: the ring decoded, the newest process selected.
    void download(int channel, const Bytes& ring)
    {
        // Decodes the ring into the block and shows it as a download would, then clears the log so
        // that only the click's effects are recorded.
        const auto decoded = process::DecodeChannelArchive(block, std::size_t(channel), ring,
            view.tableContext(channel));
        view.showDecodedChannel(channel, decoded);
        view.log.clear();
    }

    // Checks that exactly one box was shown and that it is the format warning with an Ok button.
    void expectFormatMessage()
    {
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, kFormatText);
        EXPECT_EQ(host.boxes[0].caption, "Неверный формат файла");
        EXPECT_EQ(host.boxes[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(host.boxes[0].icon, MsgIcon::Warning);
    }
};

// --- Saving ------------------------------------------------------------------------------

TEST_F(ProcessFilesControllerTest, SaveProposesTheDatedNameAndWritesTheSelectedProcess)
{
    // The ring holds layout B from word 1000 of channel 2.
    download(2, test::ringWithProcess(1000, test::kHeaderB, test::kSamplesB));
    view.active = 2;
    view.channels[2].comment = "Партия 7";
    answer("2016.03.05-3.lvk", 3);

    controller.SpeedButtonSaveClick();

    // There is one dialog. Its proposed name takes the date from the header and -3 from channel 2,
    // and it opens with filter 1 in the temporary folder.
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    const FileDialogRequest& request = dialogs.saveRequests[0];
    EXPECT_EQ(request.title, "Сохранить процесс как...");
    EXPECT_EQ(request.fileName, "2016.03.05-3.lvk");
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.filter, "Один процесс (*.LVK)|*.lvk|Все процессы (*.LVKA)|*.lvka|Все файлы (*.*)|*.*");
    EXPECT_EQ(request.initialDir, dir.root().string());
    // The file is the signature for channel 2, the header, the samples and the comment block.
    EXPECT_EQ(dir.read("2016.03.05-3.lvk"),
        test::concat({test::ascii("lvk9channel3"), test::kHeaderBBytes, test::kSamplesBBytes, test::ascii("Text"),
            {0xCF, 0xE0, 0xF0, 0xF2, 0xE8, 0xFF, 0x20, 0x37}}));
    EXPECT_EQ(storedFilterIndex(), "1");  // saving one process keeps "1" whatever filter was left
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ProcessFilesControllerTest, SaveWithoutDataShowsNothing)
{
    download(0, test::ringWithProcess(0, test::kHeaderB, test::kSamplesB));
    // Tab 1 has no data, so Save asks nothing. Save All works on the whole block and opens its
    // dialog, which is cancelled because no answer is queued.
    view.active = 1;
    controller.SpeedButtonSaveClick();
    controller.SpeedButtonSaveAllClick();  // channel 0 has data: this one asks
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].title, "Сохранить все в файл ...");

    // With the block empty, Save All shows no dialog either.
    block = {};
    controller.SpeedButtonSaveAllClick();
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(storedFilterIndex(), "<none>");  // the dialog was cancelled before any choice
}

TEST_F(ProcessFilesControllerTest, NameWithoutTheExpectedExtensionIsProposedAgainWithIt)
{
    download(0, test::ringWithProcess(0, test::kHeaderB, test::kSamplesB));
    const std::pair<const char*, const char*> cases[] = {{"proc", "proc.lvk"}, {"proc.txt", "proc.txt.lvk"}};
    for (const auto& [chosen, proposed] : cases) {
        SCOPED_TRACE(chosen);
        dialogs.saveRequests.clear();
        // The first answer lacks the extension, so a second dialog proposes the corrected name and
        // is answered with it. The first name is never created, and 50 bytes is signature, header
        // and four samples.
        answer(chosen);
        answer(proposed);
        controller.SpeedButtonSaveClick();
        ASSERT_EQ(dialogs.saveRequests.size(), 2u);
        EXPECT_EQ(dialogs.saveRequests[1].fileName, dir.path(proposed));
        EXPECT_FALSE(std::filesystem::exists(dir.path(chosen)));
        EXPECT_EQ(dir.read(proposed).size(), 12 + 30 + 8u);
    }
}

TEST_F(ProcessFilesControllerTest, SaveAllWritesTheBlockAndStoresFilter2)
{
    download(4, test::ringWithProcess(77, test::kHeaderA, test::kSamplesA));
    // The log image goes into the all-processes file too, so the saved file must equal
    // writeAllProcessesFile of the whole block.
    block.logImage.fill(0x42);
    answer("block", 1);
    answer("block.lvka", 1);

    controller.SpeedButtonSaveAllClick();

    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    // Save All first proposes Untitle.lvka under filter 2, and the answer "block" comes back
    // proposed as block.lvka.
    EXPECT_EQ(dialogs.saveRequests[0].fileName, "Untitle.lvka");
    EXPECT_EQ(dialogs.saveRequests[0].filterIndex, 2);
    EXPECT_EQ(dialogs.saveRequests[1].fileName, dir.path("block.lvka"));
    EXPECT_EQ(dir.read("block.lvka"), writeAllProcessesFile(block));
    // Saving all stores filter 2 whatever filter the dialog returned.
    EXPECT_EQ(storedFilterIndex(), "2");
}

TEST_F(ProcessFilesControllerTest, OverwriteQuestionNoAsksAgainCancelEnds)
{
    download(0, test::ringWithProcess(0, test::kHeaderB, test::kSamplesB));
    dir.write("old.lvk", Bytes{1, 2, 3});

    // Answering No to the overwrite question reopens the dialog on the same path, and that second
    // dialog is cancelled.
    answer("old.lvk");
    host.replies = {MsgResult::No};  // then the second dialog is cancelled
    controller.SpeedButtonSaveClick();
    EXPECT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[1].fileName, dir.path("old.lvk"));

    answer("old.lvk");
    // Cancel ends the save without another dialog, and the old bytes stay.
    host.replies = {MsgResult::Cancel};
    controller.SpeedButtonSaveClick();
    EXPECT_EQ(dialogs.saveRequests.size(), 3u);
    EXPECT_EQ(dir.read("old.lvk"), (Bytes{1, 2, 3}));

    ASSERT_EQ(host.boxes.size(), 2u);
    for (const auto& box : host.boxes) {
        EXPECT_EQ(box.text, "Файл существует. Перезаписать?");
        EXPECT_EQ(box.caption, "");  // the application title
        EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(box.icon, MsgIcon::Question);
    }

    answer("old.lvk");
    // Yes replaces the file, and only the settings file and the target remain in the folder.
    host.replies = {MsgResult::Yes};
    controller.SpeedButtonSaveClick();
    EXPECT_EQ(dir.read("old.lvk").size(), 12 + 30 + 8u);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LVK-9.ini", "old.lvk"}));
}

TEST_F(ProcessFilesControllerTest, FileThatCannotBeCreatedAsksAbortRetryIgnore)
{
    download(0, test::ringWithProcess(0, test::kHeaderB, test::kSamplesB));
    struct Case {
        MsgResult reply;
        std::size_t dialogs;
    };
    // Retry reopens the dialog, which is then cancelled, giving two dialogs. Abort and Ignore both
    // end after one dialog.
    for (const Case c : {Case{MsgResult::Retry, 2}, Case{MsgResult::Abort, 1}, Case{MsgResult::Ignore, 1}}) {
        dialogs.saveRequests.clear();
        host.boxes.clear();
        // The folder does not exist, so creating the file fails.
        answer("no/such/folder.lvk");
        host.replies = {c.reply};
        controller.SpeedButtonSaveClick();
        EXPECT_EQ(dialogs.saveRequests.size(), c.dialogs);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].caption, "Ошибка записи на диск");
        EXPECT_EQ(host.boxes[0].text, "Не удается создать файл. Возможно, нет места на диске.");
        EXPECT_EQ(host.boxes[0].buttons, MsgButtons::AbortRetryIgnore);
        EXPECT_EQ(host.boxes[0].defaultButton, 1);  // Retry
        EXPECT_EQ(host.boxes[0].icon, MsgIcon::Warning);
    }
}

// --- Opening one process --------------------------------------------------------------------

// Saving a process and opening it again shows the caption of decoding with the period and the
// same table; saving the opened process once more gives the same file.
TEST_F(ProcessFilesControllerTest, OneProcessFileRoundTripsBothForms)
{
    struct Case {
        std::string name;
        Bytes ring;
        const char* period;
        std::size_t fileSize;
        const char* proposed;
    };
    // Layout A starts at word 2040, so its header runs past the end of the ring and wraps to the
    // start, while layout B sits mid-ring. A has six samples and no signature (30 + 12 bytes), B
    // has four samples and a signature. Periods of 1800 s and 600 s give the suffixes, and channel
    // 5 gives -6.
    const Case cases[] = {
        {"a.lvk", test::ringWithProcess(2040, test::kHeaderA, test::kSamplesA), ", период - 30 мин", 30 + 12u,
            "2016.02.29-6.lvk"},
        {"b.lvk", test::ringWithProcess(500, test::kHeaderB, test::kSamplesB), ", период - 10 мин", 12 + 30 + 8u,
            "2016.03.05-6.lvk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        block = {};
        view = RecordingView{};
        download(5, c.ring);
        const ShownChannel downloaded = view.channels[5];
        ASSERT_EQ(downloaded.items.size(), 1u);
        view.active = 5;
        view.channels[5].comment = "проба";

        answer(c.name);
        controller.SpeedButtonSaveClick();
        const Bytes saved = dir.read(c.name);
        EXPECT_EQ(dialogs.saveRequests.back().fileName, c.proposed);
        // The five-letter comment adds the four-byte tag and five bytes.
        EXPECT_EQ(saved.size(), c.fileSize + 4 + 5);

        // Emptying the block and the view shows that opening alone rebuilds the channel.
        block = {};
        view = RecordingView{};
        answer(c.name);
        controller.SpeedButtonOpenClick();
        // The tab of the file's channel is brought to the front.
        EXPECT_EQ(view.active, 5);
        // The opened caption is the downloaded one followed by the period suffix.
        EXPECT_EQ(view.channels[5].items, std::vector<std::string>{downloaded.items[0] + c.period});
        EXPECT_EQ(view.channels[5].comment, "проба");
        ASSERT_EQ(view.channels[5].table.rows.size(), downloaded.table.rows.size());
        for (std::size_t r = 0; r < downloaded.table.rows.size(); ++r) {
            const auto& a = view.channels[5].table.rows[r];
            const auto& b = downloaded.table.rows[r];
            EXPECT_EQ(std::tie(a.date, a.time, a.temperature, a.setpoint), std::tie(b.date, b.time, b.temperature, b.setpoint)) << r;
        }
        // The opened process is the channel's only one and starts at word 0 of its archive.
        EXPECT_EQ(block.channels[5].processCount, 1);
        EXPECT_EQ(block.channels[5].processIndex[0].position(), 0);
        // Archive word 14 holds 0xFFFF for the layout A file (42 bytes) and the sample count 4 for
        // layout B.
        EXPECT_EQ(block.channels[5].linearArchive[14], c.fileSize == 42 ? 0xFFFF : 4);

        answer(c.name);
        // The file now exists, so the overwrite question is answered Yes, and the bytes must equal
        // the first save.
        host.replies = {MsgResult::Yes};
        controller.SpeedButtonSaveClick();
        EXPECT_EQ(dir.read(c.name), saved);
    }
}

TEST_F(ProcessFilesControllerTest, OneProcessFileReplacesOnlyItsChannel)
{
    // All eight channels hold layout A, each at a different ring position.
    for (int ch = 0; ch < 8; ++ch)
        download(ch, test::ringWithProcess(std::size_t(ch) * 100, test::kHeaderA, test::kSamplesA));
    view.active = 6;
    const process::BlockData before = block;
    const auto shownBefore = view.channels;
    process::ChannelData source;
    test::placeProcess(source, 0, test::kHeaderB, test::kSamplesB);
    // A layout B file for channel index 2.
    dir.write("three.lvk", writeProcessFile(2, source.linearArchive, 0, ""));
    answer("three.lvk");

    controller.SpeedButtonOpenClick();

    // Opening brings tab 2 forward although tab 6 was in front.
    EXPECT_EQ(view.active, 2);
    for (int ch = 0; ch < 8; ++ch) {
        if (ch == 2)
            continue;
        SCOPED_TRACE(ch);
        EXPECT_EQ(block.channels[ch].linearArchive, before.channels[ch].linearArchive);
        EXPECT_EQ(block.channels[ch].processCount, before.channels[ch].processCount);
        EXPECT_EQ(view.channels[ch].items, shownBefore[ch].items);
    }
    // Only channel 2 is cleared and shown as a single process; no other tab is touched.
    EXPECT_EQ(view.log, (std::vector<std::string>{"clear 2", "single 2"}));
    // The file has no comment, so the clear leaves the comment empty.
    EXPECT_EQ(view.channels[2].comment, "");
    EXPECT_EQ(view.channels[2].items.size(), 1u);
    EXPECT_EQ(view.channels[2].saveEnabled, shownBefore[2].saveEnabled);  // not touched by opening
}

// A pause row makes the table one row longer than the samples; that row must not show a word
// of what the channel held before.
TEST_F(ProcessFilesControllerTest, PauseRowsOfAnOpenedProcessDoNotShowTheChannelsOldData)
{
    // Filling with 291 makes any word left from the old data show up as 29.1 in the table.
    block.channels[2].linearArchive.fill(291);  // 29.1 °C everywhere
    block.channels[2].processCount = 1;
    process::ChannelData source;
    test::placeProcess(source, 0, test::kHeaderB, test::kSamplesB);
    dir.write("pause.lvk", writeProcessFile(2, source.linearArchive, 0, ""));
    answer("pause.lvk");

    controller.SpeedButtonOpenClick();

    const auto& rows = view.channels[2].table.rows;
    // Four samples plus one pause row give five rows.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].temperature, "20.0");
    EXPECT_EQ(rows[2].temperature, "   -");  // the pause row
    EXPECT_EQ(rows[3].temperature, "30.0");
    // The row after the last sample shows a dash, not the old 29.1.
    EXPECT_EQ(rows[4].temperature, "   -");
    const auto& archive = block.channels[2].linearArchive;
    // Everything past the 15 header words and 4 samples is reset to 0xF555 when the file is
    // loaded.
    EXPECT_TRUE(std::all_of(archive.begin() + 19, archive.end(), [](std::uint16_t w) { return w == 0xF555; }));
}

TEST_F(ProcessFilesControllerTest, DamagedOneProcessFileChangesNothing)
{
    download(0, test::ringWithProcess(0, test::kHeaderA, test::kSamplesA));
    view.active = 3;
    const process::BlockData before = block;
    const auto shownBefore = view.channels;
    const Bytes good = test::concat({test::ascii("lvk9channel1"), test::kHeaderBBytes, test::kSamplesBBytes});
    // Signature digits 0 and 9 are bad channels, one missing byte gives short samples, and an
    // empty file a short header. Each of these may only show the format message.
    Bytes digit0 = good;
    digit0[11] = '0';
    Bytes digit9 = good;
    digit9[11] = '9';
    const Bytes shortSamples(good.begin(), good.end() - 1);

    for (const Bytes& file : {digit0, digit9, shortSamples, Bytes{}}) {
        host.boxes.clear();
        host.replies = {MsgResult::Ok};
        dir.write("bad.lvk", file);
        answer("bad.lvk");
        controller.SpeedButtonOpenClick();
        expectFormatMessage();
        EXPECT_EQ(block.channels[0].linearArchive, before.channels[0].linearArchive);
        EXPECT_EQ(block.channels[0].processCount, 1);
        EXPECT_EQ(view.channels[0].items, shownBefore[0].items);
        EXPECT_EQ(view.active, 3);
        // No tab was cleared or shown, and tab 3 stays in front.
        EXPECT_TRUE(view.log.empty());
    }
}

// --- Opening all processes -----------------------------------------------------------------

process::BlockData blockForFile()
{
    // Builds the block saved into all-processes files. Every channel but 6 gets layout B at ch *
    // 300, and channel 6 gets a zero ring with no end marker. The log image is 0x33 with B as its
    // first byte.
    process::BlockData source;
    for (int ch = 0; ch < 8; ++ch) {
        const Bytes ring = ch == 6 ? Bytes(4096, 0) : test::ringWithProcess(std::size_t(ch) * 300, test::kHeaderB, test::kSamplesB);
        // Decoding fills the source block; the result meant for the view is not needed.
        const auto decoded = process::DecodeChannelArchive(source, std::size_t(ch), ring, {});
        (void)decoded;
    }
    source.logImage.fill(0x33);
    source.logImage[0] = 'B';
    return source;
}

TEST_F(ProcessFilesControllerTest, AllProcessesFileIsRecognisedBySizeAndDecoded)
{
    // Channel 6 of the file has no end marker: it must come out empty though it had data.
    download(6, test::ringWithProcess(0, test::kHeaderA, test::kSamplesA));
    view.active = 4;
    // The .bin extension is not known, so the file is recognised by its size alone.
    dir.write("block.bin", writeAllProcessesFile(blockForFile()));
    answer("block.bin", 3);

    controller.SpeedButtonOpenClick();

    // All channels are cleared first, then each is decoded while its own tab is in front.
    // Afterwards the tab that was in front before is restored.
    const std::vector<std::string> expectedLog = {"clear 0", "clear 1", "clear 2", "clear 3", "clear 4",
        "clear 5", "clear 6", "clear 7", "decode 0 on tab 0", "decode 1 on tab 1", "decode 2 on tab 2",
        "decode 3 on tab 3", "decode 4 on tab 4", "decode 5 on tab 5", "decode 6 on tab 6",
        "decode 7 on tab 7"};
    EXPECT_EQ(view.log, expectedLog);
    EXPECT_EQ(view.active, 4);
    for (int ch = 0; ch < 8; ++ch) {
        SCOPED_TRACE(ch);
        // Channel 6 had no end marker in the file, so it ends up empty although a download had
        // filled it.
        EXPECT_EQ(block.channels[ch].processCount, ch == 6 ? 0 : 1);
        EXPECT_EQ(view.channels[ch].items.size(), ch == 6 ? 0u : 1u);
    }
    // The log image starts with B, which gives block 11.
    EXPECT_EQ(view.block, 11);
    EXPECT_EQ(storeCalls, 1);
    EXPECT_EQ(blockCharAtStore, 'B');  // the log pages are stored after the image was taken
    // Opening stores the filter the user chose, while the dialog itself was offered filter 2.
    EXPECT_EQ(storedFilterIndex(), "3");
    EXPECT_EQ(dialogs.openRequests[0].filterIndex, 2);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ProcessFilesControllerTest, FilesThatAreNeitherKindChangeNothing)
{
    download(1, test::ringWithProcess(0, test::kHeaderA, test::kSamplesA));
    block.logImage.fill(0x11);
    const process::BlockData before = block;
    const Bytes full = writeAllProcessesFile(blockForFile());

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Three files are rejected: an unknown extension at 5000 bytes, an .lvka file one byte short,
    // and an unknown extension one byte over the all-processes size.
    const Case cases[] = {
        {"other.bin", Bytes(5000, 0)},
        {"short.lvka", Bytes(full.begin(), full.end() - 1)},
        {"long.dat", test::concat({full, {0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.boxes.clear();
        host.replies = {MsgResult::Ok};
        dir.write(c.name, c.bytes);
        answer(c.name);
        controller.SpeedButtonOpenClick();
        expectFormatMessage();
        // Rejection clears no tab, keeps the block and its log image, and never calls the store
        // callback.
        EXPECT_TRUE(view.log.empty());
        EXPECT_EQ(block.channels[1].linearArchive, before.channels[1].linearArchive);
        EXPECT_EQ(block.channels[1].processCount, 1);
        EXPECT_EQ(block.logImage, before.logImage);
        EXPECT_EQ(storeCalls, 0);
    }
}

TEST_F(ProcessFilesControllerTest, OpenSelectsTheBlockFromTheFirstLogByte)
{
    // The first log byte chooses the block as blockFromLogImage does, so lowercase b and 0xFF fall
    // back to 1.
    const std::pair<std::uint8_t, int> cases[] = {{'0', 0}, {'7', 7}, {'F', 15}, {'b', 1}, {0xFF, 1}};
    for (const auto& [character, expected] : cases) {
        process::BlockData source = blockForFile();
        source.logImage[0] = character;
        dir.write("b.lvka", writeAllProcessesFile(source));
        answer("b.lvka");
        controller.SpeedButtonOpenClick();
        EXPECT_EQ(view.block, expected) << int(character);
    }
}

TEST_F(ProcessFilesControllerTest, FileThatCannotBeOpenedAsksAbortRetryIgnore)
{
    struct Case {
        MsgResult reply;
        std::size_t dialogs;
    };
    // Retry reopens the open dialog, which is then cancelled; Abort and Ignore end at once.
    for (const Case c : {Case{MsgResult::Retry, 2}, Case{MsgResult::Abort, 1}, Case{MsgResult::Ignore, 1}}) {
        dialogs.openRequests.clear();
        host.boxes.clear();
        answer("missing.lvk", 1);
        host.replies = {c.reply};
        controller.SpeedButtonOpenClick();
        EXPECT_EQ(dialogs.openRequests.size(), c.dialogs);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].caption, "Ошибка чтения файла");
        EXPECT_EQ(host.boxes[0].text, "Не могу открыть файл.");
        EXPECT_EQ(host.boxes[0].buttons, MsgButtons::AbortRetryIgnore);
        EXPECT_EQ(host.boxes[0].defaultButton, 1);
        EXPECT_EQ(host.boxes[0].icon, MsgIcon::Warning);
    }
    // The dialog comes back with the user's last choice.
    EXPECT_EQ(dialogs.openRequests.back().fileName, dir.path("missing.lvk"));
    EXPECT_EQ(dialogs.openRequests.back().filterIndex, 1);
    // The filter chosen for the missing file is stored even though opening failed, and no tab
    // changed.
    EXPECT_EQ(storedFilterIndex(), "1");
    EXPECT_TRUE(view.log.empty());
}

} // namespace
} // namespace lvk9::files
