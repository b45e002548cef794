/*
 * Decodes sound files into 16-bit samples with libsndfile and keeps the clips found by resource
 * path. Load looks in the cache for the current content root, and on a miss tries the file
 * extensions and calls LoadFile, which itself caches nothing. The cache has no lock, while clip
 * ids come from an atomic counter.
 */
#include <atomic>
#include <map>

#include "engine/audio/audio.h"
#include "engine/audio/audio_libraries.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// Starts at 1, so a loaded clip never has the default id 0.
std::atomic<uint64_t> g_nextClipId{1};

// By content folder, then by resource path: a clip played again builds no path (a sound is
// played on every pop).
struct ClipCache {
  using ByPath = std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>;  // null: known missing
  // The std::less<> comparator allows lookups by string_view without building a string.
  std::map<std::string, ByPath, std::less<>> byRoot;
};
ClipCache& Cache() {
  static ClipCache cache;
  return cache;
}

// With no current engine, falls back to "content" relative to the working directory.
const std::filesystem::path& ContentRoot() {
  static const std::filesystem::path fallback("content");
  Engine* e = Engine::Current();
  return e ? e->GetTemplates().ContentRoot() : fallback;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
  const audio_detail::SndfileLibrary* sf = audio_detail::LoadSndfile();
  if (!sf) {
    Log::Error("AudioClip: cannot read " + file.string() + " without libsndfile");
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* f = sf->sf_open(file.string().c_str(), SFM_READ, &info);
  if (!f) {
    // There is no handle after a failed open, so the null argument asks for the library's last
    // open error.
    Log::Error("AudioClip: cannot read " + file.string() + ": " + sf->sf_strerror(nullptr));
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = file.stem().string();
  clip->channels_ = info.channels;
  clip->sampleRate_ = info.samplerate;
  clip->samples_.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_count_t read = sf->sf_readf_short(f, clip->samples_.data(), info.frames);
  sf->sf_close(f);
  clip->frames_ = read;
  // Fewer frames may be decoded than the header promised, so the tail is cut: 1000 stereo frames
  // read leave 2000 samples.
  clip->samples_.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
  clip->id_ = g_nextClipId++;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
  const std::filesystem::path& root = ContentRoot();
  auto& byRoot = Cache().byRoot;
  auto at = byRoot.find(root.native());
  if (at == byRoot.end()) at = byRoot.emplace(root.native(), ClipCache::ByPath{}).first;
  ClipCache::ByPath& cache = at->second;
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  std::filesystem::path base = root / "Resources" / std::string(resourcePath);
  std::shared_ptr<AudioClip> clip;
  bool found = false;
  for (const char* ext : {".wav", ".ogg"}) {
    std::filesystem::path file = base;
    // Appends to the name instead of replacing an extension, so "v1.2" becomes "v1.2.wav".
    file += ext;
    if (!std::filesystem::exists(file)) continue;
    found = true;
    clip = LoadFile(file);
    // The first existing file decides: a .wav that fails to decode is not followed by a try at the
    // .ogg.
    break;
  }
  if (!found) Log::Warning("AudioClip: no sound clip at Resources/" + std::string(resourcePath) + " (.wav or .ogg)");
  // Null is stored too, so a missing or unreadable clip is not looked for or logged again until
  // ClearCache.
  cache.emplace(std::string(resourcePath), clip);
  return clip;
}

// Clips still held elsewhere live on; a later Load makes a new clip with a new id.
void AudioClip::ClearCache() { Cache().byRoot.clear(); }

}  // namespace engine
