// Template files, includes, references, copies and scene files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "harness.h"
#include "probe.h"

namespace quillo::test {
namespace {

using engine::SceneObject;

class Templates : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestComponents();
    h.UseContent(std::string(QUILLO_TEST_FIXTURES) + "/content");
    Journal().clear();
  }
  Harness h;
};

TEST_F(Templates, LoadsFieldsIncludesAndReferences) {
  SceneObject* map = h.Engine().GetTemplates().Load("Test/Map");
  ASSERT_NE(map, nullptr);
  auto* g = map->GetComponent<Gadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->count, 3);
  EXPECT_FLOAT_EQ(g->speed, 1.5f);
  EXPECT_TRUE(g->on);
  EXPECT_EQ(g->offset, engine::Vec3(1, 2, 3));
  EXPECT_NEAR(g->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(g->steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(g->target.Get(), map->GetTransform().Find("Anchors/Saw"));
  ASSERT_EQ(g->items.size(), 3u);
  EXPECT_EQ(g->items[1].Get(), map);
  EXPECT_FALSE(g->items[2]);

  engine::Transform* second = map->GetTransform().Find("Balloons/Balloon (2)");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(g->partner.Get(), second->GetObject().GetComponent<Gadget>());
  EXPECT_EQ(second->GetObject().GetTag(), "balloon");       // from the included file
  EXPECT_EQ(second->GetObject().GetLayer(), 3);
  EXPECT_FALSE(second->GetObject().ActiveSelf());           // laid over it
  EXPECT_EQ(second->GetObject().GetComponent<Gadget>()->count, 7);
  EXPECT_EQ(second->GetObject().GetComponent<Gadget>()->title, "红色气球");
  // The included file's own reference points into its own copy.
  EXPECT_EQ(second->GetObject().GetComponent<Gadget>()->target.Get(), second->Find("Knot"));
}

TEST_F(Templates, InstantiateCopiesWithCloneNameAndInnerReferences) {
  SceneObject* tpl = h.Engine().GetTemplates().Load("Test/Map");
  ASSERT_NE(tpl, nullptr);
  SceneObject* parent = h.Scene().CreateObject("Parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  SceneObject* copy = h.Scene().Instantiate(*tpl, {11, 2, 0}, engine::Quat::Identity(), &parent->GetTransform());
  EXPECT_EQ(copy->GetName(), "Map(Clone)");
  EXPECT_EQ(copy->GetScene(), &h.Scene());
  EXPECT_NEAR(copy->GetTransform().GetLocalPosition().x, 1, 1e-5);
  auto* g = copy->GetComponent<Gadget>();
  EXPECT_EQ(g->target.Get(), copy->GetTransform().Find("Anchors/Saw"));
  EXPECT_EQ(g->items[1].Get(), copy);
  EXPECT_NE(g->target.Get(), tpl->GetComponent<Gadget>()->target.Get());
  // A second copy is independent of the first.
  SceneObject* other = h.Scene().Instantiate(*tpl);
  g->count = 99;
  EXPECT_EQ(other->GetComponent<Gadget>()->count, 3);
  EXPECT_EQ(tpl->GetComponent<Gadget>()->count, 3);
}

TEST_F(Templates, TemplatesRunNoHooksTheirCopiesDo) {
  h.Engine().GetTemplates().Load("Test/Map");
  SceneObject* source = h.Scene().CreateObject("Live");
  source->AddComponent<Probe>()->label = "src";
  Journal().clear();
  SceneObject* tpl = h.Engine().GetTemplates().Store().CreateObject("Tpl");
  tpl->AddComponent<Probe>()->label = "tpl";
  EXPECT_TRUE(Journal().empty());
  h.Scene().Instantiate(*tpl);
  h.Scene().Instantiate(*source);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"tpl.create", "tpl.enable", "src.create", "src.enable"}));
}

// An interface held at an offset inside its component, so that an answer taken from another
// object must be moved to this object's own component.
struct Numbered {
  virtual ~Numbered() = default;
  virtual int Number() const = 0;
};
class Badge : public engine::Component, public Numbered {
 public:
  int number = 0;
  int Number() const override { return number; }
};

// Kind lookups are shared between a template and its copies; each object must still answer
// with its own components, whichever side looked first and whatever came after.
TEST_F(Templates, EveryCopyAnswersLookupsWithItsOwnComponents) {
  engine::ComponentRegistry::Global().Register<Badge>("Test.Badge");
  SceneObject* tpl = h.Engine().GetTemplates().Store().CreateObject("Tpl");
  tpl->AddComponent<Gadget>();
  tpl->AddComponent<Badge>()->number = 1;
  SceneObject* tplChild = h.Engine().GetTemplates().Store().CreateObject("Child", &tpl->GetTransform());
  tplChild->AddComponent<Badge>()->number = 2;
  ASSERT_NE(tpl->GetComponent<Numbered>(), nullptr);  // the template looked first

  auto expectOwn = [](SceneObject* o, const char* what) {
    Badge* badge = o->GetComponent<Badge>();
    ASSERT_NE(badge, nullptr) << what;
    EXPECT_EQ(o->GetComponent<Numbered>(), static_cast<Numbered*>(badge)) << what;
    EXPECT_EQ(&o->GetComponent<Gadget>()->GetObject(), o) << what;
  };
  SceneObject* first = h.Scene().Instantiate(*tpl);
  expectOwn(first, "a copy, from what the template looked up");
  SceneObject* firstChild = &first->GetTransform().GetChild(0)->GetObject();
  EXPECT_EQ(firstChild->GetComponent<Numbered>()->Number(), 2);  // the copy looked first
  EXPECT_EQ(tplChild->GetComponent<Numbered>(), static_cast<Numbered*>(tplChild->GetComponent<Badge>()));
  SceneObject* second = h.Scene().Instantiate(*tpl);
  expectOwn(second, "a second copy");
  SceneObject* secondChild = &second->GetTransform().GetChild(0)->GetObject();
  EXPECT_EQ(secondChild->GetComponent<Numbered>(), static_cast<Numbered*>(secondChild->GetComponent<Badge>()));
  // A component added to a copy shows in its answers, not in the template's or the others'.
  first->AddComponent<Badge>()->number = 3;
  EXPECT_EQ(first->GetComponents<Numbered>().size(), 2u);
  EXPECT_EQ(first->GetComponents<Numbered>()[1]->Number(), 3);
  EXPECT_EQ(tpl->GetComponents<Numbered>().size(), 1u);
  EXPECT_EQ(h.Scene().Instantiate(*first)->GetComponents<Numbered>().size(), 2u);
  EXPECT_EQ(h.Scene().Instantiate(*tpl)->GetComponents<Numbered>().size(), 1u);
}

TEST_F(Templates, BrokenFilesAreLoggedWithFileAndPlaceAndGiveNothing) {
  struct Case { const char* path; const char* says; };
  const Case cases[] = {
      {"Test/BadJson", "not valid JSON"},
      {"Test/UnknownType", "root.children[0].components[0]: unknown component type 'Nope'"},
      {"Test/BadField", "(Test.Gadget).offset: expected a list of 3 numbers"},
      {"Test/BadPath", "nothing of the right kind at path 'Missing/Child'"},
      {"Test/SelfInclude", "includes itself"},
      {"Test/UnknownKey", "unknown key 'nmae'"},
      {"Test/Missing", "not found"},
  };
  for (const Case& c : cases) {
    h.ClearLogs();
    EXPECT_EQ(h.Engine().GetTemplates().Load(c.path), nullptr) << c.path;
    ASSERT_EQ(h.Count(engine::LogLevel::Error), 1) << c.path;
    EXPECT_NE(h.Logs()[0].message.find(c.says), std::string::npos) << h.Logs()[0].message;
    EXPECT_NE(h.Logs()[0].message.find(std::string(c.path).substr(5)), std::string::npos) << h.Logs()[0].message;
  }
  // A broken template is named once, not again at every later load (a panel shown many
  // times); a missing one is looked for again, as it may yet arrive.
  h.ClearLogs();
  for (const Case& c : cases) EXPECT_EQ(h.Engine().GetTemplates().Load(c.path), nullptr);
  EXPECT_EQ(h.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(h.Logged("Test/Missing"));
  EXPECT_EQ(h.Engine().GetTemplates().Store().ObjectCount(), 0u);
}

TEST_F(Templates, SceneLoadReplacesTheSceneAndKeepsSurvivors) {
  ASSERT_TRUE(h.Engine().LoadSceneNow("First"));
  SceneObject* manager = h.Scene().Find("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetComponent<Gadget>()->target.Get(), &h.Scene().Find("World/Saw")->GetTransform());
  SceneObject* keeper = h.Scene().CreateObject("Keeper");
  h.Scene().KeepOnLoad(keeper);
  engine::Ref<SceneObject> managerRef(manager), keeperRef(keeper);

  ASSERT_TRUE(h.Engine().LoadScene("Second"));
  EXPECT_TRUE(managerRef);  // the switch happens at the end of the frame
  h.Frames(1);
  EXPECT_EQ(h.Scene().GetName(), "Second");
  EXPECT_FALSE(managerRef);
  ASSERT_TRUE(keeperRef);
  EXPECT_EQ(h.Scene().Find("Keeper"), keeper);
  EXPECT_NE(h.Scene().Find("Level"), nullptr);
  EXPECT_EQ(Journal().front(), "level.create");
  EXPECT_FALSE(h.Engine().LoadScene("NoSuchScene"));
}


// Files written the way a hostile or careless editor would; each fails with one line naming
// the file and what was wrong, instead of a crash, an abort or gigabytes of objects.
TEST_F(Templates, HostileFilesFailWithOneLineNamingTheFile) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("quillo-hostile-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Resources" / "Hostile");
  fs::create_directories(root / "Scenes");
  auto write = [&](const fs::path& file, const std::string& text) { std::ofstream(file) << text; };

  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += R"({"name": "N", "children": [)";
  deep += "{}";
  for (int i = 0; i < 10000; ++i) deep += "]}";
  write(root / "Resources/Hostile/Deep.json", deep);
  // Each of 12 templates includes the next four times: 4^12 objects if nothing stops it.
  for (int i = 0; i < 12; ++i) {
    const std::string include = R"({"include": "Hostile/Fan)" + std::to_string(i + 1) + R"("})";
    write(root / "Resources/Hostile" / ("Fan" + std::to_string(i) + ".json"),
          i == 11 ? std::string(R"({"name": "Leaf"})")
                  : R"({"name": "T", "children": [)" + include + "," + include + "," + include + "," + include + "]}");
  }
  // A chain of includes, each template one object that includes the next.
  for (int i = 0; i < 30; ++i)
    write(root / "Resources/Hostile" / ("Chain" + std::to_string(i) + ".json"),
          R"({"include": "Hostile/Chain)" + std::to_string(i + 1) + R"("})");
  write(root / "Resources/Hostile/Chain30.json", R"({"name": "End"})");
  write(root / "Outside.json", R"({"name": "Outside"})");
  write(root / "Resources/Hostile/Absolute.json", R"({"include": ")" + (root / "Outside").string() + R"("})");
  write(root / "Resources/Hostile/Upward.json", R"({"include": "../../Outside"})");
  write(root / "Resources/Hostile/HugeNumber.json", R"({"name": "N", "position": [1e400, 0, 0]})");
  write(root / "Resources/Hostile/WideLayer.json", R"({"name": "N", "layer": 4294967297})");
  write(root / "Resources/Hostile/NegativeLayer.json", R"({"name": "N", "layer": -1})");
  write(root / "Resources/Hostile/ListName.json", R"({"name": [{"include": "Hostile/Upward"}]})");
  write(root / "Scenes/HugeNumber.json", R"({"objects": [{"name": "A", "scale": [1, 1e400, 1]}]})");
  h.UseContent(root);

  struct Case { const char* path; const char* says; };
  const Case cases[] = {
      {"Hostile/Deep", "nested deeper than"},
      {"Hostile/Fan0", "objects with its includes"},
      {"Hostile/Chain0", "includes nested deeper than"},
      {"Hostile/Absolute", "leaves the content folder"},
      {"Hostile/Upward", "leaves the content folder"},
      {"Hostile/HugeNumber", "not valid JSON"},
      {"Hostile/WideLayer", "expected a whole number in 0..31"},
      {"Hostile/NegativeLayer", "expected a whole number in 0..31"},
      {"Hostile/ListName", "root.name: expected a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    h.ClearLogs();
    EXPECT_EQ(h.Engine().GetTemplates().Load(c.path), nullptr);
    ASSERT_EQ(h.Count(engine::LogLevel::Error), 1);
    EXPECT_NE(h.Logs()[0].message.find(c.says), std::string::npos) << h.Logs()[0].message;
    EXPECT_NE(h.Logs()[0].message.find(c.path), std::string::npos) << h.Logs()[0].message;
  }
  h.ClearLogs();
  EXPECT_FALSE(h.Engine().LoadSceneNow("HugeNumber"));
  EXPECT_GE(h.Count(engine::LogLevel::Error, "HugeNumber.json"), 1);
  EXPECT_EQ(h.Engine().GetTemplates().Store().ObjectCount(), 0u);
  fs::remove_all(root);
}

}  // namespace
}  // namespace quillo::test
