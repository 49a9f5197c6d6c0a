#pragma once

#include "log/LogHour.h"

#include <string>
#include <string_view>

namespace lvk9::log {

inline constexpr std::string_view kMsgImageBroken =
    "Структура данных для обновления журнала пропарки нарушена";
inline constexpr std::string_view kMsgWriteFailed =
    "Не удалось обновить журнал пропарки.\nВозможно нет места на диске";
inline constexpr std::string_view kMsgConflict =
    "Считанные данные для обновления журнала пропарки не соответствуют сохраненным ранее.\n"
    "Обновить имеющиеся данные?";

// Follows the damaged-file message, with the name the file was kept under.
inline constexpr std::string_view kMsgDamagedKeptAs = "Файл сохранён как ";

inline constexpr std::string_view kStatusAddedPrefix = "Журнал пропарки: добавлено ";
inline constexpr std::string_view kStatusAddedDays = "суток данных:";
inline constexpr std::string_view kStatusAddedHours = "часов данных: ";
inline constexpr std::string_view kStatusNothingAdded = "Журнал пропарки. Новых записей не добавлено";

// The first hour and channel whose stored value differs from the block's.
struct LogConflict {
    LogHour hour;
    int channel = 1;  // 1 .. 8
};

inline constexpr std::string_view kStatusNotUpdated = "Журнал пропарки не обновлён: расхождение с сохранёнными данными ";

// "10.03.2017 05:00, канал 1"
[[nodiscard]] std::string conflictPlace(const LogConflict& conflict);
// Panel 0 after the user kept the stored values.
[[nodiscard]] std::string notUpdatedStatusText(const LogConflict& conflict);

// "Структура данных файла журнала пропарки (март 2017) нарушена" and its second line.
[[nodiscard]] std::string monthFileDamagedMessage(int month, int fullYear);

// The status bar text after a store that added `newHourCount` hours.
[[nodiscard]] std::string storeStatusText(int newHourCount);

} // namespace lvk9::log
