/*
 * Opens a process file for the command-line tools. It reads at most kReadLimit bytes and lets
 * files::decideFileKind choose the format from the name and the size. An all-processes file has
 * all eight channel archives decoded into a heap-allocated BlockData, and a one-process file has
 * its single process placed in its own channel. Captions are kept per channel, plus the comment
 * for a one-process file. Every failure goes through unreadable, which writes the reason to err
 * and returns nullopt, so a failure is returned straight to the caller.
 */
#include "cli/BlockFile.h"

#include "files/AllProcessesFile.h"
#include "files/FileIo.h"
#include "files/FileNaming.h"
#include "files/ProcessFile.h"
#include "process/ChannelView.h"
#include "process/ProcessCaption.h"
#include "process/ProcessHeader.h"

namespace lvk9::cli {
namespace {

// As much as opening a file reads: the size rule for other extensions needs to see whether a
// file is longer than an all-processes file.
constexpr std::size_t kReadLimit = files::kAllProcessesFileSize + 1;

// Reasons may span several lines; each newline becomes a space so the message stays on one line.
std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

std::nullopt_t unreadable(std::ostream& err, const std::string& file, const std::string& reason)
{
    err << "lvk9-cli: file not readable: " << file << ": " << oneLine(reason) << '\n';
    return std::nullopt;
}

} // namespace

std::optional<OpenedBlock> openBlockFile(const std::string& file,
    const process::TableContext& context, std::ostream& err)
{
    // One byte more than an all-processes file, so decideFileKind can tell a longer file apart
    // from one of exactly that size.
    auto read = files::readFileHead(files::pathFromUtf8(file), kReadLimit);
    if (!read)
        return unreadable(err, file, "Не могу открыть файл.");
    const std::vector<std::uint8_t>& bytes = read.value();

    OpenedBlock opened;
    opened.block = std::make_unique<process::BlockData>();
    process::BlockData& block = *opened.block;
    switch (files::decideFileKind(file, bytes.size())) {
    case files::FileKind::AllProcesses: {
        const auto content = files::readAllProcessesFile(bytes);
        if (!content)
            return unreadable(err, file, content.error().message);
        // Each channel is cleared before its archive is decoded into it, and that channel's
        // captions are taken from the decoding.
        for (std::size_t ch = 0; ch < process::kChannelCount; ++ch) {
            process::ClearChannelView(block, ch);
            const auto decoded = process::DecodeChannelArchive(block, ch, content.value().archives[ch], context);
            opened.captions[ch] = decoded.decode.captions;
        }
        break;
    }
    case files::FileKind::Process: {
        const auto content = files::readProcessFile(bytes);
        if (!content)
            return unreadable(err, file, content.error().message);
        // The channel number stored in the file is the index into the block; only that channel is
        // cleared, and the caption is made from entry 0 of its process index after placement, plus
        // the period suffix of its header.
        const auto ch = static_cast<std::size_t>(content.value().channel);
        process::ClearChannelView(block, ch);
        files::placeProcessInChannel(block.channels[ch], content.value());
        const process::ProcessIndexEntry& entry = block.channels[ch].processIndex[0];
        opened.captions[ch] = {process::FormatProcessCaption(entry)
            + files::periodSuffix(process::ProcessHeader(entry).periodSec())};
        opened.comment = content.value().comment;
        break;
    }
    // A kind that could not be decided is reported with the common format message.
    case files::FileKind::Unknown:
        return unreadable(err, file, files::kFormatMessage);
    }
    return opened;
}

} // namespace lvk9::cli
