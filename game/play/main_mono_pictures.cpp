/*
 * Loads pictures and puts them in a widget or hands them to a callback. Files in the data folder
 * take the same path as downloads, as web requests on a file URL, while packaged house pictures
 * are loaded directly without a routine. The Read methods that need a request only start a routine
 * on the host and return. Routines therefore own copies of their strings and hold widgets through
 * Ref, since either could be gone by the time the request completes.
 */
#include "game/play/main_mono_pictures.h"

#include <algorithm>

#include "engine/core/app_paths.h"
#include "engine/core/log.h"

namespace proQuillo {

std::shared_ptr<engine::Texture> ToTexture(const engine::WebImage& image) {
  auto texture = std::make_shared<engine::Texture>(0, 0);
  // The texture takes its size from the image here; refused pixels give null, which callers have
  // to expect.
  if (!texture->SetPixels(image.width, image.height, image.rgba)) return nullptr;
  return texture;
}

std::string DataFileUrl(const std::string& file) { return "file:///" + engine::AppPaths::Get().DataFolder() + "/" + file; }

void MainMonoPictures::ReadPictrue(engine::Component& host, int index, engine::RawImage* raw) {
  // A missing packaged picture falls through as well: index 5 without a packaged house5 is fetched
  // as House5.jpg.
  if (GetHouseDefault(index, raw)) return;
  host.StartRoutine(LoadImage(DataFileUrl("House" + std::to_string(index) + ".jpg"), engine::Ref<engine::RawImage>(raw)));
}

bool MainMonoPictures::GetHouseDefault(int index, engine::RawImage* raw) {
  if (index > kLastHousePicture) return false;
  std::shared_ptr<engine::Texture> texture = engine::Texture::LoadResource("LobbyPicture/house" + std::to_string(index));
  // Assigned even when null, so a missing picture clears the widget rather than leaving the
  // previous house on show.
  if (raw) raw->texture = texture;
  return texture != nullptr;
}

void MainMonoPictures::ReadWinPictrue(engine::Component& host, engine::RawImage* raw) {
  host.StartRoutine(LoadImage(DataFileUrl("Win.jpg"), engine::Ref<engine::RawImage>(raw)));
}

void MainMonoPictures::ReadNetImage(engine::Component& host, const std::string& pathf,
                                    std::function<void(std::shared_ptr<engine::Texture>)> callback) {
  host.StartRoutine(LoadImage(pathf, std::move(callback)));
}

void MainMonoPictures::ReadNetImage2(engine::Component& host, const std::string& pathf, engine::Vec2 size,
                                     engine::RawImage* raw) {
  host.StartRoutine(GetText(pathf, size, engine::Ref<engine::RawImage>(raw)));
}

engine::Routine MainMonoPictures::LoadImage(std::string path, engine::Ref<engine::RawImage> raw) {
  bool hadRaw = static_cast<bool>(raw);
  engine::WebRequestRef request = engine::WebRequest::GetImage(path);
  request->Send();
  co_await request->Wait();
  bool fetched = request->IsDone() && !request->IsConnectionError() && !request->IsHttpError() && request->Image();
  if (hadRaw && raw) {
    if (fetched) {
      raw->texture = ToTexture(*request->Image());
    } else {
      raw->texture = engine::Texture::LoadResource(kFallbackPicture);
    }
  }
}

engine::Routine MainMonoPictures::LoadImage(std::string pathf, std::function<void(std::shared_ptr<engine::Texture>)> callback) {
  engine::WebRequestRef request = engine::WebRequest::GetImage(pathf);
  request->Send();
  co_await request->Wait();
  // On failure the callback is not called at all, so a caller cannot rely on it to learn that the
  // request has ended.
  if (request->IsConnectionError() || request->IsHttpError() || !request->Image()) co_return;
  std::shared_ptr<engine::Texture> texture = ToTexture(*request->Image());
  if (texture && callback) callback(texture);
}

engine::Routine MainMonoPictures::GetText(std::string pathf, engine::Vec2 size, engine::Ref<engine::RawImage> raw) {
  engine::WebRequestRef request = engine::WebRequest::Get(pathf);
  request->Send();
  co_await request->Wait();
  if (request->IsConnectionError() || request->IsHttpError()) {
    engine::Log::Error(request->Error());
    co_return;
  }
  // Fractions are cut and negative sizes become 0: (120.7, -3) gives 120 by 0.
  auto texture = std::make_shared<engine::Texture>(std::max(0, static_cast<int>(size.x)), std::max(0, static_cast<int>(size.y)));
  if (!texture->LoadImage(request->Body())) {
    engine::Log::Error("MainMono GetText: " + pathf + " is not a picture");
    co_return;
  }
  co_await engine::WaitSeconds{0.01f};
  // Checked only after the pause, because the widget can be destroyed during any wait.
  if (raw) raw->texture = texture;
  co_await engine::WaitSeconds{0.01f};
  // Unused resources: the engine frees a picture when its last user lets go of it.
}

}  // namespace proQuillo
