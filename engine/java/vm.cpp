// The process's one JVM: opened from libjvm at run time, started or adopted, and the
// attachment of each calling thread.
#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/log.h"
#include "engine/java/java.h"

namespace engine::java {

namespace {

using CreateVmFn = jint (*)(JavaVM**, void**, void*);
using CreatedVmsFn = jint (*)(JavaVM**, jsize, jsize*);

std::mutex g_vmLock;
JavaVM* g_vm = nullptr;  // set once, never cleared: a JVM cannot be restarted

std::string LibjvmPath(const VmOptions& options) {
  if (!options.libjvm.empty()) return options.libjvm;
  if (const char* fromEnv = std::getenv("QUILLO_LIBJVM"); fromEnv && *fromEnv) return fromEnv;
  return QUILLO_LIBJVM_DEFAULT;
}

// A thread we attached is detached when it ends, so the JVM does not wait for it.
struct Attachment {
  bool attached = false;
  ~Attachment() {
    if (attached && g_vm) g_vm->DetachCurrentThread();
  }
};
thread_local Attachment t_attachment;

}  // namespace

bool StartVm(const VmOptions& options, std::string& error) {
  std::lock_guard lock(g_vmLock);
  if (g_vm) return true;
  const std::string path = LibjvmPath(options);
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!lib) {
    error = "cannot open libjvm " + path + ": " + dlerror();
    return false;
  }
  auto created = reinterpret_cast<CreatedVmsFn>(dlsym(lib, "JNI_GetCreatedJavaVMs"));
  auto create = reinterpret_cast<CreateVmFn>(dlsym(lib, "JNI_CreateJavaVM"));
  if (!created || !create) {
    error = path + " has no JNI_CreateJavaVM";
    return false;
  }
  jsize count = 0;
  if (created(&g_vm, 1, &count) == JNI_OK && count > 0) return true;  // a host's JVM: adopt it
  g_vm = nullptr;

  std::vector<std::string> texts;
  if (!options.classPath.empty()) {
    std::string cp = "-Djava.class.path=";
    for (size_t i = 0; i < options.classPath.size(); ++i) cp += (i ? ":" : "") + options.classPath[i];
    texts.push_back(cp);
  }
  texts.push_back("-Xrs");  // the game keeps its own signal handling (Ctrl-C, crash reports)
  for (const std::string& o : options.options) texts.push_back(o);
  std::vector<JavaVMOption> jvmOptions(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) jvmOptions[i].optionString = const_cast<char*>(texts[i].c_str());
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_10;
  args.nOptions = static_cast<jint>(jvmOptions.size());
  args.options = jvmOptions.data();
  args.ignoreUnrecognized = JNI_FALSE;
  JNIEnv* env = nullptr;
  const jint rc = create(&g_vm, reinterpret_cast<void**>(&env), &args);
  if (rc != JNI_OK) {
    g_vm = nullptr;
    error = "the JVM did not start (JNI error " + std::to_string(rc) + ")";
    return false;
  }
  return true;  // the starting thread stays attached for the life of the process
}

bool HasVm() {
  std::lock_guard lock(g_vmLock);
  return g_vm != nullptr;
}

JNIEnv* Env() {
  JavaVM* vm;
  {
    std::lock_guard lock(g_vmLock);
    vm = g_vm;
  }
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
  if (rc == JNI_OK) return env;
  if (rc != JNI_EDETACHED) return nullptr;
  if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
    Log::Error("Java: the thread could not attach to the JVM");
    return nullptr;
  }
  t_attachment.attached = true;
  return env;
}

}  // namespace engine::java

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer's exit check stops every thread and walks its stack; the JVM's own threads
// fault under that (they use memory traps on purpose). A process that started a JVM skips the
// exit check; every other process keeps it.
extern "C" __attribute__((visibility("default"))) int __lsan_is_turned_off() {
  return engine::java::HasVm() ? 1 : 0;
}
#endif
