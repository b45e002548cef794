#include "engine/render/gl_context_glx.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/core/log.h"
#include "engine/input/sdl_library.h"

// Xlib's headers define None, Bool, Status and the like as macros: they come last.
#include <SDL_syswm.h>
#include <epoxy/glx.h>

namespace engine {
namespace {

// X errors on our own connections (a context the driver refuses, a window gone) are recorded
// for the call that caused them; every other error goes on to the handler that was there before,
// SDL's or Xlib's own, which would otherwise end the process.
std::mutex g_errorsMutex;
std::map<Display*, int> g_lastError;  // our connections, each with its last error code (0: none)
XErrorHandler g_previousHandler = nullptr;

int RecordOwnErrors(Display* display, XErrorEvent* error) {
  {
    std::lock_guard<std::mutex> lock(g_errorsMutex);
    auto own = g_lastError.find(display);
    if (own != g_lastError.end()) {
      own->second = error->error_code;
      return 0;
    }
  }
  return g_previousHandler ? g_previousHandler(display, error) : 0;
}

// Sends what the connection holds and waits for it, then tells whether any of it failed since
// the last call.
bool Failed(Display* display) {
  XSync(display, False);
  std::lock_guard<std::mutex> lock(g_errorsMutex);
  int& code = g_lastError[display];
  bool failed = code != 0;
  code = 0;
  return failed;
}

}  // namespace

std::unique_ptr<GlxContext> GlxContext::Start() {
  if (!std::getenv("DISPLAY")) return nullptr;
  // Before SDL video starts, so that SDL keeps this handler as the one to pass errors on to.
  static std::once_flag installed;
  std::call_once(installed, [] { g_previousHandler = XSetErrorHandler(RecordOwnErrors); });
  std::unique_ptr<GlxContext> glx(new GlxContext);
  glx->thread_ = std::thread([made = glx.get()] { made->Make(); });
  return glx;
}

void GlxContext::Make() {
  display_ = XOpenDisplay(nullptr);
  if (!display_) {
    error_ = "the X display cannot be opened";
    visualKnown_.set_value(0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(g_errorsMutex);
    g_lastError[display_] = 0;
  }
  screen_ = DefaultScreen(display_);
  visualKnown_.set_value(XVisualIDFromVisual(DefaultVisual(display_, screen_)));
  GLXFBConfig config = ConfigOfVisual();  // the driver loads here
  if (!config) {
    error_ = "no double-buffered framebuffer with a 24-bit depth buffer for the screen's visual";
    return;
  }
  if (!epoxy_has_glx_extension(display_, screen_, "GLX_ARB_create_context_profile")) {
    error_ = "GLX cannot make core profile contexts";
    return;
  }
  const int attributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB, 3, GLX_CONTEXT_MINOR_VERSION_ARB, 3,
                            GLX_CONTEXT_PROFILE_MASK_ARB,  GLX_CONTEXT_CORE_PROFILE_BIT_ARB, None};
  context_ = glXCreateContextAttribsARB(display_, config, nullptr, True, attributes);
  if (Failed(display_) && context_) {
    glXDestroyContext(display_, context_);
    context_ = nullptr;
  }
  if (!context_) error_ = "no OpenGL 3.3 core context";
}

GLXFBConfig GlxContext::ConfigOfVisual() {
  const int wanted[] = {GLX_X_RENDERABLE, True,     GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                        GLX_DOUBLEBUFFER, True,     GLX_RED_SIZE,      8,              GLX_GREEN_SIZE,  8,
                        GLX_BLUE_SIZE,    8,        GLX_DEPTH_SIZE,    24,             None};
  unsigned long visual = visual_.get();
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display_, screen_, wanted, &count);
  GLXFBConfig found = nullptr;
  // In the driver's order of preference, the first of the window's visual.
  for (int i = 0; i < count && !found; ++i) {
    int id = 0;
    if (glXGetFBConfigAttrib(display_, configs[i], GLX_VISUAL_ID, &id) == Success &&
        static_cast<unsigned long>(id) == visual)
      found = configs[i];
  }
  if (configs) XFree(configs);
  return found;
}

unsigned long GlxContext::Visual() { return visual_.get(); }

bool GlxContext::Attach(SDL_Window* window) {
  if (thread_.joinable()) thread_.join();
  if (!context_) {
    Log::Info("Window: " + error_ + " on its own X connection; SDL makes the context instead");
    return false;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!Sdl().GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XSync(info.info.x11.display, False);  // so that the window exists for this connection too
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, info.info.x11.window, &attributes) || Failed(display_) ||
      XVisualIDFromVisual(attributes.visual) != Visual()) {
    Log::Info("Window: the window does not have the context's visual; SDL makes the context instead");
    return false;
  }
  window_ = info.info.x11.window;
  return true;
}

bool GlxContext::MakeCurrent() {
  if (glXMakeCurrent(display_, window_, context_) && !Failed(display_)) return true;
  Log::Error("Window: the OpenGL context cannot be made current on this thread");
  return false;
}

void GlxContext::Release() { glXMakeCurrent(display_, None, nullptr); }

void GlxContext::SetSwapInterval(int interval) {
  if (epoxy_has_glx_extension(display_, screen_, "GLX_EXT_swap_control"))
    glXSwapIntervalEXT(display_, window_, interval);
  else if (epoxy_has_glx_extension(display_, screen_, "GLX_MESA_swap_control"))
    glXSwapIntervalMESA(static_cast<unsigned>(interval));
}

void GlxContext::Present() { glXSwapBuffers(display_, window_); }

GlxContext::~GlxContext() {
  if (thread_.joinable()) thread_.join();
  if (!display_) return;
  if (context_) {
    if (glXGetCurrentContext() == context_) Release();
    glXDestroyContext(display_, context_);
  }
  Failed(display_);  // whatever the teardown caused stays on this connection
  {
    std::lock_guard<std::mutex> lock(g_errorsMutex);
    g_lastError.erase(display_);
  }
  XCloseDisplay(display_);
}

}  // namespace engine
