#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>

#include "engine/script/script.h"

namespace {
using engine::LuaEnv;
using engine::LuaValue;
namespace fs = std::filesystem;

// A precompiled chunk, made by a plain Lua state outside any sandbox.
std::string BinaryChunk() {
  lua_State* L = luaL_newstate();
  luaL_loadstring(L, "return 'from bytecode'");
  std::string bytes;
  lua_dump(L, [](lua_State*, const void* p, size_t n, void* ud) {
    static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
    return 0;
  }, &bytes, 0);
  lua_close(L);
  return bytes;
}

class LuaSandboxTest : public ::testing::Test {
 protected:
  LuaSandboxTest() {
    root_ = fs::temp_directory_path() / ("quillo_sandbox_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "outside");
    std::ofstream(root_ / "outside" / "secret.txt") << "secret";
    engine::LuaLimits limits;
    limits.fileFolder = (root_ / "files").string();
    env_ = std::make_unique<LuaEnv>(limits);
    env_->SetGlobal("Binary", BinaryChunk());
    env_->SetGlobal("Secret", (root_ / "outside" / "secret.txt").string());
  }
  ~LuaSandboxTest() override { fs::remove_all(root_); }

  // Runs an expression in the sandbox and returns what it gives.
  LuaValue Eval(const std::string& expression) {
    env_->DoString("Result = " + expression, "chunk");
    return env_->GetGlobal("Result");
  }

  fs::path root_;
  std::unique_ptr<LuaEnv> env_;
};

// Each known way out of the sandbox, each written as an expression that must be true.
TEST_F(LuaSandboxTest, EachKnownWayOutIsShut) {
  const char* refusals[] = {
      "os.execute == nil and os.exit == nil and os.remove == nil and os.rename == nil and os.getenv == nil",
      "io.popen == nil and io.lines == nil and io.input == nil and io.output == nil",
      "dofile == nil and loadfile == nil",
      "package == nil and not pcall(require, 'package') and not pcall(require, 'debug')",
      "debug == nil",
      "string.dump == nil and ('').dump == nil and getmetatable('').__index.dump == nil",
      // binary chunks, whatever mode is asked for
      "load(Binary) == nil and select(2, load(Binary)):find('binary') ~= nil",
      "load(Binary, 'x', 'b') == nil and load(Binary, 'x', 'bt') == nil",
      // load hands back the sandbox, never the real global table
      "load('return _G')() == _G and load('return os')() == os and load('return io.popen')() == nil",
      "require('_G') == _G and require('os').execute == nil and _G._G == _G",
      // files outside the one folder
      "io.open(Secret) == nil and select(2, io.open(Secret)):find('outside') ~= nil",
      "io.open('../outside/secret.txt') == nil and io.open('/etc/passwd') == nil and io.open('') == nil",
  };
  for (const char* expression : refusals) {
    SCOPED_TRACE(expression);
    EXPECT_EQ(Eval(expression), LuaValue(true));
  }
}

TEST_F(LuaSandboxTest, WhatScriptsMayDoStillWorks) {
  const char* allowed[] = {
      "load('return 1 + 1')() == 2 and load('x = 1', 'c', 't', {})  ~= nil",
      "math.floor(2.5) == 2 and string.format('%d', 3) == '3' and ('abc'):upper() == 'ABC'",
      "table.concat({1, 2}, ',') == '1,2' and utf8.char(72) == 'H' and type(os.clock()) == 'number'",
      "coroutine.wrap(function() coroutine.yield(5) end)() == 5",
      "coroutine.wrap(function() pcall(coroutine.yield, 7) end)() == 7",  // yields through pcall
      "select(2, pcall(error, 'e')) == 'e'",
  };
  for (const char* expression : allowed) {
    SCOPED_TRACE(expression);
    EXPECT_EQ(Eval(expression), LuaValue(true));
  }
  // io.open inside the folder: write, read back, in a sub-folder made by the host.
  fs::create_directories(root_ / "files" / "saves");
  env_->DoString(
      "local f = assert(io.open('saves/best.txt', 'w')) f:write('27') f:close()\n"
      "Result = io.open('saves/best.txt'):read('a')",
      "chunk");
  EXPECT_EQ(env_->GetGlobal("Result"), LuaValue(std::string("27")));
  EXPECT_TRUE(fs::exists(root_ / "files" / "saves" / "best.txt"));
}

TEST_F(LuaSandboxTest, ALinkInsideTheFolderCannotLeadOut) {
  fs::create_directories(root_ / "files");
  fs::create_directory_symlink(root_ / "outside", root_ / "files" / "link");
  EXPECT_EQ(Eval("io.open('link/secret.txt') == nil"), LuaValue(true));
}

}  // namespace
