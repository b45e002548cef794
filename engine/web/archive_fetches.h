#pragma once
// Archives fetched by URL and kept by name: each URL is fetched once, on a host component;
// every request made before the archive arrives is served when it does, later ones at once
// from the cache. A URL whose fetch failed, or whose bytes are no archive or have no main
// object, serves nobody, now or later. Both archive loaders of the game are built on it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/archive.h"
#include "engine/core/component.h"

namespace engine {

class ArchiveFetches {
 public:
  using Ready = std::function<void(const ArchiveRef&)>;

  // Serves ready with the archive called name (cached, or fetched from url on host).
  // failLine + url is logged when the bytes are no archive (one without a main object is
  // none: it does not open).
  void Request(Component* host, const std::string& name, const std::string& url, Ready ready,
               const std::string& failLine);
  // The URL's fetch has been started (it may have failed since).
  bool Started(const std::string& url) const;
  ArchiveRef Cached(const std::string& name) const;
  void Cache(const std::string& name, ArchiveRef archive) { archives_[name] = std::move(archive); }
  void Clear();
  // An archive's name from a path: the text after the last "/" (Effect/Star and Star are the
  // same archive), or the whole text.
  static std::string NameOf(const std::string& path);

  const std::map<std::string, ArchiveRef>& Archives() const { return archives_; }
  const std::vector<std::string>& StartedUrls() const { return started_; }

 private:
  std::map<std::string, ArchiveRef> archives_;        // by name; only archives with a main object
  std::vector<std::string> started_;                  // URLs whose fetch has started, never removed
  std::map<std::string, std::vector<Ready>> waiting_; // by URL, while its fetch runs
};

}  // namespace engine
