#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lvk9::cli {

// Runs `program` with `arguments` (UTF-8) in place of this command and returns its exit
// status; -1 when it cannot be started.
int handOver(const std::filesystem::path& program, const std::vector<std::string>& arguments);

} // namespace lvk9::cli
