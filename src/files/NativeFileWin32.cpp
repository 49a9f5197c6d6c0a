/*
 * Windows forms of the two calls: the narrow mode is widened byte by byte for _wfopen, and syncing
 * flushes stdio buffers before _commit writes them to disk.
 */
#include "files/NativeFile.h"

#include <io.h>

#include <string>

namespace lvk9::files {

std::FILE* openNativeFile(const std::filesystem::path& path, const char* mode)
{
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return ::_wfopen(path.c_str(), wideMode.c_str());
}

bool syncNativeFile(std::FILE* file)
{
    return std::fflush(file) == 0 && ::_commit(::_fileno(file)) == 0;
}

} // namespace lvk9::files
