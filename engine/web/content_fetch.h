#pragma once
// Content fetches that routines wait on: a manifest's text, a file's bytes and a resource
// archive, as the update host and the main scene's entry component fetch them. Started on a component,
// they end with it (no callback then).
//
//   component->StartRoutine(engine::FetchText(component, url, [](std::string text) { ... }));
#include <functional>
#include <optional>
#include <string>

#include "engine/assets/archive.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/web/web_request.h"

namespace engine {

// The text of url without its first three bytes (the manifests' byte-order mark, dropped
// unread). "Error" when nothing answered or the body is shorter than the mark; the status
// code is not looked at, so an error page with a body arrives as text.
Routine FetchText(Component* owner, std::string url, std::function<void(std::string)> callback);
// The bytes of url, or none (with the fetch's error text logged) when it failed, also on an
// error status.
Routine FetchBytes(Component* owner, std::string url, std::function<void(std::optional<std::string>)> callback);
// The bytes of url handed to sink as they arrive (see WebRequest::SetBodySink); then
// callback(true) once all of them went there, or callback(false) with the fetch's error
// logged when it failed (also on an error status, whose body the sink never sees).
Routine FetchToSink(Component* owner, std::string url, WebBodySink sink, std::function<void(bool)> callback);
// An archive made from the bytes of url, when wanted() still answers true as they arrive
// (else no callback): the archive, or null when the fetch failed or the bytes are no
// archive, with failLine + url logged first.
Routine FetchArchive(Component* owner, std::string url, std::function<bool()> wanted, std::string failLine,
                     std::function<void(ArchiveRef)> callback);

}  // namespace engine
