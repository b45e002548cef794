// The frame loop's clocks, physics steps and routines.
#include <gtest/gtest.h>

#include "harness.h"
#include "probe.h"

namespace quillo::test {
namespace {

using engine::Time;

// Counts only the exact text "probe.step", so the component must keep its default label, and the
// journal must be cleared before the frames under test.
int Steps() { return static_cast<int>(std::count(Journal().begin(), Journal().end(), "probe.step")); }

TEST(FrameLoop, PhysicsStepsFollowScaledTimeAndTheFrameCap) {
  // The frames field is how often the loop runs, and steps is the exact number of OnPhysicsStep
  // calls expected over all of them together.
  struct Case { float frame; float scale; int frames; int steps; };
  // 1/60 s frames give 50 steps a second; a 1 s frame counts as 1/3 s; scale 0 stops steps.
  const Case cases[] = {{1.0f / 60, 1, 60, 50}, {0.02f, 1, 10, 10}, {1.0f, 1, 3, 50}, {0.02f, 0.5f, 10, 5}, {0.02f, 0, 10, 0}};
  // A step lasts 0.02 s of scaled time. Ten 0.02 s frames at scale 0.5 make 0.1 s, hence 5 steps,
  // and three 1 s frames cut to 1/3 s each make 1 s, hence 50.
  for (const Case& c : cases) {
    Harness h(c.frame);
    h.Scene().CreateObject("o")->AddComponent<Probe>();
    Time::SetTimeScale(c.scale);
    // The journal is one static list for the whole program, so steps left by the case before would
    // otherwise be counted again here.
    Journal().clear();
    h.Frames(c.frames);
    EXPECT_EQ(Steps(), c.steps) << "frame " << c.frame << " scale " << c.scale;
  }
}

TEST(FrameLoop, ScaledTimeStopsAtScaleZeroUnscaledDoesNot) {
  Harness h(0.1f);
  h.Frames(2);
  Time::SetTimeScale(0);
  h.Frames(3);
  // Two frames of 0.1 s ran at scale 1 and three at scale 0, so the scaled clock stays at 0.2
  // while the unscaled one reaches 5 × 0.1 = 0.5.
  EXPECT_NEAR(Time::Now(), 0.2, 1e-6);
  EXPECT_NEAR(Time::UnscaledNow(), 0.5, 1e-6);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
}

// Routines that log their progress with the frame number, so a test can tell on which frame a wait
// ended as well as in what order things ran.
class Waiter : public engine::Component {
 public:
  std::vector<std::string> log;
  bool flag = false;
  engine::Routine Child() {
    log.push_back("child begins");
    co_await engine::NextFrame{};
    log.push_back("child ends");
  }
  engine::Routine Main() {
    log.push_back("begin@" + std::to_string(Time::FrameCount()));
    co_await engine::WaitSeconds{0.5f};
    log.push_back("half second@" + std::to_string(Time::FrameCount()));
    // The predicate reads flag through this each time it is asked, so a test can end the wait from
    // outside by setting the field.
    co_await engine::WaitUntil{[this] { return flag; }};
    log.push_back("flag@" + std::to_string(Time::FrameCount()));
    co_await Child();
    log.push_back("after child@" + std::to_string(Time::FrameCount()));
  }
  // The wait comes first so that the exception rises while a frame is running, not inside the
  // StartRoutine call.
  engine::Routine Throws() {
    co_await engine::NextFrame{};
    throw std::logic_error("routine broke");
  }
};

TEST(Routines, WaitsResumeOnTheRightFrames) {
  Harness h(0.1f);
  auto* w = h.Scene().CreateObject("w")->AddComponent<Waiter>();
  w->StartRoutine(w->Main());
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin@0"}));  // runs at once to its first wait
  // Five frames of 0.1 s add up to the 0.5 s wait, which therefore ends on frame 5 itself and not
  // one later.
  h.Frames(5);
  EXPECT_EQ(w->log.back(), "half second@5");
  h.Frames(3);
  EXPECT_EQ(w->log.size(), 2u);
  w->flag = true;
  // On frame 9 the predicate holds, and Child begins within the same frame, running up to its own
  // NextFrame.
  h.Frames(1);
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin@0", "half second@5", "flag@9", "child begins"}));
  // Main began to await Child on frame 9 and goes on at frame 11, so awaiting a child that waits
  // one frame takes two.
  h.Frames(2);
  EXPECT_EQ(w->log.back(), "after child@11");
}

TEST(Routines, TimeScaleZeroHoldsSecondWaits) {
  Harness h(0.1f);
  auto* w = h.Scene().CreateObject("w")->AddComponent<Waiter>();
  w->StartRoutine(w->Main());
  Time::SetTimeScale(0);
  // Twenty frames are 2 s of unscaled time, four times the wait, so a wait counted on the unscaled
  // clock would show up here.
  h.Frames(20);
  EXPECT_EQ(w->log.size(), 1u);
}

TEST(Routines, EndWithTheirComponent) {
  Harness h(0.1f);
  auto* o = h.Scene().CreateObject("w");
  auto* w = o->AddComponent<Waiter>();
  // The reference is still asked for IsDone after the component that started the routine has been
  // freed.
  engine::RoutineRef r = w->StartRoutine(w->Main());
  h.Scene().Destroy(o);
  h.Frames(10);
  EXPECT_TRUE(r->IsDone());
  EXPECT_EQ(h.Engine().Routines().Count(), 0u);
}

TEST(Routines, ExceptionIsLoggedAndTheRoutineEnds) {
  Harness h(0.1f);
  auto* w = h.Scene().CreateObject("w")->AddComponent<Waiter>();
  engine::RoutineRef r = w->StartRoutine(w->Throws());
  h.Frames(3);
  EXPECT_EQ(h.Count(engine::LogLevel::Exception, "std::logic_error: routine broke"), 1);
  EXPECT_TRUE(r->IsDone());
}

}  // namespace
}  // namespace quillo::test

namespace quillo::test {
namespace {

// Two of these write into one list held by reference, so the list shows how their calls
// interleave.
struct Recorder : engine::EngineServer {
  Recorder(std::vector<std::string>& log, std::string name, int order) : log(log), name(std::move(name)), order(order) {}
  void BeginFrame() override { log.push_back(name + ".begin"); }
  void Render() override { log.push_back(name + ".render"); }
  int RenderOrder() const override { return order; }
  std::vector<std::string>& log;
  std::string name;
  int order;
};

TEST(FrameLoop, ServersTakeTurnsInOrderAndPresentersRenderLast) {
  Harness h;
  std::vector<std::string> log;
  h.Engine().AddServer<Recorder>(log, "window", 1000);
  // Added second but with the lower render order: BeginFrame follows the order of adding, while
  // Render goes from the lowest order to the highest.
  h.Engine().AddServer<Recorder>(log, "ui", 0);
  h.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"window.begin", "ui.begin", "ui.render", "window.render"}));
}

struct Late : engine::EngineServer {};

// GetServer keeps its answers; a server added after a kind was asked for is found all the same.
TEST(FrameLoop, AServerAddedAfterItWasAskedForIsFound) {
  Harness h;
  std::vector<std::string> log;
  EXPECT_EQ(h.Engine().GetServer<Late>(), nullptr);
  Recorder& first = h.Engine().AddServer<Recorder>(log, "first", 0);
  EXPECT_EQ(h.Engine().GetServer<Recorder>(), &first);
  // Asking again once an unrelated server is there must still give null; only then does adding a
  // Late have to replace that remembered answer.
  EXPECT_EQ(h.Engine().GetServer<Late>(), nullptr);
  Late& late = h.Engine().AddServer<Late>();
  EXPECT_EQ(h.Engine().GetServer<Late>(), &late);
  EXPECT_EQ(h.Engine().GetServer<Recorder>(), &first);
}

}  // namespace
}  // namespace quillo::test
