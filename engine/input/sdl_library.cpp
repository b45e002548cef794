/*
 * Fills the table of SDL functions by name and hands that binding step to LoadLibraryOnce,
 * together with the library's file name.
 */
#include "engine/input/sdl_library.h"

#include "engine/core/shared_library.h"

namespace engine {

// Expands GetError to a bind of "SDL_GetError" into s.GetError, so a field must carry the SDL name
// without its prefix, and library and s must be in scope.
#define QUILLO_BIND(name) library.Bind("SDL_" #name, s.name)

const SdlLibrary* LoadSdl(std::string* error) {
  auto bind = [](SharedLibrary& library, SdlLibrary& s) {
    QUILLO_BIND(InitSubSystem);
    QUILLO_BIND(QuitSubSystem);
    QUILLO_BIND(GetError);
    QUILLO_BIND(SetHint);
    QUILLO_BIND(ResetHint);
    QUILLO_BIND(GetCurrentVideoDriver);
    QUILLO_BIND(GetDisplayUsableBounds);
    QUILLO_BIND(CreateWindow);
    QUILLO_BIND(DestroyWindow);
    QUILLO_BIND(GetWindowSize);
    QUILLO_BIND(SetWindowFullscreen);
    QUILLO_BIND(GetWindowWMInfo);
    QUILLO_BIND(PollEvent);
    QUILLO_BIND(GL_SetAttribute);
    QUILLO_BIND(GL_CreateContext);
    QUILLO_BIND(GL_DeleteContext);
    QUILLO_BIND(GL_MakeCurrent);
    QUILLO_BIND(GL_SetSwapInterval);
    QUILLO_BIND(GL_SwapWindow);
    QUILLO_BIND(GL_GetDrawableSize);
  };
  return LoadLibraryOnce<SdlLibrary>("libSDL2-2.0.so.0", "Window", bind, error);
}

#undef QUILLO_BIND

}  // namespace engine
