#pragma once
// Part of the window (window.cpp): the GL driver loaded on a thread of its own while SDL video
// starts. See GlDriverPreload.
#include <thread>

namespace engine {

// Loading the GL driver is most of making a window (for Mesa: the DRI driver and LLVM, 30-40
// ms), and it needs nothing SDL sets up. So this thread opens an X connection of its own and
// makes its first GLX call there, which has the vendor library load its driver; SDL's window
// then finds the driver loaded. Close() only once the window's context exists: closing the
// connection earlier would unload the driver again.
class GlDriverPreload {
 public:
  GlDriverPreload();  // starts the thread when there is an X display to use
  ~GlDriverPreload() { Close(); }
  GlDriverPreload(const GlDriverPreload&) = delete;
  GlDriverPreload& operator=(const GlDriverPreload&) = delete;

  // Waits for the thread, then lets its connection go.
  void Close();

 private:
  void Load();

  std::thread thread_;
  void* display_ = nullptr;  // Display*
  int (*closeDisplay_)(void*) = nullptr;
};

}  // namespace engine
