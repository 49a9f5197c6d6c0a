// The version resource of the running executable, read as the About box always read it.
#include "dialogs/BuildInfo.h"

#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace lvk9::dialogs {
namespace {

// Converts a null-terminated wide string to UTF-8; passing -1 as the length makes the first call
// count the terminator, so "ab" gives 3 and the result holds 2 bytes.
std::string utf8(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // A count of 0 (conversion failed) and a count of 1 (only the terminator) both give an empty
    // string.
    if (length <= 1)
        return {};
    std::string out(static_cast<std::size_t>(length - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    return out;
}

std::optional<std::string> queryString(std::vector<unsigned char>& buffer, const std::wstring& path)
{
    void* value = nullptr;
    UINT length = 0;
    // A missing key, a null pointer or a zero length all give no value rather than an empty
    // string.
    if (!VerQueryValueW(buffer.data(), path.c_str(), &value, &length) || !value || length == 0)
        return std::nullopt;
    return utf8(static_cast<const wchar_t*>(value));
}

} // namespace

std::optional<VersionResource> programVersionResource()
{
    wchar_t file[MAX_PATH * 4] = {};
    // A zero return means the module path could not be obtained, so no resource is reported at
    // all.
    if (GetModuleFileNameW(nullptr, file, static_cast<DWORD>(std::size(file))) == 0)
        return std::nullopt;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &handle);
    if (size == 0)
        return std::nullopt;
    VersionResource resource;
    std::vector<unsigned char> buffer(size);
    // A resource that exists but cannot be read still returns a value, marked unreadable, so
    // callers can tell it from a missing one.
    if (!GetFileVersionInfoW(file, 0, size, buffer.data())) {
        resource.readable = false;
        return resource;
    }
    void* translation = nullptr;
    UINT length = 0;
    // Only the first translation pair is used; fewer than 4 bytes cannot hold its two words.
    if (!VerQueryValueW(buffer.data(), L"\\VarFileInfo\\Translation", &translation, &length)
        || length < 4) {
        resource.hasTranslation = false;
        return resource;
    }
    const auto* words = static_cast<const WORD*>(translation);
    wchar_t key[16] = {};
    // Each word becomes four lowercase hex digits, so words 0x0409 and 0x04b0 give the key
    // "040904b0"; 16 characters leave room for the 8 digits and the terminator.
    swprintf(key, std::size(key), L"%04x%04x", words[0], words[1]);
    const std::wstring base = std::wstring(L"\\StringFileInfo\\") + key + L"\\";
    resource.internalName = queryString(buffer, base + L"InternalName");
    resource.fileVersion = queryString(buffer, base + L"FileVersion");
    resource.legalCopyright = queryString(buffer, base + L"LegalCopyright");
    return resource;
}

} // namespace lvk9::dialogs
