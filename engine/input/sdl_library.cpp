#include "engine/input/sdl_library.h"

#include <mutex>

#include "engine/core/log.h"
#include "engine/core/shared_library.h"

namespace engine {
namespace {

struct Loaded {
  SdlLibrary api{};
  std::string error;  // empty when api is usable
};

Loaded Load() {
  Loaded out;
  SharedLibrary library("libSDL2-2.0.so.0");
  SdlLibrary& s = out.api;
  library.Bind("SDL_InitSubSystem", s.InitSubSystem);
  library.Bind("SDL_QuitSubSystem", s.QuitSubSystem);
  library.Bind("SDL_GetError", s.GetError);
  library.Bind("SDL_SetHint", s.SetHint);
  library.Bind("SDL_ResetHint", s.ResetHint);
  library.Bind("SDL_GetCurrentVideoDriver", s.GetCurrentVideoDriver);
  library.Bind("SDL_GetDisplayUsableBounds", s.GetDisplayUsableBounds);
  library.Bind("SDL_CreateWindow", s.CreateWindow);
  library.Bind("SDL_DestroyWindow", s.DestroyWindow);
  library.Bind("SDL_GetWindowSize", s.GetWindowSize);
  library.Bind("SDL_SetWindowFullscreen", s.SetWindowFullscreen);
  library.Bind("SDL_GetWindowWMInfo", s.GetWindowWMInfo);
  library.Bind("SDL_PollEvent", s.PollEvent);
  library.Bind("SDL_GL_SetAttribute", s.GL_SetAttribute);
  library.Bind("SDL_GL_CreateContext", s.GL_CreateContext);
  library.Bind("SDL_GL_DeleteContext", s.GL_DeleteContext);
  library.Bind("SDL_GL_MakeCurrent", s.GL_MakeCurrent);
  library.Bind("SDL_GL_SetSwapInterval", s.GL_SetSwapInterval);
  library.Bind("SDL_GL_SwapWindow", s.GL_SwapWindow);
  library.Bind("SDL_GL_GetDrawableSize", s.GL_GetDrawableSize);
  out.error = library.Error();
  return out;
}

}  // namespace

const SdlLibrary* LoadSdl(std::string* error) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] {
    loaded = Load();
    if (!loaded.error.empty()) Log::Error("Window: " + loaded.error);
  });
  if (!loaded.error.empty()) {
    if (error) *error = loaded.error;
    return nullptr;
  }
  return &loaded.api;
}

}  // namespace engine
