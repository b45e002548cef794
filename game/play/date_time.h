#pragma once
// A calendar date-time to the second, as the game stores and shows it. The zero date-time is
// 1 January of year 1, 00:00:00.
#include <compare>

namespace proQuillo {

struct DateTime {
  int year = 1;    // 1..9999
  int month = 1;   // 1..12
  int day = 1;     // 1..days in the month
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59

  auto operator<=>(const DateTime&) const = default;

  // Whether the fields name a real date-time in the range above.
  bool IsValid() const;
  static int DaysInMonth(int year, int month);
};

}  // namespace proQuillo
