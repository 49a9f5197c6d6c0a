#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lvk9::files {

struct FileDialogRequest {
    std::string title;        // empty: the toolkit's own title
    std::string filter;       // "caption|pattern|caption|pattern..."
    int filterIndex = 1;      // 1-based
    std::string fileName;     // proposed name (may be a full path)
    std::string initialDir;   // UTF-8
};

struct FileDialogAnswer {
    std::string path;  // UTF-8, as the user chose it
    int filterIndex = 1;
};

struct FileFilterItem {
    std::string caption;   // "Один процесс (*.LVK)"
    std::string patterns;  // "*.lvk"; several are separated by ";"
};

// The "caption|pattern|..." filter as its items, in order (item i has filter index i + 1). A
// caption without a pattern is dropped.
std::vector<FileFilterItem> splitFileFilter(std::string_view filter);

// The open and save dialogs (OpenDialog1, SaveDialog1). The window implements it with the
// toolkit's file dialogs; tests answer it from a script. std::nullopt: the user cancelled.
// Neither dialog asks about overwriting or checks that a file exists; the caller does.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<FileDialogAnswer> getSaveFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<FileDialogAnswer> getOpenFileName(const FileDialogRequest& request) = 0;
};

} // namespace lvk9::files
