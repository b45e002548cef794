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

}  // namespace

UiServer::UiServer() = default;
UiServer::~UiServer() { Overlay::Withdraw(this); }

UiServer* UiServer::Get() {
  Engine* e = Engine::Current();
  return e ? e->GetServer<UiServer>() : nullptr;
}

bool UiServer::WalkIsCurrent(const Scene* scene) const {
  if (scene != scene_ || Canvas::AllVersion() != canvases_) return false;
  size_t i = 0;
  for (Canvas* c : Canvas::All()) {
    if (c->GetScene() != scene) continue;
    const SceneObject& root = c->GetTransform().Root()->GetObject();
    if (i == roots_.size() || roots_[i].first != &root || roots_[i].second != root.TreeVersion()) return false;
    ++i;
  }
  return i == roots_.size();
}

void UiServer::Refresh() const {
  Engine* e = Engine::Current();
  const Scene* scene = e ? &e->GetScene() : nullptr;
  if (WalkIsCurrent(scene)) return;
  scene_ = scene;
  canvases_ = Canvas::AllVersion();
  roots_.clear();
  for (Canvas* c : Canvas::All()) {
    if (c->GetScene() != scene) continue;
    const SceneObject& root = c->GetTransform().Root()->GetObject();
    roots_.emplace_back(&root, root.TreeVersion());
  }
  nodes_.clear();
  elements_.clear();
  trees_.clear();
  ++walks_;
  if (!scene) return;
  // Every root canvas on an active object, enabled or not: the enabled switch is no change
  // of the hierarchy, so it is looked at when the trees are used.
  for (Canvas* c : Canvas::All()) {
    if (c->GetScene() != scene || !c->GetObject().ActiveInHierarchy() || c->GetObject().IsDestroying() || !c->IsRoot())
      continue;
    Tree t{c, nodes_.size(), 0, elements_.size(), 0, {}, {}};
    AddNode(c->GetObject(), -1);
    t.nodeEnd = nodes_.size();
    t.elementEnd = elements_.size();
    trees_.push_back(t);
  }
}

// The same walk as SceneObject::Visit over active objects, remembering each one's parent.
void UiServer::AddNode(SceneObject& o, int parent) const {
  if (!o.ActiveInHierarchy()) return;
  RectTransform* rt = o.GetComponent<RectTransform>();
  int me = static_cast<int>(nodes_.size());
  nodes_.push_back({&o, rt, parent, rt && !o.GetComponent<Canvas>(), {}, {}, &o.GetTransform(), {}});
  for (const SceneObject::Implementer& i : o.Implementers<Graphic>())  // kept per object: no casts
    if (!i.component->IsDestroying())
      elements_.push_back({static_cast<Graphic*>(i.as), nodes_.size() - 1, false, false, 0, {}, {}});
  const auto& children = o.GetTransform().Children();
  for (size_t i = 0; i < children.size(); ++i) AddNode(children[i]->GetObject(), me);
}

const std::vector<const UiServer::Tree*>& UiServer::SortedTrees() const {
  Refresh();
  sorted_.clear();
  for (const Tree& t : trees_)
    if (t.canvas->IsActiveAndEnabled()) sorted_.push_back(&t);
  // Ties keep the walk's order. std::sort with that as the tie-break needs no buffer, where
  // stable_sort asks for one twice a frame.
  std::sort(sorted_.begin(), sorted_.end(), [](const Tree* a, const Tree* b) {
    if (a->canvas->sortOrder != b->canvas->sortOrder) return a->canvas->sortOrder < b->canvas->sortOrder;
    return a < b;
  });
  return sorted_;
}

// RectTransform::ParentRect for every node at once: the root canvas's area for its children,
// the parent's own rectangle below that, nothing under an object without one.
void UiServer::Arrange() const {
  for (const Tree* t : SortedTrees()) {
    UiRect canvasArea = t->canvas->Rect();
    trees_[static_cast<size_t>(t - trees_.data())].canvasArea = canvasArea;
    for (size_t i = t->nodeBegin; i < t->nodeEnd; ++i) {
      Node& n = nodes_[i];
      if (!n.rect) continue;
      UiRect parentArea;
      if (n.parent < 0) parentArea = n.rect->ParentRect();
      else if (static_cast<size_t>(n.parent) == t->nodeBegin) parentArea = canvasArea;
      else if (const Node& p = nodes_[static_cast<size_t>(n.parent)]; p.rect) parentArea = p.area;
      n.area = n.rect->RectIn(parentArea);
      n.anchorPoint = n.rect->AnchorPointIn(parentArea);
    }
  }
}

void UiServer::Layout() {
  if (Arranged()) {
    // The anchor points stand: an element that nobody moved is already where they put it.
    for (const Tree* t : sorted_)
      for (size_t i = t->nodeBegin; i < t->nodeEnd; ++i) {
        Node& n = nodes_[i];
        if (!n.synced || n.transform->GetLocalPosition().xy() == n.local) continue;
        if (n.rect->WrittenElsewhere(n.transform->GetLocalPosition())) n.rect->SyncAt(n.anchorPoint);
        n.local = n.transform->GetLocalPosition().xy();
      }
    return;
  }
  Arrange();
  for (const Tree* t : sorted_)
    for (size_t i = t->nodeBegin; i < t->nodeEnd; ++i)
      if (Node& n = nodes_[i]; n.synced) {
        n.rect->SyncAt(n.anchorPoint);
        n.local = n.transform->GetLocalPosition().xy();
      }
  for (const Tree* t : sorted_) trees_[static_cast<size_t>(t - trees_.data())].laidOutArea = t->canvasArea;
  laidOut_ = CurrentStamp();
  laidOutTrees_ = sorted_;
}

UiServer::ArrangeStamp UiServer::CurrentStamp() const {
  Engine* e = Engine::Current();
  return {e ? &e->GetScene() : nullptr, walks_, Canvas::AllVersion(), RectTransform::shapes_};
}

// Canvases' public settings (sort order, the scaler's fields) and the screen are not
// counted anywhere, so the trees in use and their rectangles are looked at again.
bool UiServer::Arranged() const {
  if (SortedTrees() != laidOutTrees_) return false;  // the walk first: it may be made again
  if (!laidOut_ || *laidOut_ != CurrentStamp()) return false;
  for (const Tree* t : sorted_) {
    UiRect now = t->canvas->Rect();
    const UiRect& was = t->laidOutArea;
    if (now.min.x != was.min.x || now.min.y != was.min.y || now.size.x != was.size.x || now.size.y != was.size.y)
      return false;
  }
  return true;
}

UiServer::Element& UiServer::Placed(Element& el, const Canvas& canvas) const {
  const Transform& t = el.graphic->GetTransform();
  uint64_t stamp = t.Version();  // the canvas is an ancestor: its movement counts too
  if (el.made && el.stamp == stamp) return el;
  el.toCanvas = canvas.GetTransform().WorldToLocal() * t.LocalToWorld();
  el.fromCanvas = el.toCanvas.Inverse();
  el.stamp = stamp;
  el.made = true;
  return el;
}

template <class F>
void UiServer::HitsTopFirst(Vec2 screen, bool arranged, F&& onHit) const {
  if (!arranged) Arrange();
  const auto& trees = sorted_;
  for (auto t = trees.rbegin(); t != trees.rend(); ++t) {
    const Canvas& canvas = *(*t)->canvas;
    Vec3 at(canvas.FromScreen(screen), 0);
    for (size_t i = (*t)->elementEnd; i-- > (*t)->elementBegin;) {
      Element& el = elements_[i];
      Graphic* g = el.graphic;
      if (!g->IsEnabled() || !g->raycastTarget) continue;
      const Node& n = nodes_[el.node];
      if (!n.rect) continue;
      Vec2 local = Placed(el, canvas).fromCanvas.MultiplyPoint3x4(at).xy();
      if (n.area.Contains(local) && !onHit(g)) return;
    }
  }
}

std::vector<Graphic*> UiServer::RaycastAll(Vec2 screen) const {
  std::vector<Graphic*> hits;
  HitsTopFirst(screen, false, [&](Graphic* g) {
    hits.push_back(g);
    return true;
  });
  return hits;
}

SceneObject* UiServer::RaycastArranged(Vec2 screen, bool arranged) const {
  SceneObject* hit = nullptr;
  HitsTopFirst(screen, arranged, [&](Graphic* g) {
    hit = &g->GetObject();
    return false;
  });
  return hit;
}

SceneObject* UiServer::Raycast(Vec2 screen) const { return RaycastArranged(screen, false); }

bool UiServer::IsPointerOverUi(int fingerId) {
  UiServer* ui = Get();
  if (!ui || !Input::Get()) return false;
  Vec2 at = Input::MousePosition();
  for (int i = 0; i < Input::TouchCount(); ++i)
    if (Input::GetTouch(i).fingerId == fingerId) at = Input::GetTouch(i).position;
  return ui->Raycast(at) != nullptr;
}

void UiServer::BeginFrame() {
  Layout();  // between frames only the host runs: there is rarely anything to do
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
  // Without a pointer event (a move, a press or a release) there is nothing to hit test.
  // Hover follows the pointer's moves, not the UI moving under a still pointer.
  bool moved = e.delta.x != 0 || e.delta.y != 0;
  if (moved || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0)) PointerEvent(e);
  if (selected_) Tell<UpdateSelectedReceiver>(selected_.Get(), [](UpdateSelectedReceiver& r) { r.OnUpdateSelected(); });
  lastPosition_ = e.position;
}

void UiServer::PointerEvent(PointerEventData& e) {
  e.hit = RaycastArranged(e.position, true);  // the layout just before left the rectangles fresh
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
}

void UiServer::Render() {
  Layout();
  // What drawing would look up happens now, in drawing order; the quads wait for a reader.
  for (const Tree* t : sorted_)
    for (size_t i = t->elementBegin; i < t->elementEnd; ++i) {
      Element& el = elements_[i];
      if (el.prepared || !el.graphic->IsEnabled() || !el.graphic->IsActiveAndEnabled()) continue;
      el.prepared = el.graphic->Prepare(nodes_[el.node].rect);
    }
  quadsPending_ = true;
  // Small enough to be kept inside the producer: no allocation per frame.
  Overlay::SubmitLater([this](std::vector<OverlayQuad>& out) {
    const auto& quads = Quads();
    out.insert(out.end(), quads.begin(), quads.end());
  }, this);
}

const std::vector<OverlayQuad>& UiServer::Quads() const {
  if (quadsPending_) BuildQuads();
  return quads_;
}

void UiServer::BuildQuads() const {
  quadsPending_ = false;
  quads_.clear();
  Arrange();
  for (const Tree* t : sorted_) {
    const Canvas& canvas = *t->canvas;
    for (size_t i = t->elementBegin; i < t->elementEnd; ++i) {
      Element& el = elements_[i];
      if (!el.graphic->IsEnabled() || !el.graphic->IsActiveAndEnabled()) continue;
      UiDrawContext ctx{&canvas, Placed(el, canvas).toCanvas, &quads_};
      el.graphic->Build(ctx);
    }
  }
}

}  // namespace engine
