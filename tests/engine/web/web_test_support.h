#pragma once
// Shared pieces of the web tests: a harness with a web server, and frame pumping that
// gives loopback servers real time to answer.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/web/web.h"
#include "harness.h"

namespace quillo::test {

class WebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = engine::WebServer::Settings();
    web_ = &h.Engine().AddServer<engine::WebServer>();
  }
  void TearDown() override { engine::WebServer::SetSettings(saved_); }

  // Frames until the condition holds or the wall-clock limit passes; false on time-out.
  bool FramesUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return h.FramesUntil(condition, limit);
  }
  bool Finish(const engine::WebRequestRef& r) { return FramesUntil([&] { return r->IsDone(); }); }

  engine::WebRequestRef Sent(engine::WebRequestRef r) {
    EXPECT_TRUE(r->Send());
    return r;
  }

  Harness h;
  engine::WebServer* web_ = nullptr;
  engine::WebSettings saved_;
};

}  // namespace quillo::test
