#pragma once

#include "files/FileError.h"
#include "process/BlockData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lvk9::files {

// One-process file (".lvk"). Two forms, both little-endian:
//   with signature (layout-B processes): "lvk9channel<d>" (d = "1".."8"), header bytes 0..29,
//     the samples;
//   without signature (layout-A processes): header bytes 0..29 with word 14 holding the
//     channel 0..7 in place of the layout mark, the samples.
// Either may end in a comment block: "Text" and up to 251 Windows-1251 bytes, no terminator.
constexpr std::size_t kSignatureBytes = 12;
constexpr std::string_view kSignaturePrefix = "lvk9channel";  // + the channel digit
constexpr std::size_t kSignatureTagBytes = 4;                  // only "lvk9" tells the form
constexpr std::size_t kSignatureChannelOffset = 11;
constexpr std::size_t kStoredHeaderBytes = 30;                 // the header without FirstSample
constexpr std::size_t kStoredHeaderWords = kStoredHeaderBytes / 2;
constexpr std::size_t kChannelWordOffset = 28;                 // form without signature
constexpr std::string_view kCommentTag = "Text";
constexpr std::size_t kMaxCommentBytes = 251;
constexpr std::size_t kCommentAreaBytes = kCommentTag.size() + kMaxCommentBytes;

// Writes the process whose header stands at word `position` of `linearArchive`, saved from
// channel `channel` (0..7), with `commentUtf8` cut to its first 251 characters (empty: no
// block). Sample positions beyond the archive are written as EndOfData, the value the table
// reads there.
std::vector<std::uint8_t> writeProcessFile(int channel, std::span<const std::uint16_t> linearArchive,
    std::size_t position, std::string_view commentUtf8);

struct ProcessFileContent {
    bool signature = false;
    int channel = 0;  // 0..7
    // Bytes 0..29 as stored (word 14 back to the layout mark for the form without signature);
    // bytes 30..31 hold the first sample, or EndOfData when the process has none.
    std::array<std::uint8_t, process::kProcessHeaderBytes> header{};
    std::vector<std::uint16_t> samples;
    std::string comment;  // UTF-8
};

// Reads a one-process file. The header must pass IsValidProcessHeader and all the samples it
// declares must be there; after them only a "Text" block of at most 251 bytes is taken.
FileResult<ProcessFileContent> readProcessFile(std::span<const std::uint8_t> bytes);

// Makes the opened process the channel's only one: header and samples from word 0 of its
// LinearArchive, EndOfData in every word behind them, entry 0 at position 0, ProcessCount 1.
void placeProcessInChannel(process::ChannelData& channel, const ProcessFileContent& content);

} // namespace lvk9::files
