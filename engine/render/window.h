#pragma once
// The window server: an SDL2 window with an OpenGL 3.3 core context. It pumps SDL events at
// the start of each frame (F11 toggles fullscreen, closing the window asks the engine to
// quit, the pointer device gets mouse, touch and the back key), draws every camera and the
// overlay in its render turn, and presents. Leaving it out is the headless run.
// The window and its GL context are made on a worker thread (loading the GL driver is most of
// a start-up), so the engine sets up its scene meanwhile; on X11 the context is made on a
// thread and X connection of its own, while SDL starts and makes the window. The window is
// finished on the main thread when it is first needed: IsOpen, the first frame it can pump or
// draw, a screenshot.
#include <memory>
#include <string>

#include "engine/core/server.h"
#include "engine/render/texture.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class GlContext;
class GlRenderer;
class Input;

struct WindowOptions {
  int width = 540;              // drawable size asked for, pixels
  int height = 1124;
  std::string title = "Quillo";
  bool vsync = false;           // the engine's clock keeps the frame rate already
  bool hidden = false;          // no window on screen (still a real GL context)
  // Wait for the GPU before presenting, so that FrameTimes() splits our time from the GPU's.
  bool finishBeforePresent = false;
  // Shrink the asked size, keeping its shape, to fit the display's usable area.
  bool fitToDisplay = true;
  // Have SDL make the GL context even on X11, where the window otherwise makes its own while
  // SDL starts (SDL's is the way on every other video driver, and the one taken if that fails).
  bool sdlContext = false;
};

// The largest size of the same shape as width x height that is at most `share` of the usable
// area's height and width (the asked size when it fits already).
struct WindowSize {
  int width = 0, height = 0;
};
WindowSize FitToDisplay(WindowSize asked, WindowSize usable, float share = 0.9f);

struct FrameTimes {
  double drawMs = 0;     // drawing the frame, driver calls included
  double driverMs = 0;   // of that, inside the driver's draw and upload calls
  double presentMs = 0;  // waiting for the GPU and swapping
  int drawCalls = 0;     // draw calls the renderer made (a screen capture's too)
};

class Window : public EngineServer {
 public:
  explicit Window(WindowOptions options = {});
  // Starts making the window now, before the engine exists: the next Window constructed takes
  // it over (its size, title and hiddenness are these options'). For the game's start, where
  // settings and the servers come up while the driver loads.
  static void OpenAhead(WindowOptions options = {});
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False when no window or GL 3.3 context could be made (logged); the server then does
  // nothing and the game runs as if headless. Waits for the window to be made.
  bool IsOpen();
  // The window of the current process, if one is open.
  static Window* Get();

  // Gives the input server the window's pointer (mouse, touch, back key).
  void AttachPointer(Input& input);

  void BeginFrame() override;
  void Render() override;
  // Presents after every other server has drawn (the UI's overlay quads among them).
  int RenderOrder() const override { return 1000; }

  // Draws the current frame again and writes what the window shows as a PNG (24-bit RGB).
  bool Screenshot(const std::string& path);
  std::shared_ptr<Texture> CaptureScreen();

  void ToggleFullscreen();
  int DrawableWidth() const { return drawW_; }
  int DrawableHeight() const { return drawH_; }
  const FrameTimes& LastFrameTimes() const { return times_; }

 private:
  struct Opening;  // the worker thread making the window, and what it hands over
  void HandleEvent(const ::SDL_Event& e);
  void RefreshSize();
  // Waits for the worker and takes its window and context (none if it failed).
  void TakeOver();
  // TakeOver, then makes the context current here and starts the renderer.
  void Finish();
  static std::unique_ptr<Opening>& OpenedAhead();

  std::unique_ptr<Opening> opening_;

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<GlContext> context_;
  std::unique_ptr<GlRenderer> renderer_;
  int listener_ = 0;
  int drawW_ = 0, drawH_ = 0;
  bool fullscreen_ = false;
  FrameTimes times_;
};

}  // namespace engine
