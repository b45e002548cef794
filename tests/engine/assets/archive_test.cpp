// Resource archives: good ones load and copy like resources, broken bytes fail cleanly,
// paths that leave the archive are refused, and the writer is deterministic.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/archive_texture.h"
#include "engine/assets/assets.h"
#include "harness.h"

namespace quillo::test {
namespace {
namespace fs = std::filesystem;

const std::string kPoint = R"({ "name": "Point", "position": [1, 2, 3] })";
// Star pulls Point in through an include and renames it P1, so loading it needs both entries.
// Tests look for P1, not Point, to see that the include's own name wins.
const std::string kStar = R"({ "name": "Star", "children": [ { "include": "Parts/Point", "name": "P1" } ] })";
// Begins with the PNG signature but holds no image. That is enough where only the entry's bytes
// are compared; a test that decodes needs real EncodePng output.
const std::string kIcon = "\x89PNG\r\n\x1a\n not really pixels";

// Returns the writer rather than finished bytes, so a test can add entries of its own before
// calling ToBytes.
engine::ArchiveWriter StarWriter() {
  engine::ArchiveWriter w;
  w.Add("Star.json", kStar);
  w.Add("Parts/Point.json", kPoint);
  w.Add("icon.png", kIcon);
  w.SetMain("Star");
  return w;
}

std::string StarBytes() { return *StarWriter().ToBytes(); }

// A zip written straight through libzip, for entries the writer would refuse.
std::string RawZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  // Opening the archive hands the source over to it, and zip_close drops that reference. The extra
  // one taken here keeps the buffer alive for reading back, until zip_source_free below.
  zip_source_keep(out);
  zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, &err);
  // The last argument of zip_source_buffer, 0, leaves the bytes owned by the caller. libzip reads
  // them only in zip_close, so the entries must stay alive until then.
  for (const auto& [name, bytes] : entries)
    zip_file_add(zip, name.c_str(), zip_source_buffer(zip, bytes.data(), bytes.size(), 0), 0);
  zip_close(zip);
  zip_source_open(out);
  // The position at the end gives the length for the result string; the second seek goes back to
  // the start before reading.
  zip_source_seek(out, 0, SEEK_END);
  std::string result(static_cast<size_t>(zip_source_tell(out)), '\0');
  zip_source_seek(out, 0, SEEK_SET);
  zip_source_read(out, result.data(), result.size());
  zip_source_close(out);
  zip_source_free(out);
  zip_error_fini(&err);
  return result;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary that closes at the end of this statement, so the file is complete on
  // disk when the function returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Archive, MainObjectLoadsWithIncludesFromInsideAndCopiesLikeAResource) {
  for (bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "from a file" : "from bytes");
    Harness h;
    const fs::path file = h.DataDir() / "Linux" / "Star.assetbundle";
    // Written in both passes, though only the second one reads it back.
    ASSERT_TRUE(StarWriter().WriteFile(file.string()));
    engine::ArchiveRef archive = fromFile ? engine::Archive::FromFile(file.string()) : engine::Archive::FromBytes(StarBytes());
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->MainPath(), "Star");
    engine::SceneObject* main = archive->LoadMain(h.Engine().GetTemplates());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetName(), "Star");
    // Compares pointers: a second LoadMain must give the same template, not an equal one built
    // again.
    EXPECT_EQ(archive->LoadMain(h.Engine().GetTemplates()), main) << "built once and kept";

    // The position belongs to the copy's root. P1 still reports 1, 2, 3 below because its position
    // is local to that root.
    engine::SceneObject* copy = archive->InstantiateMain(h.Engine(), {5, 0, 0}, engine::Quat::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Star(Clone)");
    engine::Transform* child = copy->GetTransform().Find("P1");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetLocalPosition(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(h.Scene().Find("Star(Clone)"), copy);
  }
}

// Both archives hold Star.json and load through the same template store. A store keyed by path
// alone would answer the second LoadMain with the first archive's Star.
TEST(Archive, TwoArchivesWithTheSamePathsKeepTheirOwnTemplates) {
  Harness h;
  engine::ArchiveWriter other;
  other.Add("Star.json", R"({ "name": "OtherStar" })");
  other.SetMain("Star");
  auto a = engine::Archive::FromBytes(StarBytes());
  auto b = engine::Archive::FromBytes(*other.ToBytes());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->LoadMain(h.Engine().GetTemplates())->GetName(), "Star");
  EXPECT_EQ(b->LoadMain(h.Engine().GetTemplates())->GetName(), "OtherStar");
}

// A name matches either the path without its extension or the bare file name in any case, so
// "point" finds Parts/Point.json. The kind must fit as well: icon is found as a texture but not as
// an object.
TEST(Archive, NamedObjectsOfAKind) {
  Harness h;
  auto archive = engine::Archive::FromBytes(StarBytes());
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->Find("Parts/Point", engine::AssetKind::Object), "Parts/Point.json");
  EXPECT_EQ(archive->Find("point", engine::AssetKind::Object), "Parts/Point.json");
  EXPECT_EQ(archive->Find("icon", engine::AssetKind::Texture), "icon.png");
  EXPECT_EQ(archive->Find("icon", engine::AssetKind::Object), std::nullopt);
  EXPECT_EQ(archive->Find("index", engine::AssetKind::Object), std::nullopt) << "the index is no object";
  EXPECT_EQ(archive->Find("Star", engine::AssetKind::Texture), std::nullopt);
  // LoadAsset hands back the entry's raw bytes without decoding them, which is why the fake icon
  // works here.
  EXPECT_EQ(archive->LoadAsset("icon", engine::AssetKind::Texture), kIcon);
  engine::SceneObject* point = archive->LoadObject(h.Engine().GetTemplates(), "Point");
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->GetName(), "Point");
  EXPECT_EQ(archive->LoadObject(h.Engine().GetTemplates(), "Nothing"), nullptr);
}

TEST(Archive, TextureEntriesDecodeIntoTextures) {
  engine::Texture picture(2, 1);
  picture.SetPixel(0, 0, engine::Color{1, 0, 0, 1});
  engine::ArchiveWriter w = StarWriter();
  w.Add("Pictures/House5.png", picture.EncodePng());
  auto archive = engine::Archive::FromBytes(*w.ToBytes());
  ASSERT_NE(archive, nullptr);
  // Lower case and without its folder, the name still has to lead to Pictures/House5.png.
  std::shared_ptr<engine::Texture> texture = engine::LoadArchiveTexture(*archive, "house5");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 2);
  EXPECT_EQ(texture->Pixels(), picture.Pixels());
  EXPECT_EQ(engine::LoadArchiveTexture(*archive, "Star"), nullptr) << "a template is no texture";
}

TEST(Archive, IncludesDoNotReachOutsideTheArchive) {
  Harness h;
  // The content folder has the included template; the archive does not.
  const fs::path content = h.DataDir() / "content";
  // Placed exactly where the include would resolve if the lookup fell back to the content folder,
  // so a fallback would make LoadMain succeed and the test fail.
  WriteFile(content / "Resources" / "Parts" / "Point.json", kPoint);
  h.UseContent(content);
  engine::ArchiveWriter w;
  w.Add("Star.json", kStar);
  w.SetMain("Star");
  auto archive = engine::Archive::FromBytes(*w.ToBytes(), "star-without-point");
  // Opening succeeds: a missing include shows up only when the template is built by LoadMain. The
  // second argument of FromBytes is the name the log message carries.
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->LoadMain(h.Engine().GetTemplates()), nullptr);
  EXPECT_TRUE(h.Logged("star-without-point:Parts/Point.json"));
}

TEST(Archive, PathsThatLeaveTheArchiveAreRefused) {
  Harness h;
  engine::ArchiveWriter w;
  // The writer accepts this entry because its own path is fine; the include inside the JSON is
  // checked only on loading.
  w.Add("Star.json", R"({ "name": "Star", "children": [ { "include": "../Outside" } ] })");
  w.SetMain("Star");
  // Refused entries are reported by the return value and left out, so the archive made from this
  // writer still opens.
  EXPECT_FALSE(w.Add("../Outside.json", "{}"));
  EXPECT_FALSE(w.Add("/etc/passwd", "x"));
  auto archive = engine::Archive::FromBytes(*w.ToBytes());
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->LoadMain(h.Engine().GetTemplates()), nullptr);
  EXPECT_TRUE(h.Logged("include '../Outside' leaves the content folder"));
  // Star.json exists at the root, yet the leading ".." is refused rather than clamped to the root.
  EXPECT_EQ(archive->Read("../Star.json"), std::nullopt);
  EXPECT_EQ(archive->Read("/Star.json"), std::nullopt);
  EXPECT_EQ(archive->Read("./Star.json").has_value(), true);

  // Empty and "." parts drop out, so "a//./b.json" becomes "a/b.json". Paths that end up naming
  // nothing, such as "a/..", are refused too, as are drive letters and backslashes.
  const std::pair<const char*, std::optional<std::string>> paths[] = {
      {"a/b.json", "a/b.json"}, {"a//./b.json", "a/b.json"}, {"../b", std::nullopt}, {"a/../../b", std::nullopt},
      {"a/..", std::nullopt},   {"/b", std::nullopt},          {"C:/b", std::nullopt}, {"a\\b", std::nullopt},
      {"", std::nullopt},       {".", std::nullopt},
  };
  for (const auto& [path, expected] : paths) EXPECT_EQ(engine::NormalizeArchivePath(path), expected) << path;
}

// The zip with its first entry's uncompressed size, in the local and the central header
// alike, set to a claim of its own.
std::string WithFirstEntryClaiming(std::string zip, uint32_t size) {
  // Zip headers store sizes with the low byte first: 200 << 20 is 0x0C800000 and is written as 00
  // 00 80 0C.
  auto put = [&](size_t at) {
    for (int b = 0; b < 4; ++b) zip[at + b] = static_cast<char>((size >> (8 * b)) & 0xFF);
  };
  // The first local header starts at byte 0 and keeps the uncompressed size at offset 22. The
  // central header, found by its signature, keeps it at offset 24. Both must agree, or the
  // mismatch itself could be what gets refused.
  put(22);
  put(zip.find("PK\x01\x02") + 24);
  return zip;
}

// A high-water mark that never falls, so the difference between two calls shows how far the peak
// rose, even if the memory was freed in between. Linux reports it in kilobytes.
long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(Archive, EntriesAreReadAsTheyArriveNotAsTheirSizeClaims) {
  Harness h;
  const std::string zip = RawZip({{"index.json", R"({"main":"Star"})"}, {"Star.json", kStar}});
  const long before = PeakResidentKilobytes();
  std::string error;
  // Within the limits but far more than is there: damaged, and nothing reserved for it.
  EXPECT_EQ(engine::Archive::FromBytes(WithFirstEntryClaiming(zip, 200u << 20), "lying", &error), nullptr);
  EXPECT_NE(error.find("entry 'index.json' is damaged"), std::string::npos) << error;
  // The bound is 50 MB against a claim of 200 MB, so filling a buffer of the claimed size would
  // break it.
  EXPECT_LT(PeakResidentKilobytes() - before, 50 * 1024);
  // Past the entry limit: refused on the claim alone.
  EXPECT_EQ(engine::Archive::FromBytes(WithFirstEntryClaiming(zip, 1000u << 20), "huge", &error), nullptr);
  EXPECT_NE(error.find("claims 1048576000 bytes"), std::string::npos) << error;
  // Two entries that name one path once normalized.
  EXPECT_EQ(engine::Archive::FromBytes(RawZip({{"index.json", R"({"main":"Star"})"}, {"Star.json", kStar},
                                               {"./Star.json", R"({"name": "Other"})"}}),
                                       "twice", &error),
            nullptr);
  // The message shows the normalized name: "./Star.json" and "Star.json" are one entry to the
  // archive.
  EXPECT_NE(error.find("entry 'Star.json' appears twice"), std::string::npos) << error;
  // The unchanged zip opens, so the refusals above come from the changes made to it.
  EXPECT_NE(engine::Archive::FromBytes(zip), nullptr);
}

TEST(Archive, BytesThatAreNoUsableArchiveFailWithAReason) {
  Harness h;
  const std::string good = StarBytes();
  std::string random(4096, '\0');
  // A fixed seed gives the same 4096 bytes on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (char& c : random) c = static_cast<char>(rng());
  std::string flipped = good;
  // The writer puts Parts/Point.json first, since upper case sorts before lower case and P before
  // S. A local header is 30 bytes and this name 16, so byte 48 is hit, past the name. The xor with
  // a nonzero value is certain to change it.
  flipped[30 + std::string("Parts/Point.json").size() + 2] ^= 0x5a;  // inside the first entry's data

  // The last cases carry a good index and a good Star, so one bad entry path refuses the whole
  // archive instead of being skipped. A main without a template is also caught on opening, unlike
  // a missing include.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"zip signature only", "PK\x03\x04"},
      {"random bytes", random},
      {"first half", good.substr(0, good.size() / 2)},
      {"end cut off", good.substr(0, good.size() - 10)},
      {"damaged entry data", flipped},
      {"no index", RawZip({{"Star.json", kStar}})},
      {"index not JSON", RawZip({{"index.json", "main: Star"}, {"Star.json", kStar}})},
      {"index without main", RawZip({{"index.json", R"({"name":"Star"})"}, {"Star.json", kStar}})},
      {"main without template", RawZip({{"index.json", R"({"main":"Moon"})"}, {"Star.json", kStar}})},
      {"main leaves the archive", RawZip({{"index.json", R"({"main":"../Star"})"}, {"Star.json", kStar}})},
      {"entry with ..", RawZip({{"index.json", R"({"main":"Star"})"}, {"Star.json", kStar}, {"../evil.txt", "x"}})},
      {"absolute entry", RawZip({{"index.json", R"({"main":"Star"})"}, {"Star.json", kStar}, {"/tmp/evil", "x"}})},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_EQ(engine::Archive::FromBytes(bytes, name, &error), nullptr);
    EXPECT_NE(error, "");
    EXPECT_TRUE(h.Logged(std::string("Archive ") + name + " cannot be opened"));
  }
  EXPECT_EQ(engine::Archive::FromFile((h.DataDir() / "none.assetbundle").string()), nullptr);
  EXPECT_NE(engine::Archive::FromBytes(good), nullptr) << "the good bytes the cases were made from";
}

TEST(ArchiveWriter, SameEntriesGiveTheSameBytesInAnyOrderAndTimeZone) {
  engine::ArchiveWriter reversed;
  // The main object is named before its entry exists; the writer must not depend on that order
  // either.
  reversed.SetMain("Star");
  reversed.Add("icon.png", kIcon);
  reversed.Add("Parts/Point.json", kPoint);
  reversed.Add("Star.json", kStar);
  const std::string first = StarBytes();
  EXPECT_EQ(*reversed.ToBytes(), first);

  const char* tz = std::getenv("TZ");
  // Copied into a string because setenv may overwrite or release the storage getenv points to.
  std::string saved = tz ? tz : "";
  setenv("TZ", "Asia/Shanghai", 1);
  // Makes the C library take up the new zone. Zip entries carry local times, so a writer that
  // converted a time stamp would give other bytes here.
  tzset();
  EXPECT_EQ(StarBytes(), first);
  // An unset TZ is removed again rather than set to an empty string, which would mean UTC instead
  // of the system's zone.
  if (tz) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();

  // Guards against a comparison that would pass for any content.
  engine::ArchiveWriter changed = StarWriter();
  changed.Add("extra.txt", "x");
  EXPECT_NE(*changed.ToBytes(), first);
}

TEST(Md5, DigestsAreLowercaseHexOfTheBytes) {
  Harness h;
  EXPECT_EQ(engine::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(engine::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // Bytes 0 to 15 each need a leading zero, which a conversion without padding would lose.
  std::string sixteen;
  for (int i = 0; i < 16; ++i) sixteen += static_cast<char>(i);
  EXPECT_EQ(engine::HexLower(sixteen), "000102030405060708090a0b0c0d0e0f");

  // Larger than one read block, so the blocks are chained.
  std::string big(3 * (1 << 20) + 17, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
  const fs::path file = h.DataDir() / "big.bin";
  WriteFile(file, big);
  EXPECT_EQ(engine::FileMd5Hex(file.string()), engine::Md5Hex(big));
  EXPECT_EQ(engine::FileMd5Hex((h.DataDir() / "missing.bin").string()), std::nullopt);
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "missing.bin"), 1);

  // Taken in uneven pieces (as a download arrives) it is the same digest; then it starts over.
  engine::Md5Stream pieces;
  // The pieces grow as 1, 10, 73, 514 and so on, so their ends fall at odd places within MD5's
  // 64-byte blocks. substr cuts the last one at the end of the data.
  for (size_t at = 0, step = 1; at < big.size(); at += step, step = step * 7 + 3)
    pieces.Update(std::string_view(big).substr(at, step));
  EXPECT_EQ(pieces.FinishHex(), engine::Md5Hex(big));
  pieces.Update("abc");
  EXPECT_EQ(pieces.FinishHex(), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
}  // namespace quillo::test
