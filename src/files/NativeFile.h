#pragma once

#include <cstdio>
#include <filesystem>

namespace lvk9::files {

// The two file operations the standard library leaves to the platform.

// std::fopen with a path in the platform's own form (wide on Windows); mode as for fopen,
// "wbx" creating exclusively.
std::FILE* openNativeFile(const std::filesystem::path& path, const char* mode);

// Pushes what was written to the disk itself, so that a crash right after the rename cannot
// leave an empty file in place of the old one.
bool syncNativeFile(std::FILE* file);

} // namespace lvk9::files
