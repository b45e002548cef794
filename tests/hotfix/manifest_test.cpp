// The manifests' reading and comparison rules, the digest forms, the offer's size text and
// the text fetch's handling of the manifests' mark.
#include <gtest/gtest.h>

#include "engine/web/web.h"
#include "harness.h"
#include "hotfix/hot_fix_mono.h"
#include "hotfix/manifest.h"
#include "update_fixture.h"

namespace quillo::test {
namespace {

using Hotfix::HotfixResData;

TEST(Manifest, VersionReadsSkipUnknownMembersAndFailOnWhatIsNotAVersion) {
  EXPECT_EQ(Hotfix::ReadVersionManifest(" {\"proName\":\"Belrow\",\"Version\":5}\r\n")->Version, 5);
  // Nothing is converted to fit: text is not parsed as a number, 5.5 is not cut to 5, and
  // 4294967296, which is 2 to the 32nd, does not wrap to 0. "Error" is the text fetch's failure
  // answer, so a failed fetch is refused here as well.
  for (const char* bad : {"", "Error", "{\"Version\":\"5\"}", "[1]", "{\"Version\":5.5}", "{\"Version\":4294967296}"})
    EXPECT_FALSE(Hotfix::ReadVersionManifest(bad)) << bad;
  // One element that is not an object fails the whole list; it is not skipped.
  EXPECT_FALSE(Hotfix::ReadResManifest("[{\"Name\":\"A\"}, 3]"));
  auto list = Hotfix::ReadResManifest("[{\"Name\":\"B\",\"Md5\":\"x\",\"Size\":2},{\"Name\":\"A\",\"Md5\":\"y\",\"Size\":1}]");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->front().Name, "B");  // file order
}

TEST(Manifest, AnArchiveHasChangedOnlyWhenItsDigestTextDiffers) {
  const std::vector<HotfixResData> local = {{"Same", "abc", 1}, {"Case", "abc", 1}, {"Sized", "abc", 1}, {"Gone", "x", 1}};
  const std::vector<HotfixResData> server = {{"New", "n", 7}, {"Same", "abc", 1}, {"Case", "ABC", 1}, {"Sized", "abc", 99}};
  std::vector<std::string> names;
  // The result follows the server's order. "Sized" differs only in size and is left out, "Case"
  // differs only in letter case and counts as changed, and "Gone", which only the local list has,
  // is not reported.
  for (const HotfixResData& e : Hotfix::ChangedEntries(server, local)) names.push_back(e.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"New", "Case"}));
}

TEST(Manifest, OnlyPlainFileNamesAreSafe) {
  for (const char* ok : {"Star", "Effect.Star", "..Star", "a b"}) EXPECT_TRUE(Hotfix::IsSafeArchiveName(ok)) << ok;
  // Strings with a length are needed for the last name, whose zero byte would end a plain literal
  // at "a".
  for (const std::string& bad : std::vector<std::string>{"", ".", "..", "../x", "a/b", "/abs", "a\\b", std::string("a\0b", 3)})
    EXPECT_FALSE(Hotfix::IsSafeArchiveName(bad)) << bad;
}

TEST(Manifest, DigestForms) {
  std::string bytes;
  // The function formats 16 raw digest bytes and hashes nothing. Values below 16 show that each
  // byte keeps its leading zero.
  for (char b = 0; b < 16; ++b) bytes += b;
  EXPECT_EQ(Hotfix::MD5Manager::FormatMD5(bytes), "000102030405060708090a0b0c0d0e0f");
  Harness h;
  EXPECT_EQ(Hotfix::MD5Manager::BuildFileMd5((h.DataDir() / "missing").string()), "");
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "BuildFileMd5"), 1);
  WriteFile(h.DataDir() / "abc", "abc");
  EXPECT_EQ(Hotfix::MD5Manager::BuildFileMd5((h.DataDir() / "abc").string()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Manifest, OfferSizeText) {
  // The size is divided by 8 to give KB: 8191 / 8 = 1023.875, cut to 1023KB, while 8192 / 8 = 1024
  // is 1.0MB. GB starts at half a GB, since 4194304 / 8 is 524288 KB, or 512 MB.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0KB"},
      {8191, "1023KB"},
      {8192, "本次更新共需要更新内容：1.0MB"},
      {4194303, "本次更新共需要更新内容：512.0MB"},
      {4194304, "0.50GB"},
      {10240, "本次更新共需要更新内容：1.3MB"},  // 1.25 rounds away from zero
  };
  for (auto [size, text] : cases) EXPECT_EQ(Hotfix::HotFixSizeText(size), text) << size;
}

TEST(Manifest, TheTextFetchDropsTheMarkUnreadAndReportsOnlyMissingAnswersAsErrors) {
  Harness h;
  h.Engine().AddServer<engine::WebServer>();
  auto* mono = h.Scene().CreateObject("Host")->AddComponent<Hotfix::HotFixMono>();
  h.Frames(1);
  struct Case {
    std::string file;  // empty: a file that does not exist
    std::string text;
  };
  // Three characters are dropped whatever they are, so a file of exactly three gives an empty
  // text, while one of two is too short and gives "Error".
  const Case cases[] = {
      {"\xEF\xBB\xBF{\"Version\":5}", "{\"Version\":5}"},
      {"{\"Version\":5}", "ersion\":5}"},  // without the mark the first three characters go
      {"\xEF\xBB\xBF", ""},
      {"ab", "Error"},
      {"", "Error"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path file = h.DataDir() / ("t" + std::to_string(n++));
    if (!c.file.empty()) WriteFile(file, c.file);
    // An optional tells an empty answer from no answer yet, which the mark-only case needs.
    std::optional<std::string> got;
    mono->GetText(file.string(), [&](std::string text) { got = text; });
    ASSERT_TRUE(h.FramesUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, c.text) << c.file;
  }
  // The byte fetch reports a missing file with an empty optional where the text fetch says
  // "Error", and it hands the name back so the caller knows which request ended.
  bool called = false;
  mono->GetPathByte((h.DataDir() / "missing").string(), "missing", [&](std::optional<std::string> bytes, std::string name) {
    called = true;
    EXPECT_FALSE(bytes);
    EXPECT_EQ(name, "missing");
  });
  ASSERT_TRUE(h.FramesUntil([&] { return called; }));
}

}  // namespace
}  // namespace quillo::test
