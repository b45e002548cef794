/*
 * Gathers one frame's quads and hands them out in submission order. SubmitLater notes how long the
 * quad list was at that moment, and Items uses these positions to splice each producer's output
 * into its place. Reading again in the same frame returns the finished list unless new producers
 * have come in.
 */
#include "engine/render/overlay.h"

#include "engine/core/time.h"

namespace engine {
namespace {
struct Pending {
  size_t at;  // the number of quads submitted before it
  Overlay::Producer produce;
  const void* owner;
};

std::vector<OverlayQuad> g_quads;
std::vector<Pending> g_pending;  // in submission order
int64_t g_frame = -1;  // the frame g_quads belongs to

void StartFrameIfNew() {
  if (g_frame == Time::FrameCount()) return;
  g_frame = Time::FrameCount();
  g_quads.clear();
  g_pending.clear();
}

// Runs the producers in order, each one's quads going in at its place.
void RunPending() {
  if (g_pending.empty()) return;
  // Both lists are moved out first, so the loop never walks a list that a producer is adding to.
  std::vector<Pending> pending = std::move(g_pending);
  g_pending.clear();
  std::vector<OverlayQuad> submitted = std::move(g_quads);
  g_quads.clear();
  size_t next = 0;
  for (Pending& p : pending) {
    // With quads A and B and a producer submitted between them (at = 1), this copies A, the
    // producer appends its quads, and B follows after the loop.
    g_quads.insert(g_quads.end(), submitted.begin() + static_cast<std::ptrdiff_t>(next),
                   submitted.begin() + static_cast<std::ptrdiff_t>(p.at));
    next = p.at;
    if (p.produce) p.produce(g_quads);
  }
  g_quads.insert(g_quads.end(), submitted.begin() + static_cast<std::ptrdiff_t>(next), submitted.end());
}
}  // namespace

void Overlay::Submit(const OverlayQuad& quad) {
  StartFrameIfNew();
  g_quads.push_back(quad);
}

void Overlay::SubmitLater(Producer produce, const void* owner) {
  StartFrameIfNew();
  g_pending.push_back({g_quads.size(), std::move(produce), owner});
}

void Overlay::Withdraw(const void* owner) {
  for (Pending& p : g_pending)
    if (p.owner == owner) p.produce = nullptr;
}

const std::vector<OverlayQuad>& Overlay::Items() {
  StartFrameIfNew();
  RunPending();
  return g_quads;
}

void Overlay::Clear() {
  g_quads.clear();
  g_pending.clear();
}

}  // namespace engine
