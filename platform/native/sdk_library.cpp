#include "platform/native/sdk_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <initializer_list>
#include <mutex>

#include "platform/native/tuvo_utils.h"

#ifndef QUILLO_SDK_RELATIVE_DIR
#define QUILLO_SDK_RELATIVE_DIR "../lib/quillo"
#endif

namespace tuvogame {

namespace {

std::string ExecutableFolder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return {};
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::string FileName() { return std::string("lib") + TuvoUtils::TUVOGAME_LIB + ".so"; }

// Beside the executable (a build tree), then where an install keeps it, then by name.
void* OpenDefault() {
  std::string folder = ExecutableFolder();
  for (const std::string& path : {folder + "/" + FileName(), folder + "/" QUILLO_SDK_RELATIVE_DIR "/" + FileName()})
    if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
  return dlopen(FileName().c_str(), RTLD_NOW | RTLD_LOCAL);
}

// The open library; written under the mutex, read without it once opened.
std::mutex g_openMutex;
std::atomic<bool> g_opened{false};
void* g_handle = nullptr;
std::string g_path;  // UsePath's path; empty for the default search

}  // namespace

void* SdkLibrary::Handle() {
  if (g_opened.load(std::memory_order_acquire)) return g_handle;
  std::lock_guard<std::mutex> lock(g_openMutex);
  if (!g_opened.load(std::memory_order_relaxed)) {
    g_handle = g_path.empty() ? OpenDefault() : dlopen(g_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    g_opened.store(true, std::memory_order_release);
  }
  return g_handle;
}

void* SdkLibrary::Resolve(const char* name) {
  void* handle = Handle();
  void* address = handle ? dlsym(handle, name) : nullptr;
  if (!address) throw NotSupportedException(name);
  return address;
}

bool SdkLibrary::IsLoaded() { return Handle() != nullptr; }

void SdkLibrary::UsePath(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_openMutex);
  // The old handle stays open: callbacks it registered may still be called.
  g_path = path;
  g_handle = nullptr;
  g_opened.store(false, std::memory_order_release);
  generation_.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace tuvogame
