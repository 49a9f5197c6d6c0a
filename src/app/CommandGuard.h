#pragma once

#include "platform/Dialogs.h"

#include <exception>
#include <string>
#include <utility>

namespace lvk9::app {

inline constexpr const char* kUnknownErrorText = "Неизвестная ошибка";

// What the toolkit's exception dialog shows: the message, one OK button, the application's
// title as caption.
inline void showException(platform::Dialogs& dialogs, std::string message, platform::DialogParent parent = {})
{
    platform::MessageBoxRequest request;
    request.text = std::move(message);
    request.buttons = platform::MsgButtons::Ok;
    request.icon = platform::MsgIcon::Error;
    request.parent = parent;
    dialogs.messageBox(request);
}

// Runs a window's command. An exception must not cross the toolkit's event handling: it is
// shown here and the program goes on. Returns whether the command ended normally.
template <class Command>
bool runCommand(platform::Dialogs& dialogs, Command&& command, platform::DialogParent parent = {})
{
    try {
        std::forward<Command>(command)();
        return true;
    } catch (const std::exception& e) {
        showException(dialogs, e.what(), parent);
    } catch (...) {
        showException(dialogs, kUnknownErrorText, parent);
    }
    return false;
}

} // namespace lvk9::app
