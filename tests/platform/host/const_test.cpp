/*
 * Checks that Const is one shared instance whose position list has a fixed order, with RewardVideo
 * matching index 2 and Express index 3.
 */
#include "platform/host/const.h"

#include <gtest/gtest.h>

namespace {

TEST(Const, AdPositionsInTheOrderTheAdRoutesIndexThem) {
  const auto& c = AndroidInvoke::Const::Instance();
  EXPECT_EQ(&c, &AndroidInvoke::Const::Instance());
  const std::array<std::string, 4> expected{"banner", "mrvb_chapin", "mrvb_video", "express"};
  EXPECT_EQ(c.GetAdPositionList(), expected);
  EXPECT_EQ(c.RewardVideo(), "mrvb_video");
  EXPECT_EQ(c.Express(), "express");
}

}  // namespace
