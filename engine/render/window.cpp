#include "engine/render/window.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <future>
#include <string_view>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/sdl_library.h"
#include "engine/input/sdl_pointer.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_context_glx.h"

namespace engine {
namespace {
Window* g_window = nullptr;
double MsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}
}  // namespace

WindowSize FitToDisplay(WindowSize asked, WindowSize usable, float share) {
  if (asked.width <= 0 || asked.height <= 0 || usable.width <= 0 || usable.height <= 0) return asked;
  float scale = std::min({1.0f, share * static_cast<float>(usable.height) / static_cast<float>(asked.height),
                          share * static_cast<float>(usable.width) / static_cast<float>(asked.width)});
  return {std::max(1, static_cast<int>(std::floor(static_cast<float>(asked.width) * scale))),
          std::max(1, static_cast<int>(std::floor(static_cast<float>(asked.height) * scale)))};
}

// The worker's part: SDL video, the window and its GL 3.3 core context, which it leaves current
// on no thread. On X11 the context is made on a connection of its own (GlxContext), on a thread
// of its own, while SDL video starts and makes the window; elsewhere, or if that fails, SDL
// makes it. The worker tells the size as soon as the display is known, so the scene can be laid
// out for it while the driver is still loading.
struct Window::Opening {
  WindowOptions options;
  std::promise<WindowSize> sizeKnown;
  std::future<WindowSize> size = sizeKnown.get_future();
  std::atomic<bool> done{false};
  std::thread worker;
  SDL_Window* window = nullptr;
  std::unique_ptr<GlContext> context;

  explicit Opening(WindowOptions o) : options(std::move(o)) {
    worker = std::thread([this] {
      std::unique_ptr<GlxContext> glx = options.sdlContext ? nullptr : GlxContext::Start();
      Open(std::move(glx));
      done = true;
    });
  }
  ~Opening() {
    if (worker.joinable()) worker.join();
  }
  Opening(const Opening&) = delete;
  Opening& operator=(const Opening&) = delete;

  void Open(std::unique_ptr<GlxContext> glx) {
    if (!LoadSdl()) {  // logged
      sizeKnown.set_value({});
      return;
    }
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("Window: SDL video did not start: ") + Sdl().GetError());
      sizeKnown.set_value({});
      return;
    }
    SDL_Rect usable;
    if (options.fitToDisplay && Sdl().GetDisplayUsableBounds(0, &usable) == 0) {
      WindowSize fit = FitToDisplay({options.width, options.height}, {usable.w, usable.h});
      options.width = fit.width;
      options.height = fit.height;
    }
    sizeKnown.set_value({options.width, options.height});
    if (glx && std::string_view(Sdl().GetCurrentVideoDriver()) == "x11" && OpenForGlx(*glx)) {
      context = std::move(glx);
      return;
    }
    glx.reset();
    OpenWithSdlContext();
  }

  bool MakeWindow(Uint32 flags) {
    flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window = Sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
    if (!window) Log::Error(std::string("Window: cannot open a window: ") + Sdl().GetError());
    return window != nullptr;
  }

  // A window SDL draws nothing to, of the visual the context is being made for.
  bool OpenForGlx(GlxContext& glx) {
    unsigned long visual = glx.Visual();
    if (!visual) return false;
    Sdl().SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
    bool made = MakeWindow(0);
    Sdl().ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    if (!made) return false;
    if (glx.Attach(window)) return true;
    Sdl().DestroyWindow(window);
    window = nullptr;
    return false;
  }

  void OpenWithSdlContext() {
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (!MakeWindow(SDL_WINDOW_OPENGL)) return;
    context = MakeSdlGlContext(window);
    if (context) return;
    Sdl().DestroyWindow(window);
    window = nullptr;
  }
};

std::unique_ptr<Window::Opening>& Window::OpenedAhead() {
  static std::unique_ptr<Opening> opening;  // joined at exit if no window took it over
  return opening;
}

void Window::OpenAhead(WindowOptions options) {
  // The game reads no composed text (no text fields; keys are read as symbols), so X's input
  // method need not parse the whole Compose table while the window is made, 15-20 ms of the
  // first frame. This runs before any other thread does; a Compose file the user names stays.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (!OpenedAhead()) OpenedAhead() = std::make_unique<Opening>(std::move(options));
}

Window::Window(WindowOptions options) : options_(std::move(options)) {
  opening_ = std::move(OpenedAhead());
  if (!opening_) opening_ = std::make_unique<Opening>(options_);
  // SDL's queue belongs to the worker until the window is made.
  SdlEvents::HoldPumping(true);
  WindowSize size = opening_->size.get();
  if (size.width > 0 && size.height > 0) {
    drawW_ = size.width;
    drawH_ = size.height;
    Screen::SetSize(drawW_, drawH_);
  }
}

void Window::TakeOver() {
  opening_->worker.join();
  options_.width = opening_->options.width;
  options_.height = opening_->options.height;
  window_ = opening_->window;
  context_ = std::move(opening_->context);
  opening_.reset();
  SdlEvents::HoldPumping(false);
}

void Window::Finish() {
  if (!opening_) return;
  TakeOver();
  if (!context_ || !context_->MakeCurrent()) return;
  context_->SetSwapInterval(options_.vsync ? 1 : 0);
  auto renderer = std::make_unique<GlRenderer>();
  if (!renderer->Ok()) {
    Log::Error("Window: the renderer did not start; running without drawing");
    return;
  }
  renderer_ = std::move(renderer);
  listener_ = SdlEvents::Listen([this](const SDL_Event& e) { HandleEvent(e); });
  RefreshSize();
  g_window = this;
}

bool Window::IsOpen() {
  Finish();
  return renderer_ != nullptr;
}

Window::~Window() {
  if (opening_) TakeOver();
  if (g_window == this) g_window = nullptr;
  SdlEvents::Unlisten(listener_);
  renderer_.reset();
  context_.reset();  // before the window it draws to
  if (const SdlLibrary* sdl = LoadSdl()) {  // none if it could not be loaded (logged)
    if (window_) sdl->DestroyWindow(window_);
    sdl->QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

Window* Window::Get() { return g_window; }

void Window::AttachPointer(Input& input) {
  // Not waiting for the window: without one the device just sees no events.
  if (opening_ || renderer_) input.SetDevice(std::make_unique<SdlPointerDevice>());
}

void Window::RefreshSize() {
  int ww = 0, wh = 0;
  Sdl().GetWindowSize(window_, &ww, &wh);
  Sdl().GL_GetDrawableSize(window_, &drawW_, &drawH_);
  Screen::SetSize(drawW_, drawH_);
  SdlEvents::SetSurfaceSize(ww, wh, drawW_, drawH_);
}

void Window::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      if (Engine* eng = Engine::Current()) eng->Quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
      if (e.window.event == SDL_WINDOWEVENT_CLOSE)
        if (Engine* eng = Engine::Current()) eng->Quit();
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
      break;
    default:
      break;
  }
}

void Window::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  Sdl().SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  RefreshSize();
}

void Window::BeginFrame() {
  // A window still being made has no events yet; the frame's updates need not wait for it.
  if (opening_ && !opening_->done) return;
  if (IsOpen()) SdlEvents::PumpOncePerFrame();
}

void Window::Render() {
  if (!IsOpen()) return;
  auto start = std::chrono::steady_clock::now();
  renderer_->DrawFrame(drawW_, drawH_);
  times_.drawMs = MsSince(start);
  times_.driverMs = renderer_->DriverMs();
  times_.drawCalls = renderer_->DrawCalls();
  auto present = std::chrono::steady_clock::now();
  if (options_.finishBeforePresent) glFinish();
  context_->Present();
  times_.presentMs = MsSince(present);
}

std::shared_ptr<Texture> Window::CaptureScreen() {
  if (!IsOpen()) return nullptr;
  renderer_->DrawFrame(drawW_, drawH_);
  times_.drawCalls = renderer_->DrawCalls();
  std::vector<uint8_t> rgba;
  renderer_->ReadScreen(0, 0, drawW_, drawH_, rgba);
  // GL rows come bottom first; textures keep the top row first.
  std::vector<uint8_t> flipped(rgba.size());
  size_t row = static_cast<size_t>(drawW_) * 4;
  for (int y = 0; y < drawH_; ++y)
    std::copy_n(&rgba[static_cast<size_t>(y) * row], row, &flipped[static_cast<size_t>(drawH_ - 1 - y) * row]);
  auto t = std::make_shared<Texture>(0, 0, Texture::Format::RGB24);
  t->SetPixels(drawW_, drawH_, std::move(flipped));
  return t;
}

bool Window::Screenshot(const std::string& path) {
  auto t = CaptureScreen();
  if (!t) {
    Log::Error("Screenshot: no window to capture for " + path);
    return false;
  }
  return t->WritePng(path);
}

}  // namespace engine
