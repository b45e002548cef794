/*
 * Checks the mapping between C++ records and JSON text in both directions. Records are declared in
 * the fixture namespace and registered with QUILLO_RECORD, after which ToJson writes them and
 * FromJson builds them from text, nested records and containers included. Reading is lenient about
 * which members are present but strict about their types: a missing member keeps its initializer,
 * while a wrong type throws MapperError with the path to the spot. The last tests cover the
 * byte-order mark and text that can't be encoded.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace fixture {

struct Entry {
  std::string Name;
  std::string Md5;
  int Size = 0;
};
// The names listed here become the JSON keys, and their order is the order of writing, so renaming
// or reordering them changes the files produced.
QUILLO_RECORD(Entry, Name, Md5, Size)

struct Profile {
  // Has a member of each kind the mapper is tested with. Several initializers are not zero, so a
  // test can tell a member left alone from one that was reset. 1.5 and 0.25 are exact in binary
  // and can be compared with ==.
  std::optional<std::string> nickname;
  std::optional<int> avatar;
  bool vip = false;
  float speed = 1.5f;
  double ratio = 0.25;
  std::int64_t bigId = 0;
  std::string channel = "default";
  Entry main;
  std::vector<Entry> entries;
  std::map<std::string, int> counters;
  std::vector<std::vector<int>> grid;
};
QUILLO_RECORD(Profile, nickname, avatar, vip, speed, ratio, bigId, channel, main, entries, counters, grid)

// More members than nlohmann's own two-digit helpers were once limited to.
struct Wide {
  int m01 = 0, m02 = 0, m03 = 0, m04 = 0, m05 = 0, m06 = 0, m07 = 0, m08 = 0, m09 = 0, m10 = 0;
  int m11 = 0, m12 = 0, m13 = 0, m14 = 0, m15 = 0, m16 = 0, m17 = 0, m18 = 0, m19 = 0, m20 = 0;
  int m21 = 0, m22 = 0, m23 = 0, m24 = 0, m25 = 0, m26 = 0, m27 = 0, m28 = 0, m29 = 0, m30 = 0;
  int m31 = 0, m32 = 0, m33 = 0, m34 = 0, m35 = 0, m36 = 0, m37 = 0, m38 = 0, m39 = 0, m40 = 0;
  int m41 = 0, m42 = 0, m43 = 0, m44 = 0, m45 = 0, m46 = 0, m47 = 0, m48 = 0, m49 = 0, m50 = 0;
  int m51 = 0, m52 = 0, m53 = 0, m54 = 0, m55 = 0, m56 = 0, m57 = 0, m58 = 0, m59 = 0, m60 = 0;
  int m61 = 0, m62 = 0, m63 = 0;
};
QUILLO_RECORD(Wide, m01, m02, m03, m04, m05, m06, m07, m08, m09, m10, m11, m12, m13, m14, m15, m16, m17, m18,
              m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37,
              m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56,
              m57, m58, m59, m60, m61, m62, m63)

}  // namespace fixture

namespace {

using engine::json::FromJson;
using engine::json::MapperError;
using engine::json::ToJson;
using fixture::Entry;
using fixture::Profile;

// Gives every member a value other than its default, so one that is lost on the way shows as a
// difference. The empty channel counts too, because its default is a non-empty text.
Profile FilledProfile() {
  Profile p;
  p.nickname = "纸飞机";
  p.avatar = 7;
  p.vip = true;
  p.speed = 0.1f;
  p.ratio = -2.75;
  // This is 2 to the 53rd plus 1. As a double it would round to 9007199254740992, so the exact
  // comparison catches a detour through floating point.
  p.bigId = 9007199254740993;  // above 2^53: must not pass through a double
  p.channel = "";
  p.main = {"Map1", "0123456789abcdef0123456789abcdef", 4096};
  p.entries = {{"a", "x", 1}, {"b", "y", -2}};
  p.counters = {{"pops", 12}, {"stars", 3}};
  p.grid = {{1, 2}, {}, {3}};
  return p;
}

TEST(JsonMapper, RoundTripKeepsEveryMemberAndWritesInMemberOrder) {
  const Profile in = FilledProfile();
  // Both layouts must read back to the same values. The comparisons are exact, also for the
  // floats, since the text has to hold enough digits to restore the same bits.
  for (bool pretty : {false, true}) {
    const Profile out = FromJson<Profile>(ToJson(in, pretty));
    EXPECT_EQ(out.nickname, in.nickname);
    EXPECT_EQ(out.avatar, in.avatar);
    EXPECT_EQ(out.vip, in.vip);
    EXPECT_EQ(out.speed, in.speed);
    EXPECT_EQ(out.ratio, in.ratio);
    EXPECT_EQ(out.bigId, in.bigId);
    EXPECT_EQ(out.channel, in.channel);
    EXPECT_EQ(out.main.Name, "Map1");
    EXPECT_EQ(out.main.Size, 4096);
    ASSERT_EQ(out.entries.size(), 2u);
    EXPECT_EQ(out.entries[1].Name, "b");
    EXPECT_EQ(out.entries[1].Size, -2);
    EXPECT_EQ(out.counters, in.counters);
    EXPECT_EQ(out.grid, in.grid);
  }
  // Manifest entries are read by people and diffed: members in declaration order, and a
  // float written by its shortest decimal.
  EXPECT_EQ(ToJson(Entry{"Map1", "ab", 12}), R"({"Name":"Map1","Md5":"ab","Size":12})");
  // Widened to double, 0.1f is 0.10000000149011612. The comma in the searched text makes sure the
  // digits stop after 0.1.
  EXPECT_NE(ToJson(in).find(R"("speed":0.1,)"), std::string::npos) << ToJson(in);
}

TEST(JsonMapper, RecordOfSixtyThreeMembersMapsTheLastOne) {
  fixture::Wide w;
  w.m01 = 1;
  w.m63 = 63;
  const auto back = FromJson<fixture::Wide>(ToJson(w));
  EXPECT_EQ(back.m01, 1);
  EXPECT_EQ(back.m63, 63);
  // A single member near the end, given without the ones before it, shows that members are matched
  // by name and not by position.
  EXPECT_EQ(FromJson<fixture::Wide>(R"({"m62": 5})").m62, 5);
}

TEST(JsonMapper, UnknownMembersAreSkippedAndAbsentOnesKeepDefaults) {
  // The unknown member holds an object with an array inside, so skipping it has to pass over a
  // whole nested value. The spaces around the text must do no harm.
  const auto p = FromJson<Profile>(R"(  {"vip": true, "unknown": {"deep": [1, 2]}, "main": {"Name": "x", "extra": 1}}  )");
  EXPECT_TRUE(p.vip);
  EXPECT_EQ(p.main.Name, "x");
  // Defaults also hold inside a nested record that is only partly given.
  EXPECT_EQ(p.main.Size, 0);
  EXPECT_EQ(p.speed, 1.5f);
  EXPECT_EQ(p.ratio, 0.25);
  EXPECT_EQ(p.channel, "default");
  EXPECT_TRUE(p.entries.empty());
  // A null text reads like a missing one.
  EXPECT_EQ(FromJson<Profile>(R"({"channel": null})").channel, "default");
}

TEST(JsonMapper, OptionalStaysAbsentWhenMissingOrNullAndIsWrittenAsNull) {
  for (const char* text : {R"({})", R"({"nickname": null, "avatar": null})"}) {
    const auto p = FromJson<Profile>(text);
    EXPECT_FALSE(p.nickname.has_value()) << text;
    EXPECT_FALSE(p.avatar.has_value()) << text;
  }
  // An empty text is a value, unlike null or a missing member, so the optional must be set here.
  const auto empty = FromJson<Profile>(R"({"nickname": ""})");
  ASSERT_TRUE(empty.nickname.has_value());
  EXPECT_EQ(*empty.nickname, "");

  const auto value = engine::json::ToJsonValue(Profile{});
  // Must come before the lookup: on a const JSON value, operator[] with a missing key is undefined
  // behaviour and not an error that could be reported.
  ASSERT_TRUE(value.contains("nickname"));
  EXPECT_TRUE(value["nickname"].is_null());
  EXPECT_FALSE(FromJson<Profile>(ToJson(Profile{})).nickname.has_value());
}

TEST(JsonMapper, TopLevelArrayOfRecordsKeepsFileOrder) {
  const auto list = FromJson<std::vector<Entry>>(R"([{"Name":"z","Md5":"1","Size":3},{"Name":"a","Md5":"2","Size":4}])");
  ASSERT_EQ(list.size(), 2u);
  // "z" stands before "a", so a reader that sorted by name would fail.
  EXPECT_EQ(list[0].Name, "z");
  EXPECT_EQ(list[1].Size, 4);
}

// Each case names the place the message must point at.
TEST(JsonMapper, BadTextAndMismatchedTypesThrowMapperErrorSayingWhere) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Values are never bent to fit: 7.5 isn't cut to 7, 1 isn't true and true isn't 1. 2147483648 is
  // one above the largest 32-bit int. In the paths $ is the root and indexes start at 0, so
  // entries[1] is the second entry.
  const Case cases[] = {
      {R"({"vip": tru})", "parse error"},
      {R"({"entries": [)", "parse error"},
      {"", "parse error"},
      {R"({"main": {"Size": "7"}})", "$.main.Size"},
      {R"({"main": {"Size": 7.5}})", "$.main.Size"},
      {R"({"main": {"Size": 2147483648}})", "32-bit signed"},
      {R"({"entries": [{"Name": "ok"}, {"Name": 5}]})", "$.entries[1].Name"},
      {R"({"entries": [{}, 3]})", "$.entries[1]"},
      {R"({"entries": {"Name": "x"}})", "expected an array"},
      {R"({"counters": {"pops": true}})", "$.counters.pops"},
      {R"({"vip": 1})", "expected a boolean"},
      {R"({"speed": "fast"})", "expected a number"},
      {R"({"nickname": 3})", "$.nickname"},
      {R"({"grid": [[1], [2, "x"]]})", "$.grid[1][1]"},
      {R"([1, 2])", "expected an object"},
      // Every failure is the mapper's own error, also a number no double holds and nesting
      // the recursive reader must not follow.
      {R"({"speed": 1e400})", "parse error"},
      {R"({"main": {"Size": -1e400}})", "parse error"},
  };
  for (const Case& c : cases) {
    try {
      FromJson<Profile>(c.text);
      // Reached only if nothing was thrown. An exception of another type isn't caught here and
      // fails the test as well.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const MapperError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.text << " -> " << e.what();
    }
  }
  // A reader that recurses once per bracket could overflow the stack on such input, so the depth
  // has to be limited before that.
  const std::string deep = std::string(10000, '[') + std::string(10000, ']');
  EXPECT_THROW(FromJson<std::vector<int>>(deep), MapperError);
  const std::string justDeepEnough = std::string(engine::json::kMaxNestingDepth, '[') +
                                     std::string(engine::json::kMaxNestingDepth, ']');
  // Exactly the limit is still accepted. The target is a raw JSON value because a typed one such
  // as vector<int> would refuse the nested arrays for their type, whatever the depth.
  EXPECT_NO_THROW(FromJson<nlohmann::json>(justDeepEnough));
  // MapperError is a runtime_error, so callers that catch those catch mapper failures too.
  EXPECT_THROW(FromJson<std::vector<Entry>>(R"([{"Name":"a"}, "x"])"), std::runtime_error);
}

TEST(JsonMapper, ByteOrderMarkIsStrippedAddedOnceAndAcceptedByTheReader) {
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(engine::json::StripBom(bom + "{}"), "{}");
  EXPECT_EQ(engine::json::StripBom("{}"), "{}");
  EXPECT_EQ(engine::json::WithBom("{}"), bom + "{}");
  // Adding the mark twice would leave a second one as stray bytes in front of the text, so a text
  // that already has it comes back unchanged.
  EXPECT_EQ(engine::json::WithBom(bom + "{}"), bom + "{}");

  const std::string manifest = ToJson(Entry{"a", "b", 1}, engine::json::WriteOptions{false, true});
  ASSERT_TRUE(manifest.starts_with(bom));
  EXPECT_EQ(FromJson<Entry>(manifest).Size, 1);
  // A manifest whose first three bytes were dropped by the fetch still needs to parse.
  EXPECT_EQ(FromJson<Entry>(manifest.substr(3)).Name, "a");
}

TEST(JsonMapper, TextThatIsNotUtf8CannotBeWritten) {
  // The bytes 0xFF and 0xFE occur nowhere in UTF-8. The writer throws instead of replacing them,
  // so damaged text can't slip into a file.
  EXPECT_THROW(ToJson(Entry{"\xff\xfe", "", 0}), MapperError);
}

}  // namespace
