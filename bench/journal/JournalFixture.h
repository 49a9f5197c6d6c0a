#pragma once

#include "log/JournalReport.h"
#include "log/LogFolder.h"
#include "log/MonthLogFile.h"
#include "platform/Cp1251.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A year of journal files as the store writes them (2024, a leap year, and January 2025): every
// hour of every chamber holds a value, every chamber starts a process every day.
class JournalYear {
public:
    JournalYear()
    {
        std::random_device random;
        m_root = std::filesystem::temp_directory_path() / ("lvk9-bench-journal-" + std::to_string(random()));
        m_folder = m_root / "Log" / lvk9::log::pathFromUtf8("Цех 2") / "01";
        std::filesystem::create_directories(m_folder);
        for (int year = 2024; year <= 2025; ++year) {
            for (int month = 1; month <= (year == 2024 ? 12 : 1); ++month)
                writeMonth(year, month);
        }
    }
    ~JournalYear()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    lvk9::log::JournalSource source(int days) const
    {
        lvk9::log::JournalSource s;
        s.folder = m_folder;
        for (int c = 0; c < 8; ++c)
            s.chamberTitles[static_cast<std::size_t>(c)] = "Камера №" + std::to_string(c + 1);
        s.header = {"Завод ЖБИ", "2", "3", "1", "Иванова Е.В.", "Сергеев А.Н."};
        s.start = {2024, 1, 1};
        s.stop = lvk9::log::addDays(s.start, days);
        return s;
    }

private:
    void writeMonth(int year, int month)
    {
        lvk9::log::LogMonths months;
        lvk9::log::MonthLog& log = months.month(month);
        log.year = static_cast<std::uint8_t>(year - 2000);
        log.changed = true;
        for (std::size_t i = 0; i < log.size(); ++i)
            log.storage[i] = static_cast<std::uint8_t>(60 + (i * 7) % 90);
        (void)lvk9::log::SaveMonthLog(months, m_folder, month);
        const std::string ini = lvk9::log::pathToUtf8(
            m_folder / (lvk9::log::monthFileStem(year - 2000, month) + ".ini"));
        std::string text;
        for (int c = 1; c <= 8; ++c) {
            text += "[Channel" + std::to_string(c) + "]\r\n";
            for (int day = 1; day <= lvk9::log::monthLogDays(month); ++day) {
                const std::string dd = (day < 10 ? "0" : "") + std::to_string(day);
                text += "B" + dd + "=" + (c % 2 ? "06" : "14") + ":3" + std::to_string(c) + "\r\n";
                text += "Z" + dd + "=2(20) + 3(П2) + 7(80) + 1.5(К)\r\n";
            }
        }
        // Windows-1251 text with CRLF lines, as the private-profile functions write it.
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << lvk9::platform::utf8ToCp1251(text);
    }

    std::filesystem::path m_root;
    std::filesystem::path m_folder;
};

// The largest resident size so far, in MB, where the system tells it (Linux); 0 elsewhere.
inline double peakResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}
