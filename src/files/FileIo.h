#pragma once

#include "files/FileError.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace lvk9::files {

// Paths reach the core as UTF-8, whatever the platform's own encoding.
std::filesystem::path pathFromUtf8(std::string_view utf8);

// Reads at most `limit` bytes from the start of the file; a result of `limit` bytes means the
// file may be longer. A file that cannot be opened or read gives CannotOpen.
FileResult<std::vector<std::uint8_t>> readFileHead(const std::filesystem::path& path, std::size_t limit);

// Writes `bytes` to a new temporary file in the target's folder, flushes it to the disk and
// renames it over the target. On any failure the temporary file is removed, the file that was
// there stays as it was, and the result is CannotWrite.
FileResult<std::monostate> writeFileAtomically(const std::filesystem::path& path,
    std::span<const std::uint8_t> bytes);

} // namespace lvk9::files
