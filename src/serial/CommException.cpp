/*
 * Builds the exception message by putting the error code into the format text.
 */
#include "serial/CommException.h"

namespace lvk9::serial {

namespace {
std::string formatMessage(const std::string& format, int code)
{
    std::string message = format;
    // Only the first "%d" is replaced; a format without one is used unchanged.
    const auto at = message.find("%d");
    if (at != std::string::npos)
        message.replace(at, 2, std::to_string(code));
    return message;
}
} // namespace

CommException::CommException(const std::string& format, int code)
    : std::runtime_error(formatMessage(format, code)), m_code(code)
{
}

} // namespace lvk9::serial
