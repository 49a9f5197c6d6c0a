/*
 * POSIX forms of the two calls: fopen takes the narrow path as is, and syncing flushes stdio
 * buffers before fsync.
 */
#include "files/NativeFile.h"

#include <unistd.h>

namespace lvk9::files {

std::FILE* openNativeFile(const std::filesystem::path& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

bool syncNativeFile(std::FILE* file)
{
    return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

} // namespace lvk9::files
