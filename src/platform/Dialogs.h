#pragma once

#include "platform/Host.h"

#include <optional>
#include <string>

namespace lvk9::platform {

struct FileDialogRequest {
    std::string title;       // empty: the toolkit's own title
    std::string filter;      // "caption|pattern|caption|pattern...", patterns joined by ';'
    int filterIndex = 1;     // 1-based
    std::string fileName;    // proposed name, may be a full path
    std::string initialDir;  // UTF-8
};

struct FileDialogAnswer {
    std::string path;  // UTF-8
    int filterIndex = 1;
};

// Every modal question and file dialog of the windows passes through here: the program
// answers with the toolkit's dialogs, tests from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgResult messageBox(const MessageBoxRequest& request) = 0;
    // std::nullopt: the user cancelled.
    virtual std::optional<FileDialogAnswer> getOpenFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<FileDialogAnswer> getSaveFileName(const FileDialogRequest& request) = 0;
};

} // namespace lvk9::platform
