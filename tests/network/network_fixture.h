#pragma once
// The online clients on a headless engine with a web server, a settings store in the
// harness's data folder and a NetMono in the scene, talking to a scripted loopback server
// whose answers each test sets per path.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/settings_store.h"
#include "engine/web/loopback_server.h"
#include "engine/web/web.h"
#include "harness.h"
#include "network/network.h"

namespace quillo::test {

// Answers any GET or POST by its path with what the test set; records every request.
class ScriptedServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
  };
  struct Seen {
    std::string method, path, body, contentType;
    std::multimap<std::string, std::string> params;
  };

  ScriptedServer() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      if (req.path == "/stall") server_.Hold();
      std::lock_guard lock(mutex_);
      seen_.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type"),
                       {req.params.begin(), req.params.end()}});
      auto it = answers_.find(req.path);
      Answer a = it == answers_.end() ? Answer{404, "no answer set"} : it->second;
      res.status = a.status;
      res.set_content(a.body, "application/json");
    };
    server_.Routes().Get(".*", handle);
    server_.Routes().Post(".*", handle);
    server_.Start();
  }

  void Set(const std::string& path, std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    answers_[path] = {status, std::move(body)};
  }
  std::vector<Seen> Requests() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  size_t Count() {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }
  std::string Url(const std::string& path = "") const { return server_.Url(path); }
  void Release() { server_.Release(); }

 private:
  LoopbackServer server_;
  std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::vector<Seen> seen_;
};

class NetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::SettingsStore::Get().Open((h.DataDir() / "settings.db").string()));
    h.Engine().AddServer<engine::WebServer>();
    limits_ = Network::NetMono::Limits();
    ResetClients();
    mono = MakeMono();
  }
  void TearDown() override {
    server.Release();
    Network::NetMono::Limits() = limits_;
    ResetClients();
    engine::SettingsStore::Get().Close();
  }

  static void ResetClients() {
    Network::RankingsSingleton::Instance().Reset();
    Network::WeChatSingleton::Instance().Reset();
  }
  Network::NetMono* MakeMono() { return h.Scene().CreateObject("Net")->AddComponent<Network::NetMono>(); }
  bool Until(const std::function<bool()>& condition) { return h.FramesUntil(condition); }
  // Frames for a while, for checks that something does NOT happen.
  void Settle() { h.FramesUntil([] { return false; }, std::chrono::milliseconds(150)); }

  Harness h;
  ScriptedServer server;
  Network::NetMono* mono = nullptr;

 private:
  Network::NetLimits limits_;
};

}  // namespace quillo::test
