#pragma once
// Part of the window (window.cpp): the OpenGL 3.3 core context a window draws with, and how a
// drawn frame is presented. Made through SDL on any video driver (MakeSdlGlContext), or on X11
// on a connection of the window's own while SDL makes the window (GlxContext).
#include <memory>

struct SDL_Window;

namespace engine {

class GlContext {
 public:
  virtual ~GlContext() = default;
  // Makes the context current on the calling thread, drawing to the window; false (logged)
  // when it cannot be.
  virtual bool MakeCurrent() = 0;
  // Leaves the calling thread with no current context.
  virtual void Release() = 0;
  // 1 waits for the display's refresh at each present, 0 does not (where the driver can).
  virtual void SetSwapInterval(int interval) = 0;
  virtual void Present() = 0;
};

// A context SDL makes for `window`, which SDL made with SDL_WINDOW_OPENGL; null (logged) when
// SDL cannot make one. It is left current on no thread.
std::unique_ptr<GlContext> MakeSdlGlContext(SDL_Window* window);

}  // namespace engine
