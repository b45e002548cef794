#include "platform/native/crash_handler.h"

#define UNW_LOCAL_ONLY
#include <cxxabi.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <libunwind.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <typeinfo>

namespace tuvogame {

namespace {

// ---- state prepared by Install; the handler only reads it ----------------------------------

struct Unwinder {
  decltype(&_ULx86_64_init_local) initLocal = nullptr;
  decltype(&_ULx86_64_init_local2) initLocal2 = nullptr;
  decltype(&_ULx86_64_step) step = nullptr;
  decltype(&_ULx86_64_get_reg) getReg = nullptr;
  int (*getContext)(unw_context_t*) = nullptr;
};

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGTRAP};
constexpr size_t kAltStackSize = 256 * 1024;
constexpr size_t kFolderCapacity = 2048;

Unwinder g_unwinder;
char g_folder[kFolderCapacity];                 // the queue folder, NUL-terminated
std::atomic<bool> g_installed{false};
std::atomic<long> g_ownerTid{0};                // the thread writing the report, 0 for none
thread_local bool t_inHandler = false;
// A thread's alternate signal stack, given back when the thread ends.
struct AltStack {
  void* memory = nullptr;
  ~AltStack() {
    if (!memory) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(memory, kAltStackSize);
  }
};
thread_local AltStack t_altStack;
unw_word_t g_frames[CrashHandler::kMaxFrames];  // the walked program counters
char g_io[16 * 1024];                           // copy buffer for the module map
char g_exceptionText[2048];                     // "type\twhat" of an uncaught exception
std::terminate_handler g_previousTerminate = nullptr;

// ---- async-signal-safe writing --------------------------------------------------------------

class Writer {
 public:
  explicit Writer(int fd) : fd_(fd) {}
  void Text(const char* text) { Bytes(text, std::strlen(text)); }
  void Bytes(const char* data, size_t size) {
    while (size > 0 && ok_) {
      ssize_t n = write(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok_ = false;
        return;
      }
      data += n;
      size -= static_cast<size_t>(n);
    }
  }
  void Decimal(unsigned long long value) {
    char digits[24];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    while (n > 0) Bytes(&digits[--n], 1);
  }
  void Hex(unsigned long long value) {
    char digits[18];
    int n = 0;
    do digits[n++] = "0123456789abcdef"[value & 15];
    while ((value >>= 4) != 0);
    Text("0x");
    while (n > 0) Bytes(&digits[--n], 1);
  }
  bool ok() const { return ok_; }

 private:
  int fd_;
  bool ok_ = true;
};

// Copies "a", "b", ... into out (capacity bytes) with a NUL; returns the length.
size_t Join(char* out, size_t capacity, std::initializer_list<const char*> parts) {
  size_t length = 0;
  for (const char* part : parts)
    for (; *part && length + 1 < capacity; ++part) out[length++] = *part;
  out[length] = '\0';
  return length;
}

void DecimalInto(char* out, unsigned long long value) {
  char digits[24];
  int n = 0;
  do digits[n++] = static_cast<char>('0' + value % 10);
  while ((value /= 10) != 0);
  int i = 0;
  while (n > 0) out[i++] = digits[--n];
  out[i] = '\0';
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGTRAP: return "SIGTRAP";
    default: return "SIGNAL";
  }
}

int WalkStack(unw_context_t* context, bool signalFrame) {
  unw_cursor_t cursor;
  int rc = signalFrame ? g_unwinder.initLocal2(&cursor, context, UNW_INIT_SIGNAL_FRAME)
                       : g_unwinder.initLocal(&cursor, context);
  if (rc != 0) return 0;
  int count = 0;
  do {
    unw_word_t pc = 0;
    if (g_unwinder.getReg(&cursor, UNW_REG_IP, &pc) != 0 || pc == 0) break;
    g_frames[count++] = pc;
  } while (count < CrashHandler::kMaxFrames && g_unwinder.step(&cursor) > 0);
  return count;
}

void CopyFile(Writer& out, const char* path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  for (;;) {
    ssize_t n = read(fd, g_io, sizeof(g_io));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.Bytes(g_io, static_cast<size_t>(n));
  }
  close(fd);
}

// Writes the whole report under a temporary name and renames it when complete.
void WriteReport(int signal, const siginfo_t* info, unw_context_t* context, bool signalFrame, const char* exception) {
  int frames = WalkStack(context, signalFrame);
  long tid = syscall(SYS_gettid);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);

  char stamp[24], tidText[24], path[kFolderCapacity + 96], finalPath[kFolderCapacity + 96];
  DecimalInto(stamp, static_cast<unsigned long long>(now.tv_sec) * 1000ULL + static_cast<unsigned long long>(now.tv_nsec / 1000000));
  DecimalInto(tidText, static_cast<unsigned long long>(tid));
  Join(finalPath, sizeof(finalPath), {g_folder, "/", stamp, "-", tidText, CrashHandler::kRawSuffix});
  Join(path, sizeof(path), {finalPath, ".tmp"});

  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  Writer out(fd);
  out.Text(CrashHandler::kRawMagic);
  out.Text("\nsignal ");
  out.Decimal(static_cast<unsigned>(signal));
  out.Text(" ");
  out.Text(SignalName(signal));
  if (info) {
    out.Text("\ncode ");
    out.Decimal(static_cast<unsigned>(info->si_code));
    out.Text("\naddress ");
    out.Hex(reinterpret_cast<unsigned long long>(info->si_addr));
  }
  char threadName[17] = {};
  prctl(PR_GET_NAME, threadName, 0, 0, 0);
  out.Text("\nthread ");
  out.Decimal(static_cast<unsigned long long>(tid));
  out.Text(" ");
  out.Text(threadName);
  out.Text(tid == getpid() ? " main" : " worker");
  out.Text("\ntime ");
  out.Decimal(static_cast<unsigned long long>(now.tv_sec));
  if (exception && *exception) {
    out.Text("\nexception ");
    out.Text(exception);
  }
  for (int i = 0; i < frames; ++i) {
    out.Text("\nframe ");
    out.Hex(g_frames[i]);
  }
  out.Text("\nmaps\n");
  CopyFile(out, "/proc/self/maps");
  out.Text("end\n");
  bool complete = out.ok() && fsync(fd) == 0;
  close(fd);
  if (complete)
    rename(path, finalPath);
  else
    unlink(path);
}

// Claims the report for this thread; false when another thread reports (this one then waits
// for the process to end) or when this thread crashed inside the handler.
bool Claim() {
  long tid = syscall(SYS_gettid);
  long expected = 0;
  if (g_ownerTid.compare_exchange_strong(expected, tid)) return true;
  if (expected == tid) return false;  // a crash inside the handler: re-raise at once
  // Another thread is writing; its re-raise ends the process. Give up after 10 s.
  for (int i = 0; i < 1000; ++i) {
    timespec pause{0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return false;
}

void Reraise(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
  syscall(SYS_tgkill, getpid(), syscall(SYS_gettid), signal);
}

void OnSignal(int signal, siginfo_t* info, void* ucontext) {
  t_inHandler = true;
  if (Claim()) WriteReport(signal, info, static_cast<unw_context_t*>(ucontext), true, nullptr);
  Reraise(signal);
}

// The uncaught exception's type and what() into g_exceptionText, without allocating: the
// object is reached through the exception ABI, not by rethrowing it.
void DescribeUncaught() {
  g_exceptionText[0] = '\0';
  std::type_info* type = abi::__cxa_current_exception_type();
  if (!type) return;
  size_t length = Join(g_exceptionText, sizeof(g_exceptionText), {type->name()});
  // std::exception_ptr holds nothing but the address of the thrown object (the C++ ABI's
  // layout); taking it only counts a reference, where rethrowing could allocate.
  static_assert(sizeof(std::exception_ptr) == sizeof(void*));
  static std::exception_ptr current;
  current = std::current_exception();
  void* object = nullptr;
  std::memcpy(&object, &current, sizeof(object));
  if (!object) return;
  void* adjusted = object;
  if (typeid(std::exception).__do_catch(type, &adjusted, 1)) {
    const char* what = static_cast<const std::exception*>(adjusted)->what();
    Join(g_exceptionText + length, sizeof(g_exceptionText) - length, {"\t", what ? what : ""});
    // A report line holds one line of text.
    for (char* c = g_exceptionText; *c; ++c)
      if (*c == '\n' || *c == '\r') *c = ' ';
  }
}

void OnTerminate() {
  t_inHandler = true;
  if (Claim()) {
    DescribeUncaught();
    unw_context_t context;
    g_unwinder.getContext(&context);
    WriteReport(SIGABRT, nullptr, &context, false, g_exceptionText[0] ? g_exceptionText : "unknown\t");
    // The report is on disk: the runtime's own handler may now print its line (it allocates)
    // and abort; the abort finds the report claimed and only re-raises.
    t_inHandler = false;
    if (g_previousTerminate) g_previousTerminate();
  }
  Reraise(SIGABRT);
  _exit(134);
}

template <typename Fn>
Fn Symbol(void* library, const char* name) {
  void* address = dlsym(library, name);
  if (!address) throw std::runtime_error(std::string("crash handler: no ") + name + " in libunwind");
  return reinterpret_cast<Fn>(address);
}

void LoadUnwinder() {
  if (g_unwinder.step) return;
  // Opened privately: its _Unwind_* symbols must not replace the C++ runtime's unwinder.
  void* library = dlopen("libunwind.so.8", RTLD_NOW | RTLD_LOCAL);
  if (!library) throw std::runtime_error(std::string("crash handler: ") + dlerror());
  Unwinder unwinder;
  unwinder.initLocal = Symbol<decltype(unwinder.initLocal)>(library, "_ULx86_64_init_local");
  unwinder.initLocal2 = Symbol<decltype(unwinder.initLocal2)>(library, "_ULx86_64_init_local2");
  unwinder.step = Symbol<decltype(unwinder.step)>(library, "_ULx86_64_step");
  unwinder.getReg = Symbol<decltype(unwinder.getReg)>(library, "_ULx86_64_get_reg");
  unwinder.getContext = Symbol<decltype(unwinder.getContext)>(library, "_Ux86_64_getcontext");
  g_unwinder = unwinder;
  // One walk now, so whatever the unwinder sets up on first use is done before any fault.
  unw_context_t context;
  g_unwinder.getContext(&context);
  WalkStack(&context, false);
}

}  // namespace

void CrashHandler::PrepareThread() {
  if (t_altStack.memory) return;
  void* stack = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (stack == MAP_FAILED) return;
  stack_t alt{};
  alt.ss_sp = stack;
  alt.ss_size = kAltStackSize;
  if (sigaltstack(&alt, nullptr) != 0) {
    munmap(stack, kAltStackSize);
    return;
  }
  t_altStack.memory = stack;
}

void CrashHandler::Install(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (folder.size() >= kFolderCapacity) throw std::runtime_error("crash handler: folder path too long");
  LoadUnwinder();
  Join(g_folder, sizeof(g_folder), {folder.c_str()});
  PrepareThread();
  if (g_installed.exchange(true)) return;
#if defined(__SANITIZE_ADDRESS__)
  // A sanitizer build keeps the sanitizer's own report of a fault.
  return;
#endif
  struct sigaction action {};
  action.sa_sigaction = &OnSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
  g_previousTerminate = std::set_terminate(&OnTerminate);
}

bool CrashHandler::IsInstalled() { return g_installed.load(); }

bool CrashHandler::InHandlerOnThisThread() { return t_inHandler; }

}  // namespace tuvogame
