#pragma once
// What UI elements draw: solid or sprite images, raw pictures and (text.h) text labels.
// Each is also a raycast target for the pointer unless told otherwise.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/overlay.h"
#include "engine/ui/sprite.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;

// Where an element draws: its canvas and the matrix from its own space to canvas units.
struct UiDrawContext {
  const Canvas* canvas = nullptr;
  Mat4 toCanvas;
  std::vector<OverlayQuad>* out = nullptr;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  // blocks and receives the pointer

  // The colour drawn: colour times the widget tint, with the widget fade on alpha.
  Color DrawColor() const;
  void SetTint(Color tint) { tint_ = tint; }
  void SetFade(float alpha) { fade_ = alpha; }
  float GetFade() const { return fade_; }
  RectTransform* GetRectTransform() const;

  virtual void Build(const UiDrawContext& ctx) = 0;
  // Looks up what Build reads from outside (a sprite file, the font) in the render turn, so
  // that a missing one is logged when the element is first to be drawn, whether or not its
  // quads are made then. rect: its rect transform. True once nothing is left to look up.
  virtual bool Prepare(const RectTransform* /*rect*/) { return true; }

 protected:
  // A rectangle of own space (pivot origin) as a screen quad: the bounds of its corners.
  static void AddQuad(const UiDrawContext& ctx, Vec2 localMin, Vec2 localMax, Vec2 uvMin, Vec2 uvMax, Color color,
                      std::shared_ptr<Texture> texture);

 private:
  Color tint_ = Color::White();  // set by a button, toggle or slider for its look
  float fade_ = 1;               // a toggle's mark fades out when off
};

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1 };

  const std::shared_ptr<const Sprite>& GetSprite();
  void SetSprite(std::shared_ptr<const Sprite> sprite);
  float GetFillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }

  // File fields.
  std::string spritePath;             // resource path of a PNG
  std::string shape;                  // or a made shape: rectangle, rounded, circle, star
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;                 // 0: from the left / bottom, 1: from the right / top

  void Build(const UiDrawContext& ctx) override;
  bool Prepare(const RectTransform* rect) override;

 private:
  void BuildSliced(const UiDrawContext& ctx, Vec2 lo, Vec2 hi, const Sprite& sprite);
  friend void RegisterUiComponents();
  std::shared_ptr<const Sprite> sprite_;
  bool resolved_ = false;             // spritePath / shape looked up
  float fillAmount_ = 1;
};

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;        // null: plain colour
  Vec4 uvRect{0, 0, 1, 1};                 // x, y (from the bottom-left), width, height

  void Build(const UiDrawContext& ctx) override;
};

}  // namespace engine
