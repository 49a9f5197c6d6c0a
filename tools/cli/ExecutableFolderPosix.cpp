/*
 * Finds the running executable's folder by reading the /proc/self/exe link, and returns nullopt
 * when the link cannot be read.
 */
#include "cli/SystemText.h"

#include <system_error>

namespace lvk9::cli {

std::optional<std::filesystem::path> executableFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return std::nullopt;
    return exe.parent_path();
}

} // namespace lvk9::cli
