/*
 * Writes 500 lines through a size-limited log file and checks which files remain, how large they
 * are, and that no line is lost where one file ends and the next begins. The log is shared by the
 * whole process, so the test detaches the file and resets the stderr level before it inspects the
 * folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LogFile, RotatesIntoAFewFilesOfBoundedSizeKeepingTheNewestLines) {
  const fs::path dir = fs::temp_directory_path() / ("quillo-log-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "quillo.log").string();
  // An existing file is in place before logging starts.
  std::ofstream(path) << "a line from the last run\n";
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::Log::SetFile(path, {.maxBytes = 1000, .keptFiles = 2});
  for (int i = 0; i < 500; ++i) engine::Log::Info("line " + std::to_string(i) + " of a long run");
  engine::Log::SetFile("");
  engine::Log::SetStderrLevel(engine::LogLevel::Log);

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"quillo.log", "quillo.log.1", "quillo.log.2"}));
  // The margin over maxBytes leaves room for a file to pass the limit by about one line.
  for (const std::string& name : names) EXPECT_LT(fs::file_size(dir / name), 1100u) << name;
  // The newest line is in the current file; the older files hold what came before it.
  EXPECT_NE(Contents(path).find("line 499 of"), std::string::npos);
  const std::string previous = Contents(dir / "quillo.log.1");
  ASSERT_FALSE(previous.empty());
  const int lastInPrevious = std::stoi(previous.substr(previous.rfind("line ") + 5));
  EXPECT_NE(Contents(path).find("line " + std::to_string(lastInPrevious + 1) + " of"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
