#pragma once
// UpdateAnswer: answers the update scene's screens for scripted runs (--update download or
// skip, and --autoplay): it presses the title screen's enter button, the start panel's
// button, then the offer's "Download" or "Start", each once it shows. With a scripted
// pointer it taps them as a player would; without one it clicks them. It lives across the
// change of scene and ends once the main scene is open.
//
// Headless runs count frames, not time: with holdFrames a frame does not end while the
// update's file work (digests, writes, flushes on the worker) is still running, and waits
// for the sockets of its fetches in flight, so `--headless --frames N` reaches the main
// scene after about the same frames on any disk and from a web server as from a folder.
#include <string>

#include "engine/core/component.h"
#include "engine/input/input.h"

namespace quillo {

class UpdateAnswer : public engine::Component {
 public:
  // download: true presses "Download" at the offer, false presses "Start".
  UpdateAnswer(bool download, engine::ScriptedPointer* pointer, bool holdFrames);
  bool Done() const { return done_; }

 protected:
  void OnCreate() override;
  void OnLateFrame() override;

 private:
  engine::Routine Answer();
  engine::SceneObject* Shown(const std::string& path) const;
  bool MainSceneOpen() const;
  void Press(engine::SceneObject& button);

  bool download_;
  engine::ScriptedPointer* pointer_;  // null: click without a pointer
  bool holdFrames_;                   // frames wait for the update's file work
  bool done_ = false;
};

// The object that carries it in the current scene, kept across scene loads.
UpdateAnswer* AnswerUpdateScreens(engine::Scene& scene, bool download, engine::ScriptedPointer* pointer,
                                  bool holdFrames);

}  // namespace quillo
