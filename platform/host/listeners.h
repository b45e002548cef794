#pragma once
// The game-side listener types of the host bridge and their Java proxies. A request builds a
// listener and an adapter; the adapter becomes a Java object implementing the host's
// listener interface, and lives as long as the host holds it.
//
// The adapters call their callbacks on the thread the host calls them on: whoever needs the
// main thread (the facade's reward, the login chain) moves there itself.
#include <functional>
#include <memory>
#include <string>

#include "engine/java/java.h"

namespace AndroidInvoke {

using StringCallback = std::function<void(const std::string&)>;
using SuccessCallback = std::function<void(int action, const std::string& json)>;
using FailedCallback = std::function<void(int action, const std::string& json, int code)>;

inline constexpr const char* kRewardListener = "com.tuvo.playerbridge.listen.RewardListener";
inline constexpr const char* kUserCenterApiListener = "com.tuvo.playerbridge.listen.UserCenterApiListener";

class ICallAndroidListener {
 public:
  virtual ~ICallAndroidListener() = default;
  virtual void CallBack(const std::string& parameter) = 0;
};

// Calls callback, when set, with the host's string.
class InvokeAndroidListener : public ICallAndroidListener {
 public:
  StringCallback callback;
  void CallBack(const std::string& parameter) override {
    if (callback) callback(parameter);
  }
};

// The same for rewarded videos.
class OpenAdListener : public ICallAndroidListener {
 public:
  StringCallback callback;
  void CallBack(const std::string& parameter) override {
    if (callback) callback(parameter);
  }
};

// Proxy for the host's RewardListener: CallBack(String).
class ListenerAdapter {
 public:
  StringCallback callback;                         // gets the host's string
  std::shared_ptr<ICallAndroidListener> listener;  // the request's listener

  void CallBack(const std::string& parameter) {
    if (callback) callback(parameter);
  }
  // The Java object the host calls; context: an object whose class loader sees the
  // interface (the host activity).
  static engine::java::Object MakeProxy(std::shared_ptr<ListenerAdapter> adapter, const engine::java::Object& context);
};

class IUserCenterApiListener {
 public:
  virtual ~IUserCenterApiListener() = default;
  virtual void onSuccess(int action, const std::string& json) = 0;
  virtual void onFailed(int action, const std::string& json, int code) = 0;
};

class UserCenterApiListener : public IUserCenterApiListener {
 public:
  SuccessCallback onSuccessCallback;
  FailedCallback onFailedCallback;
  void onSuccess(int action, const std::string& json) override {
    if (onSuccessCallback) onSuccessCallback(action, json);
  }
  void onFailed(int action, const std::string& json, int code) override {
    if (onFailedCallback) onFailedCallback(action, json, code);
  }
};

// Proxy for the host's UserCenterApiListener: onSuccess(int, String), onFailed(int, String, int).
class LoginAdapter {
 public:
  SuccessCallback onSuccessCallback;
  FailedCallback onFailedCallback;
  std::shared_ptr<IUserCenterApiListener> listener;  // the request's listener

  void onSuccess(int action, const std::string& json) {
    if (onSuccessCallback) onSuccessCallback(action, json);
  }
  void onFailed(int action, const std::string& json, int code) {
    if (onFailedCallback) onFailedCallback(action, json, code);
  }
  static engine::java::Object MakeProxy(std::shared_ptr<LoginAdapter> adapter, const engine::java::Object& context);
};

}  // namespace AndroidInvoke
