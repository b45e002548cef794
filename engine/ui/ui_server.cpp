#include "engine/ui/ui_server.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_event.h"

namespace engine {
namespace {

// The nearest object from o upward with a component of kind R.
template <class R>
SceneObject* FindUp(SceneObject* o) {
  for (; o; o = o->GetTransform().GetParent() ? &o->GetTransform().GetParent()->GetObject() : nullptr)
    for (auto& c : o->Components())
      if (dynamic_cast<R*>(c.get()) && c->IsActiveAndEnabled()) return o;
  return nullptr;
}

// Calls f on each enabled receiver of kind R on o; a receiver that throws is logged.
template <class R, class F>
void Tell(SceneObject* o, F&& f) {
  if (!o) return;
  std::vector<Ref<Component>> targets;
  for (auto& c : o->Components())
    if (dynamic_cast<R*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& t : targets) {
    Component* c = t.Get();
    if (!c) continue;
    try {
      f(*dynamic_cast<R*>(c));
    } catch (...) {
      Log::Exception(DescribeCurrentException(), Log::StackTrace());
    }
  }
}

bool Hits(const Graphic& g, const Canvas& canvas, const Mat4& toCanvas, Vec2 screen) {
  RectTransform* rt = g.GetRectTransform();
  if (!rt) return false;
  Vec2 local = toCanvas.Inverse().MultiplyPoint3x4(Vec3(canvas.FromScreen(screen), 0)).xy();
  return rt->GetRect().Contains(local);
}

}  // namespace

UiServer::UiServer() = default;
UiServer::~UiServer() = default;

UiServer* UiServer::Get() {
  Engine* e = Engine::Current();
  return e ? e->GetServer<UiServer>() : nullptr;
}

std::vector<const Canvas*> UiServer::RootCanvases() const {
  std::vector<const Canvas*> out;
  Engine* e = Engine::Current();
  if (!e) return out;
  for (Canvas* c : e->GetScene().FindComponents<Canvas>())
    if (c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

void UiServer::Layout() {
  for (const Canvas* canvas : RootCanvases())
    canvas->GetObject().Visit(false, [](SceneObject& o) {
      if (RectTransform* rt = o.GetComponent<RectTransform>(); rt && !o.GetComponent<Canvas>()) rt->Sync();
    });
}

std::vector<UiServer::Element> UiServer::Collect() const {
  std::vector<Element> out;
  for (const Canvas* canvas : RootCanvases()) {
    Mat4 fromWorld = canvas->GetTransform().WorldToLocal();
    canvas->GetObject().Visit(false, [&](SceneObject& o) {
      for (Graphic* g : o.GetComponents<Graphic>())
        if (g->IsEnabled()) out.push_back({g, canvas, fromWorld * o.GetTransform().LocalToWorld()});
    });
  }
  return out;
}

std::vector<Graphic*> UiServer::RaycastAll(Vec2 screen) const {
  std::vector<Graphic*> hits;
  std::vector<Element> elements = Collect();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->graphic->raycastTarget && Hits(*it->graphic, *it->canvas, it->toCanvas, screen)) hits.push_back(it->graphic);
  return hits;
}

SceneObject* UiServer::Raycast(Vec2 screen) const {
  std::vector<Element> elements = Collect();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->graphic->raycastTarget && Hits(*it->graphic, *it->canvas, it->toCanvas, screen)) return &it->graphic->GetObject();
  return nullptr;
}

bool UiServer::IsPointerOverUi(int fingerId) {
  UiServer* ui = Get();
  if (!ui || !Input::Get()) return false;
  Vec2 at = Input::MousePosition();
  for (int i = 0; i < Input::TouchCount(); ++i)
    if (Input::GetTouch(i).fingerId == fingerId) at = Input::GetTouch(i).position;
  return ui->Raycast(at) != nullptr;
}

void UiServer::BeginFrame() {
  Layout();
  if (Input::Get()) RunPointer();
}

void UiServer::UpdateHover(SceneObject* hit, const PointerEventData& e) {
  std::vector<Ref<SceneObject>> now;
  for (SceneObject* o = hit; o; o = o->GetTransform().GetParent() ? &o->GetTransform().GetParent()->GetObject() : nullptr)
    now.emplace_back(o);
  auto contains = [](const std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& o) {
    return std::find(list.begin(), list.end(), o) != list.end();
  };
  for (auto& o : hovered_)  // innermost first
    if (o && !contains(now, o)) Tell<PointerExitReceiver>(o.Get(), [&](PointerExitReceiver& r) { r.OnPointerExit(e); });
  for (auto it = now.rbegin(); it != now.rend(); ++it)  // outermost first
    if (!contains(hovered_, *it)) Tell<PointerEnterReceiver>(it->Get(), [&](PointerEnterReceiver& r) { r.OnPointerEnter(e); });
  hovered_ = std::move(now);
}

void UiServer::RunPointer() {
  PointerEventData e;
  e.position = Input::MousePosition();
  e.delta = e.position - lastPosition_;
  e.pressPosition = pressPosition_;
  e.hit = Raycast(e.position);
  UpdateHover(e.hit, e);

  if (Input::GetMouseButtonDown(0)) {
    pressPosition_ = e.pressPosition = e.position;
    SceneObject* down = FindUp<PointerDownReceiver>(e.hit);
    clicking_ = Ref<SceneObject>(FindUp<PointerClickReceiver>(e.hit));
    dragging_ = Ref<SceneObject>(FindUp<PointerDragReceiver>(e.hit));
    pressed_ = Ref<SceneObject>(down ? down : clicking_.Get());
    SceneObject* select = FindUp<SelectReceiver>(e.hit);
    if (select && select != selected_.Get()) {
      selected_ = Ref<SceneObject>(select);
      Tell<SelectReceiver>(select, [](SelectReceiver& r) { r.OnSelect(); });
    }
    Tell<PointerDownReceiver>(down, [&](PointerDownReceiver& r) { r.OnPointerDown(e); });
  } else if (Input::GetMouseButton(0) && dragging_ && (e.delta.x != 0 || e.delta.y != 0)) {
    Tell<PointerDragReceiver>(dragging_.Get(), [&](PointerDragReceiver& r) { r.OnPointerDrag(e); });
  }

  if (Input::GetMouseButtonUp(0)) {
    Tell<PointerUpReceiver>(pressed_.Get(), [&](PointerUpReceiver& r) { r.OnPointerUp(e); });
    SceneObject* clickedNow = FindUp<PointerClickReceiver>(e.hit);
    if (clicking_ && clickedNow == clicking_.Get())
      Tell<PointerClickReceiver>(clickedNow, [&](PointerClickReceiver& r) { r.OnPointerClick(e); });
    pressed_.Reset();
    clicking_.Reset();
    dragging_.Reset();
  }

  if (selected_) Tell<UpdateSelectedReceiver>(selected_.Get(), [](UpdateSelectedReceiver& r) { r.OnUpdateSelected(); });
  lastPosition_ = e.position;
}

void UiServer::Render() {
  Layout();
  quads_.clear();
  for (const Element& el : Collect()) {
    if (!el.graphic->IsActiveAndEnabled()) continue;
    UiDrawContext ctx{el.canvas, el.toCanvas, &quads_};
    el.graphic->Build(ctx);
  }
  for (const OverlayQuad& q : quads_) Overlay::Submit(q);
}

}  // namespace engine
