#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lvk9::files {

constexpr std::string_view kProcessFileExtension = ".lvk";
constexpr std::string_view kAllProcessesFileExtension = ".lvka";
constexpr std::string_view kAllProcessesProposedName = "Untitle.lvka";

// Filter of both file dialogs, in the toolkit's "caption|pattern|..." form, and its indexes
// (1-based, as the dialogs count them).
constexpr std::string_view kFileFilter =
    "Один процесс (*.LVK)|*.lvk|Все процессы (*.LVKA)|*.lvka|Все файлы (*.*)|*.*";
constexpr int kProcessFilterIndex = 1;
constexpr int kAllProcessesFilterIndex = 2;

// "2016.03.05-1.lvk": year, month and day of the process start, channel 1..8.
std::string proposedProcessFileName(unsigned year2, unsigned month, unsigned day, int channel);

// The extension of the file name part (from its last dot on, dot included), in ASCII lower
// case; empty when the name has no dot.
std::string lowerExtension(std::string_view path);

// The name to propose again when the chosen one lacks the expected extension (it is appended
// to the whole name: "a.txt" becomes "a.txt.lvk"); std::nullopt when the name already has it.
std::optional<std::string> withExpectedExtension(std::string_view path, std::string_view extension);

// ", период - 90 сек" style suffix of the selector text of an opened one-process file.
std::string periodSuffix(std::uint16_t periodSec);

enum class FileKind { Process, AllProcesses, Unknown };

// By extension; for any other extension by size: exactly 34816 bytes is all processes, below
// 4096 one process, anything else unknown.
FileKind decideFileKind(std::string_view path, std::uintmax_t size);

// The block selector item of an opened all-processes file: "0".."9", "A".."F" give 0..15, any
// other first byte of the log image gives 1.
int blockFromLogImage(std::uint8_t blockCharacter);

} // namespace lvk9::files
