#pragma once

#include "log/JournalDate.h"
#include "platform/SettingsFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The journal dialog's keys in section "Log" of the settings file, read when the dialog starts
// and written when it closes.
namespace lvk9::app {

constexpr std::string_view kLogSection = "Log";
constexpr std::string_view kKeyCheckBoxCopyFirmName = "CheckBoxCopyFirmName";
constexpr std::string_view kKeyLogFirmName = "FirmName";
constexpr std::string_view kKeySectionNum = "SectionNum";
constexpr std::string_view kKeySpanNum = "SpanNum";
constexpr std::string_view kKeyLineNum = "LineNum";
constexpr std::string_view kKeyStartDate = "StartDate";
constexpr std::string_view kKeyStopDate = "StopDate";
constexpr std::string_view kKeySubscript1 = "Subscript1_";
constexpr std::string_view kKeySubscript2 = "Subscript2_";
constexpr std::string_view kKeySubscript1Text = "Subscript1_Text";
constexpr std::string_view kKeySubscript2Text = "Subscript2_Text";

// The pickers' range and their date when none is stored.
inline constexpr log::JournalDate kFirstPickerDate{2000, 1, 1};
inline constexpr log::JournalDate kLastPickerDate{2030, 12, 1};
inline constexpr log::JournalDate kDefaultPickerDate{2002, 1, 1};

// One signature list: its items in the list's order and the text of its edit.
struct NameList {
    std::vector<std::string> items;
    std::string text;
};

// What the dialog shows, from its design values and the settings.
struct LogDialogState {
    bool copyFirmName = true;
    std::string firmName = "Название предприятия";
    bool firmNameEnabled = true;
    std::string sectionNum = "1";
    std::string spanNum = "1";
    std::string lineNum = "1";
    NameList subscript1{{}, "Иванов И.И."};
    NameList subscript2{{}, "Петров П.П."};
    log::JournalDate startDate = kDefaultPickerDate;
    log::JournalDate stopDate = kDefaultPickerDate;
};

// The dialog's start: the keys of section "Log" over the design values; a ticked check box and
// a non-empty `currentFirmName` (the main window's, trimmed) put that name in the disabled edit.
LogDialogState readLogDialogSettings(const platform::SettingsFile& settings,
    std::string_view currentFirmName);

// "FirmName" of section "Log", when present.
std::optional<std::string> readLogFirmName(const platform::SettingsFile& settings);
void writeLogFirmName(platform::SettingsFile& settings, const std::string& name);

// The dialog's close: every key of section "Log". A name typed into a list that is none of its
// items joins the list for the next time.
void writeLogDialogSettings(platform::SettingsFile& settings, const LogDialogState& state);

// A picker date as the settings file keeps it: the date serial as a real number in the
// locale's format; whole days need no separator. Reading takes either separator and drops a
// time of day; nothing for a text that is no number.
std::string formatDateSerial(int serial);
std::optional<int> parseDateSerial(std::string_view text, std::string_view decimalSeparator);

} // namespace lvk9::app
