/*
 * Small helpers for the names and kinds of process files. They build the proposed name of a
 * one-process file, take a path's extension in lower case, append an expected extension, format
 * the sampling period suffix, decide a file's kind from its extension and then its size, and map
 * the log image's block character to a block number.
 */
#include "files/FileNaming.h"

#include "files/AllProcessesFile.h"

#include <cstdio>

namespace lvk9::files {
namespace {

// A one-process file must be smaller than one channel's archive bytes.
constexpr std::uintmax_t kProcessFileSizeLimit = process::kChannelArchiveBytes;
constexpr int kDefaultBlock = 1;

} // namespace

std::string proposedProcessFileName(unsigned year2, unsigned month, unsigned day, int channel)
{
    char buf[64];
    // The channel is printed plus one: year2 16, month 3, day 5, channel 0 give
    // "2016.03.05-1.lvk".
    std::snprintf(buf, sizeof buf, "20%02u.%02u.%02u-%1u.lvk", year2, month, day, unsigned(channel + 1));
    return buf;
}

std::string lowerExtension(std::string_view path)
{
    // Both separators count, so a dot in a folder name is never taken: "dir.x/file" has no
    // extension.
    const std::size_t nameStart = path.find_last_of("/\\");
    const std::string_view name = nameStart == std::string_view::npos ? path : path.substr(nameStart + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    std::string ext(name.substr(dot));
    for (char& c : ext) {
        // Only ASCII letters are lowered; other bytes are kept as they are.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return ext;
}

std::optional<std::string> withExpectedExtension(std::string_view path, std::string_view extension)
{
    // Compared case-insensitively, so "a.LVK" already has ".lvk".
    if (lowerExtension(path) == extension)
        return std::nullopt;
    return std::string(path) + std::string(extension);
}

std::string periodSuffix(std::uint16_t periodSec)
{
    std::string text = ", период - ";
    if (periodSec < 60)
        return text + std::to_string(periodSec) + " сек";
    // Integer division truncates: 150 seconds give "2 мин", 5400 give "1 час".
    if (periodSec < 3600)
        return text + std::to_string(periodSec / 60) + " мин";
    return text + std::to_string(periodSec / 3600) + " час";
}

FileKind decideFileKind(std::string_view path, std::uintmax_t size)
{
    const std::string ext = lowerExtension(path);
    // The extension decides before the size is looked at.
    if (ext == kProcessFileExtension)
        return FileKind::Process;
    if (ext == kAllProcessesFileExtension)
        return FileKind::AllProcesses;
    // Exactly the fixed all-processes size; any other size of at least one archive is Unknown.
    if (size == kAllProcessesFileSize)
        return FileKind::AllProcesses;
    if (size < kProcessFileSizeLimit)
        return FileKind::Process;
    return FileKind::Unknown;
}

int blockFromLogImage(std::uint8_t c)
{
    // Digits and uppercase hex letters only; a lowercase "a" falls through to the default block.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return kDefaultBlock;
}

} // namespace lvk9::files
