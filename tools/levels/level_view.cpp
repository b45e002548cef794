/*
 * Works out, for each screen size, what the screen edges and the in-level panel hide of a map, and
 * lists the balloons and saw positions that fall there. PlayViews steps the live game through the
 * sizes and gathers boxes in the map's plane; the checks then test circles against those boxes,
 * and the FormatHidden overloads turn the findings into text. Gathering views changes shared game
 * state (screen size, level, open panel), so HiddenBalloons and HiddenSaw call PlayViews first and
 * read the balloons or the saw from the level it leaves behind.
 */
#include "tools/levels/level_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/frame/main_manager.h"
#include "game/play/balloon.h"
#include "game/play/balloon_handler.h"
#include "game/play/balloons_one_level.h"
#include "game/play/saw_ctl_handler.h"
#include "game/play/saw_tooth.h"
#include "game/ui/panel_main.h"
#include "game/ui/ui_manager.h"

namespace quillo::levels {
using engine::Vec2;
using engine::Vec3;

namespace {
// A screen point (pixels, y up) carried to the map's plane.
Vec2 ToPlane(const engine::Camera& cam, Vec2 screen) {
  // With the camera at z = -10 the plane is 10 units ahead.
  float depth = -cam.GetTransform().GetPosition().z;  // the camera looks along +z at the plane z = 0
  return cam.ScreenToWorldPoint(Vec3(screen, depth)).xy();
}

// The box in the map's plane under a UI element.
bool PlaneBoxOf(const engine::Transform& t, const engine::Camera& cam, WorldBox& out) {
  engine::UiRect screen;
  if (!engine::ScreenRectOf(t, screen)) return false;
  Vec2 a = ToPlane(cam, screen.min), b = ToPlane(cam, screen.Max());
  // Sorting the corners on each axis keeps min at or below max, which the clamp in CircleMeetsBox
  // requires.
  out = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  return true;
}

// Works down from the parent and does not remember what was off, so the earlier state cannot be
// restored from here.
void SwitchAllOn(engine::Transform& t) {
  t.GetObject().SetActive(true);
  for (engine::Transform* c : t.Children()) SwitchAllOn(*c);
}

using Covers = std::vector<std::pair<std::string, WorldBox>>;

// An inactive element ends the walk for its whole subtree. One without a Graphic adds no box, but
// its children are still visited. Parents go in before their children, so a parent's name is the
// one reported where both cover a spot.
void CollectCovers(const engine::Transform& t, const engine::Camera& cam, Covers& covers) {
  if (!t.GetObject().ActiveInHierarchy()) return;
  WorldBox b;
  if (t.GetObject().GetComponent<engine::Graphic>() && PlaneBoxOf(t, cam, b)) covers.emplace_back(t.GetObject().GetName(), b);
  for (const engine::Transform* c : t.Children()) CollectCovers(*c, cam, covers);
}

// The host's ad banner is no panel of ours: it spans the screen's foot, under the next button
// (which sits just above it).
void AddBannerBand(PlayView& view) {
  for (const auto& [name, box] : view.covers)
    if (name == "BtnGo") {
      // The band runs from the bottom left corner of the view to its right edge, up to the
      // button's lower side. It also goes into restCovers, as the banner is there whether or not
      // the button shows. Without a BtnGo box no band is added.
      WorldBox band{view.edges.min, {view.edges.max.x, box.min.y}};
      view.covers.emplace_back("ad banner", band);
      view.restCovers.emplace_back("ad banner", band);
      // Appending to covers may move its elements and leave name, box and the loop's iterator
      // dangling, so the loop must end here; band was already computed from box.
      return;
    }
}

bool CircleMeetsBox(Vec2 c, float radius, const WorldBox& b) {
  // The nearest point of the box is the centre itself when that lies inside. With a box from (0,
  // 0) to (1, 1) and radius 0.25, a circle at (1.2, 0.5) meets it and one at (1.3, 0.5) does not;
  // merely touching does not count.
  Vec2 nearest(std::clamp(c.x, b.min.x, b.max.x), std::clamp(c.y, b.min.y, b.max.y));
  return (nearest - c).Magnitude() < radius;
}


std::string HiddenOn(const WorldBox& edges, const Covers& covers, Vec2 p, float radius) {
  // The whole circle has to be within the edges, not just its centre. This comes before the
  // covers, so a spot that is both reads "off screen".
  if (p.x - radius < edges.min.x || p.y - radius < edges.min.y || p.x + radius > edges.max.x || p.y + radius > edges.max.y)
    return "off screen";
  for (const auto& [name, box] : covers)
    if (CircleMeetsBox(p, radius, box)) return name;
  return {};
}
}  // namespace

std::string PlayView::HiddenBy(Vec2 p, float radius) const { return HiddenOn(edges, covers, p, radius); }
std::string PlayView::SawHiddenBy(Vec2 p, float radius) const { return HiddenOn(edges, restCovers, p, radius); }

// With no views at all the answer is true.
bool SeenOnAll(const std::vector<PlayView>& views, Vec2 p, float radius) {
  return std::all_of(views.begin(), views.end(), [&](const PlayView& v) { return v.HiddenBy(p, radius).empty(); });
}

std::vector<PlayView> PlayViews(LevelRunner& runner, int mapIndex, const std::vector<ScreenSize>& screens) {
  std::vector<PlayView> views;
  proQuillo::MainManager& hub = proQuillo::MainManager::Instance();
  proQuillo::UIManager& ui = proQuillo::UIManager::Instance();
  for (const ScreenSize& screen : screens) {
    // The size is set before the level, so that the map and its camera are set up for this screen.
    engine::Screen::SetSize(screen.width, screen.height);
    hub.SetLevel(mapIndex);
    auto panel = ui.ShowPanel<proQuillo::PanelMain>(proQuillo::panelLevel::Normal);
    runner.Frames(2);  // lay the panel out as a level opens
    engine::Camera* cam = engine::Camera::Main();
    // A size without a main camera gives no view, so the result can be shorter than screens; match
    // views by their screen field, not by position.
    if (!cam) continue;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    PlayView view{screen, {ToPlane(*cam, {0, 0}), ToPlane(*cam, {w, h})}, {}, {}};
    // Without a panel the view still carries its edges, and the off-screen test keeps working.
    if (!panel || !panel->m_panel) {
      views.push_back(std::move(view));
      continue;
    }
    // The boxes for the waiting saw must be gathered before SwitchAllOn, which would add elements
    // a player does not see yet. The two frames after it let the newly shown elements take their
    // places.
    CollectCovers(*panel->m_panel, *cam, view.restCovers);
    SwitchAllOn(*panel->m_panel);
    runner.Frames(2);
    CollectCovers(*panel->m_panel, *cam, view.covers);
    AddBannerBand(view);
    views.push_back(std::move(view));
  }
  ui.HidePanel<proQuillo::PanelMain>();
  engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
  hub.SetLevel(mapIndex);  // back to the reference framing
  return views;
}

std::vector<HiddenBalloon> HiddenBalloons(LevelRunner& runner, int mapIndex, const std::vector<ScreenSize>& screens) {
  // Has to run before the tracker is fetched: it sets the level again, and a pointer taken earlier
  // could belong to the previous balloons.
  std::vector<PlayView> views = PlayViews(runner, mapIndex, screens);
  std::vector<HiddenBalloon> hidden;
  const proQuillo::MainManager& hub = proQuillo::MainManager::Instance();
  const proQuillo::BalloonsOneLevel* tracker = hub.BH ? hub.BH->m_balloons.get() : nullptr;
  if (!tracker || !tracker->m_lisBall) return hidden;
  const auto& balloons = *tracker->m_lisBall;
  for (const PlayView& view : views)
    for (size_t i = 0; i < balloons.size(); ++i) {
      // Empty slots are skipped without renumbering, so the reported index stays the one in the
      // group. A balloon hidden on two screens is listed twice.
      if (!balloons[i]) continue;
      engine::Transform& body = balloons[i]->GetTransform();
      // Treats the body as one unit across at scale 1: a scale of 0.4 gives 0.2, the same as
      // kBalloonRadius.
      float radius = 0.5f * std::max(body.GetLossyScale().x, body.GetLossyScale().y);
      if (std::string under = view.HiddenBy(body.GetPosition().xy(), radius); !under.empty())
        hidden.push_back({static_cast<int>(i), view.screen, under});
    }
  return hidden;
}

// Gives one line per entry, such as "balloon 3 at 540x1124: off screen", and an empty string when
// nothing is hidden.
std::string FormatHidden(const std::vector<HiddenBalloon>& hidden) {
  std::string out;
  for (const HiddenBalloon& h : hidden)
    out += "  balloon " + std::to_string(h.balloon) + " at " + std::to_string(h.screen.width) + "x" +
           std::to_string(h.screen.height) + ": " + h.under + "\n";
  return out;
}

std::vector<HiddenSawSpot> HiddenSawSpots(const std::vector<PlayView>& views, Vec2 rest, float radius) {
  // The longest pulls a player can make downwards: straight down first, then every 15 degrees
  // out to straight left and straight right.
  std::vector<Vec2> pulls;
  for (int degrees : {270, 255, 285, 240, 300, 225, 315, 210, 330, 195, 345, 180, 360}) {
    const float a = static_cast<float>(degrees) * 3.14159265f / 180;
    // Angles run counter-clockwise from +x with y up, so 270 is straight down by the full pull
    // distance.
    pulls.push_back(Vec2(std::cos(a), std::sin(a)) * proQuillo::SawTooth::m_floMaxDistance);
  }
  std::vector<HiddenSawSpot> hidden;
  for (const PlayView& view : views) {
    if (std::string under = view.SawHiddenBy(rest, radius); !under.empty()) hidden.push_back({{0, 0}, view.screen, under});
    // The first hidden pull ends the search, so the order of the angles decides which is reported:
    // if 270 and 255 both fail, 270 is named. The rest position is tested separately and does not
    // stop this.
    for (Vec2 pull : pulls)
      if (std::string under = view.SawHiddenBy(rest + pull, radius); !under.empty()) {
        hidden.push_back({pull, view.screen, under});
        break;
      }
  }
  return hidden;
}

std::vector<HiddenSawSpot> HiddenSaw(LevelRunner& runner, int mapIndex, const std::vector<ScreenSize>& screens) {
  std::vector<PlayView> views = PlayViews(runner, mapIndex, screens);
  const proQuillo::MainManager& hub = proQuillo::MainManager::Instance();
  const proQuillo::SawTooth* saw = hub.SC ? hub.SC->m_sawTooth.get() : nullptr;
  if (!saw || !saw->m_tranJuZi) return {};
  // The blade is drawn a disk of diameter 1 at the blade's scale; its teeth reach past the collider.
  const Vec3 blade = saw->m_tranJuZi->GetLossyScale();
  return HiddenSawSpots(views, saw->m_vecInitPos.xy(), 0.5f * std::max(blade.x, blade.y));
}

std::string FormatHidden(const std::vector<HiddenSawSpot>& hidden) {
  std::string out;
  char pull[48];
  for (const HiddenSawSpot& h : hidden) {
    // The exact comparison works because HiddenSawSpots stores a literal (0, 0) for the rest
    // position.
    if (h.pull.x == 0 && h.pull.y == 0)
      std::snprintf(pull, sizeof pull, "at rest");
    else
      std::snprintf(pull, sizeof pull, "pulled (%+.2f, %+.2f)", h.pull.x, h.pull.y);
    out += std::string("  saw ") + pull + " at " + std::to_string(h.screen.width) + "x" + std::to_string(h.screen.height) +
           ": " + h.under + "\n";
  }
  return out;
}

}  // namespace quillo::levels
