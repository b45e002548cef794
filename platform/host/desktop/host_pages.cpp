/*
 * Shows one text page at a time over the game. Build makes a single set of objects and leaves it
 * inactive; Open refills its title and body and shows it, and does nothing before Build has run.
 * The text's estimated height sets both the body's size and the scroll limit, and drags then move
 * the body between 0 and that limit through the PageScroller. Whether a page is open is read from
 * the root's active flag, so there is no second state to keep in step.
 */
#include "platform/host/desktop/host_pages.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/app_paths.h"
#include "engine/core/log.h"
#include "platform/host/desktop/host_ui.h"

namespace AndroidInvoke::desktop {

namespace {
constexpr int kBodyFont = 40;
constexpr float kBarHeight = 220;  // the title bar, which the text scrolls under
constexpr float kMargin = 60;
constexpr float kPageWidth = 1080 - 2 * kMargin;  // the narrowest the canvas gets at its reference

// The height the text takes at the page's width: wide (CJK) characters take a full em,
// others a little over half. An estimate is enough to bound the scrolling.
float TextHeight(const std::string& text) {
  float lines = 0;
  std::istringstream in(text);
  std::string paragraph;
  while (std::getline(in, paragraph)) {
    float ems = 0;
    for (uint32_t cp : engine::DecodeUtf8(paragraph)) ems += cp >= 0x2E80 ? 1.0f : 0.55f;
    // A line holds 960 / 40 = 24 ems: 50 wide characters need ceil(2.08) = 3 lines, 50 others
    // (27.5 ems) need 2. The lower bound of 1 keeps the height of an empty line.
    lines += std::max(1.0f, std::ceil(ems * kBodyFont / kPageWidth));
  }
  return lines * kBodyFont * 1.25f;
}
}  // namespace

void PageScroller::ScrollBy(float canvasUnits) {
  // std::clamp needs maxOffset to be at least 0, which Open ensures. At offset 0 the text's top
  // edge sits right under the title bar; a larger offset moves it up behind the bar.
  offset = std::clamp(offset + canvasUnits, 0.0f, maxOffset);
  if (body) body->SetAnchoredPosition({0, -kBarHeight + offset});
}

void PageScroller::OnPointerDrag(const engine::PointerEventData& e) {
  const engine::Canvas* canvas = engine::RootCanvasOf(GetTransform());
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // The drag is divided by the canvas scale to get canvas units: at scale 2 a drag of 100 moves
  // the text by 50.
  ScrollBy(e.delta.y / (scale > 0 ? scale : 1.0f));
}

void HostPages::Build(engine::SceneObject& canvas) {
  engine::SceneObject* root = Box(canvas, "Page", Fill(), {0.97f, 0.97f, 0.95f, 1}, true);
  // The text first, so the title bar, drawn after it, covers what scrolls past the top.
  body_ = Label(*root, "Body", "", kBodyFont, {0.12f, 0.12f, 0.12f, 1}, engine::TextAnchor::UpperLeft,
                {{0, 1}, {1, 1}, {-2 * kMargin, 0}, {0, -kBarHeight}});
  // With the pivot on the top edge, the body's position is that of its first line and a longer
  // text grows downwards only. ScrollBy relies on this.
  body_->GetObject().GetComponent<engine::RectTransform>()->SetPivot({0.5f, 1});
  engine::SceneObject* bar = Box(*root, "Bar", {{0, 1}, {1, 1}, {0, kBarHeight}, {0, -kBarHeight / 2}},
                                 {0.2f, 0.45f, 0.8f, 1}, true);
  title_ = Label(*bar, "Title", "", 56, engine::Color::White());
  ButtonBox(*bar, "Close", "X", {{1, 0.5f}, {1, 0.5f}, {140, 140}, {-100, 0}}, [this] { Close(); });
  auto* scroller = root->AddComponent<PageScroller>();
  scroller->body = body_->GetObject().GetComponent<engine::RectTransform>();
  scroller_ = scroller;
  root->SetActive(false);
  root_ = root;
}

void HostPages::Open(const std::string& title, const std::string& file) {
  if (!root_) return;
  const std::filesystem::path path = std::filesystem::path(engine::AppPaths::Get().ContentRoot()) / "Pages" / file;
  std::ifstream in(path, std::ios::binary);
  std::string text;
  if (in) {
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  } else {
    engine::Log::Error("DesktopHost: the page " + path.string() + " cannot be read");
    text = "(" + file + " is missing)";
  }
  if (title_) title_->SetText(title);
  const float height = TextHeight(text);
  if (body_) {
    body_->SetText(std::move(text));
    body_->GetObject().GetComponent<engine::RectTransform>()->SetSizeDelta({-2 * kMargin, height});
  }
  if (scroller_) {
    // The text has 2248 - 220 - 60 = 1968 units of room, so one 3000 high can move up by 1032 and
    // one that fits cannot move at all.
    scroller_->maxOffset = std::max(0.0f, height - (2248 - kBarHeight - kMargin));
    scroller_->offset = 0;
    // Setting the offset does not move the body; this call does, so a page opened after a scrolled
    // one starts at its top.
    scroller_->ScrollBy(0);
  }
  root_->SetActive(true);
}

void HostPages::Close() {
  if (root_) root_->SetActive(false);
}

bool HostPages::IsOpen() const { return root_ && root_->ActiveSelf(); }

std::string HostPages::BodyText() const { return IsOpen() && body_ ? body_->GetText() : std::string(); }

}  // namespace AndroidInvoke::desktop
