#include "engine/render/overlay.h"

#include "engine/core/time.h"

namespace engine {
namespace {
std::vector<OverlayQuad> g_quads;
int64_t g_frame = -1;  // the frame g_quads belongs to

void StartFrameIfNew() {
  if (g_frame == Time::FrameCount()) return;
  g_frame = Time::FrameCount();
  g_quads.clear();
}
}  // namespace

void Overlay::Submit(const OverlayQuad& quad) {
  StartFrameIfNew();
  g_quads.push_back(quad);
}

const std::vector<OverlayQuad>& Overlay::Items() {
  StartFrameIfNew();
  return g_quads;
}

void Overlay::Clear() { g_quads.clear(); }

}  // namespace engine
