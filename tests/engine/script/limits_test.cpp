/*
 * Runs scripts that would never end or would keep allocating, and checks that the time budget or
 * the memory limit stops them with a LuaScriptException. StoppedMessage runs a global function by
 * name, times it and hands back the error text for the caller to compare. Each test keeps one
 * environment for its whole list of functions, so every stop is also a check that the next call
 * still works.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/script/script.h"

namespace {
using engine::LuaEnv;
using engine::LuaScriptException;
using engine::LuaValue;
using Clock = std::chrono::steady_clock;

// The expected message spells out this value as "30 ms", so the two have to change together.
constexpr auto kBudget = std::chrono::milliseconds(30);

engine::LuaLimits Limits(std::chrono::milliseconds budget, std::size_t memory = 64u << 20) {
  engine::LuaLimits limits;
  limits.timeBudget = budget;
  limits.memoryLimit = memory;
  return limits;
}

// Runs a function that must be stopped; returns the message and checks the time it took.
std::string StoppedMessage(LuaEnv& env, const char* function) {
  auto f = env.GetFunction(function);
  EXPECT_TRUE(f) << function;
  if (!f) return "";
  Clock::time_point start = Clock::now();
  try {
    f->Run();
  } catch (const LuaScriptException& e) {
    // The stop comes after the budget; how soon after is measured in bench_script.
    EXPECT_GE(Clock::now() - start, kBudget) << function;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << function;
    return e.Message();
  }
  ADD_FAILURE() << function << " was not stopped";
  return "";
}

TEST(LuaLimitsTest, AScriptThatRunsPastItsBudgetIsStoppedHoweverItLoops) {
  LuaEnv env(Limits(kBudget));
  // Swallowing and Handled catch the error and loop again, and InCoroutine ignores the failed
  // resume, so a stop raised once and then forgotten would leave them running for ever.
  env.DoString(R"(
    function Empty() while true do end end
    function Counting() local n = 0 for i = 1, math.huge do n = n + i end end
    function Calling() local function f() return 1 end while true do f() end end
    function Swallowing() while true do pcall(function() while true do end end) end end
    function Handled() while true do xpcall(function() while true do end end, function(m) return m end) end end
    function InCoroutine() local co = coroutine.create(function() while true do end end) while true do coroutine.resume(co) end end
    function Wrapped() local made = coroutine.create(function() end) coroutine.wrap(function() while true do end end)() end
    function Quick() return 1 end
  )", "chunk");
  for (const char* f : {"Empty", "Counting", "Calling", "Swallowing", "Handled", "InCoroutine", "Wrapped"}) {
    std::string message = StoppedMessage(env, f);
    EXPECT_NE(message.find("ran longer than its time budget of 30 ms"), std::string::npos) << f << ": " << message;
  }
  // The next call has its whole budget again.
  EXPECT_EQ(env.GetFunction("Quick")->Call(), engine::LuaValues{LuaValue(int64_t{1})});
}

TEST(LuaLimitsTest, AScriptThatGrowsWithoutEndGetsLuasMemoryErrorAndTheStateStaysUsable) {
  // 30 ms * 100 gives 3 s, which leaves the 4 MiB limit to be reached first.
  LuaEnv env(Limits(kBudget * 100, 4u << 20));
  // Grow reaches the limit in pieces of about 1000 bytes, Huge with one request of 64 MiB. Hoard
  // is a global and outlives the stopped call, so Free has to drop it before collecting.
  env.DoString(R"(
    function Grow() Hoard = {} while true do Hoard[#Hoard + 1] = string.rep('x', 1000) .. #Hoard end end
    function Huge() return string.rep('x', 64 * 1024 * 1024) end
    function Free() Hoard = nil collectgarbage() return #string.rep('y', 1000) end
  )", "chunk");
  for (const char* f : {"Grow", "Huge"}) {
    try {
      env.GetFunction(f)->Run();
      ADD_FAILURE() << f << " was not refused";
    } catch (const LuaScriptException& e) {
      EXPECT_NE(e.Message().find("not enough memory"), std::string::npos) << f << ": " << e.Message();
    }
    EXPECT_LE(env.MemoryUsed(), env.Limits().memoryLimit);
  }
  EXPECT_EQ(env.GetFunction("Free")->Call(), engine::LuaValues{LuaValue(int64_t{1000})});
}

}  // namespace
