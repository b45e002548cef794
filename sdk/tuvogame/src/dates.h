#pragma once
// Dates as yyyymmdd in local time, and the day count between two of them.
#include <ctime>

namespace tuvolib {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
inline long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
inline long DaysOf(int date) { return DaysFromCivil(date / 10000, date / 100 % 100, date % 100); }
inline int Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}
// Weeks begin on Mondays (1970-01-01 was a Thursday).
inline long WeekOf(int date) { return (DaysOf(date) + 3) / 7; }

}  // namespace tuvolib
