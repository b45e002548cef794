// Resource archives as the update stage downloads them: opened and checked, then every
// template and picture in them loaded; broken bytes fail with a reason.
#include "engine/assets/archive.h"
#include "engine/assets/archive_texture.h"
#include "engine/core/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Engine* eng = new engine::Engine();
  engine::ArchiveRef archive =
      engine::Archive::FromBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz archive");
  if (!archive) return 0;
  (void)archive->LoadMain(eng->GetTemplates());
  for (const std::string& path : archive->EntryPaths()) {
    (void)archive->LoadObject(eng->GetTemplates(), path);
    (void)engine::LoadArchiveTexture(*archive, path);
  }
  eng->GetTemplates().Clear();
  return 0;
}
