#pragma once

#include "process/BlockData.h"
#include "process/ProcessTable.h"

#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lvk9::cli {

// A process file opened the way the window's open command does, without its log store.
struct OpenedBlock {
    std::unique_ptr<process::BlockData> block;  // eight channels: too large for the stack
    std::array<std::vector<std::string>, process::kChannelCount> captions;
    std::string comment;  // of a one-process file
};

// std::nullopt after writing the reason to `err` ("lvk9-cli: file not readable: ...").
std::optional<OpenedBlock> openBlockFile(const std::string& file,
    const process::TableContext& context, std::ostream& err);

} // namespace lvk9::cli
