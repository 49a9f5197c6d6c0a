/*
 * Builds a 2048-row process table, and a report source over it, for the report benchmarks. Rows
 * step five minutes, and every 97th row, starting at k = 5, shows a dash in the third column.
 */
#pragma once

#include "process/ProcessTable.h"
#include "views/ProcessReport.h"

#include <cstdio>
#include <string>

// A process of 2048 rows, a row every 5 minutes, as the table shows one.
inline lvk9::process::ProcessTable fullProcessTable()
{
    lvk9::process::ProcessTable table;
    for (int k = 0; k < 2048; ++k) {
        const int minutes = k * 5;
        char time[8];
        std::snprintf(time, sizeof time, "%02d:%02d", minutes / 60 % 24, minutes % 60);
        // For example, k = 300 is minute 1500: time 01:00 on day 2.
        const int day = 1 + minutes / (24 * 60);
        table.rows.push_back({" " + std::to_string(day) + " марта 2016", time,
            k % 97 == 5 ? "   -" : std::to_string(20 + k % 60) + ",5", std::to_string(30 + k % 50) + ",0"});
    }
    return table;
}

inline lvk9::views::ReportSource fullProcessSource(const lvk9::process::ProcessTable& table)
{
    lvk9::views::ReportSource source;
    source.grid = lvk9::views::ProcessGrid(&table);
    source.tabCaption = "Камера №9";
    source.comment = "Партия №7";
    source.firmName = "Завод ЖБИ, цех 2";
    return source;
}
