// The trajectory preview while pulling: dots along the predicted flight, cut at the first dot
// touching a wall, hidden at release, closed after the launch, reset by the next level.
#include "game/play/create_move_path.h"
#include "game/play/path_sphere_behav.h"
#include "level_fixture.h"

namespace proQuillo::test {
namespace {
using engine::Vec3;

// Plays a pull through the scripted pointer on a built level and watches which of the 30 path dots
// are drawn. Shown() reads the mesh flags in list order and FirstShown(n) builds the row with only
// the first n lit, so one comparison checks both count and order. Touch() calls a dot's trigger
// listener directly, so a wall contact needs no real overlap. The steps depend on each other: a
// drag lights the dots, a contact cuts them, the release closes the preview and a new level
// reopens it.
class PreviewTest : public LevelTest {
 protected:
  CreateMovePath& Path() { return *Saw().m_movePath; }
  std::vector<bool> Shown() {
    std::vector<bool> out;
    for (auto& m : Path().m_lisMesh) out.push_back(m->IsEnabled());
    return out;
  }
  static std::vector<bool> FirstShown(int n) {
    std::vector<bool> out(30, false);
    for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = true;
    return out;
  }
  void Touch(int dot, engine::Collider& with, bool enter) {
    auto& listener = static_cast<engine::TriggerListener&>(*Path().m_lisBh[static_cast<size_t>(dot)]);
    enter ? listener.OnTriggerEnter(with) : listener.OnTriggerExit(with);
  }
};

TEST_F(PreviewTest, DotsFollowTheFlightAndStopBeforeTheFirstWall) {
  BuildLevel(1);
  ASSERT_EQ(Path().m_childCount, 30);
  EXPECT_EQ(Path().m_lisBh[7]->index, 7);
  EXPECT_EQ(Shown(), FirstShown(0));
  int f = h.Pointer().Frame() + 1;
  // The script runs by frame number: the press at f and the drags up to f + 3 take exactly the
  // four frames run next.
  h.Pointer().Press(f, {100, 900}).Drag(f + 1, f + 3, {40, 840});
  h.Frames(4);
  EXPECT_EQ(Shown(), FirstShown(30));
  Vec3 saw = SawPos();
  // With dots 0.2 apart the first lies about 3 x 0.2 = 0.6 from the saw; one empty spacing fewer
  // would put it near 0.4.
  EXPECT_GT(engine::Distance(Path().m_listBall[0]->GetPosition(), saw), 0.55f) << "two spacings stay empty";
  for (int i = 1; i < 30; ++i) {
    float step = engine::Distance(Path().m_listBall[i]->GetPosition(), Path().m_listBall[i - 1]->GetPosition());
    EXPECT_GE(step, 0.2f - 1e-4f);
    EXPECT_LT(step, 0.21f);
    EXPECT_NEAR(Path().m_listBall[i]->GetPosition().z, saw.z, 1e-5f);
  }

  engine::Collider& wall = *h.Scene().Find("RightWall")->GetComponent<engine::Collider>();
  engine::Collider& notWall = *Saw().m_obj->GetComponent<engine::Collider>();
  Touch(5, notWall, true);
  EXPECT_EQ(Shown(), FirstShown(30)) << "only walls cut the curve";
  Touch(12, wall, true);
  // The touching dot is hidden too, so dots 0 to 11 remain.
  EXPECT_EQ(Shown(), FirstShown(12));
  Touch(12, wall, false);
  EXPECT_EQ(Shown(), FirstShown(12)) << "the cut stays until the next drag";
  h.Pointer().Move(f + 5, {42, 842});
  h.Frames(2);
  EXPECT_EQ(Shown(), FirstShown(30));

  // Releasing hides the dots; after the launch dot contacts are ignored.
  h.Pointer().Release(f + 7);
  h.Frames(2);
  ASSERT_EQ(Saw().m_curState, SawToothState::Moving);
  EXPECT_EQ(Shown(), FirstShown(0));
  Touch(3, wall, true);
  EXPECT_TRUE(Path().m_listColIndex.empty());
  auto dotCollider = [&] { return Path().m_listBall[3]->GetObject().GetComponent<engine::Collider>(); };
  EXPECT_FALSE(dotCollider()->IsInWorld()) << "a closed preview's dots are out of the physics world";

  // The next level reopens the preview with every dot back at its rest place.
  BuildLevel(1);
  EXPECT_FALSE(Path().GetBCloseCol());
  for (auto& dot : Path().m_listBall) ExpectNear(dot->GetLocalPosition(), {1, 1, 1});
  EXPECT_TRUE(dotCollider()->IsInWorld());
}

TEST(PathSphereBehavTest, TheIndexIsTheNumberInParentheses) {
  struct Case {
    const char* name;
    int index;
  };
  // A name with no number between parentheses gives 0, whether they are absent, empty or hold
  // letters.
  for (Case c : {Case{"Sphere (7)", 7}, Case{"Sphere (12)", 12}, Case{"Sphere", 0}, Case{"Sphere ()", 0}, Case{"Dot (x)", 0}})
    EXPECT_EQ(PathSphereBehav::ParseIndex(c.name), c.index) << c.name;
}

}  // namespace
}  // namespace proQuillo::test
