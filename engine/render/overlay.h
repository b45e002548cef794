#pragma once
// The 2D overlay: flat or textured quads in screen pixels drawn over the 3D view, in the
// order they were submitted. The list belongs to one frame: the first submission of a new
// frame starts a new list, so whoever draws (or inspects) it sees exactly this frame's quads.
//
// A submitter may hand in a producer instead of quads: it takes its place in the order and
// is run only when the list is first read in that frame. A frame whose list nobody reads
// (a headless run) then costs no quads at all.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

struct ClipRect {
  Vec2 min, max;  // pixels, y up; nothing outside is drawn
};

struct OverlayQuad {
  Vec2 min, max;                     // corners in screen pixels, y up from the bottom edge
  Vec2 uvMin{0, 0}, uvMax{1, 1};     // texture corners, (0,0) the picture's bottom-left
  Color color{};                     // tint (multiplies the texture) or the flat colour
  std::shared_ptr<Texture> texture{};  // null: flat colour
  std::optional<ClipRect> clip{};    // scissor rectangle, pixels, y up
};

class Overlay {
 public:
  using Producer = std::function<void(std::vector<OverlayQuad>& out)>;

  static void Submit(const OverlayQuad& quad);
  // Quads appended by the producer when the list is first read, after those submitted
  // before it and before those submitted after it. owner: who must take it back with
  // Withdraw before it goes away (so the producer may hold a plain pointer to it).
  static void SubmitLater(Producer produce, const void* owner = nullptr);
  // Drops the producers of this owner not yet run.
  static void Withdraw(const void* owner);
  // The quads of the current frame (empty when nothing was submitted in it).
  static const std::vector<OverlayQuad>& Items();
  static void Clear();
};

}  // namespace engine
