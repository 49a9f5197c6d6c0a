#pragma once

#include "app/ProgramModel.h"

#include <string>
#include <utility>

namespace lvk9::app {

// The placeholder firm as a folder name: a trailing dot cannot end one.
inline const std::string kPlaceholderFirmFolder = "Название цеха, предприятия и т.п";

// A model on `dir` that lists no serial ports of the machine.
inline ModelConfig configFor(const std::string& dir, std::string decimalSeparator = ".")
{
    ModelConfig config;
    config.programDir = dir;
    config.serialRoots.enabled = false;
    config.decimalSeparator = std::move(decimalSeparator);
    return config;
}

} // namespace lvk9::app
