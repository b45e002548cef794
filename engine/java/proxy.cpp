// Interface proxies: java.lang.reflect.Proxy with an invocation handler whose native method
// runs a C++ handler, and the host's message entry point.
#include <mutex>

#include "engine/core/log.h"
#include "engine/java/java.h"

namespace engine::java {

namespace {

// One row of kEmbeddedClasses: HandlerClass passes bytes and size to DefineClass together, so size
// must be the exact length of the class data.
struct EmbeddedClass {
  const char* name;
  const unsigned char* bytes;
  size_t size;
};
#include "java_classes.inc"

constexpr const char* kHandlerClass = "quillo/java/NativeInvocationHandler";

// The Java handler's static native "call". The handle is the ProxyHandler pointer that MakeProxy
// gave to the Java constructor, so it is valid only until NativeRelease runs for it. The handler
// runs on whichever thread called the interface, and the ProxyCall it receives wraps references
// that JNI ends when this function returns.
void JNICALL NativeCall(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args) {
  auto* handler = reinterpret_cast<ProxyHandler*>(handle);
  const std::string name = detail::ToUtf8(env, method);
  // A C++ exception must not unwind into JVM frames, so whatever the handler throws is logged and
  // the call returns normally.
  try {
    (*handler)(ProxyCall(env, name, args));
  } catch (...) {
    Log::Error("Java proxy " + name + ": " + DescribeCurrentException());
  }
}

// Ends the ownership that MakeProxy passed to Java; it must run at most once for a handle, and no
// call may use that handle afterwards.
void JNICALL NativeRelease(JNIEnv*, jclass, jlong handle) { delete reinterpret_cast<ProxyHandler*>(handle); }

std::mutex g_proxyLock;
Class g_handlerClass;  // the helper, found or defined once, with its natives registered

// The handler class: the app's own copy when it ships one (a phone build must: it cannot
// define JVM classes from bytes), else ours from the library.
Class HandlerClass(JNIEnv* env, const Object& context) {
  // The lock is held through finding, defining and registering, so two threads making their first
  // proxies cannot both define the same class, which the JVM refuses.
  std::lock_guard lock(g_proxyLock);
  if (g_handlerClass) return g_handlerClass;
  Class found = Class::FindIfPresent(kHandlerClass, context);
  // The context may not see the helper even when the default lookup does, so a miss there is
  // followed by a second search without it.
  if (!found && context) found = Class::FindIfPresent(kHandlerClass);
  if (!found) {
    for (const EmbeddedClass& c : kEmbeddedClasses) {
      // A null loader defines the class in the bootstrap loader, which is why the Find after the
      // loop needs no context.
      jclass defined = env->DefineClass(c.name, nullptr, reinterpret_cast<const jbyte*>(c.bytes), static_cast<jsize>(c.size));
      if (detail::TakeException(env, std::string("DefineClass(") + c.name + ")")) return {};
      env->DeleteLocalRef(defined);
    }
    found = Class::Find(kHandlerClass);
  }
  // Each signature must agree with its C++ function: J is the jlong handle, and the String and
  // Object[] follow in that order. The count given to RegisterNatives must match the rows here.
  static const JNINativeMethod natives[] = {
      {const_cast<char*>("call"), const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)V"),
       reinterpret_cast<void*>(&NativeCall)},
      {const_cast<char*>("release"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&NativeRelease)},
  };
  // On failure g_handlerClass stays empty, so the next MakeProxy goes through the whole search
  // again instead of using a class whose natives are not bound.
  if (!found || env->RegisterNatives(found.Get(), natives, 2) != 0) {
    detail::TakeException(env, "RegisterNatives(" + std::string(kHandlerClass) + ")");
    Log::Error("Java: the proxy handler class is not usable");
    return {};
  }
  g_handlerClass = found;
  return g_handlerClass;
}

// Guards g_sink, which SetMessageSink may replace on one thread while Java sends a message on
// another.
std::mutex g_sinkLock;
MessageSink g_sink;

void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring message) {
  // The sink is copied under the lock and called after it is released, so a sink may itself call
  // SetMessageSink without a deadlock, and a slow one does not hold up other senders.
  MessageSink sink;
  {
    std::lock_guard lock(g_sinkLock);
    sink = g_sink;
  }
  if (!sink) return;
  try {
    sink(detail::ToUtf8(env, object), detail::ToUtf8(env, method), detail::ToUtf8(env, message));
  } catch (...) {
    Log::Error("Java sendMessage: " + DescribeCurrentException());
  }
}

}  // namespace

// ---- ProxyCall ----

ProxyCall::ProxyCall(JNIEnv* env, std::string method, jobjectArray args)
    : env_(env), method_(std::move(method)), args_(args), count_(args ? static_cast<size_t>(env->GetArrayLength(args)) : 0) {}

// Returns an empty Object for an index past the end. The local reference is dropped at once, so a
// handler that walks a long argument list does not pile up references until the native call
// returns.
Object ProxyCall::Arg(size_t index) const {
  if (index >= count_) return {};
  jobject element = env_->GetObjectArrayElement(args_, static_cast<jsize>(index));
  Object o = Object::FromLocal(env_, element);
  env_->DeleteLocalRef(element);
  return o;
}

namespace {

// Unboxes argument index of a proxy call through its box's accessor (intValue and so on).
template <class R>
R Unbox(JNIEnv* env, jobjectArray args, size_t count, size_t index, const char* method, const char* box,
        const char* accessor, const char* signature) {
  // Indexes count from 0 but messages count from 1, so a missing index 0 is logged as argument 1.
  // Errors give R's zero value: 0, false or the empty text.
  if (index >= count) {
    Log::Error(std::string("Java proxy ") + method + ": no argument " + std::to_string(index + 1));
    return R();
  }
  detail::LocalFrame frame(env);
  if (!frame.Ok()) return R();
  jobject element = env->GetObjectArrayElement(args, static_cast<jsize>(index));
  jclass boxClass = env->FindClass(box);
  // The null test has to be explicit because IsInstanceOf answers true for a null reference. A
  // failed FindClass leaves a Java exception pending, and it is cleared so that later JNI calls
  // are allowed.
  if (!element || !boxClass || !env->IsInstanceOf(element, boxClass)) {
    env->ExceptionClear();
    Log::Error(std::string("Java proxy ") + method + ": argument " + std::to_string(index + 1) + " is not a " + box);
    return R();
  }
  // A Java String needs no accessor call, so String() passes empty accessor and signature texts
  // that this branch does not read.
  if constexpr (std::is_same_v<R, std::string>) {
    return detail::ToUtf8(env, static_cast<jstring>(element));
  } else {
    jmethodID id = env->GetMethodID(boxClass, accessor, signature);
    R value{};
    if constexpr (std::is_same_v<R, int>) value = env->CallIntMethod(element, id);
    else if constexpr (std::is_same_v<R, int64_t>) value = env->CallLongMethod(element, id);
    else value = env->CallBooleanMethod(element, id);
    if (detail::TakeException(env, std::string(box) + "." + accessor)) return R();
    return value;
  }
}

}  // namespace

// The box must match exactly: an argument boxed as Long is logged and read as 0 here, because
// Unbox checks the class and does not convert between number types.
int ProxyCall::Int(size_t index) const {
  return Unbox<int>(env_, args_, count_, index, method_.c_str(), "java/lang/Integer", "intValue", "()I");
}
int64_t ProxyCall::Long(size_t index) const {
  return Unbox<int64_t>(env_, args_, count_, index, method_.c_str(), "java/lang/Long", "longValue", "()J");
}
bool ProxyCall::Bool(size_t index) const {
  return Unbox<bool>(env_, args_, count_, index, method_.c_str(), "java/lang/Boolean", "booleanValue", "()Z");
}
std::string ProxyCall::String(size_t index) const {
  // A null String argument reads as the empty text.
  if (index < count_) {
    jobject element = env_->GetObjectArrayElement(args_, static_cast<jsize>(index));
    const bool isNull = element == nullptr;
    env_->DeleteLocalRef(element);
    if (isNull) return {};
  }
  return Unbox<std::string>(env_, args_, count_, index, method_.c_str(), "java/lang/String", "", "");
}

// ---- MakeProxy ----

Object MakeProxy(std::string_view interfaceName, ProxyHandler handler, const Object& context) {
  JNIEnv* env = Env();
  if (!env) {
    detail::LogNoVm("Proxy.newProxyInstance");
    return {};
  }
  Class iface = Class::Find(interfaceName, context);
  Class handlerClass = HandlerClass(env, context);
  if (!iface || !handlerClass) {
    Log::Error("Java: no proxy for " + std::string(interfaceName));
    return {};
  }
  detail::LocalFrame frame(env);
  if (!frame.Ok()) return {};
  // The native handler belongs to the Java handler from here on: freed by its cleaner.
  auto* owned = new ProxyHandler(std::move(handler));
  Object javaHandler = handlerClass.New("(J)V", static_cast<int64_t>(reinterpret_cast<intptr_t>(owned)));
  // Without a Java handler nothing on that side will release the pointer, so it is freed here.
  if (!javaHandler) {
    delete owned;
    return {};
  }
  // Proxy requires that the interface be visible by name from the loader it is given, so the
  // interface's own loader is used instead of the context's.
  Object loader = iface.AsObject().Call<Object>("getClassLoader", "()Ljava/lang/ClassLoader;");
  jclass classClass = env->FindClass("java/lang/Class");
  // The third argument fills every slot of the new array, so the single element is already the
  // interface.
  jobjectArray interfaces = env->NewObjectArray(1, classClass, iface.Get());
  Class proxyClass = Class::Find("java/lang/reflect/Proxy");
  return proxyClass.CallStatic<Object>(
      "newProxyInstance",
      "(Ljava/lang/ClassLoader;[Ljava/lang/Class;Ljava/lang/reflect/InvocationHandler;)Ljava/lang/Object;", loader,
      Object::FromLocal(env, interfaces), javaHandler);
}

// ---- messages from the host ----

bool SetMessageSink(std::string_view className, MessageSink sink, const Object& context) {
  JNIEnv* env = Env();
  if (!env) {
    detail::LogNoVm("sendMessage");
    return false;
  }
  Class cls = Class::Find(className, context);
  if (!cls) return false;
  {
    // The sink is stored before the native is bound, so a message sent right after registration
    // already finds it. There is one sink for the process: a later call replaces the earlier one,
    // whatever class it names.
    std::lock_guard lock(g_sinkLock);
    g_sink = std::move(sink);
  }
  static const JNINativeMethod natives[] = {
      {const_cast<char*>("sendMessage"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&NativeSendMessage)},
  };
  // Registration fails with a pending Java exception when the class lacks a matching native
  // method; TakeException deals with it before cls.Name() is used for the log.
  if (env->RegisterNatives(cls.Get(), natives, 1) != 0) {
    detail::TakeException(env, "RegisterNatives(" + cls.Name() + ".sendMessage)");
    Log::Error("Java: " + cls.Name() + " has no static native sendMessage(String, String, String)");
    return false;
  }
  return true;
}

}  // namespace engine::java
