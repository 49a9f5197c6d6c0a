/*
 * Checks the header of a block's 2048-byte log image and works out where its ring of hourly
 * records stands. T0 comes from the header's date and hour, E from the write pointer, and J and S
 * from E. recordHour then dates any record from that result: a record at or below E is in the
 * current pass counted from T0, and a record above E is from the pass before, 254 hours earlier.
 */
#include "log/LogImage.h"

#include "log/LogMessages.h"

namespace lvk9::log {
namespace {

constexpr std::uint8_t kComplementCheck = 0xFF;
constexpr int kHoursPerDay = 24;
constexpr int kYearBase = 2000;

int blockFromCharacter(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;  // lower case is not what a block sends
}

LogImageCheck refused()
{
    LogImageCheck result;
    result.message = std::string(kMsgImageBroken);
    return result;
}

} // namespace

LogImageCheck checkLogImage(std::span<const std::uint8_t> image)
{
    if (image.size() != kLogImageSize)
        return refused();
    // The second byte must be the bitwise complement of the first, so the two bytes XOR to 0xFF,
    // as 0x41 and 0xBE do.
    if ((image[kImageBlockChar] ^ image[kImageBlockComplement]) != kComplementCheck)
        return refused();
    const int block = blockFromCharacter(image[kImageBlockChar]);
    if (block < 0)
        return refused();
    const int hour = image[kImageHour];
    if (hour >= kHoursPerDay)
        return refused();
    const int day = image[kImageDay];
    const int month = image[kImageMonth];
    const int year = kYearBase + image[kImageYear];
    if (!isCalendarDate(year, month, day))
        return refused();
    const auto pointer = static_cast<std::uint16_t>(
        image[kImageWritePointer] | (image[kImageWritePointer + 1] << 8));
    // The pointer is an address, and subtracting kWritePointerBase makes it an offset. Unsigned
    // 16-bit wraparound turns a pointer below the base into a large value that the size check
    // refuses. For example, 0x0818 gives E 24, which is record 1, so J is 1.
    const auto e = static_cast<std::uint16_t>(pointer - kWritePointerBase);
    if (e >= kLogImageSize)
        return refused();

    LogImageCheck result;
    result.ok = true;
    result.info.blockNumber = block;
    result.info.t0 = LogHour{year, month, day, hour};
    result.info.e = e;
    // Below the first record every record is of the previous pass: the newest is record 253,
    // one hour before T0.
    result.info.j = e < kFirstRecordOffset
        ? -1
        : (static_cast<int>(e) - static_cast<int>(kFirstRecordOffset)) / static_cast<int>(kHourRecordSize);
    result.info.s = addHours(result.info.t0, result.info.j);
    return result;
}

LogHour recordHour(const LogImageInfo& info, std::size_t k)
{
    const std::size_t d = recordOffset(k);
    const auto hours = static_cast<std::int64_t>(k);
    // With E at record 5 (offset 56), record 5 is T0+5 hours. Record 6 (offset 64) is T0+6-254,
    // which is T0-248 hours.
    if (d <= info.e)
        return addHours(info.t0, hours);
    return addHours(info.t0, hours - static_cast<std::int64_t>(kHourRecordCount));
}

} // namespace lvk9::log
