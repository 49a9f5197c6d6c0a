#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lvk9::cli {

// The decimal separator of the LC_NUMERIC locale the environment names ("." in the C locale),
// read without changing the process's locale: the core formats its own numbers.
std::string localeDecimalSeparator();

// The folder of the running executable; the window's ProgramDir when nothing overrides it.
std::optional<std::filesystem::path> executableFolder();

} // namespace lvk9::cli
