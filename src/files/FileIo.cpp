/*
 * Reads the start of a file, and replaces a file's whole content through a temporary file.
 * writeFileAtomically creates a uniquely named temporary file beside the target with exclusive
 * creation, writes and syncs it, closes it, and only then renames it over the target. Any failed
 * step removes the temporary file and reports CannotWrite. readFileHead reads up to a byte limit
 * and treats a short read as the end of the file unless the stream reports an error.
 */
#include "files/FileIo.h"
#include "platform/Utf8Path.h"

#include "files/NativeFile.h"

#include <cerrno>
#include <memory>
#include <random>
#include <string>
#include <system_error>

namespace lvk9::files {
namespace {

constexpr int kTemporaryNameAttempts = 16;
constexpr const char* kCannotWriteMessage = "Не удается создать файл. Возможно, нет места на диске.";
constexpr const char* kCannotOpenMessage = "Не могу открыть файл.";

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileError cannotWrite()
{
    return FileError{FileErrorCode::CannotWrite, kCannotWriteMessage, 0};
}

// A fresh name beside the target, created exclusively so that two saves never share it.
FileHandle createTemporary(const std::filesystem::path& target, std::filesystem::path& created)
{
    std::random_device random;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::filesystem::path candidate = target;
        // The name is the target's full name plus a random part, for example "a.lvka.12345.tmp",
        // in the target's own folder so that the rename stays within one folder.
        candidate += pathFromUtf8("." + std::to_string(random()) + ".tmp");
        // "x" mode creates the file only if it does not already exist, so two saves never share
        // one temporary file.
        if (std::FILE* f = openNativeFile(candidate, "wbx")) {
            created = candidate;
            return FileHandle(f);
        }
        // Only a name collision (EEXIST) leads to another attempt; any other error stops at once.
        if (errno != EEXIST)
            break;
    }
    return nullptr;
}

} // namespace

std::filesystem::path pathFromUtf8(std::string_view utf8)
{
    return platform::utf8Path(utf8);
}

FileResult<std::vector<std::uint8_t>> readFileHead(const std::filesystem::path& path, std::size_t limit)
{
    FileHandle file(openNativeFile(path, "rb"));
    if (!file)
        return FileError{FileErrorCode::CannotOpen, kCannotOpenMessage, 0};
    std::vector<std::uint8_t> bytes(limit);
    const std::size_t got = std::fread(bytes.data(), 1, limit, file.get());
    // A short read without a stream error is the end of the file: a 100-byte file read with a
    // limit of 34816 gives 100 bytes; the offset records how far reading got.
    if (got < limit && std::ferror(file.get()))
        return FileError{FileErrorCode::CannotOpen, kCannotOpenMessage, got};
    bytes.resize(got);
    return bytes;
}

FileResult<std::monostate> writeFileAtomically(const std::filesystem::path& path,
    std::span<const std::uint8_t> bytes)
{
    std::filesystem::path temporary;
    FileHandle file = createTemporary(path, temporary);
    if (!file)
        return cannotWrite();
    // Short-circuit: the sync runs only after a complete write.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size()
        && syncNativeFile(file.get());
    // release() hands the stream to fclose, so the handle does not close it a second time;
    // buffered data can still fail at close, so its result counts.
    const bool closed = std::fclose(file.release()) == 0;
    std::error_code ec;
    if (written && closed) {
        std::filesystem::rename(temporary, path, ec);
        if (!ec)
            return std::monostate{};
    }
    // Reached on any write, close or rename failure; a failed removal is ignored.
    std::filesystem::remove(temporary, ec);
    return cannotWrite();
}

} // namespace lvk9::files
