#pragma once

#include "block-sim/Line.h"
#include "block-sim/PlantTime.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lvk9::sim {

struct LoadSpec {
    std::optional<int> block;  // none: every block on the line
    std::string path;
};

struct SimOptions {
    std::array<bool, kBlockCount> present{};
    std::array<bool, kBlockCount> acknowledged{};
    std::uint64_t seed = 1;
    std::optional<PlantSeconds> now;
    std::vector<LoadSpec> loads;
    bool fast = false;
    std::uint32_t answerDelayMs = 80;
    std::optional<int> com;
    std::string dir;
    std::string device;
    std::string tracePath;
    Faults faults;
    std::array<bool, kBlockCount> faulty{};
    bool noise = false;  // of the line, not of a block
    bool help = false;

    SimOptions();
};

struct ParseResult {
    SimOptions options;
    bool ok = true;
    std::string message;
};

[[nodiscard]] ParseResult parseSimOptions(std::span<const std::string_view> args);
std::string simUsage();

struct ConfigResult {
    LineConfig config;
    bool ok = true;
    std::string message;
};

// The line the options describe; reads the files named by --load.
[[nodiscard]] ConfigResult makeLineConfig(const SimOptions& options);

} // namespace lvk9::sim
