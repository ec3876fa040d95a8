#pragma once
// Wall-clock date-times in UTC as seconds since the Unix epoch (cab::Clock), with the earliest
// representable date as the "never" stamp of the pacing gates and the date-time text used in
// log lines.
#include <string>

struct DateTimeUtc {
    // 0001-01-01 00:00:00 UTC: every gate stamped with it is open on its first ask.
    static constexpr double MinValue = -62135596800.0;

    static double Now();
    // "MM/DD/YYYY HH:MM:SS", as the game's other log lines write dates.
    static std::string Text(double seconds);
};
