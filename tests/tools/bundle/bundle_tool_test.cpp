// quillo-bundle run as a process on bundle folders: the archives it writes open and load,
// and the manifests it writes carry the mark, the right digests and sizes, and the stamp.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/ui/ui.h"
#include "harness.h"
#include "tools/bundle/bundle_builder.h"

namespace quillo::test {
namespace {
namespace fs = std::filesystem;

// Binary mode and a plain copy of the stream buffer keep the byte-order mark and carriage returns
// as they stand, which the exact text comparisons below rely on. A file that cannot be opened
// reads as an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// The parent folders come first, since an output stream does not create them. The stream is a
// temporary, so it closes at the end of its statement and the bytes are written out before a tool
// process reads them. An existing file is replaced.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs a command line; its exit status and what it printed on both streams.
std::pair<int, std::string> RunCommand(const std::string& command) {
  std::string output;
  // The shell joins the error stream to the output, so a failing run's message can be checked too.
  // The pipe is read to its end before it is closed, or a child with much to print could be cut
  // off.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // Closing the pipe waits for the child and gives a wait status, not an exit code. A child ended
  // by a signal has no exit code and counts as -1, so it never passes for a success.
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// An outside program computes the digest, so the tool's own digest code is not checked against
// itself. Its line begins with the 32 hex digits; on failure the result is empty, which matches no
// real digest.
std::string Md5sum(const fs::path& file) {
  auto [status, output] = RunCommand("md5sum '" + file.string() + "'");
  return status == 0 ? output.substr(0, 32) : "";
}

// The paths are quoted for the shell; extra is not, so it can carry several options or none.
std::string Tool(const fs::path& source, const fs::path& out, const std::string& extra) {
  return std::string(QUILLO_BUNDLE_TOOL) + " --source '" + source.string() + "' --out '" + out.string() + "' " + extra;
}

class BundleTool : public ::testing::Test {
 protected:
  // Two bundles name their main template in different ways: Star by a file with the folder's name,
  // which also includes a part from a subfolder, and Cloud by its index.json, which points into a
  // subfolder.
  void SetUp() override {
    source = h.DataDir() / "Bundles";
    out = h.DataDir() / "StreamingAssets";
    WriteFile(source / "Star" / "Star.json", R"({ "name": "Star", "children": [ { "include": "Parts/Dot" } ] })");
    WriteFile(source / "Star" / "Parts" / "Dot.json", R"({ "name": "Dot", "position": [0, 1, 0] })");
    WriteFile(source / "Cloud" / "index.json", R"({ "main": "Sky/Cloud" })");
    WriteFile(source / "Cloud" / "Sky" / "Cloud.json", R"({ "name": "Cloud" })");
    // The picture is the 8-byte PNG signature and 3000 filler bytes, 3008 in all, the size the
    // first test expects back from the archive.
    WriteFile(source / "Cloud" / "cloud.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, 'c'));
  }

  // The mark is three bytes in UTF-8 and is cut off before the JSON is parsed. A missing mark is
  // only recorded as a failure, and parsing still goes on from the fourth byte.
  std::vector<bundle::ResData> Manifest() {
    const std::string text = ReadAll(out / "ResInfoJson.txt");
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF")) << "the manifest begins with the byte-order mark";
    return engine::json::FromJson<std::vector<bundle::ResData>>(text.substr(3));
  }

  Harness h;
  fs::path source, out;
};

TEST_F(BundleTool, WritesArchivesAndAResourceManifestWhoseDigestsAndSizesMatch) {
  auto [status, output] = RunCommand(Tool(source, out, "--platform Android --version 3"));
  ASSERT_EQ(status, 0) << output;
  std::vector<bundle::ResData> manifest = Manifest();
  // The entries must come in this order: other tests also take index 0 for Cloud and index 1 for
  // Star.
  ASSERT_EQ(manifest.size(), 2u);
  EXPECT_EQ(manifest[0].Name, "Cloud");
  EXPECT_EQ(manifest[1].Name, "Star");
  for (const bundle::ResData& entry : manifest) {
    SCOPED_TRACE(entry.Name);
    const fs::path file = out / "Android" / (entry.Name + ".assetbundle");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(std::regex_match(entry.Md5, std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(entry.Md5, Md5sum(file));
    EXPECT_EQ(entry.Size, static_cast<int32_t>(fs::file_size(file)));
  }

  // The archives load as the game loads them.
  auto star = engine::Archive::FromFile((out / "Android" / "Star.assetbundle").string());
  auto cloud = engine::Archive::FromFile((out / "Android" / "Cloud.assetbundle").string());
  ASSERT_TRUE(star && cloud);
  engine::SceneObject* main = star->LoadMain(h.Engine().GetTemplates());
  ASSERT_NE(main, nullptr);
  // Dot stands in a file of its own, so finding it under Star shows that the include was resolved
  // from the archive.
  EXPECT_NE(main->GetTransform().Find("Dot"), nullptr);
  EXPECT_EQ(cloud->MainPath(), "Sky/Cloud");
  EXPECT_EQ(cloud->LoadAsset("cloud", engine::AssetKind::Texture)->size(), 3008u);
}

TEST_F(BundleTool, SameInputGivesTheSameDigestsEvenWithNewFileTimes) {
  ASSERT_EQ(RunCommand(Tool(source, out, "--version 1")).first, 0);
  std::vector<bundle::ResData> first = Manifest();
  // Files and folders alike are dated five hours ahead, so an archive that stored its sources'
  // times would get another digest in the second run.
  for (const auto& entry : fs::recursive_directory_iterator(source))
    fs::last_write_time(entry.path(), fs::file_time_type::clock::now() + std::chrono::hours(5));
  ASSERT_EQ(RunCommand(Tool(source, out, "--version 1")).first, 0);
  std::vector<bundle::ResData> second = Manifest();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].Md5, second[i].Md5) << first[i].Name;

  // Only the included part changes, not Star.json, so Star's digest has to follow its includes.
  // The version also goes from 1 to 2 here, so Cloud's equal digest shows that the version does
  // not enter an archive.
  WriteFile(source / "Star" / "Parts" / "Dot.json", R"({ "name": "Dot", "position": [0, 2, 0] })");
  ASSERT_EQ(RunCommand(Tool(source, out, "--version 2")).first, 0);
  std::vector<bundle::ResData> changed = Manifest();
  EXPECT_EQ(changed[0].Md5, first[0].Md5) << "Cloud did not change";
  EXPECT_NE(changed[1].Md5, first[1].Md5) << "Star did";
}

TEST_F(BundleTool, VersionStampCreatesTheManifestThenReplacesOnlyItsFirstLine) {
  ASSERT_EQ(RunCommand(Tool(source, out, "--version 3 --project Belrow")).first, 0);
  EXPECT_EQ(ReadAll(out / "Version.txt"), "\xEF\xBB\xBF{\"proName\":\"Belrow\",\"Version\":3}");

  // A first line ends at its carriage return. The stamp must leave that, the line feed and the
  // notes alone, and keep one byte-order mark, not add a second.
  WriteFile(out / "Version.txt", "\xEF\xBB\xBF{\"proName\":\"Belrow\",\"Version\":3}\r\nnotes: kept\r\n");
  ASSERT_EQ(RunCommand(Tool(source, out, "--version 4 --project Belrow")).first, 0);
  EXPECT_EQ(ReadAll(out / "Version.txt"), "\xEF\xBB\xBF{\"proName\":\"Belrow\",\"Version\":4}\r\nnotes: kept\r\n");

  // Every occurrence of the first line is replaced; a file without carriage return is one line.
  EXPECT_EQ(Hotfix::VersionHandle::StampedVersionText("A\rA\rB", 5, "P"),
            "{\"proName\":\"P\",\"Version\":5}\r{\"proName\":\"P\",\"Version\":5}\rB");
  // With no carriage return the whole text counts as the first line, so B is replaced along with
  // A.
  EXPECT_EQ(Hotfix::VersionHandle::StampedVersionText("A\nB", 5, "P"), "{\"proName\":\"P\",\"Version\":5}");
}

TEST_F(BundleTool, BrokenBundleFoldersFailWithoutWritingManifests) {
  const std::pair<const char*, std::pair<std::string, std::string>> cases[] = {
      {"no main template", {"Moon/Other.json", R"({ "name": "Other" })"}},
      {"invalid JSON", {"Moon/Moon.json", R"({ "name": )"}},
      {"index naming nothing", {"Moon/index.json", R"({ "main": "Nothing" })"}},
  };
  for (const auto& [what, file] : cases) {
    SCOPED_TRACE(what);
    // Each case starts from a fresh Moon and no output, so neither an earlier case's files nor its
    // manifests can decide the result. Star and Cloud stay valid beside it.
    fs::remove_all(source / "Moon");
    fs::remove_all(out);
    WriteFile(source / file.first, file.second);
    // This case also gets a template with the folder's name, so the index that names nothing is
    // what is wrong, not a missing main template.
    if (fs::path(file.first).filename() == "index.json") WriteFile(source / "Moon" / "Moon.json", "{}");
    auto [status, output] = RunCommand(Tool(source, out, "--version 1"));
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("Moon"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(out / "ResInfoJson.txt"));
    EXPECT_FALSE(fs::exists(out / "Version.txt"));
  }
  EXPECT_NE(RunCommand(Tool(source, out, "--version 1 --platform Nowhere")).first, 0);
  EXPECT_NE(RunCommand(Tool(source, out, "")).first, 0) << "the version is required";
}

// The packaged release and the shipped content server's release are what quillo-bundle
// builds from their sources today, byte for byte, and their archives load.
TEST_F(BundleTool, TheShippedReleasesAreBuiltFromTheirSources) {
  engine::RegisterUiComponents();
  const fs::path content = fs::path(QUILLO_SOURCE_DIR) / "content";
  struct Release {
    const char* source;
    const char* shipped;
    int version;
  };
  // The version is part of the compared Version.txt, so each release is built with the number it
  // was shipped under. A release shipped with a new version needs its number changed here.
  for (const Release& r : {Release{"Bundles", "StreamingAssets", 1}, Release{"ServerBundles", "ContentServer", 2}}) {
    SCOPED_TRACE(r.shipped);
    // Both releases are built into the same folder, so it is emptied before each.
    fs::remove_all(out);
    auto [status, output] = RunCommand(Tool(content / r.source, out, "--version " + std::to_string(r.version)));
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(ReadAll(out / "ResInfoJson.txt"), ReadAll(content / r.shipped / "ResInfoJson.txt"));
    EXPECT_EQ(ReadAll(out / "Version.txt"), ReadAll(content / r.shipped / "Version.txt"));
    // The entries are those of the fresh build. Matching a shipped archive's digest to the entry
    // compares the two archives without opening the built one.
    for (const bundle::ResData& entry : Manifest()) {
      const fs::path shipped = content / r.shipped / "Linux" / (entry.Name + ".assetbundle");
      EXPECT_EQ(Md5sum(shipped), entry.Md5) << entry.Name << ": rebuild with quillo-bundle (docs/content-updates.md)";
      auto archive = engine::Archive::FromFile(shipped.string());
      ASSERT_NE(archive, nullptr) << entry.Name;
      EXPECT_NE(archive->LoadMain(h.Engine().GetTemplates()), nullptr) << entry.Name;
    }
  }
}

}  // namespace
}  // namespace quillo::test
