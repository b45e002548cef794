// A process that installs the crash handler and then crashes the way its first argument
// says, leaving its report in the folder of the second argument. The allocator is wrapped:
// an allocation made by a thread that is inside the crash handler ends the process with
// exit code 86 instead of the signal, which the tests would see.
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/native/crash_handler.h"

#if !defined(__SANITIZE_ADDRESS__)  // a sanitizer build has its own allocator (and no crash handler)
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}

namespace {
[[noreturn]] void AllocatedInHandler() {
  const char text[] = "crash_child: the crash handler allocated\n";
  (void)!write(2, text, sizeof(text) - 1);
  _exit(86);
}
void Guard() {
  if (tuvogame::CrashHandler::InHandlerOnThisThread()) AllocatedInHandler();
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
  Guard();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t m) {
  Guard();
  return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n) {
  Guard();
  return __libc_realloc(p, n);
}
void free(void* p) {
  if (p) Guard();
  __libc_free(p);
}
void* memalign(size_t a, size_t n) {
  Guard();
  return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n) {
  Guard();
  return __libc_memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n) {
  Guard();
  *out = __libc_memalign(a, n);
  return *out ? 0 : 12;
}
}
#endif

namespace {

int* volatile g_null = nullptr;
void* volatile g_block = nullptr;

__attribute__((noinline)) void CrashByNullWrite() {
  *g_null = 7;  // crash:null-write crash:two-threads
}

__attribute__((noinline)) void CrashByAbort() {
  std::abort();  // crash:abort
}

__attribute__((noinline)) void CrashByThrow() {
  throw std::runtime_error("level data broken");  // crash:throw
}

#pragma GCC diagnostic ignored "-Winfinite-recursion"  // the point of it
__attribute__((noinline)) int CrashByOverflow(int depth) {
  volatile char frame[4096];  // crash:overflow crash:worker-overflow
  frame[0] = static_cast<char>(depth);
  frame[sizeof(frame) - 1] = frame[0];
  return CrashByOverflow(depth + 1) + frame[100];  // crash:overflow crash:worker-overflow
}

__attribute__((noinline)) void CrashInsideFree() {
  g_block = std::malloc(48);
  std::free(g_block);
  std::free(g_block);  // crash:double-free
  g_block = nullptr;   // keeps the call above a call, not a jump
}

void TwoThreadsAtOnce() {
  std::atomic<int> ready{0};
  auto crasher = [&](const char* name) {
    pthread_setname_np(pthread_self(), name);
    ready.fetch_add(1);
    while (ready.load() < 2) {
    }
    CrashByNullWrite();
  };
  std::thread a(crasher, "crasher-a");
  std::thread b(crasher, "crasher-b");
  a.join();
  b.join();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string mode = argv[1];
  tuvogame::CrashHandler::Install(argv[2]);
  if (mode == "null-write") CrashByNullWrite();
  if (mode == "abort") CrashByAbort();
  if (mode == "throw") CrashByThrow();
  if (mode == "overflow") return CrashByOverflow(0);
  if (mode == "double-free") CrashInsideFree();
  if (mode == "two-threads") TwoThreadsAtOnce();
  if (mode == "worker-overflow")
    std::thread([] {
      tuvogame::CrashHandler::PrepareThread();
      CrashByOverflow(0);
    }).join();
  return 3;  // no crash happened
}
