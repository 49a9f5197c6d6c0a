#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lvk9::sim {

// Plant wall-clock time as seconds since 2000-01-01 00:00; the blocks know no time zones.
using PlantSeconds = std::int64_t;

constexpr PlantSeconds kMinute = 60;
constexpr PlantSeconds kHour = 3600;

struct DateTime {
    int year = 2000;  // 2000..2099
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

DateTime toDateTime(PlantSeconds t);
PlantSeconds toPlantSeconds(const DateTime& dt);
// "YYYY-MM-DDTHH:MM" (or with a blank instead of the T), years 2000..2099.
std::optional<PlantSeconds> parsePlantTime(std::string_view text);

} // namespace lvk9::sim
