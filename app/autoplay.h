#pragma once
// Autoplay: the game plays itself through its real panels and input. It presses begin in
// the lobby, pulls and releases the saw with a scripted pointer using each map's checked
// throw (content/Levels/layouts.json, the throw quillo-levels --check proves), holds the long
// press where the throw has one, then presses the success panel's go button or the failure
// panel's again button. Every fifth win takes the double payout and a level failed twice in
// a row is skipped, both through rewarded videos watched to the end; the bot waits for the
// host's screens (videos, interstitials) to close before it presses on. One line a level, a
// summary at the end; the run fails on any error logged, or when a screen does not come
// within its time.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/input/input.h"

namespace quillo {

struct AutoplayThrow {
  engine::Vec2 pull;               // where the saw is dragged to, world units from its rest
  std::optional<float> longPress;  // seconds after the release to hold a long press
};

// The checked throw of every map (1-based map numbers); empty with a message when the file
// is missing or broken.
std::map<int, AutoplayThrow> ReadAutoplayThrows(const std::filesystem::path& layouts, std::string& error);

class Autoplay : public engine::Component {
 public:
  Autoplay(int levels, std::map<int, AutoplayThrow> throws, engine::ScriptedPointer* pointer);
  // After the run: 0 when every level was played without an error logged.
  int ExitCode() const { return failed_ || errors_ > 0 || !finished_ ? 1 : 0; }
  // All the levels asked for were played (false too when the run stopped first).
  bool Finished() const { return finished_; }
  bool Failed() const { return failed_; }
  int Played() const { return played_; }
  int Levels() const { return levels_; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Routine Play();
  engine::Routine Throw(int map);
  bool Tap(const std::string& path);
  bool Fail(const std::string& why);

  int levels_;
  std::map<int, AutoplayThrow> throws_;
  engine::ScriptedPointer* pointer_;
  int subscription_ = 0;
  int errors_ = 0;
  int played_ = 0;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace quillo
