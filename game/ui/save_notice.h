#pragma once
// SaveNotice: a line at the top of the screen while the settings store cannot save (a full
// disk, a read-only or locked save file). It shows the store's notice above every panel and
// goes away once the store saves again. Start-up puts it on the panel canvas's "Tips" layer.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace proQuillo {

class SaveNotice : public engine::Component {
 public:
  // What the player reads first; the store's own sentence follows on the next line.
  static constexpr const char* kTitle = "进度暂时无法保存";

  // The layer the line is drawn on.
  void SetLayer(engine::Transform* layer) { m_tranLayer = layer; }
  // The text shown; empty while hidden.
  std::string ShownText() const;

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void Show(const std::string& notice);

  engine::Ref<engine::Transform> m_tranLayer;
  engine::Ref<engine::Text> m_txtNotice;
  // Set by the store's listener (on the thread that wrote), read in the frame.
  std::shared_ptr<std::atomic<bool>> m_changed = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace proQuillo
