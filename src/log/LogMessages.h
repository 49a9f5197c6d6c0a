#pragma once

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

inline constexpr std::string_view kStatusAddedPrefix = "Журнал пропарки: добавлено ";
inline constexpr std::string_view kStatusAddedDays = "суток данных:";
inline constexpr std::string_view kStatusAddedHours = "часов данных: ";
inline constexpr std::string_view kStatusNothingAdded = "Журнал пропарки. Новых записей не добавлено";

// "Структура данных файла журнала пропарки (март 2017) нарушена" and its second line.
[[nodiscard]] std::string monthFileDamagedMessage(int month, int fullYear);

// The status bar text after a store that added `newHourCount` hours.
[[nodiscard]] std::string storeStatusText(int newHourCount);

} // namespace lvk9::log
