#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lvk9::platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgResult { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

// The window a dialog is modal to, as the toolkit knows it. Empty: the main window. Modeless
// windows (graphs, programming) pass themselves so that their questions stay on top of them.
struct DialogParent {
    void* window = nullptr;
};

struct MessageBoxRequest {
    std::string text;
    std::string caption;  // empty: the application title
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 0;  // 0-based index among the buttons
    DialogParent parent;
};

struct FileDialogRequest {
    std::string title;       // empty: the toolkit's own title
    std::string filter;      // "caption|pattern|caption|pattern...", patterns joined by ';'
    int filterIndex = 1;     // 1-based
    std::string fileName;    // proposed name, may be a full path
    std::string initialDir;  // UTF-8
    DialogParent parent;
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

// Every modal question and file dialog of the program passes through here: the windows answer
// with the toolkit's dialogs, the console companion from its command line, tests from a
// script. Neither file dialog asks about overwriting or checks that a file exists; the caller
// does.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgResult messageBox(const MessageBoxRequest& request) = 0;
    // std::nullopt: the user cancelled.
    virtual std::optional<FileDialogAnswer> getOpenFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<FileDialogAnswer> getSaveFileName(const FileDialogRequest& request) = 0;
};

} // namespace lvk9::platform
