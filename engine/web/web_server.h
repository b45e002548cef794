#pragma once
// The web server of an engine: it owns the libcurl multi handle (libcurl is loaded at the
// first network request; local files never need it) and, at the start of every
// frame, moves each request in flight as far as its sockets allow without waiting, then
// completes the ones that finished. No thread of its own; callbacks run on the main thread.
//
// Design note: a worker thread per request (or one blocking loop on a thread) would let
// transfers progress between frames, but every completion would then have to be handed
// back to the main thread anyway. curl's multi interface does the socket work itself and
// one non-blocking poll per frame keeps completions in frame order, so it won.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/server.h"
#include "engine/web/web_request.h"

namespace engine {

// The default limit of a response body: far above any picture, manifest or archive the
// game fetches, far below what a hostile server can claim.
inline constexpr size_t kMaxResponseBytes = size_t(256) << 20;

struct WebSettings {
  float connectSeconds = 30;  // from start until the connection stands
  float stallSeconds = 60;    // longest time without a byte sent or received
  int maxHostConnections = 6; // connections at once to one host; more requests queue (0: any)
  std::string caFile;         // extra authorities file (PEM); empty: the system's
  size_t maxBodyBytes = kMaxResponseBytes;  // larger bodies (and local files) fail the request
  // Body bytes taken in by one frame; past it, transfers wait for the next frame, so a
  // burst of fast downloads cannot stretch a frame (0: no bound).
  size_t frameBytes = size_t(2) << 20;
};

class WebServer : public EngineServer {
 public:
  WebServer();
  ~WebServer() override;
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // The web server of the current engine, or null.
  static WebServer* Current();

  // Settings for requests sent from now on, shared by every engine in the process.
  static void SetSettings(WebSettings settings);
  static const WebSettings& Settings();

  // Starts the request; it completes in a later frame's BeginFrame. False (and nothing
  // starts) when it was sent before.
  bool Send(const WebRequestRef& request);
  void Abort(WebRequest& request);
  size_t InFlight() const { return transfers_.size() + files_.size(); }
  // Sleeps until a request's socket is ready or the time passes (at once when nothing is
  // waiting on the network). For headless tools that run frames back to back: the game's
  // frame pacing sleeps anyway, a tool that spins would only take the CPU from the far end.
  void WaitForActivity(int maxMilliseconds);

  void BeginFrame() override;

 private:
  struct Transfer;
  using Clock = std::chrono::steady_clock;

  // The multi handle, made (and libcurl loaded) at the first network request; false with the
  // request's error set if that cannot be done.
  bool OpenMulti(WebRequest& request);
  bool StartTransfer(const WebRequestRef& request);
  void ReadFiles(std::vector<WebRequestRef>& finished);
  void CollectFinished(std::vector<WebRequestRef>& finished);
  void CollectStalled(std::vector<WebRequestRef>& finished);
  void CancelOrphans();
  void Remove(size_t index);
  static void Complete(const WebRequestRef& request);

  void* multi_ = nullptr;                            // CURLM*, made at the first network request
  std::vector<std::unique_ptr<Transfer>> transfers_; // network requests in flight
  std::vector<WebRequestRef> files_;                 // local reads, done at the next frame
  size_t frameReceived_ = 0;                         // body bytes taken in this frame
};

}  // namespace engine
