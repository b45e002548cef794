// The quillo executable as a person starts it: flags, exit codes, a headless run and a
// screenshot of a real window (the test run has a virtual display).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/texture.h"

namespace {
namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string output;
};

// Runs the game with these flags (after an optional command prefix such as "env -u X ").
Outcome Quillo(const std::string& args, const std::string& prefix = "") {
  std::string cmd = prefix + std::string(QUILLO_EXE) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
  int status = p ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

fs::path TempDir(const char* name) {
  fs::path d = fs::temp_directory_path() / (std::string("quillo-app-") + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  return d;
}

TEST(App, HelpVersionAndBadFlags) {
  Outcome help = Quillo("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--data-dir"), std::string::npos);
  Outcome version = Quillo("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.output.find("quillo "), std::string::npos);
  const char* bad[] = {"--bogus", "--frames -3", "--frames many", "--headless --screenshot x.png", "--host phone",
                       "--update later", "--frames 99999999999999999999999", "--autoplay -1", "--autoplay 5000000000"};
  for (const char* args : bad) {
    Outcome r = Quillo(args);
    EXPECT_NE(r.status, 0) << args;
    EXPECT_FALSE(r.output.empty()) << args;
    EXPECT_LT(r.output.size(), 200u) << "a message a person reads: " << r.output;
  }
}

TEST(App, HeadlessRunUsesTheDataFolder) {
  fs::path data = TempDir("headless");
  Outcome r = Quillo("--headless --frames 20 --seed 7 --data-dir " + data.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(data / "settings.db"));
  EXPECT_TRUE(fs::exists(data / "quillo.log"));
  Outcome missing = Quillo("--headless --frames 1 --scene NoSuchScene --data-dir " + data.string());
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.output.find("NoSuchScene"), std::string::npos);
  // A folder where progress cannot be kept is refused before anything is played.
  for (fs::path unusable : {data / "settings.db", fs::path("/proc/quillo-cannot-be-here")}) {
    Outcome r = Quillo("--headless --frames 1 --data-dir " + unusable.string());
    EXPECT_EQ(r.status, 1) << unusable;
    EXPECT_NE(r.output.find("quillo: cannot keep progress in the data folder"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("游戏状态"), std::string::npos) << "the game did not start";
  }
  // An autoplay cut short by the frame count says so and does not pass for a full run.
  Outcome cut = Quillo("--headless --autoplay 5 --frames 50 --data-dir " + data.string());
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.output.find("autoplay: stopped after 0 of 5 levels (--frames 50 ran out)"), std::string::npos) << cut.output;
  fs::remove_all(data);
}

std::string ReadText(const fs::path& file) {
  std::string text;
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    std::array<char, 512> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), f)) text.append(buf.data(), n);
    std::fclose(f);
  }
  return text;
}

// A headless run passes the update screens by itself and plays on the content it chose:
// the shipped server's newer release by default, the packaged one with --update skip, and
// the packaged one when the configured server does not answer.
TEST(App, HeadlessRunsAnswerTheUpdateScreens) {
  const fs::path content(QUILLO_CONTENT_DIR);
  const std::string served = ReadText(content / "ContentServer" / "Version.txt");
  const std::string packaged = ReadText(content / "StreamingAssets" / "Version.txt");
  ASSERT_NE(served, packaged);
  struct Case {
    const char* name;
    std::string flags;
    std::string config;  // update.json in the data folder
    const std::string& version;
  };
  const Case cases[] = {
      {"download", "", "", served},
      {"skip", "--update skip", "", packaged},
      {"configured server gone", "", R"({"contentServer": "http://127.0.0.1:9/none"})", packaged},
      {"flag over config", "--content-server file://" + (content / "ContentServer").string(),
       R"({"contentServer": "http://127.0.0.1:9/none"})", served},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path data = TempDir("update");
    fs::create_directories(data);
    if (!c.config.empty()) {
      FILE* f = std::fopen((data / "update.json").c_str(), "w");
      std::fputs(c.config.c_str(), f);
      std::fclose(f);
    }
    Outcome r = Quillo("--headless --frames 60 " + c.flags + " --data-dir " + data.string());
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string log = ReadText(data / "quillo.log");
    EXPECT_NE(log.find("游戏状态:Runtime"), std::string::npos) << "the main scene did not start";
    EXPECT_EQ(ReadText(data / "Linux" / "Version.txt"), c.version);
    fs::remove_all(data);
  }
}

TEST(App, ScriptsFlagRunsTheScriptsOfAnotherFolder) {
  fs::path data = TempDir("scripts");
  fs::path scripts = data / "myscripts";
  fs::create_directories(scripts);
  FILE* f = std::fopen((scripts / "MainMono.lua").c_str(), "w");
  std::fputs("print('hello from my folder')", f);
  std::fclose(f);
  Outcome r = Quillo("--headless --frames 60 --scripts " + scripts.string() + " --data-dir " + data.string());
  EXPECT_EQ(r.status, 0) << r.output;
  std::FILE* log = std::fopen((data / "quillo.log").c_str(), "r");
  std::string text;
  std::array<char, 512> buf{};
  while (log && std::fgets(buf.data(), buf.size(), log)) text += buf.data();
  if (log) std::fclose(log);
  EXPECT_NE(text.find("[Lua] hello from my folder"), std::string::npos);
  Outcome missing = Quillo("--headless --frames 1 --scripts " + (data / "nowhere").string());
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.output.find("nowhere"), std::string::npos) << missing.output;
  fs::remove_all(data);
}

int CountLines(const std::string& text, const std::string& prefix) {
  int n = 0;
  for (size_t at = 0; (at = text.find(prefix, at)) != std::string::npos; ++at)
    if (at == 0 || text[at - 1] == '\n') ++n;
  return n;
}

TEST(App, AutoplayPlaysEveryMapThroughThePanelsAndResumesFromSavedProgress) {
  fs::path data = TempDir("autoplay");
  // 30 levels: the 28 fixed maps and two drawn at random after them.
  Outcome first = Quillo("--headless --autoplay 30 --seed 5 --data-dir " + data.string());
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(CountLines(first.output, "level="), 30) << first.output;
  EXPECT_NE(first.output.find("level=0 map=1 stars=3 coins=100\n"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("level=27 map=28 stars=3"), std::string::npos) << first.output;
  // Every fifth win takes the double payout through the desktop host's video, watched to the
  // end: 24 wins at 100 coins and 6 doubled payouts at the slider's 500.
  EXPECT_EQ(CountLines(first.output, "double: "), 6) << first.output;
  EXPECT_NE(first.output.find("double: level=4 +500 coins\n"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("autoplay: 30 levels, 30 with three stars, 0 failed, coins=5400, errors logged=0"),
            std::string::npos)
      << first.output;
  Outcome next = Quillo("--headless --autoplay 1 --data-dir " + data.string());
  ASSERT_EQ(next.status, 0) << next.output;
  EXPECT_NE(next.output.find("level=30 "), std::string::npos) << next.output;
  EXPECT_NE(next.output.find("coins=5500"), std::string::npos) << next.output;
  fs::remove_all(data);
}

// The same five levels with each host: the double payout's video pays through the desktop
// host's countdown and through the Java host in a real JVM, and nothing without an activity.
TEST(App, EveryHostCarriesTheGamesVideosOrSaysThereIsNone) {
  struct Case {
    const char* host;
    const char* doubled;
    const char* logged;
  };
  const Case cases[] = {
      {"desktop", "double: level=4 +500 coins", ""},
      {"jni", "double: level=4 +500 coins", ""},
      {"none", "double: level=4 +0 coins", "!!!AndroidManager AUM is null"},
  };
  for (const Case& c : cases) {
    fs::path data = TempDir(c.host);
    Outcome r = Quillo(std::string("--headless --autoplay 5 --seed 5 --host ") + c.host + " --data-dir " + data.string());
    EXPECT_EQ(r.status, 0) << c.host << r.output;
    EXPECT_NE(r.output.find(c.doubled), std::string::npos) << c.host << r.output;
    EXPECT_NE(r.output.find(c.logged), std::string::npos) << c.host;
    fs::remove_all(data);
  }
  Outcome noJava = Quillo("--headless --frames 5 --host jni", "QUILLO_JAVA_CLASSPATH=/nonexistent ");
  EXPECT_EQ(noJava.status, 1);
  EXPECT_NE(noJava.output.find("quillo: --host jni: the Java host has no activity"), std::string::npos) << noJava.output;
}

TEST(App, ScreenshotShowsTheScene) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (./test.sh runs the tests under Xvfb)";
  fs::path data = TempDir("shot");
  fs::path shot = data / "shot.png";
  Outcome r = Quillo("--scene RenderTest --frames 5 --screenshot " + shot.string() + " --data-dir " + data.string());
  ASSERT_EQ(r.status, 0) << r.output;
  std::shared_ptr<engine::Texture> t = engine::Texture::LoadPng(shot.string());
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Width(), 540);
  EXPECT_EQ(t->Height(), 1124);
  // Not one flat colour: the scene's objects are drawn over the background.
  engine::Color first = t->GetPixel(0, 0);
  int differing = 0;
  for (int y = 0; y < t->Height(); y += 16)
    for (int x = 0; x < t->Width(); x += 16)
      if (t->GetPixel(x, y) != first) ++differing;
  EXPECT_GT(differing, 50);
  fs::remove_all(data);
}

}  // namespace
