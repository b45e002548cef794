#pragma once
// SDL2, loaded with dlopen when the window starts instead of at process start: the library and
// the fifty it pulls in (X11, Wayland, PulseAudio, ...) cost about 10 ms of every start, a
// headless run never needs them, and with a window they load on the window's worker while the
// GL driver loads. Only the functions the engine calls are bound; SDL's header gives their types.
#include <SDL.h>

#include <string>

struct SDL_SysWMinfo;  // SDL_syswm.h brings in Xlib and its macros

namespace engine {

struct SdlLibrary {
  decltype(&::SDL_InitSubSystem) InitSubSystem;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem;
  decltype(&::SDL_GetError) GetError;
  decltype(&::SDL_SetHint) SetHint;
  decltype(&::SDL_ResetHint) ResetHint;
  decltype(&::SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
  decltype(&::SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
  decltype(&::SDL_CreateWindow) CreateWindow;
  decltype(&::SDL_DestroyWindow) DestroyWindow;
  decltype(&::SDL_GetWindowSize) GetWindowSize;
  decltype(&::SDL_SetWindowFullscreen) SetWindowFullscreen;
  SDL_bool(SDLCALL* GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*);
  decltype(&::SDL_PollEvent) PollEvent;
  decltype(&::SDL_GL_SetAttribute) GL_SetAttribute;
  decltype(&::SDL_GL_CreateContext) GL_CreateContext;
  decltype(&::SDL_GL_DeleteContext) GL_DeleteContext;
  decltype(&::SDL_GL_MakeCurrent) GL_MakeCurrent;
  decltype(&::SDL_GL_SetSwapInterval) GL_SetSwapInterval;
  decltype(&::SDL_GL_SwapWindow) GL_SwapWindow;
  decltype(&::SDL_GL_GetDrawableSize) GL_GetDrawableSize;
};

// The library, loaded once per process (thread-safe); null if libSDL2 or one of its functions
// is missing, with the reason in `error` (logged once). The library stays loaded.
const SdlLibrary* LoadSdl(std::string* error = nullptr);

// The loaded library; only once LoadSdl has succeeded.
inline const SdlLibrary& Sdl() { return *LoadSdl(); }

}  // namespace engine
