#pragma once
// NetMono: the scene component the online clients send through. It registers itself with
// the rankings and bonus clients when it is created, sends GET, JSON POST and form POST
// requests as routines on itself, and hands the answer text to a callback. It parses
// nothing; the clients map the text to records.
//
// A request that gets no usable answer (refused, unreachable, timed out, too large, an HTTP
// error status on a POST) is logged and reported to the caller's failure callback, so that
// a caller never waits for an answer that cannot come. Every request is bounded: the body
// sent, the answer received and the whole exchange (NetLimits).
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/web/web_request.h"

namespace Network {

struct NetLimits {
  size_t maxBodyBytes = 64 * 1024;      // largest request body sent
  size_t maxAnswerBytes = 1024 * 1024;  // largest answer read; a longer one fails
  float seconds = 20;                   // longest whole exchange, connection included
};

class NetMono : public engine::Component {
 public:
  using Callback = std::function<void(const std::string& text)>;
  using Failure = std::function<void(const std::string& error)>;

  // Body of the last GET answered with status 200; "Nothing" until then.
  std::string m_info = "Nothing";

  // POST of a JSON body (sent as UTF-8, "application/json;charset=utf-8").
  engine::Routine PostData(std::string url, std::string jsondata, Callback callback, Failure failed = {});
  // GET; an answer with a status other than 200 passes on m_info (logged).
  engine::Routine IGetData(std::string url, Callback callback, Failure failed = {});
  // POST of form fields.
  engine::Routine IPostUrl(std::string url, engine::WebForm form, Callback callback, Failure failed = {});

  // The starters: each runs its routine on this component.
  void StartPostData(std::string url, std::string jsondata, Callback callback, Failure failed = {});
  void StartGetData(std::string url, Callback callback, Failure failed = {});

  // Limits for requests sent from now on, shared by every NetMono.
  static NetLimits& Limits();

 protected:
  void OnCreate() override;

 private:
  // The request, bounded and tied to this component; null (failure reported) when refused.
  engine::WebRequestRef Prepare(engine::WebRequestRef request, const Failure& failed);
};

// Registers NetMono for scene files as "Network.NetMono" (once per process).
void RegisterNetworkComponents();

// Reports a failure: the error log line, then the caller's failure callback.
void ReportFailure(const NetMono::Failure& failed, const std::string& error);

}  // namespace Network
