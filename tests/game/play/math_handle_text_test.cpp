// Tolerant number parsing and the "#" text form of date-times.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/play/math_handle.h"
#include "harness.h"

namespace {

using proQuillo::DateTime;
using proQuillo::MathHandle;

// Anything that is not wholly an int32 after trimming gives 0, so a caller can't tell "0" from bad
// text. There is no clamping: 2147483647 is read as it stands, while 2147483648, one more, gives
// 0.
TEST(MathHandleNumbers, Str2IntReadsAnInt32OrGivesZero) {
  struct Case {
    std::string text;
    int expected;
  };
  // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before the
  // minus is applied.
  const std::vector<Case> cases = {
      {"42", 42},           {"-17", -17},          {"+5", 5},           {"  12 \t", 12},
      {"007", 7},           {"12a", 0},            {"a12", 0},          {"1 2", 0},
      {"", 0},              {"-", 0},              {"+-3", 0},          {"3.0", 0},
      {"2147483647", 2147483647},                  {"-2147483648", -2147483647 - 1},
      {"2147483648", 0},    {"-2147483649", 0},    {"99999999999999999999", 0},
      {"１２", 0},  // full-width digits are not digits here
  };
  for (const Case& c : cases) {
    // The quotes make blanks and the empty text visible in a failure message.
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(MathHandle::Str2Int(c.text), c.expected);
  }
}

// A point needs a digit on at least one side, so ".5" and "5." are read but "." is not. An
// exponent needs digits before and after the "e", and a value too large for a float gives 0, not
// infinity.
TEST(MathHandleNumbers, Str2FloatReadsADecimalNumberOrGivesZero) {
  struct Case {
    std::string text;
    float expected;
  };
  const std::vector<Case> cases = {
      {"1.5", 1.5f},     {"-0.25", -0.25f}, {"+3", 3},        {" 2.5e2 ", 250},  {"1E-2", 0.01f},
      {".5", 0.5f},      {"5.", 5},         {"-.5", -0.5f},   {"12", 12},        {"1.5x", 0},
      {"", 0},           {".", 0},          {"-", 0},         {"e5", 0},         {"1e", 0},
      {"inf", 0},        {"nan", 0},        {"0x10", 0},      {"1,5", 0},        {"1e999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_FLOAT_EQ(MathHandle::Str2Float(c.text), c.expected);
  }
}

TEST(MathHandleDates, WrittenWithoutLeadingZerosJoinedByHash) {
  EXPECT_EQ(MathHandle::DateTime2String({2021, 3, 5, 7, 8, 9}), "2021#3#5#7#8#9");
  EXPECT_EQ(MathHandle::DateTime2String({1999, 12, 31, 23, 59, 59}), "1999#12#31#23#59#59");
  // A default DateTime is the first day of year 1 at midnight, so its text holds three ones and
  // three zeros.
  EXPECT_EQ(MathHandle::DateTime2String(DateTime{}), "1#1#1#0#0#0");
}

TEST(MathHandleDates, ReadBackGivesTheSameDateTime) {
  // The leap day and both ends of the range are where a field check that is too strict would show.
  const std::vector<DateTime> dates = {
      {2021, 3, 5, 7, 8, 9}, {2024, 2, 29, 0, 0, 0}, {9999, 12, 31, 23, 59, 59}, {1, 1, 1, 0, 0, 0}};
  for (const DateTime& d : dates) {
    SCOPED_TRACE(MathHandle::DateTime2String(d));
    EXPECT_EQ(MathHandle::String2DateTime(MathHandle::DateTime2String(d)), d);
  }
  // Pieces are read like Str2Int: blanks and leading zeros are fine.
  EXPECT_EQ(MathHandle::String2DateTime("2021#03#05# 7#8#09"), (DateTime{2021, 3, 5, 7, 8, 9}));
}

TEST(MathHandleDates, MalformedTextLogsAndGivesTheZeroDateTime) {
  struct Case {
    std::string text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"", "传入字段为空"},
      {"2021#3#5", "解析格式不对"},
      {"2021#3#5#7#8#9#10", "解析格式不对"},
      {"2021-03-05 07:08:09", "解析格式不对"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    // A new harness for each case keeps earlier messages out of the count below.
    quillo::test::Harness h;
    EXPECT_EQ(MathHandle::String2DateTime(c.text), DateTime{});
    ASSERT_EQ(h.Logs().size(), 1u);
    EXPECT_EQ(h.Logs()[0].message, c.message);
  }
}

// Six pieces pass the format check, so these fail later, by exception and not by a log line. "x"
// is read as 0 and so becomes month 0, and "#####" splits into six empty pieces that are all 0.
TEST(MathHandleDates, PiecesThatNameNoDateTimeAreARangeError) {
  for (const char* text : {"2021#0#5#7#8#9", "2021#x#5#7#8#9", "2023#2#29#0#0#0", "2021#3#5#24#0#0",
                           "0#1#1#0#0#0", "2021#3#5#7#60#9", "#####"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(MathHandle::String2DateTime(text), std::out_of_range);
  }
}

}  // namespace
