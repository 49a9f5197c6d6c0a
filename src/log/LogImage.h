#pragma once

#include "log/LogHour.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lvk9::log {

// Layout of a block's 2048-byte log memory.
constexpr std::size_t kLogImageSize = 2048;
constexpr std::size_t kImageBlockChar = 0;
constexpr std::size_t kImageBlockComplement = 1;
constexpr std::size_t kImageHour = 4;
constexpr std::size_t kImageDay = 5;
constexpr std::size_t kImageMonth = 6;
constexpr std::size_t kImageYear = 7;
constexpr std::size_t kImageWritePointer = 8;  // uint16 LE
constexpr std::size_t kFirstRecordOffset = 16;
constexpr std::size_t kHourRecordSize = 8;
constexpr std::size_t kHourRecordCount = 254;
constexpr std::size_t kLastRecordOffset = kFirstRecordOffset + (kHourRecordCount - 1) * kHourRecordSize;
constexpr std::uint16_t kWritePointerBase = 0x0800;

// A log value: whole °C plus 50; anything above kMaxLogTemperature is an empty hour.
constexpr std::uint8_t kMaxLogTemperature = 175;
constexpr std::uint8_t kEmptyLogValue = 0xFF;

// What the header of a sound image says about its ring.
struct LogImageInfo {
    int blockNumber = 0;     // 0 .. 15
    LogHour t0;              // hour of record 0 in the current pass
    unsigned e = 0;          // offset of the newest record
    int j = 0;               // hours from T0 to the newest record
    LogHour s;               // the newest hour
};

struct LogImageCheck {
    bool ok = false;
    std::string message;  // the structure message when !ok
    LogImageInfo info;
};

// Checks the header of a log image and works out T0, E, J and S. Any size other than
// kLogImageSize is refused.
[[nodiscard]] LogImageCheck checkLogImage(std::span<const std::uint8_t> image);

// The hour held by record k (0 .. 253): the current pass up to E, behind it the previous pass.
[[nodiscard]] LogHour recordHour(const LogImageInfo& info, std::size_t k);

[[nodiscard]] constexpr std::size_t recordOffset(std::size_t k)
{
    return kFirstRecordOffset + k * kHourRecordSize;
}

} // namespace lvk9::log
