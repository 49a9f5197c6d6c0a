/*
 * Replaces a file on Windows by writing the temporary with exclusive access, flushing and closing
 * it, then moving it over the target with write-through. Any failure deletes the temporary and
 * leaves the target as it was.
 */
#include "log/AtomicFile.h"

#include <windows.h>

namespace lvk9::log {

bool replaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path tmp = temporaryPathFor(target);
    // Share mode 0 keeps other processes from opening the temporary while it is written, and
    // CREATE_ALWAYS truncates any leftover.
    HANDLE file = ::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    while (ok && !bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(bytes.size());
        // A call that writes nothing counts as failure, so the loop ends.
        ok = ::WriteFile(file, bytes.data(), chunk, &written, nullptr) != FALSE && written > 0;
        if (ok)
            bytes = bytes.subspan(written);
    }
    ok = ok && ::FlushFileBuffers(file) != FALSE;
    // The handle is closed even after a failed write.
    ok = ::CloseHandle(file) != FALSE && ok;
    // Write-through makes the move return only once it is on disk.
    if (ok)
        ok = ::MoveFileExW(tmp.c_str(), target.c_str(),
                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
            != FALSE;
    if (!ok) {
        ::DeleteFileW(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace lvk9::log
