/*
 * Runs the main window's three file commands: save one process, save everything, and open. Each
 * command picks a file through FileDialogs, reports through Host message boxes and stores the
 * filter index in the settings file. Saving builds the bytes first and hands them to
 * saveToChosenFile, which loops over the dialog until the bytes are written or the user gives up.
 * Opening reads the head of the file and lets decideFileKind choose the reader. It then either
 * decodes all eight channels or places one process in its channel, always updating BlockData
 * before the view shows the result.
 */
#include "files/ProcessFilesController.h"

#include "files/AllProcessesFile.h"
#include "files/FileIo.h"
#include "files/FileNaming.h"
#include "files/ProcessFile.h"
#include "platform/MainSettings.h"
#include "process/ProcessCaption.h"
#include "process/ProcessHeader.h"

#include <algorithm>
#include <system_error>

namespace lvk9::files {
namespace {

constexpr const char* kSaveProcessTitle = "Сохранить процесс как...";
constexpr const char* kSaveAllTitle = "Сохранить все в файл ...";

constexpr const char* kOverwriteQuestion = "Файл существует. Перезаписать?";
constexpr const char* kWriteErrorCaption = "Ошибка записи на диск";
constexpr const char* kReadErrorCaption = "Ошибка чтения файла";
constexpr const char* kFormatCaption = "Неверный формат файла";
// Passed as the default button of the Abort, Retry, Ignore box.
constexpr int kRetryButton = 1;  // Abort, Retry, Ignore

// Enough for every kind and for the size rule of unknown extensions: an all-processes file is
// recognised by being exactly this long minus one.
constexpr std::size_t kOpenReadLimit = kAllProcessesFileSize + 1;

} // namespace

ProcessFilesController::ProcessFilesController(process::BlockData& block, ProcessFilesView& view,
    FileDialogs& dialogs, platform::Host& host, platform::SettingsFile& settings, std::string programDir,
    int openFilterIndex, std::function<void()> storeLogPages)
    : m_block(block)
    , m_view(view)
    , m_dialogs(dialogs)
    , m_host(host)
    , m_settings(settings)
    , m_programDir(std::move(programDir))
    , m_storeLogPages(std::move(storeLogPages))
    , m_openFilterIndex(openFilterIndex)
{
}

void ProcessFilesController::storeFilterIndex(int filterIndex)
{
    // As before, a settings file that cannot be written costs only the remembered filter.
    (void)m_settings.writeInt(platform::kConfigSection, platform::kKeyFilterIndex, filterIndex);
}

void ProcessFilesController::showFormatMessage()
{
    m_host.messageBox({kFormatMessage, kFormatCaption, platform::MsgButtons::Ok, platform::MsgIcon::Warning, 0});
}

void ProcessFilesController::saveToChosenFile(const std::string& title, int filterIndex,
    const std::string& proposedName, std::string_view extension, std::span<const std::uint8_t> bytes)
{
    // The dialog starts in the program directory with the proposed name. The filter index and file
    // name are updated on each pass, so a reopened dialog shows the last choice.
    FileDialogRequest request{title, std::string(kFileFilter), filterIndex, proposedName, m_programDir};
    for (;;) {
        const auto answer = m_dialogs.getSaveFileName(request);
        if (!answer)
            return;
        // This stores the command's own filter index, not the one picked, each time the dialog is
        // confirmed.
        storeFilterIndex(filterIndex);
        request.filterIndex = answer->filterIndex;
        // When the name lacks the expected extension, the dialog opens again with the corrected
        // name instead of writing.
        if (auto corrected = withExpectedExtension(answer->path, extension)) {
            request.fileName = std::move(*corrected);
            continue;
        }
        request.fileName = answer->path;

        const auto path = pathFromUtf8(answer->path);
        std::error_code ec;
        // An error from exists counts as no file, so no overwrite question is asked.
        if (std::filesystem::exists(path, ec)) {
            const auto reply = m_host.messageBox({kOverwriteQuestion, "", platform::MsgButtons::YesNoCancel,
                platform::MsgIcon::Question, 0});
            // No reopens the dialog; Cancel, or closing the box, ends the command.
            if (reply == platform::MsgResult::No)
                continue;
            if (reply != platform::MsgResult::Yes)
                return;
        }
        // Written whole to a temporary file and renamed: the file that was there survives any
        // failure, which is then asked about like a file that cannot be created.
        const auto written = writeFileAtomically(path, bytes);
        if (written)
            return;
        const auto reply = m_host.messageBox({written.error().message, kWriteErrorCaption,
            platform::MsgButtons::AbortRetryIgnore, platform::MsgIcon::Warning, kRetryButton});
        // Retry returns to the dialog with the same name, so the user may choose another place.
        // Abort and Ignore end the command.
        if (reply != platform::MsgResult::Retry)
            return;
    }
}

void ProcessFilesController::SpeedButtonSaveClick()
{
    // Each check returns silently: no valid tab, no processes, no selected item, or an index entry
    // that points outside the channel's archive.
    const int channel = m_view.activeChannel();
    if (channel < 0 || channel >= int(process::kChannelCount))
        return;
    const process::ChannelData& data = m_block.channels[std::size_t(channel)];
    if (data.processCount == 0)
        return;
    const int k = m_view.selectedProcess(channel);
    if (k < 0 || k >= int(data.processCount))
        return;
    const process::ProcessIndexEntry& entry = data.processIndex[std::size_t(k)];
    const std::int32_t position = entry.position();
    if (position < 0 || std::size_t(position) >= process::kChannelArchiveWords)
        return;

    const process::PackedDateTime start = process::ProcessHeader(entry).start();
    // The proposed name comes from the process's start date and the channel number.
    const std::string name = proposedProcessFileName(start.year, start.month, start.day, channel);
    const auto bytes = writeProcessFile(channel, data.linearArchive, std::size_t(position), m_view.commentText(channel));
    saveToChosenFile(kSaveProcessTitle, kProcessFilterIndex, name, kProcessFileExtension, bytes);
}

void ProcessFilesController::SpeedButtonSaveAllClick()
{
    // Saving everything goes ahead only when at least one channel holds a process.
    const bool any = std::any_of(m_block.channels.begin(), m_block.channels.end(),
        [](const process::ChannelData& c) { return c.processCount != 0; });
    if (!any)
        return;
    const auto bytes = writeAllProcessesFile(m_block);
    saveToChosenFile(kSaveAllTitle, kAllProcessesFilterIndex, std::string(kAllProcessesProposedName),
        kAllProcessesFileExtension, bytes);
}

void ProcessFilesController::SpeedButtonOpenClick()
{
    std::vector<std::uint8_t> bytes;
    std::string path;
    for (;;) {
        const auto answer = m_dialogs.getOpenFileName(
            {"", std::string(kFileFilter), m_openFilterIndex, m_openFileName, m_programDir});
        if (!answer)
            return;
        m_openFilterIndex = answer->filterIndex;
        m_openFileName = answer->path;
        storeFilterIndex(answer->filterIndex);

        // At most kOpenReadLimit bytes are read, so a longer file ends up with a size that matches
        // no all-processes file.
        auto read = readFileHead(pathFromUtf8(answer->path), kOpenReadLimit);
        if (read) {
            bytes = std::move(read.value());
            path = answer->path;
            break;
        }
        const auto reply = m_host.messageBox({read.error().message, kReadErrorCaption,
            platform::MsgButtons::AbortRetryIgnore, platform::MsgIcon::Warning, kRetryButton});
        // Retry reopens the dialog rather than reading the same file again.
        if (reply != platform::MsgResult::Retry)
            return;
    }

    // A failure of either reader, or an unknown kind, gives the same format warning and leaves the
    // block untouched.
    switch (decideFileKind(path, bytes.size())) {
    case FileKind::AllProcesses: {
        const auto content = readAllProcessesFile(bytes);
        if (!content)
            return showFormatMessage();
        return openAllProcesses(content.value());
    }
    case FileKind::Process: {
        const auto content = readProcessFile(bytes);
        if (!content)
            return showFormatMessage();
        return openProcess(content.value());
    }
    case FileKind::Unknown:
        return showFormatMessage();
    }
}

void ProcessFilesController::openAllProcesses(const AllProcessesContent& content)
{
    // Every channel is cleared before any is decoded, so a channel that is empty in the file keeps
    // no old processes.
    for (int channel = 0; channel < int(process::kChannelCount); ++channel) {
        process::ClearChannelView(m_block, std::size_t(channel));
        m_view.clearChannelView(channel);
    }
    const int active = m_view.activeChannel();
    for (int channel = 0; channel < int(process::kChannelCount); ++channel) {
        // The tabs follow the decoding, as during a download.
        m_view.setActiveChannel(channel);
        const auto decoded = process::DecodeChannelArchive(m_block, std::size_t(channel),
            content.archives[std::size_t(channel)], m_view.tableContext(channel));
        m_view.showDecodedChannel(channel, decoded);
    }
    // The user's tab is restored after the decoding loop has moved through all eight.
    m_view.setActiveChannel(active);

    m_block.logImage = content.logImage;
    // The block number shown is taken from the first element of the log image just copied.
    m_view.showBlockNumber(blockFromLogImage(m_block.logImage[0]));
    // Called last, once LogImage holds the file's log.
    if (m_storeLogPages)
        m_storeLogPages();
}

void ProcessFilesController::openProcess(const ProcessFileContent& content)
{
    // readProcessFile has already rejected channels outside 0..7, so indexing with this value
    // stays in range.
    const int channel = content.channel;
    process::ClearChannelView(m_block, std::size_t(channel));
    m_view.clearChannelView(channel);
    m_view.setActiveChannel(channel);

    placeProcessInChannel(m_block.channels[std::size_t(channel)], content);
    // clearChannelView has already emptied the comment, so an empty comment needs no call.
    if (!content.comment.empty())
        m_view.setCommentText(channel, content.comment);

    // After placeProcessInChannel the process is entry 0, and both the caption and the table are
    // built from it.
    const process::ProcessIndexEntry& entry = m_block.channels[std::size_t(channel)].processIndex[0];
    const std::string caption = process::FormatProcessCaption(entry)
        + periodSuffix(process::ProcessHeader(entry).periodSec());
    const auto table = process::FillProcessTable(m_block, std::size_t(channel), 0, m_view.tableContext(channel));
    m_view.showSingleProcess(channel, caption, table);
}

} // namespace lvk9::files
