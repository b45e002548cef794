// Singleton<T>: one instance under a lock, Init once, Dispose runs UnInit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "game/data/singleton.h"

namespace proQuillo {
namespace {

// Slow to build, so that threads asking at once overlap inside the creation.
class Slow : public Singleton<Slow> {
 public:
  static inline std::atomic<int> built{0};
  static inline std::atomic<int> inits{0};
  int uninits = 0;
  Slow() {
    ++built;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

 protected:
  void Init() override { ++inits; }
  void UnInit() override { ++uninits; }
};

TEST(Singleton, ThreadsAskingAtOnceGetOneInstanceInitialisedOnce) {
  std::vector<std::thread> threads;
  std::vector<Slow*> seen(8, nullptr);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = &Slow::Instance(); });
  for (auto& t : threads) t.join();
  for (Slow* s : seen) EXPECT_EQ(s, seen[0]);
  EXPECT_EQ(Slow::built.load(), 1);
  EXPECT_EQ(Slow::inits.load(), 1);

  Slow::Instance().Dispose();
  EXPECT_EQ(Slow::Instance().uninits, 1);
  EXPECT_EQ(Slow::built.load(), 1);  // Dispose keeps the instance
}

class FailingInit : public Singleton<FailingInit> {
 public:
  static inline int inits = 0;

 protected:
  void Init() override {
    ++inits;
    throw std::runtime_error("init failed");
  }
  void UnInit() override {}
};

TEST(Singleton, AFailingInitReachesTheCallerAndReleasesTheLock) {
  EXPECT_THROW(FailingInit::Instance(), std::runtime_error);
  // The instance was stored before Init ran, so a second caller (on another thread, which
  // would wait forever on a lock left taken) gets it without a second Init.
  FailingInit* second = nullptr;
  std::thread([&second] { second = &FailingInit::Instance(); }).join();
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(FailingInit::inits, 1);
}

}  // namespace
}  // namespace proQuillo
