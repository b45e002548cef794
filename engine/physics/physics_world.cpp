#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform WorldPlace(const Transform& t) { return btTransform(ToBt(t.GetRotation()), ToBt(t.GetPosition())); }

namespace {

// Two touching colliders that share this material average it, whatever Bullet's default.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

struct Side {
  const BodyRecord* body;  // the body it moves with, if any
  bool trigger;
  bool dynamic;            // belongs to a body that forces move
  int layer;
};

Side Describe(const btBroadphaseProxy* proxy) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (const BodyRecord* b = PhysicsWorld::BodyOf(o)) return {b, false, !b->rigidbody->GetIsKinematic(), b->layer};
  auto* r = static_cast<const ColliderRecord*>(o->getUserPointer());
  bool dynamic = r->body && !r->body->rigidbody->GetIsKinematic();
  return {r->body, r->collider->GetIsTrigger(), dynamic, r->layer};
}

// Which pairs may meet at all: the layer matrix, and the rule that something has to move.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    Side a = Describe(p0), b = Describe(p1);
    if (!Physics::LayersCollide(a.layer, b.layer)) return false;
    if (a.body && a.body == b.body) return false;
    if (!a.body && !b.body) return false;
    if (!a.trigger && !b.trigger) return a.dynamic || b.dynamic;
    // A trigger needs something that moves by itself or something that stands: two
    // kinematic sides (preview dots among themselves) are placed together, never meet.
    return a.dynamic || b.dynamic || !a.body || !b.body;
  }
};

// Continuous collision by motion clamping only. Bullet also adds speculative contacts for
// fast bodies, which brake a body in the step before it touches; the game reads the speed a
// body had when it hit, so a fast body keeps it up to the step in which it touches.
class SweptWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar) override {}
};

constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;
constexpr float kLongestRay = 1e5f;  // beyond this Bullet's float bounds lose precision

template <class T>
void EraseRecord(std::vector<std::unique_ptr<T>>& list, const T* r) {
  auto it = std::find_if(list.begin(), list.end(), [r](auto& p) { return p.get() == r; });
  if (it != list.end()) list.erase(it);
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  gCalculateCombinedRestitutionCallback = AverageRestitution;
  gCalculateCombinedFrictionCallback = AverageFriction;
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<PairDispatcher>(config_.get(), this);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  filter_ = std::make_unique<PairFilter>();
  world_ = std::make_unique<SweptWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(gravity_));
  // Every overlap is pushed apart by position only. By default shallow ones are pushed by
  // velocity, which a bounce keeps: a fully bouncy body would gain speed at every wall.
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  // Bounds are refreshed for moving objects only; objects that stand still are asleep to
  // Bullet and get new bounds from the transform sync when they are moved.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& r : colliders_) {
    if (r->object) world_->removeCollisionObject(r->object.get());
    r->collider->record_.ptr = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->body->getBroadphaseHandle()) world_->removeRigidBody(b->body.get());
    b->rigidbody->record_.ptr = nullptr;
  }
}

ColliderRecord* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kColliderRecord) return static_cast<ColliderRecord*>(o->getUserPointer());
  const BodyRecord* b = BodyOf(o);
  if (!b || b->parts.empty()) return nullptr;
  if (b->parts.size() == 1 || childIndex < 0 || childIndex >= static_cast<int>(b->parts.size())) return b->parts[0];
  return b->parts[static_cast<size_t>(childIndex)];
}

BodyRecord* PhysicsWorld::BodyOf(const btCollisionObject* o) {
  return o->getUserIndex() == kBodyRecord ? static_cast<BodyRecord*>(o->getUserPointer()) : nullptr;
}

BodyRecord* PhysicsWorld::FindBody(Collider& c) const {
  for (Transform* t = &c.GetTransform(); t; t = t->GetParent())
    if (auto* rb = t->GetObject().GetComponent<Rigidbody>(); rb && rb->record_.ptr) return rb->record_.ptr;
  return nullptr;
}

bool PhysicsWorld::BodyComing(Collider& c) const {
  for (Transform* t = &c.GetTransform(); t; t = t->GetParent()) {
    auto* rb = t->GetObject().GetComponent<Rigidbody>();
    if (!rb) continue;
    if (rb->record_.ptr) return false;  // FindBody's answer: placed with it now
    if (rb->IsEnabled() && rb->GetObject().ActiveInHierarchy()) return true;
  }
  return false;
}

void PhysicsWorld::PlaceAwaiting() {
  std::vector<ColliderRecord*> waiting = std::move(awaiting_);
  awaiting_.clear();
  for (ColliderRecord* r : waiting) Place(*r);
}

// ---- Colliders -------------------------------------------------------------------------

void PhysicsWorld::BuildShape(ColliderRecord& r, bool convex) {
  r.scale = r.collider->GetTransform().GetLossyScale();
  r.convex = convex;
  r.shape = r.collider->BuildShape(r.scale, convex);
  r.shape->shape->setUserPointer(&r);
}

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.record_.ptr) return;
  auto owned = std::make_unique<ColliderRecord>();
  ColliderRecord& r = *owned;
  r.world = this;
  r.collider = &c;
  r.transform = &c.GetTransform();
  r.owner = &c.GetObject();
  r.id = nextId_++;
  r.layer = c.GetObject().GetLayer();
  r.version = c.GetTransform().Version();
  c.record_.ptr = &r;
  colliders_.push_back(std::move(owned));
  if (BodyComing(c)) awaiting_.push_back(&r);
  else Place(r);
  // The listeners a contact will be delivered to are resolved now, while the object joins
  // the world, so that its first contact in flight allocates nothing.
  for (SceneObject* o : {&c.GetObject(), c.GetAttachedRigidbody() ? &c.GetAttachedRigidbody()->GetObject() : nullptr})
    if (o) {
      o->Implementers<TriggerListener>();
      o->Implementers<CollisionListener>();
    }
}

void PhysicsWorld::RemoveCollider(Collider& c, bool notify) {
  ColliderRecord* r = c.record_.ptr;
  if (!r) return;
  std::vector<Event> exits = TakePairsOf(c);
  std::erase(awaiting_, r);
  Unplace(*r);
  c.record_.ptr = nullptr;
  EraseRecord(colliders_, r);
  if (!notify) return;
  for (const Event& e : exits) {
    // A partner that is being destroyed too (a whole scene going away) is not told.
    Collider* other = e.a.Get() == &c ? e.b.Get() : e.a.Get();
    if (other && !other->GetObject().IsDestroying()) Notify(*other, c, Phase::Exit, e.trigger, nullptr, 0, false);
  }
}

void PhysicsWorld::ReshapeCollider(Collider& c) {
  ColliderRecord* r = c.record_.ptr;
  if (!r) return;
  Unplace(*r);
  r->shape.reset();
  Place(*r);
}

void PhysicsWorld::Place(ColliderRecord& r) {
  r.body = FindBody(*r.collider);
  bool trigger = r.collider->GetIsTrigger();
  bool convex = trigger || r.body;
  if (!r.shape || r.convex != convex || r.scale != r.collider->GetTransform().GetLossyScale()) BuildShape(r, convex);
  if (r.body && !trigger) {
    r.body->parts.push_back(&r);
    RebuildBodyShape(*r.body);
    return;
  }
  AddObject(r);
}

void PhysicsWorld::Unplace(ColliderRecord& r) {
  if (r.object) {
    world_->removeCollisionObject(r.object.get());
    r.object.reset();
  } else if (r.body) {
    std::erase(r.body->parts, &r);
    RebuildBodyShape(*r.body);
  }
  r.body = nullptr;
}

btTransform PhysicsWorld::ColliderPlace(const ColliderRecord& r) const {
  btTransform place = WorldPlace(r.collider->GetTransform());
  place.setOrigin(place * ToBt(Scale(r.collider->GetCenter(), r.scale)));
  return place;
}

void PhysicsWorld::AddObject(ColliderRecord& r) {
  r.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *r.object;
  o.setCollisionShape(r.shape->shape.get());
  o.setUserPointer(&r);
  o.setUserIndex(kColliderRecord);
  int flags = r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (r.collider->GetIsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // A trigger riding on a body keeps looking for overlaps while the body sleeps.
  o.setActivationState(r.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o.setFriction(r.collider->GetFriction());
  o.setRestitution(r.collider->GetBounciness());
  o.setWorldTransform(ColliderPlace(r));
  r.layer = r.collider->GetObject().GetLayer();
  r.version = r.collider->GetTransform().Version();
  world_->addCollisionObject(&o, kGroup, kMask);
}

void PhysicsWorld::PushCollider(ColliderRecord& r) {
  const Transform& t = *r.transform;
  uint64_t version = t.Version();
  int layer = r.owner->GetLayer();
  if (layer != r.layer || t.GetLossyScale() != r.scale) {
    // A new shape or new filtering: Bullet takes either only on a fresh add.
    Unplace(r);
    Place(r);
    return;
  }
  r.version = version;
  r.object->setWorldTransform(ColliderPlace(r));
  world_->updateSingleAabb(r.object.get());
}

// ---- Bodies ----------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.record_.ptr) return;
  auto owned = std::make_unique<BodyRecord>();
  BodyRecord& b = *owned;
  b.world = this;
  b.rigidbody = &rb;
  b.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(rb.GetMass(), nullptr, b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyRecord);
  const Transform& t = rb.GetTransform();
  b.body->setWorldTransform(WorldPlace(t));
  b.body->setInterpolationWorldTransform(WorldPlace(t));
  b.version = t.Version();
  b.scale = t.GetLossyScale();
  b.layer = rb.GetObject().GetLayer();
  b.kinematic = rb.GetIsKinematic();  // triggers joining below are filtered with it
  rb.record_.ptr = &b;
  bodies_.push_back(std::move(owned));

  // Colliders already in the world at or below the body now belong to it.
  std::vector<ColliderRecord*> joining;
  for (Collider* c : rb.GetObject().GetComponentsInChildren<Collider>())
    if (c->record_.ptr && FindBody(*c) == &b) joining.push_back(c->record_.ptr);
  for (ColliderRecord* r : joining) {
    std::erase(awaiting_, r);
    Unplace(*r);
    Place(*r);
  }
  RebuildBodyShape(b);
  b.body->setLinearVelocity(ToBt(rb.velocity_) * b.body->getLinearFactor());
  b.body->setAngularVelocity(ToBt(rb.angularVelocity_) * b.body->getAngularFactor());
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  BodyRecord* b = rb.record_.ptr;
  if (!b) return;
  rb.velocity_ = FromBt(b->body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
  if (b->body->getBroadphaseHandle()) world_->removeRigidBody(b->body.get());
  // Its colliders stay in the world: alone, or as part of a body further up.
  std::vector<ColliderRecord*> leaving;
  for (auto& r : colliders_)
    if (r->body == b) leaving.push_back(r.get());
  for (ColliderRecord* r : leaving) {
    if (r->object) {
      world_->removeCollisionObject(r->object.get());
      r->object.reset();
    }
    r->body = nullptr;
  }
  b->parts.clear();
  rb.record_.ptr = nullptr;
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [b](auto& p) { return p.get() == b; });
  std::unique_ptr<BodyRecord> dying = std::move(*it);
  bodies_.erase(it);
  for (ColliderRecord* r : leaving) Place(*r);
}

void PhysicsWorld::RebuildBodyShape(BodyRecord& b) {
  const Rigidbody& rb = *b.rigidbody;
  btCollisionShape* shape = nullptr;
  bool single = b.parts.size() == 1 && &b.parts[0]->collider->GetObject() == &rb.GetObject() &&
                b.parts[0]->collider->GetCenter() == Vec3::Zero();
  auto compound = std::make_unique<btCompoundShape>();
  if (single) {
    shape = b.parts[0]->shape->shape.get();
  } else {
    btTransform toBody = WorldPlace(rb.GetTransform()).inverse();
    for (ColliderRecord* part : b.parts) compound->addChildShape(toBody * ColliderPlace(*part), part->shape->shape.get());
    shape = compound.get();
  }
  bool inWorld = b.body->getBroadphaseHandle() != nullptr;
  if (inWorld) world_->removeRigidBody(b.body.get());
  b.body->setCollisionShape(shape);
  b.compound = std::move(compound);  // the old one is no longer referenced
  ConfigureBody(b);
}

void PhysicsWorld::ConfigureBody(BodyRecord& b) {
  const Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  if (body.getBroadphaseHandle()) world_->removeRigidBody(&body);
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.GetIsKinematic()) {
    body.setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btScalar mass = std::max(rb.GetMass(), 1e-4f);
    btVector3 inertia(mass, mass, mass);
    if (!b.parts.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();

  int bodyFlags = body.getFlags();
  if (rb.GetUseGravity()) {
    body.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity_));
  } else {
    body.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // Drag d takes away about d × v per second; Bullet keeps (1 - damping)^t of the velocity.
  body.setDamping(1 - std::exp(-rb.GetDrag()), 1 - std::exp(-rb.GetAngularDrag()));
  int c = rb.GetConstraints();
  auto free = [c](int bit) { return (c & bit) ? btScalar(0) : btScalar(1); };
  using namespace RigidbodyConstraints;
  body.setLinearFactor({free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)});
  body.setAngularFactor({free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)});
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());

  if (!b.parts.empty()) {
    const Collider& first = *b.parts[0]->collider;
    body.setFriction(first.GetFriction());
    body.setRestitution(first.GetBounciness());
    // Continuous collision: a step that moves the body by more than half its inner radius
    // is swept with a sphere just inside the body, so it stops at the first wall it meets.
    float inner = b.parts[0]->shape->innerRadius;
    for (ColliderRecord* p : b.parts) inner = std::min(inner, p->shape->innerRadius);
    body.setCcdMotionThreshold(inner * 0.5f);
    body.setCcdSweptSphereRadius(inner * 0.9f);
  } else {
    body.setCcdMotionThreshold(0);
  }
  b.layer = rb.GetObject().GetLayer();
  // A kinematic body without solid colliders has nothing Bullet could move or touch (its
  // triggers are objects of their own): it stays out of Bullet's world, which makes bodies
  // like the preview dots cheap to take out and put back.
  if (!rb.GetIsKinematic() || !b.parts.empty()) world_->addRigidBody(&body, kGroup, kMask);
  // Triggers riding on the body are filtered by its kinematic switch too: Bullet filters a
  // pair only when it is made, so they join again when the switch moves.
  if (b.kinematic != rb.GetIsKinematic()) {
    b.kinematic = rb.GetIsKinematic();
    for (auto& r : colliders_)
      if (r->body == &b && r->object) {
        world_->removeCollisionObject(r->object.get());
        world_->addCollisionObject(r->object.get(), kGroup, kMask);
      }
  }
}

void PhysicsWorld::PushBody(BodyRecord& b) {
  const Transform& t = b.rigidbody->GetTransform();
  if (b.rigidbody->GetObject().GetLayer() != b.layer) ConfigureBody(b);
  uint64_t version = t.Version();
  if (version == b.version) return;
  b.version = version;
  if (t.GetLossyScale() != b.scale) {
    b.scale = t.GetLossyScale();
    for (ColliderRecord* p : b.parts) BuildShape(*p, true);
    RebuildBodyShape(b);
  }
  btRigidBody& body = *b.body;
  body.setWorldTransform(WorldPlace(t));
  // A kinematic body gets its velocity from the move; a dynamic one is put there.
  if (!b.rigidbody->GetIsKinematic()) {
    body.setInterpolationWorldTransform(WorldPlace(t));
    body.activate(true);
  }
  if (body.getBroadphaseHandle()) world_->updateSingleAabb(&body);
}

// ---- Stepping and queries --------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  if (!awaiting_.empty()) PlaceAwaiting();  // before Bullet is asked anything
  // Nothing moved and no layer changed since the last sync: Bullet has it all already.
  if (Transform::LatestVersion() == syncedTransforms_ && SceneObject::LayersVersion() == syncedLayers_) return;
  for (auto& b : bodies_) PushBody(*b);
  // Most colliders stand still: the check is kept to two reads before anything is called.
  for (auto& r : colliders_)
    if (r->object && (r->transform->Version() != r->version || r->owner->GetLayer() != r->layer)) PushCollider(*r);
  NoteSynced();
}

void PhysicsWorld::NoteSynced() {
  syncedTransforms_ = Transform::LatestVersion();
  syncedLayers_ = SceneObject::LayersVersion();
}

void PhysicsWorld::WriteBack() {
  for (auto& b : bodies_) {
    if (b->rigidbody->GetIsKinematic() || !b->body->isActive()) continue;
    const btTransform& w = b->body->getWorldTransform();
    Transform& t = b->rigidbody->GetTransform();
    t.SetPosition(FromBt(w.getOrigin()));
    t.SetRotation(FromBt(w.getRotation()));
    b->version = t.Version();
  }
}

void PhysicsWorld::Step(float step) {
  ++step_;
  SyncTransforms();
  for (auto& b : bodies_) b->velocityBefore = b->body->getLinearVelocity();
  touches_.clear();
  world_->stepSimulation(step, 0);
  WriteBack();
  NoteSynced();  // the bodies' new places are Bullet's own
  CollectPairs();
  DeliverEvents();
}

void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  for (auto& b : bodies_)
    if (b->rigidbody->GetUseGravity() && !b->rigidbody->GetIsKinematic()) b->body->setGravity(ToBt(g));
}

void PhysicsWorld::Refilter() {
  for (auto& b : bodies_) ConfigureBody(*b);
  for (auto& r : colliders_) {
    if (!r->object) continue;
    world_->removeCollisionObject(r->object.get());
    world_->addCollisionObject(r->object.get(), kGroup, kMask);
  }
}

namespace {

class LayerRayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  LayerRayCallback(const btVector3& from, const btVector3& to, int mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (const BodyRecord* b = PhysicsWorld::BodyOf(o)) return Wanted(b->rigidbody->GetObject().GetLayer());
    auto* r = static_cast<const ColliderRecord*>(o->getUserPointer());
    if (r->collider->GetIsTrigger() && !triggers_) return false;
    return Wanted(r->collider->GetObject().GetLayer());
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Bullet calls this only for a hit nearer than the best so far, so the last child wins.
    child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  int child = -1;  // compound child of the nearest hit

 private:
  bool Wanted(int layer) const { return (mask_ >> layer) & 1; }
  int mask_;
  bool triggers_;
};

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask,
                           TriggerQuery triggers) {
  if (direction.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  SyncTransforms();
  float length = std::min(maxDistance, kLongestRay);
  btVector3 from = ToBt(origin), to = ToBt(origin + direction.Normalized() * length);
  LayerRayCallback callback(from, to, layerMask, triggers == TriggerQuery::Collide);
  world_->rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  ColliderRecord* r = ColliderOf(callback.m_collisionObject, BodyOf(callback.m_collisionObject) ? callback.child : -1);
  if (!r) return false;
  hit.point = FromBt(callback.m_hitPointWorld);
  hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
  hit.distance = callback.m_closestHitFraction * length;
  hit.collider = r->collider;
  hit.rigidbody = r->body ? r->body->rigidbody : nullptr;
  hit.transform = &r->collider->GetTransform();
  return true;
}

}  // namespace engine
