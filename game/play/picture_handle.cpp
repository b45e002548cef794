/*
 * Moves pictures between render targets, textures and files. Saving goes through CaptureTarget,
 * PNG encoding and WritePictureFile; names given by callers first pass PictureFile, which turns
 * them into a path or refuses them. The fixed House and Win names skip that check. Failures are
 * logged and come back as null, nullopt or false rather than as exceptions of this code's own.
 */
#include "game/play/picture_handle.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/app_paths.h"
#include "engine/core/log.h"

namespace proQuillo {
namespace fs = std::filesystem;

std::shared_ptr<engine::Texture> CaptureTarget(engine::RenderTexture& target) {
  engine::RenderTexture* before = engine::RenderTexture::GetActive();
  // ReadPixels is not told which target to read, so this one is made active for the copy and the
  // earlier one is put back afterwards.
  engine::RenderTexture::SetActive(&target);
  auto texture = std::make_shared<engine::Texture>(target.Width(), target.Height(), engine::Texture::Format::RGB24);
  engine::ReadPixels(*texture, 0, 0, target.Width(), target.Height(), 0, 0);
  texture->MarkDirty();
  engine::RenderTexture::SetActive(before);
  return texture;
}

std::optional<std::string> PictureFile(const std::string& name) {
  // Normalising works on the text alone, without touching the disk: "a/../b" becomes "b" and
  // passes, while "../b" keeps its ".." and is refused below.
  fs::path relative = fs::path(name).lexically_normal();
  // A NUL character is refused because system calls would end the path there.
  bool escapes = name.empty() || relative.empty() || relative.has_root_path() || name.find('\0') != std::string::npos;
  for (const auto& part : relative)
    if (part == "..") escapes = true;
  if (escapes) {
    engine::Log::Error("PictureHandle: picture name '" + name + "' leaves the data folder");
    return std::nullopt;
  }
  return engine::AppPaths::Get().DataFolder() + "/" + name + ".jpg";
}

bool WritePictureFile(const std::string& file, const std::string& png) {
  // An existing file is emptied on opening. Folders are not created, so a name such as "a/b" needs
  // folder "a" to exist already.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  // Flushed before the test so that an error in writing buffered bytes shows up in the stream
  // state.
  out.flush();
  // Empty data means there was no picture to store, and counts as a failure although the stream
  // itself is fine.
  if (!out || png.empty()) {
    engine::Log::Error("PictureHandle: cannot write " + file);
    return false;
  }
  return true;
}

std::shared_ptr<engine::Texture> PictureHandle::SaveScreenshot(int index) {
  if (!m_refs.m_renGet) {
    engine::Log::Error("PictureHandle SaveScreenshot: no capture target");
    return nullptr;
  }
  auto texture = CaptureTarget(*m_refs.m_renGet);
  std::string file = engine::AppPaths::Get().DataFolder() + "/House" + std::to_string(index) + ".jpg";
  WritePictureFile(file, texture->EncodePng());
  engine::Log::Info("截屏了一张照片: " + file);
  return texture;
}

std::shared_ptr<engine::Texture> PictureHandle::SaveWinScreenshot() {
  if (!m_refs.m_renWin) {
    engine::Log::Error("PictureHandle SaveWinScreenshot: no capture target");
    return nullptr;
  }
  auto texture = CaptureTarget(*m_refs.m_renWin);
  WritePictureFile(engine::AppPaths::Get().DataFolder() + "/Win.jpg", texture->EncodePng());
  return texture;
}

void PictureHandle::SavePictrue(const engine::Texture& tex2D, const std::string& path) {
  std::optional<std::string> file = PictureFile(path);
  // PictureFile has already logged the refusal.
  if (!file) return;
  std::string png = tex2D.EncodePng();
  engine::Log::Info("路径：" + *file);
  WritePictureFile(*file, png);
}

void PictureHandle::SavePictrue(engine::RenderTexture& rt, const std::string& path) {
  // The temporary texture lives until the inner call returns, so passing it by reference is
  // enough.
  SavePictrue(*CaptureTarget(rt), path);
}

std::shared_ptr<engine::Texture> PictureHandle::ReadPictrue(const std::string& path, engine::Vec2 size) {
  std::optional<std::string> file = PictureFile(path);
  if (!file) return nullptr;
  std::error_code ec;
  // The error_code form reports trouble as false instead of throwing. A missing file is an
  // ordinary answer here and is not logged.
  if (!fs::is_regular_file(*file, ec)) return nullptr;
  std::ifstream in(*file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A stream that failed to open is neither good nor at its end, so that case is caught here too.
  if (!in.good() && !in.eof()) {
    engine::Log::Error("PictureHandle ReadPictrue: cannot read " + *file);
    return nullptr;
  }
  // The texture is made at the asked size and then takes the picture's own.
  auto texture = std::make_shared<engine::Texture>(std::max(0, static_cast<int>(size.x)), std::max(0, static_cast<int>(size.y)));
  if (!texture->LoadImage(bytes)) {
    engine::Log::Error("PictureHandle ReadPictrue: " + *file + " is not a picture");
    return nullptr;
  }
  return texture;
}

}  // namespace proQuillo
