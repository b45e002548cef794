#include <atomic>
#include <map>

#include <sndfile.h>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_nextClipId{1};

struct ClipCache {
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> byPath;  // null: known missing
};
ClipCache& Cache() {
  static ClipCache cache;
  return cache;
}

std::filesystem::path ResourcesFolder() {
  Engine* e = Engine::Current();
  std::filesystem::path root = e ? e->GetTemplates().ContentRoot() : std::filesystem::path("content");
  return root / "Resources";
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
  SF_INFO info{};
  SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
  if (!f) {
    Log::Error("AudioClip: cannot read " + file.string() + ": " + sf_strerror(nullptr));
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = file.stem().string();
  clip->channels_ = info.channels;
  clip->sampleRate_ = info.samplerate;
  clip->samples_.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_count_t read = sf_readf_short(f, clip->samples_.data(), info.frames);
  sf_close(f);
  clip->frames_ = read;
  clip->samples_.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
  clip->id_ = g_nextClipId++;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
  auto& cache = Cache().byPath;
  std::filesystem::path base = ResourcesFolder() / std::string(resourcePath);
  std::string key = base.string();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  bool found = false;
  for (const char* ext : {".wav", ".ogg"}) {
    std::filesystem::path file = base;
    file += ext;
    if (!std::filesystem::exists(file)) continue;
    found = true;
    clip = LoadFile(file);
    break;
  }
  if (!found) Log::Warning("AudioClip: no sound clip at Resources/" + std::string(resourcePath) + " (.wav or .ogg)");
  cache[key] = clip;
  return clip;
}

void AudioClip::ClearCache() { Cache().byPath.clear(); }

}  // namespace engine
