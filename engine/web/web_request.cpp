/*
 * Builds requests and passes them to the current WebServer, which does the transfer. The factories
 * fill in method, headers and body; Send then hands over a shared reference, and Wait lets a
 * routine sleep until done_ is set.
 */
#include "engine/web/web_request.h"

#include "engine/core/log.h"
#include "engine/web/web_server.h"

namespace engine {

std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 127. A space (0x20) becomes
  // "%20", and the UTF-8 bytes C3 A9 become "%C3%A9".
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

WebRequest::WebRequest(WebMethod method, std::string url) : method_(method), url_(std::move(url)) {}

WebRequestRef WebRequest::Get(std::string url) { return std::make_shared<WebRequest>(WebMethod::Get, std::move(url)); }

WebRequestRef WebRequest::Post(std::string url, std::string body, std::string contentType) {
  auto r = std::make_shared<WebRequest>(WebMethod::Post, std::move(url));
  r->SetBody(std::move(body));
  if (!contentType.empty()) r->SetHeader("Content-Type", std::move(contentType));
  return r;
}

WebRequestRef WebRequest::PostForm(std::string url, const WebForm& form) {
  std::string body;
  for (const auto& [name, value] : form) {
    // Every field adds at least "=", so an empty body means the first field, even when names are
    // empty. The fields "a b" = "1" and "x" = "&" give "a%20b=1&x=%26".
    if (!body.empty()) body += '&';
    body += PercentEncode(name) + "=" + PercentEncode(value);
  }
  return Post(std::move(url), std::move(body), "application/x-www-form-urlencoded");
}

WebRequestRef WebRequest::GetImage(std::string url) {
  auto r = Get(std::move(url));
  r->SetDecodeImage(true);
  return r;
}

void WebRequest::SetHeader(std::string name, std::string value) {
  // A name already present, matched exactly, keeps its place and gets the new value.
  for (auto& h : headers_) {
    if (h.first == name) {
      h.second = std::move(value);
      return;
    }
  }
  headers_.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetOwner(Ref<Component> owner) {
  owner_ = owner;
  // Remembers that an owner was given, so that OwnerGone() can tell a destroyed owner from none at
  // all. A null ref leaves the request unowned.
  hasOwner_ = static_cast<bool>(owner);
}

bool WebRequest::Send() {
  if (sent_) return false;
  WebServer* server = WebServer::Current();
  if (!server) {
    // Marked done as well as failed, so a routine in Wait() resumes instead of waiting forever.
    // The result is true because the request now counts as sent.
    sent_ = done_ = connectionError_ = true;
    error_ = "No web server in this engine";
    Log::Error("Web request to " + url_ + " not sent: the engine has no web server");
    return true;
  }
  // The server shares ownership during the transfer, which needs an object held by a shared_ptr.
  // Otherwise nothing is marked as sent.
  WebRequestRef self = weak_from_this().lock();
  if (!self) {
    Log::Error("Web request to " + url_ + " not sent: it must be made with std::make_shared");
    return false;
  }
  return server->Send(self);
}

void WebRequest::Abort() {
  if (server_) server_->Abort(*this);
}

RoutineWait WebRequest::Wait() const {
  // The wait shares the request so that it outlives a caller that dropped its handle.
  std::shared_ptr<const WebRequest> self = weak_from_this().lock();
  // Without shared ownership the wait holds a plain this, so the request must then outlive it.
  if (!self) return RoutineWait{[this] { return done_; }};
  return RoutineWait{[self] { return self->done_; }};
}

}  // namespace engine
