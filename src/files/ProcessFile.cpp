/*
 * Turns one process of a channel's archive into the bytes of a one-process file, reads such bytes
 * back, and puts what was read into a channel as its only process. writeProcessFile copies the
 * header words and declared samples out of the archive. readProcessFile checks the form, the
 * header and the sample count and returns a ProcessFileContent. placeProcessInChannel writes that
 * content into the channel's archive and index. The little-endian word helpers, and archiveWord,
 * which reads EndOfData past the archive's end, serve all three.
 */
#include "files/ProcessFile.h"

#include "platform/Cp1251.h"
#include "process/ProcessHeader.h"

#include <algorithm>

namespace lvk9::files {
namespace {

// Low byte first: 0x1234 is written as 0x34 then 0x12.
void putWord(std::vector<std::uint8_t>& out, std::uint16_t w)
{
    out.push_back(static_cast<std::uint8_t>(w & 0xFF));
    out.push_back(static_cast<std::uint8_t>(w >> 8));
}

std::uint16_t wordAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // Callers keep offset + 1 inside bytes; readProcessFile checks the remaining length before
    // every read.
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint16_t archiveWord(std::span<const std::uint16_t> archive, std::size_t index)
{
    // A position past the archive reads as EndOfData, so a process near the end is written without
    // reading out of range.
    return index < archive.size() ? archive[index] : process::kEndOfData;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::string_view tag)
{
    return bytes.size() >= tag.size() && std::equal(tag.begin(), tag.end(), bytes.begin());
}

} // namespace

std::vector<std::uint8_t> writeProcessFile(int channel, std::span<const std::uint16_t> linearArchive,
    std::size_t position, std::string_view commentUtf8)
{
    // The full header, FirstSample word included, is gathered so that ProcessHeader can tell the
    // layout and the declared sample count.
    std::array<std::uint16_t, process::kProcessHeaderWords> words{};
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = archiveWord(linearArchive, position + i);
    const auto header = process::ProcessHeader::fromWords(words);
    const std::size_t samples = header.declaredSamples();

    std::vector<std::uint8_t> out;
    // Room for the largest case: signature, stored header, samples and a full comment block.
    out.reserve(kSignatureBytes + kStoredHeaderBytes + 2 * samples + kCommentAreaBytes);
    if (header.isLayoutA()) {
        // The form of the old blocks keeps the channel in the layout mark's place; the archive
        // in memory keeps its mark.
        words[process::kLayoutWord] = static_cast<std::uint16_t>(channel);
    } else {
        // For channel 2 this gives the 12 bytes "lvk9channel3".
        out.insert(out.end(), kSignaturePrefix.begin(), kSignaturePrefix.end());
        out.push_back(static_cast<std::uint8_t>('1' + channel));
    }
    // Only the first 30 header bytes are stored; the FirstSample word goes out as the first sample
    // below.
    for (std::size_t i = 0; i < kStoredHeaderWords; ++i)
        putWord(out, words[i]);
    for (std::size_t i = 0; i < samples; ++i)
        putWord(out, archiveWord(linearArchive, position + process::kFirstSampleWord + i));

    // The cut is made on the Windows-1251 bytes after conversion, to at most 251.
    std::string comment = platform::utf8ToCp1251(commentUtf8);
    if (comment.size() > kMaxCommentBytes)
        comment.resize(kMaxCommentBytes);
    if (!comment.empty()) {
        out.insert(out.end(), kCommentTag.begin(), kCommentTag.end());
        out.insert(out.end(), comment.begin(), comment.end());
    }
    return out;
}

FileResult<ProcessFileContent> readProcessFile(std::span<const std::uint8_t> bytes)
{
    ProcessFileContent content;
    std::size_t at = 0;
    // Only the first 4 bytes decide the form, so a file beginning "lvk9" is read as the signature
    // form even if the rest of the tag differs.
    content.signature = startsWith(bytes, kSignaturePrefix.substr(0, kSignatureTagBytes));
    if (content.signature) {
        if (bytes.size() < kSignatureBytes)
            return formatError(FileErrorCode::ShortHeader, bytes.size());
        // The digit '1' gives channel 0; any other byte falls outside 0..7 and is rejected below.
        content.channel = int(bytes[kSignatureChannelOffset]) - '1';
        at = kSignatureBytes;
    }
    // With a signature, at is 12 and the size is already at least 12, so the subtraction cannot
    // wrap.
    if (bytes.size() - at < kStoredHeaderBytes)
        return formatError(FileErrorCode::ShortHeader, bytes.size());
    std::copy_n(bytes.begin() + at, kStoredHeaderBytes, content.header.begin());
    if (!content.signature) {
        // The unsigned word can be as large as 65535; the range check below rejects anything past
        // 7.
        content.channel = wordAt(bytes, kChannelWordOffset);
        content.header[2 * process::kLayoutWord] = 0xFF;
        content.header[2 * process::kLayoutWord + 1] = 0xFF;
    }
    if (content.channel < 0 || content.channel >= int(process::kChannelCount))
        return formatError(FileErrorCode::BadChannel, content.signature ? kSignatureChannelOffset : kChannelWordOffset);

    // Validation sees EndOfData as the first sample, as for a process without samples; the real
    // first sample replaces it once the samples are read.
    content.header[kStoredHeaderBytes] = process::kEndOfData & 0xFF;
    content.header[kStoredHeaderBytes + 1] = process::kEndOfData >> 8;
    const process::ProcessHeader header(content.header);
    if (!process::IsValidProcessHeader(header))
        return formatError(FileErrorCode::InvalidHeader, at);
    at += kStoredHeaderBytes;

    const std::size_t count = header.declaredSamples();
    // Halving the remaining bytes avoids overflowing 2 * count, and an odd trailing byte is not
    // counted. For example, 41 bytes left with count 20 passes.
    if ((bytes.size() - at) / 2 < count)
        return formatError(FileErrorCode::ShortSamples, bytes.size());
    content.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i, at += 2)
        content.samples[i] = wordAt(bytes, at);
    if (count > 0) {
        // at has moved past all the samples, so at - 2 * count is where the first sample starts:
        // byte 30, or byte 42 with a signature.
        content.header[kStoredHeaderBytes] = bytes[at - 2 * count];
        content.header[kStoredHeaderBytes + 1] = bytes[at - 2 * count + 1];
    }

    // At most 255 bytes after the samples are examined. Anything beyond them is ignored, and so is
    // an area that lacks the tag.
    const auto rest = bytes.subspan(at, std::min(kCommentAreaBytes, bytes.size() - at));
    if (startsWith(rest, kCommentTag)) {
        const auto text = rest.subspan(kCommentTag.size());
        // The text ends at the first zero byte or at the end of the area.
        const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
        content.comment = platform::cp1251ToUtf8(std::string(text.begin(), end));
    }
    return content;
}

void placeProcessInChannel(process::ChannelData& channel, const ProcessFileContent& content)
{
    // Header words 0..14 are rebuilt little-endian from the stored bytes.
    auto& archive = channel.linearArchive;
    for (std::size_t i = 0; i < kStoredHeaderWords; ++i)
        archive[i] = static_cast<std::uint16_t>(content.header[2 * i] | (content.header[2 * i + 1] << 8));
    // Samples beyond the archive's room are dropped.
    const std::size_t count = std::min(content.samples.size(), archive.size() - process::kFirstSampleWord);
    const auto samplesEnd = std::copy_n(content.samples.begin(), count, archive.begin() + process::kFirstSampleWord);
    // Pause rows make the table read beyond the declared samples; what the channel held before
    // must not show up there as this process's last rows. One end marker ends the table there.
    // Only one: a run of them reaching round to the header would hide the process from the
    // decoder once the channel is written to an all-processes file.
    const auto markerEnd = samplesEnd + std::min<std::ptrdiff_t>(2, archive.end() - samplesEnd);
    // This writes at most two EndOfData words, then zeros to the end of the archive.
    std::fill(samplesEnd, markerEnd, process::kEndOfData);
    std::fill(markerEnd, archive.end(), std::uint16_t{0});

    process::ProcessIndexEntry entry;
    // The entry carries the whole header, first sample included, and is made to point at word 0.
    entry.bytes = content.header;
    entry.setPosition(0);
    channel.processIndex[0] = entry;
    channel.processCount = 1;
}

} // namespace lvk9::files
