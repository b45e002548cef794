#pragma once
// Part of the window (window.cpp): on X11, the window's GL context made on an X connection of
// its own, on a thread of its own, while SDL video starts and makes the window.
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "engine/render/gl_context.h"

struct _XDisplay;
struct __GLXcontextRec;
struct __GLXFBConfigRec;

namespace engine {

// Loading the GL driver and making a context is most of opening a window (for Mesa: the DRI
// driver with LLVM, 40-60 ms, then the context), and none of it needs the window. So the thread
// picks the screen's default visual at once, then loads the driver and makes a 3.3 core context
// for a framebuffer of that visual; SDL makes the window, without a GL context of its own, with
// the same visual. An X window id names the same window on every connection, so this context
// draws to SDL's window and presents there.
class GlxContext final : public GlContext {
 public:
  // Starts the thread; null when there is no X display to use.
  static std::unique_ptr<GlxContext> Start();
  ~GlxContext() override;
  GlxContext(const GlxContext&) = delete;
  GlxContext& operator=(const GlxContext&) = delete;

  // The X visual the window must have; 0 when no connection could be opened. Waits for the
  // connection only.
  unsigned long Visual();
  // Waits for the context, then draws to `window`, an X11 window SDL made with Visual(). False
  // (logged) when no context could be made for it.
  bool Attach(SDL_Window* window);

  bool MakeCurrent() override;
  void Release() override;
  void SetSwapInterval(int interval) override;
  void Present() override;

 private:
  GlxContext() = default;
  void Make();
  __GLXFBConfigRec* ConfigOfVisual();

  std::thread thread_;
  std::promise<unsigned long> visualKnown_;
  std::shared_future<unsigned long> visual_ = visualKnown_.get_future().share();
  _XDisplay* display_ = nullptr;
  int screen_ = 0;
  __GLXcontextRec* context_ = nullptr;
  unsigned long window_ = 0;
  std::string error_;  // why there is no context
};

}  // namespace engine
