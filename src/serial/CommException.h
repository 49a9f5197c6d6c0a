#pragma once

#include <stdexcept>
#include <string>

namespace lvk9::serial {

// The component's failure: the message ends in "(Error: <code>)"; the code is -1 for the
// component's own refusals and the system error code otherwise.
class CommException : public std::runtime_error {
public:
    // `format` holds one "%d", replaced by the decimal code.
    CommException(const std::string& format, int code);

    int code() const noexcept { return m_code; }

private:
    int m_code;
};

// The exact texts.
inline constexpr const char* kErrPortAlreadyOpen = "Port already assigned (open) (Error: %d)";
inline constexpr const char* kErrInitBuffers = "Error initializing Read/Write Buffers (Error: %d)";
inline constexpr const char* kErrUpdateDcb = "Error updating DataControlBlock (Error: %d)";
inline constexpr const char* kErrUpdateTimeouts = "Error updating CommTimeouts (Error: %d)";
inline constexpr const char* kErrEscape = "EscapeCommFunction failure (Error: %d)";
inline constexpr const char* kErrPortNotOpen = "Port not open (Error: %d)";

} // namespace lvk9::serial
