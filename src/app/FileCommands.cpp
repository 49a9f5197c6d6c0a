/*
 * Implements the main window's save and open commands on top of ProgramModel. Each save command
 * first checks that there is something to save, then turns it into bytes and passes them to
 * saveToChosenFile. That function loops over the save dialog, the extension correction, the
 * overwrite question and an atomic write until the file is written or the user gives up. Opening
 * reads at most one byte more than an all-processes file, picks the kind by path and size, parses
 * the bytes and places the result in the model.
 */
#include "app/FileCommands.h"

#include "app/ProgramModel.h"

#include "files/AllProcessesFile.h"
#include "files/FileIo.h"
#include "files/FileNaming.h"
#include "files/ProcessFile.h"
#include "platform/Utf8Path.h"
#include "process/ProcessCaption.h"
#include "process/ProcessHeader.h"

#include <algorithm>
#include <system_error>

namespace lvk9::app {
namespace {

using namespace files;

constexpr const char* kSaveProcessTitle = "Сохранить процесс как...";
constexpr const char* kSaveAllTitle = "Сохранить все в файл ...";

constexpr const char* kOverwriteQuestion = "Файл существует. Перезаписать?";
constexpr const char* kWriteErrorCaption = "Ошибка записи на диск";
constexpr const char* kReadErrorCaption = "Ошибка чтения файла";
constexpr const char* kFormatCaption = "Неверный формат файла";
constexpr int kRetryButton = 1;  // Abort, Retry, Ignore

// Enough for every kind and for the size rule of unknown extensions: an all-processes file is
// recognised by being exactly this long minus one.
constexpr std::size_t kOpenReadLimit = kAllProcessesFileSize + 1;

} // namespace

FileCommands::FileCommands(ProgramModel& model) : m_model(model)
{
}

void FileCommands::showFormatMessage()
{
    m_model.host().dialogs().messageBox({kFormatMessage, kFormatCaption, platform::MsgButtons::Ok, platform::MsgIcon::Warning, 0, {}});
}

void FileCommands::saveToChosenFile(const std::string& title, int filterIndex,
    const std::string& proposedName, std::string_view extension, std::span<const std::uint8_t> bytes)
{
    platform::FileDialogRequest request{title, std::string(kFileFilter), filterIndex, proposedName,
        m_model.programDir(), {}};
    for (;;) {
        const auto answer = m_model.host().dialogs().getSaveFileName(request);
        if (!answer)
            return;
        // The filter index passed in is the one stored, while the dialog's own choice goes into
        // the request for a repeated dialog.
        m_model.storeFilterIndex(filterIndex);
        request.filterIndex = answer->filterIndex;
        // A name without the expected extension is not written. The dialog opens again with the
        // corrected name proposed, so the user confirms it.
        if (auto corrected = withExpectedExtension(answer->path, extension)) {
            request.fileName = std::move(*corrected);
            continue;
        }
        request.fileName = answer->path;

        const auto path = pathFromUtf8(answer->path);
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            const auto reply = m_model.host().dialogs().messageBox({kOverwriteQuestion, "", platform::MsgButtons::YesNoCancel,
                platform::MsgIcon::Question, 0, {}});
            // No reopens the dialog so another name can be chosen; Cancel, or any other reply,
            // ends the command without writing.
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
        const auto reply = m_model.host().dialogs().messageBox({written.error().message, kWriteErrorCaption,
            platform::MsgButtons::AbortRetryIgnore, platform::MsgIcon::Warning, kRetryButton, {}});
        // Retry goes round the loop and shows the save dialog again with the same name; Abort and
        // Ignore both give up.
        if (reply != platform::MsgResult::Retry)
            return;
    }
}

void FileCommands::SpeedButtonSaveClick()
{
    const int channel = m_model.activeChannel();
    // Each guard returns silently: no active channel, no processes, a selection outside 0 ..
    // processCount - 1, or an index entry whose position lies outside the channel archive.
    if (channel < 0 || channel >= int(process::kChannelCount))
        return;
    const process::ChannelData& data = m_model.blockData().channels[std::size_t(channel)];
    if (data.processCount == 0)
        return;
    const int k = m_model.channel(channel).selected;
    if (k < 0 || k >= int(data.processCount))
        return;
    const process::ProcessIndexEntry& entry = data.processIndex[std::size_t(k)];
    const std::int32_t position = entry.position();
    if (position < 0 || std::size_t(position) >= process::kChannelArchiveWords)
        return;

    const process::PackedDateTime start = process::ProcessHeader(entry).start();
    // The proposed name comes from the start date in the process header and from the channel
    // number.
    const std::string name = proposedProcessFileName(start.year, start.month, start.day, channel);
    const auto bytes = writeProcessFile(channel, data.linearArchive, std::size_t(position), m_model.channel(channel).comment);
    saveToChosenFile(kSaveProcessTitle, kProcessFilterIndex, name, kProcessFileExtension, bytes);
}

void FileCommands::SpeedButtonSaveAllClick()
{
    const process::BlockData& block = m_model.blockData();
    // Saving everything needs at least one channel with a process; otherwise the dialog never
    // opens.
    const bool any = std::any_of(block.channels.begin(), block.channels.end(),
        [](const process::ChannelData& c) { return c.processCount != 0; });
    if (!any)
        return;
    const auto bytes = writeAllProcessesFile(block);
    saveToChosenFile(kSaveAllTitle, kAllProcessesFilterIndex, std::string(kAllProcessesProposedName),
        kAllProcessesFileExtension, bytes);
}

void FileCommands::SpeedButtonOpenClick()
{
    std::vector<std::uint8_t> bytes;
    std::string path;
    for (;;) {
        const auto answer = m_model.host().dialogs().getOpenFileName({"", std::string(kFileFilter),
            m_model.openFilterIndex(), m_openFileName, m_model.openStartFolder(), {}});
        if (!answer)
            return;
        // The chosen filter goes both to the model, for the next open dialog, and to the settings
        // file.
        m_model.setOpenFilterIndex(answer->filterIndex);
        // Only the name: a full path would move the next dialog out of its start folder.
        m_openFileName = platform::pathUtf8(pathFromUtf8(answer->path).filename());
        m_model.storeFilterIndex(answer->filterIndex);

        // Only the head of the file is read, up to kOpenReadLimit bytes. The size read, together
        // with the path, decides the kind.
        auto read = readFileHead(pathFromUtf8(answer->path), kOpenReadLimit);
        if (read) {
            bytes = std::move(read.value());
            path = answer->path;
            break;
        }
        const auto reply = m_model.host().dialogs().messageBox({read.error().message, kReadErrorCaption,
            platform::MsgButtons::AbortRetryIgnore, platform::MsgIcon::Warning, kRetryButton, {}});
        // Retry reopens the open dialog, now proposing the last name; Abort or Ignore ends the
        // command.
        if (reply != platform::MsgResult::Retry)
            return;
    }

    switch (decideFileKind(path, bytes.size())) {
    case FileKind::AllProcesses: {
        const auto content = readAllProcessesFile(bytes);
        // Bytes that do not parse as the chosen kind show the format warning and change nothing in
        // the model.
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

void FileCommands::openAllProcesses(const AllProcessesContent& content)
{
    std::array<std::span<const std::uint8_t>, 8> archives;
    for (std::size_t channel = 0; channel < archives.size(); ++channel)
        archives[channel] = content.archives[channel];
    m_model.placeAllProcesses(archives, content.logImage);
    // The journal is stored only after all channels have been placed.
    m_model.storeJournal();
}

void FileCommands::openProcess(const ProcessFileContent& content)
{
    const int channel = content.channel;
    // The channel is cleared first, so the process from the file is the only one it holds. It sits
    // at index 0, and the caption is built from that entry.
    m_model.clearChannel(channel);
    m_model.setActiveChannel(channel);
    process::ChannelData& data = m_model.channelData(channel);
    placeProcessInChannel(data, content);
    const process::ProcessIndexEntry& entry = data.processIndex[0];
    const std::string caption = process::FormatProcessCaption(entry)
        + periodSuffix(process::ProcessHeader(entry).periodSec());
    m_model.showSingleProcess(channel, caption, content.comment);
}

} // namespace lvk9::app
