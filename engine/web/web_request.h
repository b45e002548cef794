#pragma once
// One web request: what to send, and what came back. Built by the factory functions, sent
// through the engine's WebServer, read once IsDone() answers true.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class WebServer;
class WebRequest;
using WebRequestRef = std::shared_ptr<WebRequest>;

enum class WebMethod { Get, Post, Put, Delete, Head };

// Takes a successful answer's body piece by piece as it arrives; false refuses the rest.
using WebBodySink = std::function<bool(std::string_view bytes)>;

// Form fields in the order they are sent.
using WebForm = std::vector<std::pair<std::string, std::string>>;

// A text percent-encoded for a query value or a form field (every byte but A-Z a-z 0-9 - . _ ~).
std::string PercentEncode(const std::string& text);

// Decoded pixels, rows top to bottom, 4 bytes a pixel.
struct WebImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  // Made through std::make_shared (the factories do): the server shares ownership in flight.
  WebRequest(WebMethod method, std::string url);

  static WebRequestRef Get(std::string url);
  // A raw body; contentType may be empty (no Content-Type header is added then).
  static WebRequestRef Post(std::string url, std::string body, std::string contentType);
  // application/x-www-form-urlencoded, names and values percent-encoded.
  static WebRequestRef PostForm(std::string url, const WebForm& form);
  // A GET whose body is decoded as an image (PNG, JPEG, ...) once it arrives.
  static WebRequestRef GetImage(std::string url);

  // Before sending.
  void SetHeader(std::string name, std::string value);
  void SetBody(std::string bytes) { body_ = std::move(bytes); }
  void SetDecodeImage(bool decode) { decodeImage_ = decode; }
  // Bounds for this request alone: an answer longer than maxAnswerBytes, or a whole
  // exchange longer than seconds, ends it as a connection-level failure (0: no bound).
  void SetLimits(size_t maxAnswerBytes, float seconds) {
    maxAnswerBytes_ = maxAnswerBytes;
    totalSeconds_ = seconds;
  }
  // The body of a successful answer (status below 400, or a local file) goes to sink, in
  // order, on the main thread in the frames it arrives, instead of into Body(): a large
  // download is written as it comes. An error status's body is kept in Body() as usual.
  // The sink refusing a piece ends the request as a connection-level failure; a request
  // that fails after some pieces has given them to the sink, and its outcome says so.
  // The sink runs inside the server's poll: it must not send or abort requests.
  void SetBodySink(WebBodySink sink) { sink_ = std::move(sink); }
  // Ties the request to a component: once it is destroyed the request ends, uncalled.
  void SetOwner(Ref<Component> owner);
  // Called on the main thread in the frame the request completes (not when it is cancelled).
  void OnDone(std::function<void(WebRequest&)> callback) { onDone_ = std::move(callback); }

  // Sends through the current engine's WebServer; fails at once (connection error) when it
  // has none. Returns false when the request was already sent.
  bool Send();
  // Stops a request in flight; it ends as cancelled, uncalled.
  void Abort();
  // For routines: `co_await request->Wait();` resumes once the request is done.
  RoutineWait Wait() const;

  const std::string& Url() const { return url_; }
  WebMethod Method() const { return method_; }
  const std::vector<std::pair<std::string, std::string>>& Headers() const { return headers_; }
  const std::string& RequestBody() const { return body_; }
  bool DecodesImage() const { return decodeImage_; }
  size_t MaxAnswerBytes() const { return maxAnswerBytes_; }

  bool IsSent() const { return sent_; }
  bool IsDone() const { return done_; }
  // No answer at all: refused, unreachable, time-out, certificate, missing file.
  bool IsConnectionError() const { return connectionError_; }
  // An answer whose status is 400 or above (the body is kept).
  bool IsHttpError() const { return statusCode_ >= 400; }
  // Ended by Abort or by the owner's destruction.
  bool IsCancelled() const { return cancelled_; }
  // The HTTP status; 200 for a local file that was read; 0 when nothing answered.
  long StatusCode() const { return statusCode_; }
  // Empty when the request succeeded; otherwise what went wrong ("HTTP/1.1 404 Not Found").
  const std::string& Error() const { return error_; }
  // The response body, bytes as received (also for error statuses).
  const std::string& Body() const { return response_; }
  std::string_view Text() const { return response_; }
  // Moves the body out (the request's body is empty afterwards): large downloads are handed
  // on without a copy.
  std::string TakeBody() { return std::move(response_); }
  std::vector<uint8_t> Bytes() const { return {response_.begin(), response_.end()}; }
  // The decoded image of an image fetch that succeeded.
  const std::optional<WebImage>& Image() const { return image_; }

 private:
  friend class WebServer;
  bool OwnerGone() const { return hasOwner_ && !owner_; }

  // What to send.
  WebMethod method_;
  std::string url_;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::string body_;
  bool decodeImage_ = false;
  size_t maxAnswerBytes_ = 0;  // 0: any size
  float totalSeconds_ = 0;     // 0: no bound beyond the server's own time-outs
  WebBodySink sink_;
  Ref<Component> owner_;
  bool hasOwner_ = false;   // an owner was given (a null owner then means destroyed)
  std::function<void(WebRequest&)> onDone_;

  // What came back.
  WebServer* server_ = nullptr;  // while in flight
  bool sent_ = false;
  bool done_ = false;
  bool connectionError_ = false;
  bool cancelled_ = false;
  long statusCode_ = 0;
  std::string error_;
  std::string response_;
  std::optional<WebImage> image_;
};

// Largest encoded image, side and pixel count DecodeImage takes: a few bytes can claim a
// picture of gigabytes, so the header is checked before any pixel is decoded.
inline constexpr size_t kMaxImageBytes = size_t(32) << 20;
inline constexpr int kMaxImageSide = 8192;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t(4096) * 4096;

// Pixels of an encoded image (PNG or JPEG); nullopt, with the reason in *error, when the
// bytes are not one or it is larger than the limits above.
std::optional<WebImage> DecodeImage(std::string_view bytes, std::string* error = nullptr);

}  // namespace engine
