/*
 * Checks both end days of each date range that SeasonTheme maps to a theme name, first from
 * broken-down dates, then from time_t values made by mktime.
 */
#include "core/season.h"

#include <gtest/gtest.h>

namespace kalvora {
namespace {

std::tm date(int year, int month, int day, int hour = 12, int minute = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // A negative flag lets mktime work out daylight saving; a wrong fixed one could shift 23:59 by
    // an hour into the next day.
    t.tm_isdst = -1;
    return t;
}

TEST(SeasonTheme, BoundsAreInclusive) {
    struct Case {
        int month, day;
        const char* theme;
    };
    const Case cases[] = {
        {1, 1, "Kış"},        {2, 29, "Kış"},  {3, 14, "Kış"},  {3, 15, "Bahar"},
        {5, 15, "Bahar"},     {5, 16, "Yaz"},  {9, 15, "Yaz"},  {9, 16, "Sonbahar"},
        {11, 25, "Sonbahar"}, {11, 26, "Kış"}, {12, 31, "Kış"}, {7, 1, "Yaz"},
    };
    // 2024 is a leap year, so the 29 February case is a real date.
    for (const Case& c : cases)
        EXPECT_EQ(SeasonTheme(date(2024, c.month, c.day)), c.theme) << c.month << "-" << c.day;
}

TEST(SeasonTheme, LocalTimeOfDayPlaysNoPart) {
    // mktime reads the fields as local time; SeasonTheme reads the result back in local time.
    struct Case {
        std::tm when;
        const char* theme;
    };
    const Case cases[] = {
        {date(2025, 3, 15, 0, 0), "Bahar"},       {date(2025, 3, 15, 23, 59), "Bahar"},
        {date(2025, 3, 14, 23, 59), "Kış"},       {date(2025, 11, 26, 0, 0), "Kış"},
        {date(2025, 11, 25, 23, 59), "Sonbahar"},
    };
    // Taken by copy, since mktime normalises the fields in place and the table is const.
    for (Case c : cases) {
        std::time_t t = std::mktime(&c.when);
        ASSERT_NE(t, static_cast<std::time_t>(-1));
        EXPECT_EQ(SeasonTheme(t), c.theme) << std::asctime(&c.when);
    }
}

}  // namespace
}  // namespace kalvora
