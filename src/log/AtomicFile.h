#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace lvk9::log {

// Writes `bytes` to a temporary file beside `target`, forces it to disk and renames it over
// `target`. On any failure the temporary file is removed and `target` is left as it was, so a
// full disk or a crash never leaves a half-written month. Returns false on failure.
[[nodiscard]] bool replaceFileAtomically(const std::filesystem::path& target,
    std::span<const std::uint8_t> bytes);

// The temporary file that replaceFileAtomically writes before the rename.
[[nodiscard]] std::filesystem::path temporaryPathFor(const std::filesystem::path& target);

} // namespace lvk9::log
