// Pair bookkeeping: while Bullet steps, each broadphase pair goes through NearPair, which
// tests trigger pairs for overlap and leaves solid pairs to Bullet's contact manifolds;
// after the step the touching pairs are compared with those of the step before, giving
// enter, stay and exit notifications.
//
// Design note: Bullet's own contact callbacks fire per contact point while it solves, with
// the world half-updated. Collecting the touching pairs once after the step instead gives
// each pair one notification per step and lets listeners change the world freely. A
// trigger pair needs no contact points (its listeners hear only the other collider), so it
// is not given a manifold at all: a distance test (sphere against sphere, else GJK without
// the penetration solver) answers "touching or not" for a fraction of the cost of Bullet's
// convex algorithm, which solves for the penetration depth of every overlapping pair.
#include <typeinfo>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Colliders closer than this count as touching, so that a resting contact, which Bullet
// holds at about zero separation, does not flicker in and out.
constexpr float kContactOffset = 0.01f;

template <class Listener, class Call>
void CallOne(Component& c, Listener& listener, const char* hookName, Call& call) {
  try {
    call(listener);
  } catch (...) {
    Log::Exception(DescribeCurrentException(),
                   "  at " + DemangledTypeName(typeid(c)) + "." + hookName + "\n" + Log::StackTrace(2));
  }
}

template <class Listener, class Call>
void CallListeners(SceneObject& o, const char* hookName, Call&& call) {
  if (!o.ActiveInHierarchy()) return;
  uint64_t version = o.ComponentsVersion();
  // Asked again each time round: a listener may look up other kinds on the object.
  for (size_t i = 0; i < o.Implementers<Listener>().size(); ++i) {
    SceneObject::Implementer l = o.Implementers<Listener>()[i];
    if (l.component->IsActiveAndEnabled()) CallOne(*l.component, *static_cast<Listener*>(l.as), hookName, call);
    if (o.ComponentsVersion() == version) continue;
    // A listener added components: the rest of the walk, theirs included, goes by index.
    for (size_t k = l.index + 1; k < o.Components().size(); ++k) {
      Component* c = o.Components()[k].get();
      auto* listener = dynamic_cast<Listener*>(c);
      if (listener && c->IsActiveAndEnabled()) CallOne(*c, *listener, hookName, call);
    }
    return;
  }
}

// The convex pieces of a collision object with their world places: its shape, or the
// children of its compound shape (bodies of several colliders). False when one is not convex.
bool AllConvex(const btCollisionObject& o) {
  const btCollisionShape* s = o.getCollisionShape();
  if (!s->isCompound()) return s->isConvex();
  auto* compound = static_cast<const btCompoundShape*>(s);
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    if (!compound->getChildShape(i)->isConvex()) return false;
  return true;
}

template <class F>
void ForEachConvexPart(const btCollisionObject& o, F&& f) {
  const btCollisionShape* s = o.getCollisionShape();
  const btTransform& place = o.getWorldTransform();
  if (!s->isCompound()) {
    f(static_cast<const btConvexShape*>(s), place, -1);
    return;
  }
  auto* compound = static_cast<const btCompoundShape*>(s);
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    f(static_cast<const btConvexShape*>(compound->getChildShape(i)), place * compound->getChildTransform(i), i);
}

// Within kContactOffset of each other, as Bullet's contact points would have it: the
// distance of the shapes' cores less both margins.
bool Overlapping(const btConvexShape& a, const btTransform& placeA, const btConvexShape& b, const btTransform& placeB) {
  btVector3 apart = placeB.getOrigin() - placeA.getOrigin();
  if (a.getShapeType() == SPHERE_SHAPE_PROXYTYPE && b.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    btScalar reach = static_cast<const btSphereShape&>(a).getRadius() + static_cast<const btSphereShape&>(b).getRadius() +
                     kContactOffset;
    return apart.length2() < reach * reach;
  }
  btGjkEpaSolver2::sResults result;
  // False when the cores overlap, or when GJK could not tell, which happens at touching.
  if (!btGjkEpaSolver2::Distance(&a, placeA, &b, placeB, apart, result)) return true;
  return result.distance - a.getMargin() - b.getMargin() < kContactOffset;
}

}  // namespace

void PairDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                  const btDispatcherInfo& info) {
  static_cast<PairDispatcher&>(dispatcher).world_->NearPair(pair, info);
}

PairDispatcher::PairDispatcher(btCollisionConfiguration* config, PhysicsWorld* world)
    : btCollisionDispatcher(config), world_(world) {
  setNearCallback(NearCallback);
}

uint64_t PhysicsWorld::PairKey(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }

void PhysicsWorld::NearPair(btBroadphasePair& pair, const btDispatcherInfo& info) {
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
  if (trigger && OverlapTest(*a, *b)) return;
  btCollisionDispatcher::defaultNearCallback(pair, *dispatcher_, info);
  touches_.push_back({nullptr, nullptr, &pair});
}

bool PhysicsWorld::OverlapTest(const btCollisionObject& a, const btCollisionObject& b) {
  if (!AllConvex(a) || !AllConvex(b)) return false;
  ForEachConvexPart(a, [&](const btConvexShape* shapeA, const btTransform& placeA, int childA) {
    ForEachConvexPart(b, [&](const btConvexShape* shapeB, const btTransform& placeB, int childB) {
      if (!Overlapping(*shapeA, placeA, *shapeB, placeB)) return;
      ColliderRecord* ra = ColliderOf(&a, childA);
      ColliderRecord* rb = ColliderOf(&b, childB);
      if (ra && rb && ra != rb) touches_.push_back({ra, rb, nullptr});
    });
  });
  return true;
}

void PhysicsWorld::CollectPairs() {
  events_.clear();
  contacts_.clear();
  for (const Touch& t : touches_) {
    if (!t.manifolds) {
      bool swapped = false;
      TouchEvent(t.a, t.b, swapped);
      continue;
    }
    if (!t.manifolds->m_algorithm) continue;
    manifolds_.resize(0);
    t.manifolds->m_algorithm->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i) {
      btPersistentManifold* m = manifolds_[i];
      int first = -1;
      for (int j = 0; j < m->getNumContacts() && first < 0; ++j)
        if (m->getContactPoint(j).getDistance() < kContactOffset) first = j;
      if (first >= 0) CollectManifold(*m, first);
      // A trigger pair that is not convex on both sides comes here. Bullet keeps old points
      // while they only go deeper, which is right for the solver but would hold a trigger
      // overlap long after a body has passed through; triggers start each step with fresh
      // points. A pair that is asleep on both sides is not looked at again, so it keeps its
      // points and stays touching.
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      if ((!a->hasContactResponse() || !b->hasContactResponse()) && (a->isActive() || b->isActive()))
        m->clearManifold();
    }
  }
  touches_.clear();
  CollectExits();
}

PhysicsWorld::Event* PhysicsWorld::TouchEvent(ColliderRecord* a, ColliderRecord* b, bool& swapped) {
  if (!a || !b || a == b) return nullptr;
  swapped = a->id > b->id;
  if (swapped) std::swap(a, b);
  uint64_t key = PairKey(a->id, b->id);
  auto it = pairs_.find(key);
  bool inserted = it == pairs_.end();
  if (inserted && !spareNodes_.empty()) {
    PairMap::node_type node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key() = key;
    node.mapped() = Pair{};
    it = pairs_.insert(std::move(node)).position;
  } else if (inserted) {
    it = pairs_.try_emplace(key).first;
  }
  Pair& pair = it->second;
  if (inserted) {
    pair.a = a->collider;
    pair.b = b->collider;
    pair.trigger = a->collider->GetIsTrigger() || b->collider->GetIsTrigger();
  }
  if (pair.seenStep != step_) {
    pair.seenStep = step_;
    pair.event = static_cast<int>(events_.size());
    Event e{key, pair.announced ? Phase::Stay : Phase::Enter, pair.a, pair.b, pair.trigger};
    e.firstContact = static_cast<int>(contacts_.size());
    events_.push_back(std::move(e));
  }
  return &events_[static_cast<size_t>(pair.event)];
}

void PhysicsWorld::CollectManifold(const btPersistentManifold& m, int first) {
  const btManifoldPoint& p = m.getContactPoint(first);
  bool swapped = false;
  Event* event = TouchEvent(ColliderOf(m.getBody0(), p.m_index0), ColliderOf(m.getBody1(), p.m_index1), swapped);
  if (!event || event->trigger) return;
  Event& e = *event;
  if (e.firstContact + e.contactCount != static_cast<int>(contacts_.size())) return;  // keep them together
  for (int j = first; j < m.getNumContacts(); ++j) {
    const btManifoldPoint& q = m.getContactPoint(j);
    if (q.getDistance() >= kContactOffset) continue;
    Contact c{q.getPositionWorldOnA(), q.getPositionWorldOnB(), q.m_normalWorldOnB, q.getDistance()};
    if (swapped) {
      std::swap(c.onA, c.onB);
      c.normalOnB = -c.normalOnB;
    }
    contacts_.push_back(c);
    ++e.contactCount;
  }
}

void PhysicsWorld::CollectExits() {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& pair = it->second;
    if (pair.seenStep == step_) {
      ++it;
      continue;
    }
    if (pair.announced) events_.push_back({it->first, Phase::Exit, pair.a, pair.b, pair.trigger});
    it = ErasePair(it);
  }
}

PhysicsWorld::PairMap::iterator PhysicsWorld::ErasePair(PairMap::iterator it) {
  auto next = std::next(it);
  PairMap::node_type node = pairs_.extract(it);
  node.mapped() = Pair{};  // lets go of its handles
  spareNodes_.push_back(std::move(node));
  return next;
}

void PhysicsWorld::DeliverEvents() {
  for (size_t i = 0; i < events_.size(); ++i) {
    Event e = events_[i];
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) continue;
    if (e.phase != Phase::Exit) {
      auto it = pairs_.find(e.key);
      if (it == pairs_.end()) continue;  // one side left the world during this delivery
      if (e.phase == Phase::Enter) it->second.announced = true;
    }
    const Contact* contacts = contacts_.data() + e.firstContact;
    Notify(*a, *b, e.phase, e.trigger, contacts, e.contactCount, true);
    if (e.phase != Phase::Exit && !pairs_.count(e.key)) continue;
    Notify(*b, *a, e.phase, e.trigger, contacts, e.contactCount, false);
  }
}

std::vector<PhysicsWorld::Event> PhysicsWorld::TakePairsOf(const Collider& c) {
  std::vector<Event> exits;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& pair = it->second;
    if (pair.a.Get() != &c && pair.b.Get() != &c) {
      ++it;
      continue;
    }
    if (pair.announced) exits.push_back({it->first, Phase::Exit, pair.a, pair.b, pair.trigger});
    it = ErasePair(it);
  }
  return exits;
}

void PhysicsWorld::Notify(Collider& self, Collider& other, Phase phase, bool trigger, const Contact* contacts,
                          int count, bool selfIsA) {
  SceneObject& own = self.GetObject();
  Rigidbody* body = self.GetAttachedRigidbody();
  SceneObject* bodyObject = body && &body->GetObject() != &own ? &body->GetObject() : nullptr;

  if (trigger) {
    auto call = [&](TriggerListener& l) {
      if (phase == Phase::Enter) l.OnTriggerEnter(other);
      else if (phase == Phase::Stay) l.OnTriggerStay(other);
      else l.OnTriggerExit(other);
    };
    const char* name = phase == Phase::Enter ? "OnTriggerEnter" : phase == Phase::Stay ? "OnTriggerStay" : "OnTriggerExit";
    CallListeners<TriggerListener>(own, name, call);
    if (bodyObject) CallListeners<TriggerListener>(*bodyObject, name, call);
    return;
  }

  if (notifyDepth_ == collisions_.size()) collisions_.push_back(std::make_unique<Collision>());
  Collision& collision = *collisions_[notifyDepth_];
  struct Depth {
    size_t& depth;
    explicit Depth(size_t& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(notifyDepth_);
  collision.collider = &other;
  collision.rigidbody = other.GetAttachedRigidbody();
  collision.gameObject = collision.rigidbody ? &collision.rigidbody->GetObject() : &other.GetObject();
  collision.transform = &collision.gameObject->GetTransform();
  // Velocities from before the step: the solver has already taken the impact out of them.
  auto velocity = [](const Collider& c) {
    const BodyRecord* b = c.record_.ptr ? c.record_.ptr->body : nullptr;
    return b ? FromBt(b->velocityBefore) : Vec3::Zero();
  };
  collision.relativeVelocity = velocity(other) - velocity(self);
  collision.contacts.clear();
  for (int i = 0; i < count; ++i) {
    const Contact& c = contacts[i];
    ContactPoint p;
    p.point = FromBt(selfIsA ? c.onB : c.onA);
    p.normal = FromBt(selfIsA ? c.normalOnB : -c.normalOnB);
    p.separation = c.distance;
    p.thisCollider = &self;
    p.otherCollider = &other;
    collision.contacts.push_back(p);
  }
  auto call = [&](CollisionListener& l) {
    if (phase == Phase::Enter) l.OnCollisionEnter(collision);
    else if (phase == Phase::Stay) l.OnCollisionStay(collision);
    else l.OnCollisionExit(collision);
  };
  const char* name = phase == Phase::Enter ? "OnCollisionEnter" : phase == Phase::Stay ? "OnCollisionStay" : "OnCollisionExit";
  CallListeners<CollisionListener>(own, name, call);
  if (bodyObject) CallListeners<CollisionListener>(*bodyObject, name, call);
}

}  // namespace engine
