/*
 * Coroutines that send a GET, wait for it and pass the outcome to a callback. FetchText,
 * FetchBytes and FetchToSink send through SendOwned, and FetchArchive builds on FetchBytes.
 * Parameters are taken by value because the routine runs on after the caller's own variables are
 * gone.
 */
#include "engine/web/content_fetch.h"

#include "engine/core/log.h"
#include "engine/web/web_request.h"

namespace engine {

namespace {
WebRequestRef SendOwned(Component* owner, const std::string& url, WebBodySink sink = nullptr) {
  auto request = WebRequest::Get(url);
  // Owner and sink must be in place before Send hands the request to the server.
  request->SetOwner(Ref<Component>(owner));
  if (sink) request->SetBodySink(std::move(sink));
  request->Send();
  return request;
}
}  // namespace

Routine FetchText(Component* owner, std::string url, std::function<void(std::string)> callback) {
  WebRequestRef request = SendOwned(owner, url);
  co_await request->Wait();
  if (request->IsConnectionError()) {
    Log::Info(request->Error());
    if (callback) callback("Error");
    co_return;
  }
  if (!callback) co_return;
  const std::string& body = request->Body();
  // A body shorter than the mark holds no text: read like an empty one.
  if (body.size() < 3) co_return callback("Error");
  // A six-byte body, the three-byte mark and then "1.2", arrives as "1.2". A body of exactly three
  // bytes gives an empty text, not "Error".
  callback(body.substr(3));
}

Routine FetchBytes(Component* owner, std::string url, std::function<void(std::optional<std::string>)> callback) {
  WebRequestRef request = SendOwned(owner, url);
  co_await request->Wait();
  if (!request->Error().empty()) {
    Log::Info(request->Error());
    if (callback) callback(std::nullopt);
    co_return;
  }
  // The body is moved out, not copied, so the request must not be read for it afterwards.
  if (callback) callback(request->TakeBody());
}

Routine FetchToSink(Component* owner, std::string url, WebBodySink sink, std::function<void(bool)> callback) {
  WebRequestRef request = SendOwned(owner, url, std::move(sink));
  co_await request->Wait();
  if (!request->Error().empty()) Log::Info(request->Error());
  if (callback) callback(request->Error().empty());
}

Routine FetchArchive(Component* owner, std::string url, std::function<bool()> wanted, std::string failLine,
                     std::function<void(ArchiveRef)> callback) {
  std::optional<std::string> bytes;
  // The lambda writes into this coroutine's own frame, which stays alive while it waits for the
  // inner routine. bytes stays empty if the fetch failed.
  co_await FetchBytes(owner, url, [&bytes](std::optional<std::string> b) { bytes = std::move(b); });
  // Asked only after the wait, as the answer can change meanwhile. An empty wanted counts as no,
  // and then nothing is parsed or logged.
  if (!callback || !wanted || !wanted()) co_return;
  ArchiveRef archive = bytes ? Archive::FromBytes(std::move(*bytes), url) : nullptr;
  if (!archive) Log::Info(failLine + url);
  callback(archive);
}

}  // namespace engine
