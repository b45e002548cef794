/*
 * Runs web requests over libcurl's multi interface, and local file reads beside them, all moved
 * forward by BeginFrame. Send puts a request in transfers_ or, for a local path or a failed start,
 * in files_. BeginFrame then drops requests whose owner is gone, reads the files, lets curl move
 * bytes through the Transfer callbacks, gathers what finished or stalled and hands that to
 * Complete. The callbacks take in bytes and leave flags, which CollectFinished turns into an error
 * or a status. An entry in transfers_ always has its easy handle in the multi handle, so the two
 * must be dropped together.
 */
#include "engine/web/web_server.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/web/curl_library.h"
#include "engine/web/local_file.h"

namespace engine {

namespace {

// Built on first use and handed out by reference. Values read at the time of use, such as
// stallSeconds and the answer limit, therefore change for requests already in flight, while those
// StartTransfer copies or gives to curl stay as they were.
WebSettings& SharedSettings() {
  static WebSettings settings;
  return settings;
}

// Most of a body reserved up front from its Content-Length.
constexpr size_t kBodyReserveBytes = size_t(1) << 20;

// libcurl's functions; only called once a multi handle exists, so the library is loaded.
const web_detail::CurlLibrary& Curl() { return *web_detail::LoadCurl(); }

long Milliseconds(float seconds) { return static_cast<long>(std::lround(std::max(0.0f, seconds) * 1000.0f)); }

const char* MethodName(WebMethod m) {
  switch (m) {
    case WebMethod::Get: return "GET";
    case WebMethod::Post: return "POST";
    case WebMethod::Put: return "PUT";
    case WebMethod::Delete: return "DELETE";
    case WebMethod::Head: return "HEAD";
  }
  // Reached only by a value outside the enum.
  return "GET";
}

}  // namespace

// The most bytes an answer to this request may have: the request's own bound when it set
// one below the shared limit.
static size_t AnswerLimit(const WebRequest& r) {
  const size_t shared = WebServer::Settings().maxBodyBytes;
  // A bound of 0 counts as unset. With a shared limit of 256 MiB, a bound of 1 MiB gives 1 MiB,
  // while 0 or 300 MiB gives 256 MiB.
  return r.MaxAnswerBytes() && r.MaxAnswerBytes() < shared ? r.MaxAnswerBytes() : shared;
}

static std::string Refused(const WebRequest& r) { return "The receiver of the body from " + r.Url() + " refused it"; }

// The curl side of one network request.
struct WebServer::Transfer {
  WebRequestRef request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  std::string statusLine;              // "HTTP/1.1 404 Not Found" of the last response
  Clock::time_point lastActivity;      // last byte sent or received (or the start)
  curl_off_t seenDown = 0, seenUp = 0; // progress at lastActivity
  bool driven = false;                 // curl worked on it in this frame's poll
  bool tooLarge = false;               // the body passed its limit (AnswerLimit)
  bool refused = false;                // the request's sink refused a piece
  bool sinking = false;                // this response's body goes to the sink
  size_t bodyBytes = 0;                // body bytes of this response taken so far
  bool paused = false;                 // waits for the next frame: this one took its bytes
  size_t* frameReceived = nullptr;     // the server's count of this frame's body bytes
  size_t frameBytes = 0;               // the bound on it (0: none)

  // The easy handle goes first, since curl may use the header list and errorText until it is
  // cleaned up. A handle that was added to the multi handle must be removed from it before this
  // runs.
  ~Transfer() {
    if (easy) Curl().easy_cleanup(easy);
    if (headers) Curl().slist_free_all(headers);
  }

  // Bodies grow as bytes arrive (or go to the request's sink); what a header claims is
  // reserved only up to a little, and a body past the limit ends the transfer.
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    WebRequest& r = *t->request;
    const size_t n = size * count;
    const size_t limit = AnswerLimit(r);
    // With a limit of 100 and 90 bytes taken, a piece of 10 passes and one of 11 ends the
    // transfer.
    if (n > limit - t->bodyBytes) return TooLarge(*t);
    // Tested before the piece is counted, so bytes that curl hands over again are counted once.
    // The bound can be passed by one piece: at 2,097,000 of 2,097,152 a piece of 16,384 is still
    // taken, and the next one pauses.
    if (t->frameBytes && *t->frameReceived >= t->frameBytes) {
      t->paused = true;
      return CURL_WRITEFUNC_PAUSE;  // curl keeps the bytes and hands them over again
    }
    *t->frameReceived += n;
    // On the first piece the headers are in, so status and length can be asked for. OnHeader sets
    // bodyBytes back to 0 at each status line, so the choice is made anew for every response.
    if (t->bodyBytes == 0) {
      long status = 0;
      Curl().easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      // An error page goes to response_ even when there is a sink, so the sink never gets the text
      // of a 404 as if it were the data asked for.
      t->sinking = r.sink_ && status < 400;
      curl_off_t length = -1;
      if (Curl().easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0) {
        // A claimed length over the limit ends the transfer before any of the body is stored. An
        // unknown length is -1 and skips this, leaving the running count above as the check.
        if (static_cast<std::uint64_t>(length) > limit) return TooLarge(*t);
        if (!t->sinking) r.response_.reserve(std::min(static_cast<size_t>(length), kBodyReserveBytes));
      }
    }
    t->bodyBytes += n;
    t->lastActivity = Clock::now();
    if (!t->sinking) {
      r.response_.append(data, n);
    } else if (!r.sink_(std::string_view(data, n))) {
      t->refused = true;
      return CURL_WRITEFUNC_ERROR;
    }
    return n;
  }

  // The return value makes curl end the transfer with a plain write error; the flag is what lets
  // CollectFinished tell this case from a refused piece.
  static size_t TooLarge(Transfer& t) {
    t.tooLarge = true;
    return CURL_WRITEFUNC_ERROR;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
      t->statusLine = line;
      t->request->response_.clear();  // a redirect's or 100-continue's body is not ours
      // Also makes OnBody treat the next piece as the first of a new response.
      t->bodyBytes = 0;
    }
    t->lastActivity = Clock::now();
    // Any other return value would make curl end the transfer.
    return size * count;
  }

  static int OnProgress(void* self, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto* t = static_cast<Transfer*>(self);
    // Set even when no byte moved: it tells CollectStalled that curl has taken the transfer up, so
    // its stall clock may run.
    t->driven = true;
    if (down != t->seenDown || up != t->seenUp) {
      t->seenDown = down;
      t->seenUp = up;
      t->lastActivity = Clock::now();
    }
    return 0;
  }
};

WebServer::WebServer() = default;

WebServer::~WebServer() {
  if (!multi_) return;  // nothing went over the network
  auto* multi = static_cast<CURLM*>(multi_);
  for (auto& t : transfers_) {
    Curl().multi_remove_handle(multi, t->easy);
    t->request->server_ = nullptr;
    t->request->cancelled_ = t->request->done_ = true;
  }
  for (auto& r : files_) {
    r->server_ = nullptr;
    r->cancelled_ = r->done_ = true;
  }
  // Frees the easy handles, which has to come after their removal above and before the multi
  // handle is cleaned up.
  transfers_.clear();
  Curl().multi_cleanup(multi);
}

WebServer* WebServer::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetServer<WebServer>() : nullptr;
}

void WebServer::SetSettings(WebSettings settings) { SharedSettings() = std::move(settings); }
const WebSettings& WebServer::Settings() { return SharedSettings(); }

bool WebServer::Send(const WebRequestRef& request) {
  if (!request || request->sent_) return false;
  // Set before anything can fail and not cleared here, so a request object can be sent once, even
  // if its start fails.
  request->sent_ = true;
  request->server_ = this;
  if (web_detail::LocalPath(request->url_)) {
    files_.push_back(request);
    return true;
  }
  // OpenMulti has to come first, since StartTransfer needs both the loaded library and multi_.
  // Either one leaves its reason in error_, and connectionError_ then makes ReadFiles pass the
  // request on without reading.
  if (!OpenMulti(*request) || !StartTransfer(request)) {
    // Nothing to poll: it still completes on the next frame, like every other request.
    request->connectionError_ = true;
    files_.push_back(request);
  }
  return true;
}

bool WebServer::OpenMulti(WebRequest& request) {
  if (!multi_) {
    std::string error;
    if (!web_detail::LoadCurl(&error)) {
      request.error_ = error;
      return false;
    }
    multi_ = Curl().multi_init();
    if (!multi_) {
      request.error_ = "Could not create the transfer set";
      return false;
    }
  }
  // Applied again at each network request, so a changed setting takes effect without a new multi
  // handle. Negative values become 0, which curl takes as no limit.
  Curl().multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS,
                      static_cast<long>(std::max(0, Settings().maxHostConnections)));
  return true;
}

bool WebServer::StartTransfer(const WebRequestRef& request) {
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->frameReceived = &frameReceived_;
  t->frameBytes = Settings().frameBytes;
  t->easy = Curl().easy_init();
  if (!t->easy) {
    request->error_ = "Could not create a transfer";
    return false;
  }
  const WebSettings& s = Settings();
  CURL* e = t->easy;
  Curl().easy_setopt(e, CURLOPT_URL, request->url_.c_str());
  // Both lists are needed: the first covers the URL given, the second keeps a redirect from
  // leading to another scheme such as file.
  Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s.caFile.empty()) Curl().easy_setopt(e, CURLOPT_CAINFO, s.caFile.c_str());
  Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(s.connectSeconds));
  Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Without a total time only the connect timeout and the stall check end a slow transfer.
  if (request->totalSeconds_ > 0) Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(request->totalSeconds_));
  Curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  Curl().easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024);
  Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  // curl keeps this raw pointer. The Transfer lives on the heap behind a unique_ptr, so its
  // address holds when transfers_ grows or shifts.
  Curl().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  Curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  Curl().easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  Curl().easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
  Curl().easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  // curl calls OnProgress only with this off, and the stall check depends on those calls.
  Curl().easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

  switch (request->method_) {
    case WebMethod::Get: break;
    case WebMethod::Head: Curl().easy_setopt(e, CURLOPT_NOBODY, 1L); break;
    case WebMethod::Post:
      Curl().easy_setopt(e, CURLOPT_POST, 1L);
      break;
    case WebMethod::Put:
    case WebMethod::Delete:
      Curl().easy_setopt(e, CURLOPT_CUSTOMREQUEST, MethodName(request->method_));
      break;
  }
  // A POST sends its body settings even when empty, as curl would otherwise look for the data in
  // its read callback. PUT and DELETE do so only with a body, and the custom method name set above
  // still applies.
  if (request->method_ != WebMethod::Get && request->method_ != WebMethod::Head &&
      (request->method_ == WebMethod::Post || !request->body_.empty())) {
    Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->body_.size()));
    // curl does not copy the body, so it must stay unchanged until the transfer ends; the
    // Transfer's reference keeps the request alive. The explicit size lets it hold zero bytes.
    Curl().easy_setopt(e, CURLOPT_POSTFIELDS, request->body_.data());
  }
  // curl would otherwise wait a second for "100 Continue" before a large body.
  t->headers = Curl().slist_append(t->headers, "Expect:");
  for (const auto& [name, value] : request->headers_)
    t->headers = Curl().slist_append(t->headers, (name + ": " + value).c_str());
  Curl().easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

  t->lastActivity = Clock::now();
  // If this fails, the local Transfer frees the handle and the header list on return. It joins
  // transfers_ only after success, so Remove can rely on the handle being in the set.
  if (CURLMcode rc = Curl().multi_add_handle(static_cast<CURLM*>(multi_), e); rc != CURLM_OK) {
    request->error_ = Curl().multi_strerror(rc);
    return false;
  }
  transfers_.push_back(std::move(t));
  return true;
}

// Does nothing for a request that is done or belongs to another server. The done callback is not
// run from here. The caller must hold a reference, because the server's own may be dropped before
// the last fields are written.
void WebServer::Abort(WebRequest& request) {
  if (request.server_ != this || request.done_) return;
  for (size_t i = 0; i < transfers_.size(); ++i) {
    if (transfers_[i]->request.get() == &request) {
      Remove(i);
      break;
    }
  }
  std::erase_if(files_, [&](const WebRequestRef& r) { return r.get() == &request; });
  request.server_ = nullptr;
  request.cancelled_ = request.done_ = true;
  if (request.error_.empty()) request.error_ = "Request aborted";
}

void WebServer::Remove(size_t index) {
  Curl().multi_remove_handle(static_cast<CURLM*>(multi_), transfers_[index]->easy);
  transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
}

void WebServer::BeginFrame() {
  CancelOrphans();
  std::vector<WebRequestRef> finished;
  ReadFiles(finished);
  if (!transfers_.empty()) {
    // Reset before the loop below, since curl may hand kept bytes to OnBody from inside easy_pause
    // and those count for this frame.
    frameReceived_ = 0;
    for (auto& t : transfers_) {
      if (!t->paused) continue;
      // Cleared before easy_pause, because OnBody may run inside that call and set it again once
      // the frame's bound is used up.
      t->paused = false;
      t->lastActivity = Clock::now();  // waiting on us is no stall
      Curl().easy_pause(t->easy, CURLPAUSE_CONT);
    }
    int running = 0;
    Curl().multi_perform(static_cast<CURLM*>(multi_), &running);
    CollectFinished(finished);
    CollectStalled(finished);
  }
  // Callbacks last: one may send new requests, which then wait for the next frame.
  for (const WebRequestRef& r : finished) Complete(r);
}

void WebServer::WaitForActivity(int maxMilliseconds) {
  // Waiting files need no socket and can complete in the next frame, so they rule out sleeping.
  if (transfers_.empty() || !files_.empty() || maxMilliseconds <= 0) return;
  Curl().multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxMilliseconds, nullptr);
}

void WebServer::CancelOrphans() {
  // Runs from the back so that Remove shifts only entries already seen. The request's fields are
  // written before Remove, which may drop the last reference to it.
  for (size_t i = transfers_.size(); i-- > 0;) {
    WebRequest& r = *transfers_[i]->request;
    if (!r.OwnerGone()) continue;
    r.server_ = nullptr;
    r.cancelled_ = r.done_ = true;
    r.error_ = "Request cancelled: its owner was destroyed";
    Remove(i);
  }
  std::erase_if(files_, [](const WebRequestRef& r) {
    if (!r->OwnerGone()) return false;
    r->server_ = nullptr;
    r->cancelled_ = r->done_ = true;
    r->error_ = "Request cancelled: its owner was destroyed";
    return true;
  });
}

void WebServer::ReadFiles(std::vector<WebRequestRef>& finished) {
  // Taken out of files_ first: a sink may send a new local request, which then lands in files_ for
  // the next frame instead of changing the list being walked.
  std::vector<WebRequestRef> files = std::move(files_);
  files_.clear();
  for (const WebRequestRef& r : files) {
    if (!r->connectionError_) {
      web_detail::FileRead read = web_detail::ReadWholeFile(*web_detail::LocalPath(r->url_), AnswerLimit(*r));
      // A sink gets a local file whole, in one call, where a network body comes in pieces.
      if (read.ok && r->sink_ && !r->sink_(read.bytes)) {
        r->connectionError_ = true;
        r->error_ = Refused(*r);
      } else if (read.ok) {
        // A local read reports the status of a successful web answer, so callers can treat both
        // alike.
        r->statusCode_ = 200;
        if (!r->sink_) r->response_ = std::move(read.bytes);
      } else {
        r->connectionError_ = true;
        r->error_ = std::move(read.error);
      }
    }
    finished.push_back(r);
  }
}

void WebServer::CollectFinished(std::vector<WebRequestRef>& finished) {
  auto* multi = static_cast<CURLM*>(multi_);
  int queued = 0;
  while (CURLMsg* msg = Curl().multi_info_read(multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(transfers_.begin(), transfers_.end(),
                           [&](const std::unique_ptr<Transfer>& t) { return t->easy == msg->easy_handle; });
    if (it == transfers_.end()) continue;
    Transfer& t = **it;
    WebRequest& r = *t.request;
    // Copied now, because msg is no longer valid once Remove takes the handle out of the multi
    // handle.
    CURLcode code = msg->data.result;
    long status = 0;
    Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    // The two flags are tested before the curl code: both cases also end with a write error, whose
    // text would hide the real reason.
    if (t.tooLarge) {
      r.connectionError_ = true;
      r.error_ = "Answer from " + r.url_ + " larger than " + std::to_string(AnswerLimit(r)) + " bytes";
      r.response_.clear();
      r.response_.shrink_to_fit();
    } else if (t.refused) {
      r.connectionError_ = true;
      r.error_ = Refused(r);
      r.response_.clear();
    } else if (code != CURLE_OK) {
      r.connectionError_ = true;
      r.error_ = t.errorText[0] ? t.errorText : Curl().easy_strerror(code);
      r.response_.clear();
    } else {
      r.statusCode_ = status;
      // An HTTP error is no connection error: for a 404 the status and the body are kept, and
      // error_ gets the status line, such as "HTTP/1.1 404 Not Found".
      if (status >= 400) r.error_ = t.statusLine.empty() ? "HTTP error " + std::to_string(status) : t.statusLine;
    }
    // Takes a reference before Remove destroys the Transfer, which may hold the only other one.
    finished.push_back(t.request);
    Remove(static_cast<size_t>(it - transfers_.begin()));
  }
}

// Has to run after CollectFinished, so that a transfer that ended in this frame is not reported as
// timed out.
void WebServer::CollectStalled(std::vector<WebRequestRef>& finished) {
  const float stall = Settings().stallSeconds;
  if (stall <= 0) return;
  const auto limit = std::chrono::milliseconds(Milliseconds(stall));
  const auto now = Clock::now();
  for (size_t i = transfers_.size(); i-- > 0;) {
    Transfer& t = *transfers_[i];
    // A request queued for a free connection is not stalled; its clock starts when curl
    // takes it up (curl reports progress only for transfers it works on).
    const bool driven = std::exchange(t.driven, false);
    if (!driven) t.lastActivity = now;
    if (now - t.lastActivity < limit) continue;
    WebRequest& r = *t.request;
    r.connectionError_ = true;
    char seconds[32];
    // Prints the setting in short form: 60 gives "60" and 2.5 gives "2.5".
    std::snprintf(seconds, sizeof seconds, "%g", stall);
    r.error_ = std::string("Timed out: nothing sent or received for ") + seconds + " s";
    r.response_.clear();
    finished.push_back(t.request);
    Remove(i);
  }
}

void WebServer::Complete(const WebRequestRef& request) {
  WebRequest& r = *request;
  r.server_ = nullptr;
  r.sink_ = nullptr;  // it may hold what it writes to; nothing more arrives
  // A 404 has error_ set and is not decoded, so its message is not replaced by one about a bad
  // image.
  if (r.decodeImage_ && r.error_.empty() && !r.connectionError_) {
    std::string why;
    r.image_ = DecodeImage(r.response_, &why);
    if (!r.image_) r.error_ = "Could not decode the image from " + r.url_ + ": " + why;
  }
  r.done_ = true;
  // Asked again here, since a callback that ran earlier in this frame may have destroyed the
  // owner.
  if (r.OwnerGone() || !r.onDone_) return;
  // Moved out so that it runs once and whatever it captured, perhaps the request itself, is
  // released on return.
  auto callback = std::move(r.onDone_);
  try {
    callback(r);
  } catch (...) {
    // Stopped here so that one failing callback does not keep the remaining finished requests from
    // completing.
    Log::Exception(DescribeCurrentException(), Log::StackTrace());
  }
}

}  // namespace engine
