/*
 * Sends HTTP requests as coroutines on a scene component and reports each outcome through
 * callbacks. The three request routines share one path: Prepare checks, bounds and sends the
 * request, then the routine waits and sorts the result into failure or answer text. A null from
 * Prepare means the failure has already been reported, so the routine just ends. Creating the
 * component hands it to both online clients, which refuse to send until they have one.
 */
#include "network/net_mono.h"

#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "network/rankings_singleton.h"
#include "network/wechat_singleton.h"

namespace Network {

using engine::Log;

NetLimits& NetMono::Limits() {
  static NetLimits limits;
  return limits;
}

void ReportFailure(const NetMono::Failure& failed, const std::string& error) {
  Log::Error(error);
  if (failed) failed(error);
}

void RegisterNetworkComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::ComponentRegistry::Global().Register<NetMono>("Network.NetMono");
}

// A NetMono created later takes the place of an earlier one in both clients. The rankings client
// also sets its source_id back to the stored alias at this point.
void NetMono::OnCreate() {
  WeChatSingleton::Instance().SetMono(this);
  RankingsSingleton::Instance().SetMono(this);
}

engine::WebRequestRef NetMono::Prepare(engine::WebRequestRef request, const Failure& failed) {
  const NetLimits& limits = Limits();
  // Only our servers' schemes: a plain path or file:// URL would read a local file.
  if (!request->Url().starts_with("http://") && !request->Url().starts_with("https://")) {
    ReportFailure(failed, "NetMono sends only http:// and https:// URLs, not: " + request->Url());
    return nullptr;
  }
  // A body exactly at the limit passes: with the default, 65536 bytes go out and 65537 are
  // refused.
  if (request->RequestBody().size() > limits.maxBodyBytes) {
    ReportFailure(failed, "NetMono request body of " + std::to_string(request->RequestBody().size()) +
                              " bytes is above the limit of " + std::to_string(limits.maxBodyBytes) + ": " +
                              request->Url());
    return nullptr;
  }
  // Limits and owner are set before Send, so the exchange starts out bounded and tied to this
  // component.
  request->SetLimits(limits.maxAnswerBytes, limits.seconds);
  request->SetOwner(this);
  request->Send();
  return request;
}

// The parameters are taken by value because the coroutine frame must keep them alive across the
// wait; references to a caller's temporaries would dangle.
engine::Routine NetMono::PostData(std::string url, std::string jsondata, Callback callback, Failure failed) {
  // Our texts are UTF-8 already; they go out as they are, without a byte-order mark.
  auto request = Prepare(engine::WebRequest::Post(std::move(url), std::move(jsondata), "application/json;charset=utf-8"),
                         failed);
  if (!request) co_return;
  co_await request->Wait();
  // Tested ahead of the errors, so a cancelled request ends quietly with neither callback called.
  if (request->IsCancelled()) co_return;
  if (request->IsHttpError() || request->IsConnectionError()) {
    ReportFailure(failed, request->Error());
    co_return;
  }
  if (callback) callback(std::string(request->Text()));
}

engine::Routine NetMono::IGetData(std::string url, Callback callback, Failure failed) {
  auto request = Prepare(engine::WebRequest::Get(std::move(url)), failed);
  if (!request) co_return;
  co_await request->Wait();
  if (request->IsCancelled()) co_return;
  if (request->IsConnectionError() || !request->Error().empty()) {
    ReportFailure(failed, request->Error());
    co_return;
  }
  if (request->StatusCode() == 200) {
    // The callback gets a reference to this member, which the next GET answered with 200
    // overwrites, so a callback that keeps the text must copy it.
    m_info = std::string(request->Text());
    if (callback) callback(m_info);
    co_return;
  }
  Log::Error("状态编号:" + std::to_string(request->StatusCode()) + "返回内容:" + std::string(request->Text()));
  if (callback) callback(m_info);
}

engine::Routine NetMono::IPostUrl(std::string url, engine::WebForm form, Callback callback, Failure failed) {
  auto request = Prepare(engine::WebRequest::PostForm(std::move(url), form), failed);
  if (!request) co_return;
  co_await request->Wait();
  if (request->IsCancelled()) co_return;
  if (request->IsConnectionError()) {
    ReportFailure(failed, request->Error());
    co_await engine::NextFrame{};
    co_return;
  }
  if (request->StatusCode() == 200) Log::Info(std::string(request->Text()));
  if (callback) callback(std::string(request->Text()));
}

void NetMono::StartPostData(std::string url, std::string jsondata, Callback callback, Failure failed) {
  StartRoutine(PostData(std::move(url), std::move(jsondata), std::move(callback), std::move(failed)));
}

void NetMono::StartGetData(std::string url, Callback callback, Failure failed) {
  StartRoutine(IGetData(std::move(url), std::move(callback), std::move(failed)));
}

}  // namespace Network
