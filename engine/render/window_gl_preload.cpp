#include "engine/render/window_gl_preload.h"

#include <dlfcn.h>
#include <epoxy/glx.h>

#include <cstdlib>

namespace engine {

GlDriverPreload::GlDriverPreload() {
  if (std::getenv("DISPLAY")) thread_ = std::thread([this] { Load(); });
}

void GlDriverPreload::Load() {
  // libX11 is loaded with SDL already; it is looked up here so that the engine does not link it.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return;
  auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
  auto defaultScreen = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XDefaultScreen"));
  closeDisplay_ = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XCloseDisplay"));
  if (!open || !defaultScreen || !closeDisplay_) return;
  Display* display = open(nullptr);
  if (!display) return;
  display_ = display;
  glXQueryExtensionsString(display, defaultScreen(display));  // the driver loads here
}

void GlDriverPreload::Close() {
  if (thread_.joinable()) thread_.join();
  if (display_) closeDisplay_(display_);
  display_ = nullptr;
}

}  // namespace engine
