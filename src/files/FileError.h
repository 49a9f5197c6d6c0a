#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace lvk9::files {

// The one text the program shows for any file whose content does not fit, whatever the kind.
inline constexpr const char* kFormatMessage =
    "Информация в выбранном файле не соответствует формату .lvk-файла.\nВозможно, файл испорчен.";

enum class FileErrorCode {
    None,
    CannotOpen,         // the file could not be opened or read
    CannotWrite,        // the file could not be created, written or put in place
    ShortHeader,        // fewer header bytes than the layout needs
    BadChannel,         // the channel digit or number is not 1..8 / 0..7
    InvalidHeader,      // the header fails the plausibility tests of decoding
    ShortSamples,       // fewer sample words than the header declares
    ShortAllProcesses,  // an all-processes file shorter than its fixed size
    UnknownKind,        // neither extension nor size tells what the file is
};

struct FileError {
    FileErrorCode code = FileErrorCode::None;
    std::string message;
    std::size_t offset = 0;  // where in the file the reader gave up
};

// A value or the reason there is none.
template <typename T>
class [[nodiscard]] FileResult {
public:
    FileResult(T value) : m_value(std::move(value)) {}
    FileResult(FileError error) : m_error(std::move(error)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *m_value; }
    T& value() { return *m_value; }
    const FileError& error() const { return m_error; }

private:
    std::optional<T> m_value;
    FileError m_error;
};

inline FileError formatError(FileErrorCode code, std::size_t offset)
{
    return FileError{code, kFormatMessage, offset};
}

} // namespace lvk9::files
