/*
 * Turns the adapters into Java objects. Each proxy's handler picks the adapter's method by the
 * name of the Java call and reads the arguments by position; a name it does not know is logged and
 * otherwise ignored. The handler holds a shared pointer to its adapter, which keeps the adapter
 * alive as long as the handler exists.
 */
#include "platform/host/listeners.h"

#include "engine/core/log.h"

namespace AndroidInvoke {

namespace {
void LogUnknown(const char* iface, const std::string& method) {
  engine::Log::Error(std::string(iface) + " proxy: no game-side method " + method);
}
}  // namespace

engine::java::Object ListenerAdapter::MakeProxy(std::shared_ptr<ListenerAdapter> adapter,
                                                const engine::java::Object& context) {
  return engine::java::MakeProxy(
      kRewardListener,
      [adapter](const engine::java::ProxyCall& call) {
        if (call.Method() == "CallBack") adapter->CallBack(call.String(0));
        else LogUnknown(kRewardListener, call.Method());
      },
      context);
}

engine::java::Object LoginAdapter::MakeProxy(std::shared_ptr<LoginAdapter> adapter, const engine::java::Object& context) {
  return engine::java::MakeProxy(
      kUserCenterApiListener,
      [adapter](const engine::java::ProxyCall& call) {
        // The positions follow the Java signatures: action at 0 and json at 1 for both methods,
        // and onFailed's code at 2.
        if (call.Method() == "onSuccess") adapter->onSuccess(call.Int(0), call.String(1));
        else if (call.Method() == "onFailed") adapter->onFailed(call.Int(0), call.String(1), call.Int(2));
        else LogUnknown(kUserCenterApiListener, call.Method());
      },
      context);
}

}  // namespace AndroidInvoke
