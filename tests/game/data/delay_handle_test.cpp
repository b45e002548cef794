// Delayed calls, counted down by the frame pass that the hub's frame registry runs. The
// harness runs real frames of 0.25 s; a small component forwards each frame to the hub, as
// the scene's entry component does.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "game/data/delay_handle.h"
#include "game/frame/main_manager.h"
#include "harness.h"

namespace proQuillo {
namespace {

using Journal = std::vector<std::string>;

// Without this component nothing would call the hub's update registry, and no delay would ever
// count down: each harness frame reaches OnFrame, then InvokeUpdate, then the handle's pass.
class HubTicker : public engine::Component {
 protected:
  void OnFrame() override { MainManager::Instance().InvokeUpdate(); }
};

// Every delay used with exact frame counts is a multiple of 0.25 s, which a float holds exactly,
// so repeated subtraction reaches zero without rounding.
class DelayTest : public ::testing::Test {
 protected:
  // The order matters: the hub ignores registrations made before Init, so the handle is built
  // after it.
  DelayTest() : h(0.25f) {
    MainManager::Instance().Init();
    h.Scene().CreateObject("Main")->AddComponent<HubTicker>();
    dh = std::make_unique<DelayHandle>();
  }
  // The time scale is global and outlives the fixture; a test that left it at 0 would stall scaled
  // delays in the next one.
  ~DelayTest() override { engine::Time::SetTimeScale(1); }

  // The text is copied into the callback, but the journal is reached through the fixture.
  std::function<void()> Note(std::string what) {
    return [this, what] { journal.push_back(what); };
  }

  // Declared first, so it is built before the constructor body needs a scene and destroyed after
  // the delay handle.
  quillo::test::Harness h;
  // Held by pointer so that a test can destroy the handle while frames still run.
  std::unique_ptr<DelayHandle> dh;
  Journal journal;
};

TEST_F(DelayTest, CallsDueInOneFrameRunInSchedulingOrderScaledBeforeUnscaled) {
  dh->DelayCallUnScale(1.0f, Note("unscaled"));
  dh->DelayCall(1.0f, Note("first"));
  dh->DelayCall(1.0f, Note("second"));
  dh->DelayCall(1.25f, Note("later"));
  // Three frames take 1.0 down to 0.25, so nothing is due; the fourth reaches 0, and the 1.25
  // entry needs a fifth.
  h.Frames(3);
  EXPECT_TRUE(journal.empty());
  h.Frames(1);
  EXPECT_EQ(journal, (Journal{"first", "second", "unscaled"}));
  h.Frames(1);
  EXPECT_EQ(journal, (Journal{"first", "second", "unscaled", "later"}));
  h.Frames(4);
  EXPECT_EQ(journal.size(), 4u);  // each ran once
}

TEST_F(DelayTest, AScaledCallWaitsWhileTheTimeScaleIsZeroAndAnUnscaledOneDoesNot) {
  engine::Time::SetTimeScale(0);
  dh->DelayCall(0.5f, Note("scaled"));
  dh->DelayCallUnScale(0.5f, Note("unscaled"));
  h.Frames(8);
  EXPECT_EQ(journal, (Journal{"unscaled"}));
  engine::Time::SetTimeScale(1);
  // The eight frames at scale 0 took nothing off: 0.5 drops to 0.25 here and to 0 in the next
  // frame.
  h.Frames(1);
  EXPECT_EQ(journal, (Journal{"unscaled"}));
  h.Frames(1);
  EXPECT_EQ(journal, (Journal{"unscaled", "scaled"}));
}

TEST_F(DelayTest, ANonPositiveDelayRunsInTheNextPassNotAtOnce) {
  dh->DelayCall(0, Note("zero"));
  dh->DelayCallUnScale(-1, Note("negative"));
  EXPECT_TRUE(journal.empty());
  h.Frames(1);
  EXPECT_EQ(journal, (Journal{"zero", "negative"}));
}

TEST_F(DelayTest, ACallScheduledByACallbackIsCountedDownInTheSamePass) {
  dh->DelayCall(0.25f, [this] {
    journal.push_back("outer");
    dh->DelayCall(0.25f, Note("within one frame"));
    dh->DelayCall(0.5f, Note("two frames"));
    // The unscaled queue is processed after the scaled one, so this entry still gets its countdown
    // in the current pass.
    dh->DelayCallUnScale(0.25f, Note("unscaled within one frame"));
  });
  h.Frames(1);
  EXPECT_EQ(journal, (Journal{"outer", "within one frame", "unscaled within one frame"}));
  h.Frames(1);
  EXPECT_EQ(journal.back(), "two frames");  // already 0.25 s down from the first pass
  EXPECT_EQ(journal.size(), 4u);
}

TEST_F(DelayTest, CancellingAPendingHandlePreventsTheCallAndAFiredOneIsNotFound) {
  auto early = dh->DelayCall(0.25f, Note("early"));
  auto cancelled = dh->DelayCall(0.5f, Note("cancelled"));
  auto unscaled = dh->DelayCallUnScale(0.5f, Note("unscaled cancelled"));
  dh->DelayCall(0.75f, Note("kept"));
  h.Frames(1);
  // Removing an entry that has already left the queue must not disturb the others; "kept" still
  // runs in the third frame.
  dh->RemoveDelay(early);  // already ran
  dh->RemoveDelay(cancelled);
  dh->RemoveDelay(unscaled);
  dh->RemoveDelay(nullptr);
  h.Frames(4);
  EXPECT_EQ(journal, (Journal{"early", "kept"}));
}

TEST_F(DelayTest, RemoveAtAllBetweenFramesDropsBothQueues) {
  dh->DelayCall(0.25f, Note("scaled"));
  dh->DelayCallUnScale(0.25f, Note("unscaled"));
  dh->RemoveAtAll();
  h.Frames(4);
  EXPECT_TRUE(journal.empty());
  // Clearing empties the queues but leaves the handle registered, so new calls still count down.
  dh->DelayCall(0.25f, Note("after"));
  h.Frames(1);
  EXPECT_EQ(journal, (Journal{"after"}));
}

TEST_F(DelayTest, CancelsDuringAPassNeitherLoseNorRepeatCalls) {
  // The first callback cancels an earlier pending entry and a later one due in the same
  // frame; entries behind them keep their turn and run exactly once.
  std::shared_ptr<strDelay> pendingBefore, dueAfter;
  // This entry sits ahead of the canceller, so its removal shifts the entries behind it in
  // mid-pass; a loop that ignored the shift would skip one.
  pendingBefore = dh->DelayCall(10, Note("pending before"));
  // Captured by reference because dueAfter is assigned only after this call is scheduled; a copy
  // would hold null.
  dh->DelayCall(0.25f, [&] {
    journal.push_back("canceller");
    dh->RemoveDelay(pendingBefore);
    dh->RemoveDelay(dueAfter);
  });
  dueAfter = dh->DelayCall(0.25f, Note("due after"));
  dh->DelayCall(0.25f, Note("behind"));
  dh->DelayCall(0.5f, Note("next frame"));
  // Declared before the assignment so the callback can refer to it; by the time it runs, it holds
  // its own entry.
  std::shared_ptr<strDelay> self;
  self = dh->DelayCall(0.25f, [&] {
    journal.push_back("self cancel");
    dh->RemoveDelay(self);
  });
  h.Frames(1);
  EXPECT_EQ(journal, (Journal{"canceller", "behind", "self cancel"}));
  // Sixty frames are 15 s, past the 10 s delay, so a cancellation that failed would show up in the
  // journal.
  h.Frames(60);
  EXPECT_EQ(journal, (Journal{"canceller", "behind", "self cancel", "next frame"}));
  dh->ShowDelayLog();
  EXPECT_TRUE(h.Logged("总长度:0延迟日志:")) << "the queue kept entries that ran or were cancelled";
}

TEST_F(DelayTest, RemoveAtAllFromACallbackEndsThePassCleanly) {
  dh->DelayCall(0.25f, [&] {
    journal.push_back("clear");
    dh->RemoveAtAll();
    dh->DelayCall(0.5f, Note("scheduled after clearing"));
  });
  dh->DelayCall(0.25f, Note("dropped scaled"));
  dh->DelayCallUnScale(0.25f, Note("dropped unscaled"));
  h.Frames(1);
  EXPECT_EQ(journal, (Journal{"clear"}));
  // Two more frames cover the full 0.5 s, so the check holds whether or not the clearing pass
  // already counted the new entry down.
  h.Frames(2);
  EXPECT_EQ(journal, (Journal{"clear", "scheduled after clearing"}));
  h.Frames(4);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(DelayTest, ACallbackThatThrowsRunsOnceAndTheQueueGoesOn) {
  dh->DelayCall(0.25f, [&] {
    journal.push_back("throws");
    throw std::runtime_error("boom");
  });
  dh->DelayCall(0.5f, Note("later"));
  // Four frames would run the throwing entry again if the exception had left it in the queue.
  h.Frames(4);  // the engine logs the exception and the next frames run as usual
  EXPECT_EQ(journal, (Journal{"throws", "later"}));
}

TEST_F(DelayTest, AnEntryWithoutACallbackStaysUntilCancelled) {
  auto silent = dh->DelayCall(0.25f, nullptr);
  // Three frames take the delay from 0.25 to -0.5, the time in the log: an entry with nothing to
  // call keeps counting below zero.
  h.Frames(3);
  h.ClearLogs();
  dh->ShowDelayLog();
  ASSERT_EQ(h.Logs().size(), 1u);
  EXPECT_EQ(h.Logs()[0].message, "总长度:1延迟日志:   当前索引:0  前名:" + silent->name + "   时间:-0.5");
  dh->RemoveDelay(silent);
  h.ClearLogs();
  dh->ShowDelayLog();
  EXPECT_EQ(h.Logs()[0].message, "总长度:0延迟日志:");
}

TEST_F(DelayTest, TheLogListsTheScaledQueueOnly) {
  auto a = dh->DelayCall(1.0f, Note("a"));
  auto b = dh->DelayCall(2.0f, Note("b"));
  dh->DelayCallUnScale(1.0f, Note("u"));
  // One frame takes 1.0 to 0.75 and 2.0 to 1.75; a length of 2, not 3, shows that the unscaled
  // entry is left out.
  h.Frames(1);
  h.ClearLogs();
  dh->ShowDelayLog();
  ASSERT_EQ(h.Logs().size(), 1u);
  EXPECT_EQ(h.Logs()[0].level, engine::LogLevel::Log);
  EXPECT_EQ(h.Logs()[0].message, "总长度:2延迟日志:   当前索引:0  前名:" + a->name + "   时间:0.75" +
                                     "   当前索引:1  前名:" + b->name + "   时间:1.75");
}

TEST_F(DelayTest, NamesAreRandomNumbersInTheQueuesRanges) {
  for (int i = 0; i < 50; ++i) {
    // std::stof throws on text that does not start with a number, so this also checks the form of
    // the name. The two ranges meet at 100.
    float scaled = std::stof(dh->DelayCall(1, nullptr)->name);
    float unscaled = std::stof(dh->DelayCallUnScale(1, nullptr)->name);
    EXPECT_TRUE(scaled >= 0 && scaled <= 100) << scaled;
    EXPECT_TRUE(unscaled >= 100 && unscaled <= 200) << unscaled;
  }
}

TEST_F(DelayTest, ADestroyedHandleLeavesTheFrameRegistry) {
  dh->DelayCall(0.25f, Note("never"));
  // The hub is a singleton that outlives the handle, so destruction itself has to take the handler
  // out of the registry.
  dh.reset();
  h.Frames(2);  // would call into the destroyed handle
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace proQuillo
