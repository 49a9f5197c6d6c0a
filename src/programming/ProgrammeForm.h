#pragma once

#include "programming/ParamBlock.h"

#include <optional>
#include <string>
#include <string_view>

// A programme as "key=value" lines, for scripts: what lvk9-cli prints after a read and takes
// for a write. Durations and temperatures are written as the programming window shows them.
namespace lvk9::programming {

// All fourteen lines, each ending in '\n', in their fixed order.
std::string formatProgramme(const ParamBlock& params);

struct FormError {
    std::string key;      // empty when the line has no key
    std::string message;  // one line: the key, what was wrong and what is allowed
};

struct FormResult {
    std::optional<ParamBlock> params;
    std::optional<FormError> error;
};

// Every key is required, once; unknown keys, lines that do not parse and values outside
// ProgrammeLimits are refused. Blank lines and lines starting with '#' are skipped.
FormResult parseProgramme(std::string_view text);

} // namespace lvk9::programming
