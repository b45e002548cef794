/*
 * Wraps an OpenGL context made by SDL as a GlContext, passing each operation on to SDL. The
 * wrapper owns the context and deletes it, but merely borrows the window, which must outlive its
 * use.
 */
#include <string>

#include "engine/core/log.h"
#include "engine/input/sdl_library.h"
#include "engine/render/gl_context.h"

namespace engine {
namespace {

class SdlGlContext final : public GlContext {
 public:
  SdlGlContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
  ~SdlGlContext() override { Sdl().GL_DeleteContext(context_); }
  SdlGlContext(const SdlGlContext&) = delete;
  SdlGlContext& operator=(const SdlGlContext&) = delete;

  bool MakeCurrent() override {
    if (Sdl().GL_MakeCurrent(window_, context_) == 0) return true;
    Log::Error(std::string("Window: the OpenGL context cannot be made current: ") + Sdl().GetError());
    return false;
  }
  void Release() override { Sdl().GL_MakeCurrent(window_, nullptr); }
  void SetSwapInterval(int interval) override { Sdl().GL_SetSwapInterval(interval); }
  void Present() override { Sdl().GL_SwapWindow(window_); }

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
};

}  // namespace

std::unique_ptr<GlContext> MakeSdlGlContext(SDL_Window* window) {
  SDL_GLContext context = Sdl().GL_CreateContext(window);
  if (!context) {
    Log::Error(std::string("Window: no OpenGL 3.3 core context: ") + Sdl().GetError());
    return nullptr;
  }
  auto made = std::make_unique<SdlGlContext>(window, context);
  // SDL leaves a new context current on the thread that made it; releasing it lets another thread
  // take it with MakeCurrent.
  made->Release();
  return made;
}

}  // namespace engine
