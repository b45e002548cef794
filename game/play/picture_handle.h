#pragma once
// PictureHandle: captures render targets into picture files in the writable data folder
// (D below) and reads them back. Every file holds PNG bytes whatever its name says; captures
// are 24-bit RGB at the target's full size.
//   D/House<index>.jpg  SaveScreenshot (the entry component's m_renGet)
//   D/Win.jpg           SaveWinScreenshot (m_renWin)
//   D/<name>.jpg        SavePictrue, ReadPictrue
// A name from outside is a relative path that must stay inside D: an empty, absolute or
// ".."-climbing name is refused with a log line.
#include <memory>
#include <optional>
#include <string>

#include "engine/math/math.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "game/play/main_mono_refs.h"

namespace proQuillo {

class MainMono;

// Reads the whole target into a new 24-bit RGB texture, leaving the active target as it was.
std::shared_ptr<engine::Texture> CaptureTarget(engine::RenderTexture& target);
// D + "/" + name + ".jpg" when name stays inside D; nullopt (logged) otherwise.
std::optional<std::string> PictureFile(const std::string& name);
// Writes PNG bytes to file; false with a log line when it cannot.
bool WritePictureFile(const std::string& file, const std::string& png);

class PictureHandle {
 public:
  void SetCom(MainMono* com, const MainMonoRefs& refs) {
    Com = com;
    m_refs = refs;
  }
  void RemoveAtAll() {}

  // Logs "截屏了一张照片: <file>". Null, logged, when the target is missing.
  std::shared_ptr<engine::Texture> SaveScreenshot(int index);
  std::shared_ptr<engine::Texture> SaveWinScreenshot();
  // Logs "路径：<file>" and writes it.
  void SavePictrue(const engine::Texture& tex2D, const std::string& path);
  void SavePictrue(engine::RenderTexture& rt, const std::string& path);
  // The picture D/<path>.jpg at its own size; null when there is none or it is no picture.
  std::shared_ptr<engine::Texture> ReadPictrue(const std::string& path, engine::Vec2 size);

  MainMono* Com = nullptr;  // the scene entry component

 private:
  MainMonoRefs m_refs;
};

}  // namespace proQuillo
