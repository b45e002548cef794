/*
 * Checks how C++ and Lua reach each other through a LuaEnv: values and functions crossing both
 * ways, script errors arriving as LuaScriptException, and require fed by C++ loaders. Scripts run
 * through DoString and leave their outcome in global variables, which the tests then read back
 * with GetGlobal. Functions, loaders and globals are put in place before the script that uses
 * them, and several tests go on using an environment after an error to show that it still works.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/script/script.h"

namespace {
using engine::LuaEnv;
using engine::LuaFunction;
using engine::LuaModuleSource;
using engine::LuaScriptException;
using engine::LuaValue;
using engine::LuaValues;

// The exception a run of code raises (fails the test when there is none).
LuaScriptException ErrorOf(LuaEnv& env, const std::string& code) {
  try {
    // The name carries no '=' or '@' in front, so Lua reports it as [string "chunk"], the form the
    // expected messages below are written in.
    env.DoString(code, "chunk");
  } catch (const LuaScriptException& e) {
    return e;
  }
  ADD_FAILURE() << "no error from: " << code;
  return LuaScriptException("", "");
}

TEST(LuaEnvTest, GlobalsAreReadAsCallablesAndValuesCrossBothWays) {
  LuaEnv env;
  env.DoString("function Echo(...) return ... end  Count = 0  function Tick() Count = Count + 1 end  Number = 5",
               "chunk");
  auto echo = env.GetFunction("Echo");
  ASSERT_TRUE(echo);
  auto twice = env.GetFunction("Tick");
  ASSERT_TRUE(twice);
  // The explicit length 3 keeps the zero byte inside the string; without it the text would end at
  // "t". The leading nil and the integer beside the float check that neither a position nor a
  // number's kind is lost.
  const LuaValues values = {std::monostate{}, true, int64_t{3}, 1.5, std::string("t\0x", 3), *twice};
  LuaValues back = echo->Call(values);
  ASSERT_EQ(back.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(back[i], values[i]) << i;

  twice->Run();
  std::get<LuaFunction>(back[5]).Run();  // the function came back as the same function
  // One run through each handle makes 0 + 1 + 1 = 2, still an integer because both the start and
  // the step are integers.
  EXPECT_EQ(env.GetGlobal("Count"), LuaValue(int64_t{2}));
  EXPECT_EQ(LuaToString(env.GetGlobal("Count")), "2");
  EXPECT_EQ(engine::LuaToString(2.0), "2.0") << "as Lua's tostring writes a float";
  EXPECT_EQ(engine::LuaToString(1.5), "1.5");

  EXPECT_FALSE(env.GetFunction("Missing")) << "an absent global is no callable";
  EXPECT_FALSE(env.GetFunction("Number")) << "a number is no callable";
  EXPECT_FALSE(env.GetFunction("Number.x")) << "a number holds no fields";
}

TEST(LuaEnvTest, CppFunctionsAreCalledFromScriptsAndTheirExceptionsBecomeLuaErrors) {
  LuaEnv env;
  std::vector<LuaValues> seen;
  // No Game table exists yet, so setting a dotted name has to create it. The arguments are
  // recorded before they are unpacked, so a call that then throws is still counted.
  env.SetFunction("Game.Add", [&](const LuaValues& args, LuaValues& out) {
    seen.push_back(args);
    out.emplace_back(std::get<int64_t>(args.at(0)) + std::get<int64_t>(args.at(1)));
  });
  env.SetFunction("Game.Fail", [](const LuaValues&, LuaValues&) { throw std::runtime_error("no coins here"); });
  env.SetGlobal("Game.level", int64_t{7});
  env.DoString(
      "Sum = Game.Add(2, Game.level)\n"
      "local ok, err = pcall(Game.Fail)\n"
      "Caught = not ok and err:find('no coins here') ~= nil\n"
      "Bad = pcall(Game.Add, 'x')",
      "chunk");
  EXPECT_EQ(env.GetGlobal("Sum"), LuaValue(int64_t{9}));
  EXPECT_EQ(env.GetGlobal("Caught"), LuaValue(true));
  EXPECT_EQ(env.GetGlobal("Bad"), LuaValue(false)) << "a wrong argument type is a Lua error, not a crash";
  ASSERT_EQ(seen.size(), 2u);

  LuaScriptException e = ErrorOf(env, "Game.Fail()");
  EXPECT_NE(e.Message().find("no coins here"), std::string::npos) << e.Message();
  EXPECT_THROW(env.SetFunction("Game.level.x", [](const LuaValues&, LuaValues&) {}), std::invalid_argument);
}

// The argument and result lists are reused per depth: a native that calls a script that
// calls natives must keep its own arguments and results, and a failed call leaves nothing
// behind for the next one.
TEST(LuaEnvTest, NestedAndFailedNativeCallsKeepTheirOwnArgumentsAndResults) {
  LuaEnv env;
  env.SetFunction("Game.Pair", [](const LuaValues& args, LuaValues& out) {
    out.push_back(args.at(0));
    out.emplace_back(std::string("second of ") + engine::LuaToString(args.at(0)));
  });
  env.SetFunction("Game.Around", [](const LuaValues& args, LuaValues& out) {
    out.emplace_back(int64_t{1});
    // This runs a script that calls Game.Pair twice while args and out of this call are still in
    // use.
    LuaValues inner = std::get<LuaFunction>(args.at(1)).Call({args.at(0)});
    out.insert(out.end(), inner.begin(), inner.end());
    out.push_back(args.at(0));  // still this call's own argument after the inner calls
  });
  env.SetFunction("Game.HalfThenFail", [](const LuaValues&, LuaValues& out) {
    // The 99 goes out before the throw, so if it stayed behind, the later count for Game.Pair('y')
    // would be 3 instead of 2.
    out.emplace_back(int64_t{99});
    throw std::runtime_error("half done");
  });
  env.DoString(
      "local a, b, c, d, e, f = Game.Around('x', function(v) local p, q = Game.Pair(v) return p, q, Game.Pair(7) end)\n"
      "Joined = table.concat({tostring(a), b, c, tostring(d), e, f}, '|')\n"
      "Failed = not pcall(Game.HalfThenFail)\n"
      "Count = select('#', Game.Pair('y'))",
      "chunk");
  // Game.Around gives 1, then the script function's four values (Pair('x') as p and q, then both
  // results of the trailing Pair(7)), then its own 'x' again: 1 + 4 + 1 = 6.
  EXPECT_EQ(env.GetGlobal("Joined"), LuaValue(std::string("1|x|second of x|7|second of 7|x")));
  EXPECT_EQ(env.GetGlobal("Failed"), LuaValue(true));
  EXPECT_EQ(env.GetGlobal("Count"), LuaValue(int64_t{2})) << "no result of the failed call is left over";
}

TEST(LuaEnvTest, ErrorsCarryLuasMessageAndTraceback) {
  LuaEnv env;
  env.DoString("function Inner() error('balloon stuck') end function Outer() Inner() end", "=levels.lua");
  auto outer = env.GetFunction("Outer");
  try {
    outer->Run();
    FAIL() << "no error";
  } catch (const LuaScriptException& e) {
    EXPECT_EQ(e.Message(), "levels.lua:1: balloon stuck");
    EXPECT_EQ(e.Traceback().rfind("stack traceback:", 0), 0u) << e.Traceback();
    EXPECT_NE(e.Traceback().find("Inner"), std::string::npos) << e.Traceback();
    EXPECT_NE(std::string(e.what()).find(e.Traceback()), std::string::npos);
  }
  struct Case { const char* code; const char* message; };
  // One error from compiling, one whose value is not a string and so gets no position, and one
  // raised while running.
  const Case cases[] = {
      {"x = = 1", "[string \"chunk\"]:1: unexpected symbol near '='"},
      {"error({})", "(error object is a table value)"},
      {"local t = nil; t.x = 1", "[string \"chunk\"]:1: attempt to index a nil value (local 't')"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(env, c.code).Message(), c.message) << c.code;
  env.DoString("Alive = true", "chunk");
  EXPECT_EQ(env.GetGlobal("Alive"), LuaValue(true)) << "errors leave the environment usable";
}

TEST(LuaEnvTest, RequireAsksTheLoadersInOrderOnceAndCachesTheModule) {
  LuaEnv env;
  std::vector<std::string> asked;
  env.AddLoader([&](const std::string& name) -> std::optional<LuaModuleSource> {
    asked.push_back("first:" + name);
    if (name == "util") return LuaModuleSource{"local M = {} function M.Double(x) return 2 * x end return M", "util.lua"};
    return std::nullopt;
  });
  env.AddLoader([&](const std::string& name) -> std::optional<LuaModuleSource> {
    asked.push_back("second:" + name);
    // Returns nothing and counts its own runs in a global, so a second run would show as Loaded ==
    // 2.
    if (name == "quiet") return LuaModuleSource{"Loaded = (Loaded or 0) + 1", "quiet.lua"};
    if (name == "broken") return LuaModuleSource{"local x = \n error('bad module')", "broken.lua"};
    if (name == "a.b") return LuaModuleSource{"return 'dotted'", "a.b.lua"};
    return std::nullopt;
  });
  env.DoString(
      "local u = require 'util'\n"
      "Four = u.Double(2)\n"
      "Same = require('util') == u\n"
      "Quiet = require 'quiet'\n"
      "require 'quiet'\n"
      "Dotted = require 'a.b'",
      "chunk");
  EXPECT_EQ(env.GetGlobal("Four"), LuaValue(int64_t{4}));
  EXPECT_EQ(env.GetGlobal("Same"), LuaValue(true));
  EXPECT_EQ(env.GetGlobal("Quiet"), LuaValue(true)) << "a module that returns nothing is true";
  EXPECT_EQ(env.GetGlobal("Loaded"), LuaValue(int64_t{1})) << "a module runs once";
  EXPECT_EQ(env.GetGlobal("Dotted"), LuaValue(std::string("dotted"))) << "a dotted name is one name";
  // 'util' stops at the first loader, 'quiet' and 'a.b' go on to the second, and the repeated
  // requires ask no loader. The lookup of 'nowhere' has to come after this check, as it would add
  // names to the list.
  EXPECT_EQ(asked, (std::vector<std::string>{"first:util", "first:quiet", "second:quiet", "first:a.b", "second:a.b"}));

  EXPECT_EQ(ErrorOf(env, "require 'nowhere'").Message(), "[string \"chunk\"]:1: module 'nowhere' not found");
  EXPECT_EQ(ErrorOf(env, "require 'broken'").Message(), "broken.lua:2: bad module");
  EXPECT_NE(ErrorOf(env, "require '../util'").Message().find("cannot name a folder"), std::string::npos);
}

TEST(LuaEnvTest, AFunctionOutlivingItsEnvironmentFailsCleanly) {
  std::optional<LuaFunction> f;
  {
    LuaEnv env;
    env.DoString("function F() end", "chunk");
    f = env.GetFunction("F");
    // Shows that the handle works while its environment lives, so the throw below comes from the
    // environment being gone.
    f->Run();
  }
  EXPECT_THROW(f->Run(), LuaScriptException);
  EXPECT_THROW(LuaFunction().Run(), LuaScriptException);
}

}  // namespace
