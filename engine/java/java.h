#pragma once
// engine/java: calling into a Java virtual machine and letting Java call back.
//
// FEATURES
//   StartVm: starts the one JVM of the process (libjvm opened at run time, so a game that
//   never asks for Java never loads it) or adopts the one already running (a phone's)
//   Threads: every call attaches the calling thread on first use (as a daemon) and detaches
//   it when the thread ends; Java threads calling back are attached already
//   Class::Find by "a/b/C" or "a.b.C", through the system class loader or through the class
//   loader of a given object (an app's own classes on a phone)
//   Object / Class: Call, CallStatic and New by method name and JNI signature, with int,
//   int64_t (long), bool, float, double, text (String) and Object arguments; results void,
//   bool, int, int64_t, float, double, std::string and Object; static fields read by name
//   and signature. Arguments are checked against the signature before the call.
//   Texts cross as UTF-16 (every Unicode character survives, not only modified UTF-8's)
//   Local references: every call runs in its own local frame, so nothing made for it
//   outlives it; Object holds a global reference, freed with the Object
//   Failures (no VM, no class or method, a wrong argument, a Java exception) are one
//   error-level log line naming the call, and the result's default; nothing throws
//   MakeProxy: an object implementing a Java interface by name, made with
//   java.lang.reflect.Proxy; its invocation handler is a small Java class whose native
//   method runs the C++ handler on the calling Java thread; the handler is freed when Java
//   collects the proxy
//   SetMessageSink: the natives "sendMessage(String object, String method, String message)"
//   of a Java class of the host's, for the host to send one-string messages to the game
//
// CONFIGURATION
//   VmOptions: class path entries, extra JVM options, the libjvm path (default: the JDK found
//   at build time, or QUILLO_LIBJVM in the environment)
//
// DEPENDENCIES
//   engine/core (log), a JDK's jni.h at build time, libjvm at run time (dlopen)
#include <jni.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::java {

struct VmOptions {
  std::vector<std::string> classPath;  // jars and folders for -Djava.class.path
  std::vector<std::string> options;    // further JVM options ("-Xcheck:jni", ...)
  std::string libjvm;                  // path of libjvm.so; empty: QUILLO_LIBJVM or the build's JDK
};

// Starts the JVM, or adopts a running one (the options are then ignored). A process has at
// most one JVM and cannot start a second after the first has ended; false with the reason.
bool StartVm(const VmOptions& options, std::string& error);
// True once a JVM is running in this process.
bool HasVm();
// The calling thread's environment, attaching the thread first; null without a JVM.
JNIEnv* Env();

// A global reference to a Java object (or null). Copies share the reference.
class Object {
 public:
  Object() = default;
  // Takes a new global reference to a local one; the local one stays the caller's.
  static Object FromLocal(JNIEnv* env, jobject local);

  bool IsNull() const { return !ref_; }
  explicit operator bool() const { return !IsNull(); }
  jobject Get() const { return ref_ ? ref_->object : nullptr; }
  // The object's class name, as Java spells it ("java.lang.String"); empty for null.
  std::string ClassName() const;
  // The object's toString(); empty for null.
  std::string ToString() const;

  template <class R = void, class... A>
  R Call(const char* method, const char* signature, const A&... args) const;

 private:
  struct Global {
    explicit Global(jobject o) : object(o) {}
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;
    ~Global();
    jobject object;
  };
  std::shared_ptr<Global> ref_;
};

// A Java class, held by a global reference.
class Class {
 public:
  Class() = default;
  // By name, through the system class loader; with a context object, through that object's
  // class loader. Null (and an error line) when there is no such class.
  static Class Find(std::string_view name, const Object& context = {});
  // The same without an error line when the class is absent.
  static Class FindIfPresent(std::string_view name, const Object& context = {});

  bool IsNull() const { return object_.IsNull(); }
  explicit operator bool() const { return !IsNull(); }
  jclass Get() const { return static_cast<jclass>(object_.Get()); }
  // The java.lang.Class object itself, for calls on it.
  const Object& AsObject() const { return object_; }
  const std::string& Name() const { return name_; }

  // A static field holding an object ("currentActivity", "Landroid/app/Activity;").
  Object GetStaticObjectField(const char* field, const char* signature) const;
  template <class R = void, class... A>
  R CallStatic(const char* method, const char* signature, const A&... args) const;
  template <class... A>
  Object New(const char* constructorSignature, const A&... args) const;

 private:
  Object object_;
  static Class Lookup(std::string_view name, const Object& context, bool logMissing);

  std::string name_;  // as given to Find, with dots
};

// One call of an interface method on a proxy, as its handler sees it.
class ProxyCall {
 public:
  ProxyCall(JNIEnv* env, std::string method, jobjectArray args);
  const std::string& Method() const { return method_; }
  size_t ArgCount() const { return count_; }
  // The argument at index, unboxed; a missing argument or one of another type is an error
  // line and the default.
  int Int(size_t index) const;
  int64_t Long(size_t index) const;
  bool Bool(size_t index) const;
  std::string String(size_t index) const;
  Object Arg(size_t index) const;

 private:
  JNIEnv* env_;
  std::string method_;
  jobjectArray args_;
  size_t count_;
};

// Runs on the Java thread that called the proxy; interface methods handled this way return
// nothing (void). What it throws is logged and Java sees a normal return.
using ProxyHandler = std::function<void(const ProxyCall& call)>;

// An object implementing the named interface whose every call (other than equals, hashCode
// and toString) runs handler. The interface is found as Class::Find finds it, with context.
Object MakeProxy(std::string_view interfaceName, ProxyHandler handler, const Object& context = {});

// Receives host messages (object name, method, message) on the Java thread that sent them.
using MessageSink = std::function<void(const std::string& object, const std::string& method, const std::string& message)>;
// Registers "static native void sendMessage(String, String, String)" of the named class so
// that its calls reach sink. False (and an error line) when the class has no such method.
bool SetMessageSink(std::string_view className, MessageSink sink, const Object& context = {});

// ---- the call machinery the templates above use ----
namespace detail {

// One argument as JNI wants it; texts become local Java strings of the call's frame.
struct Arg {
  char kind;  // the signature letter it satisfies: I J Z F D, or L for any reference
  jvalue value;
};
Arg MakeArg(JNIEnv* env, int v);
Arg MakeArg(JNIEnv* env, int64_t v);
Arg MakeArg(JNIEnv* env, bool v);
Arg MakeArg(JNIEnv* env, float v);
Arg MakeArg(JNIEnv* env, double v);
Arg MakeArg(JNIEnv* env, std::string_view v);
Arg MakeArg(JNIEnv* env, const std::string& v);
Arg MakeArg(JNIEnv* env, const char* v);
Arg MakeArg(JNIEnv* env, const Object& v);
Arg MakeArg(JNIEnv* env, const Class& v);

// The result kinds, by the signature letter they read.
template <class R> struct ResultKind;
template <> struct ResultKind<void> { static constexpr char kind = 'V'; };
template <> struct ResultKind<bool> { static constexpr char kind = 'Z'; };
template <> struct ResultKind<int> { static constexpr char kind = 'I'; };
template <> struct ResultKind<int64_t> { static constexpr char kind = 'J'; };
template <> struct ResultKind<float> { static constexpr char kind = 'F'; };
template <> struct ResultKind<double> { static constexpr char kind = 'D'; };
template <> struct ResultKind<std::string> { static constexpr char kind = 'T'; };  // a String
template <> struct ResultKind<Object> { static constexpr char kind = 'L'; };

// What a call produced, before it is converted to R.
struct Result {
  jvalue value{};  // the primitive, or a local reference for objects
  bool ok = false;
};

// Calls a method: instance when target is set, static on cls otherwise, a constructor when
// method is "<init>". Runs inside the caller's local frame; logs every failure.
Result Invoke(JNIEnv* env, jobject target, jclass cls, const char* method, const char* signature, char resultKind,
              const std::vector<Arg>& args);
// Clears a pending Java exception and logs it as thrown in where; false when there was none.
bool TakeException(JNIEnv* env, const std::string& where);
bool TakeException(JNIEnv* env, const std::function<std::string()>& where);

// RAII local frame: every local reference made while it is open is freed with it.
class LocalFrame {
 public:
  explicit LocalFrame(JNIEnv* env);
  ~LocalFrame();
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  bool Ok() const { return ok_; }

 private:
  JNIEnv* env_;
  bool ok_;
};

std::string ToUtf8(JNIEnv* env, jstring s);
std::string ClassNameOf(JNIEnv* env, jclass cls);
void LogNoVm(const char* method);

template <class R>
R Convert(JNIEnv* env, const Result& r) {
  if constexpr (std::is_same_v<R, void>) {
    return;
  } else if constexpr (std::is_same_v<R, bool>) {
    return r.ok && r.value.z;
  } else if constexpr (std::is_same_v<R, int>) {
    return r.ok ? r.value.i : 0;
  } else if constexpr (std::is_same_v<R, int64_t>) {
    return r.ok ? r.value.j : 0;
  } else if constexpr (std::is_same_v<R, float>) {
    return r.ok ? r.value.f : 0.0f;
  } else if constexpr (std::is_same_v<R, double>) {
    return r.ok ? r.value.d : 0.0;
  } else if constexpr (std::is_same_v<R, std::string>) {
    return r.ok ? ToUtf8(env, static_cast<jstring>(r.value.l)) : std::string();
  } else {
    static_assert(std::is_same_v<R, Object>, "results are void, bool, int, int64_t, float, double, std::string or Object");
    return r.ok ? Object::FromLocal(env, r.value.l) : Object();
  }
}

template <class R, class... A>
R CallOn(jobject target, jclass cls, const char* method, const char* signature, const A&... args) {
  JNIEnv* env = Env();
  if (!env) {
    LogNoVm(method);
    if constexpr (!std::is_same_v<R, void>) return R();
    else return;
  }
  LocalFrame frame(env);
  Result r;
  if (frame.Ok()) {
    std::vector<Arg> list{MakeArg(env, args)...};
    r = Invoke(env, target, cls, method, signature, ResultKind<R>::kind, list);
  }
  return Convert<R>(env, r);
}

}  // namespace detail

template <class R, class... A>
R Object::Call(const char* method, const char* signature, const A&... args) const {
  return detail::CallOn<R>(Get(), nullptr, method, signature, args...);
}

template <class R, class... A>
R Class::CallStatic(const char* method, const char* signature, const A&... args) const {
  return detail::CallOn<R>(nullptr, Get(), method, signature, args...);
}

template <class... A>
Object Class::New(const char* constructorSignature, const A&... args) const {
  return detail::CallOn<Object>(nullptr, Get(), "<init>", constructorSignature, args...);
}

}  // namespace engine::java
