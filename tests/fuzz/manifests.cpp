// The update stage's manifests as a content server or a damaged data folder hands them over:
// read or refused; what is read is written back, read again and compared with itself.
#include <string>

#include "hotfix/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)Hotfix::ReadVersionManifest(text);
  if (auto entries = Hotfix::ReadResManifest(text)) {
    for (const Hotfix::HotfixResData& e : *entries) (void)Hotfix::IsSafeArchiveName(e.Name);
    (void)Hotfix::ChangedEntries(*entries, *entries);
    if (auto again = Hotfix::ReadResManifest(Hotfix::WriteResManifest(*entries, true)))
      if (again->size() != entries->size()) __builtin_trap();
  }
  return 0;
}
