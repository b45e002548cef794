/*
 * Keeps fetched archives by name and joins requests for a URL that is already being fetched.
 * Request answers from the cache, queues behind a running fetch, or starts one through
 * FetchArchive on the host. The fetch's callbacks hold a plain this, so the object must outlive
 * the routines it starts.
 */
#include "engine/web/archive_fetches.h"

#include <algorithm>

#include "engine/web/content_fetch.h"

namespace engine {

bool ArchiveFetches::Started(const std::string& url) const {
  return std::find(started_.begin(), started_.end(), url) != started_.end();
}

ArchiveRef ArchiveFetches::Cached(const std::string& name) const {
  auto it = archives_.find(name);
  return it == archives_.end() ? nullptr : it->second;
}

std::string ArchiveFetches::NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ArchiveFetches::Clear() {
  archives_.clear();
  started_.clear();
  waiting_.clear();
}

void ArchiveFetches::Request(Component* host, const std::string& name, const std::string& url, Ready ready,
                             const std::string& failLine) {
  if (ArchiveRef archive = Cached(name)) return ready(archive);
  if (Started(url)) {
    // On its way: served when it arrives. A fetch that failed keeps no waiting list.
    if (auto it = waiting_.find(url); it != waiting_.end()) it->second.push_back(std::move(ready));
    return;
  }
  // Leaves before the URL is marked as started, so a later request with a host can still fetch it.
  if (!host) return;
  started_.push_back(url);
  waiting_[url].push_back(std::move(ready));
  host->StartRoutine(FetchArchive(
      host, url, [this, url] { return Started(url); }, failLine,
      [this, name, url](ArchiveRef archive) {
        // The list is taken out and erased first, whatever the outcome. The archive is cached
        // before anyone is served, so a callback that requests the same name gets it at once.
        std::vector<Ready> requests = std::move(waiting_[url]);
        waiting_.erase(url);
        if (!archive || archive->MainPath().empty()) return;
        archives_[name] = archive;
        for (const Ready& r : requests) r(archive);
      }));
}

}  // namespace engine
