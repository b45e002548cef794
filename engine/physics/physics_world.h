#pragma once
// The physics world behind PhysicsServer (private to engine/physics): the Bullet world, one
// record per collider and body in it, transform sync and the pair bookkeeping that turns
// Bullet's contact manifolds into enter, stay and exit notifications.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/contact.h"
#include "engine/physics/ray.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/contact.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct PhysicsShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;  // the triangles a mesh shape points into
  float innerRadius = 0;                 // about the largest sphere inside the shape
};

struct BodyRecord;

// User index of a Bullet collision object: which record its user pointer is.
enum RecordKind : int { kColliderRecord = 1, kBodyRecord = 2 };

class PhysicsWorld;
class PairDispatcher;

struct ColliderRecord {
  PhysicsWorld* world = nullptr;
  Collider* collider = nullptr;
  const Transform* transform = nullptr;       // the collider's, kept for the per-step check
  const SceneObject* owner = nullptr;         // the collider's object
  uint32_t id = 0;                            // names the collider in pair keys
  std::unique_ptr<PhysicsShape> shape;        // built for `scale`
  std::unique_ptr<btCollisionObject> object;  // own object; null while part of a body's shape
  BodyRecord* body = nullptr;                 // the body it moves with, if any
  uint64_t version = 0;                       // transform version last pushed
  Vec3 scale;                                 // world scale the shape was built for
  int layer = 0;                              // layer the object was filtered with
  bool convex = false;                        // the shape was built convex
};

struct BodyRecord {
  PhysicsWorld* world = nullptr;
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // the shape when it is not a single part
  std::vector<ColliderRecord*> parts;         // solid colliders, in compound child order
  uint64_t version = 0;                       // transform version last pushed or written
  Vec3 scale;                                 // world scale of the body's object
  int layer = 0;                              // layer the body was filtered with
  bool kinematic = false;                     // kinematic switch its triggers were filtered with
  btVector3 velocityBefore{0, 0, 0};          // linear velocity at the start of the step
};

// Bullet's dispatcher with the world's own narrow phase in front of Bullet's for each
// broadphase pair (see PhysicsWorld::NearPair).
class PairDispatcher : public btCollisionDispatcher {
 public:
  PairDispatcher(btCollisionConfiguration* config, PhysicsWorld* world);

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  PhysicsWorld* world_;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();

  void AddCollider(Collider& c);
  // notify: partners hear an exit (not when the collider is being freed).
  void RemoveCollider(Collider& c, bool notify = true);
  void ReshapeCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  // The body's kinematic switch, mass, gravity, drag or locks changed.
  void ConfigureBody(BodyRecord& b);

  void Step(float step);
  // Moved objects' places into Bullet (also before queries).
  void SyncTransforms();
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask, TriggerQuery triggers);
  void SetGravity(Vec3 g);
  Vec3 GetGravity() const { return gravity_; }
  // The layer matrix changed: every pair is filtered again.
  void Refilter();
  uint64_t StepCount() const { return step_; }

  btDiscreteDynamicsWorld& Bullet() { return *world_; }
  // What a Bullet object stands for, or null (the compound child picks the part).
  static ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex);
  static BodyRecord* BodyOf(const btCollisionObject* o);

 private:
  // Where a collider belongs: the nearest body in the world at or above its object.
  BodyRecord* FindBody(Collider& c) const;
  // Whether the body c will belong to is on its way: enabled and active but not yet added
  // (its enable hook comes later in the same activation, as a rigidbody listed after the
  // collider on one object).
  bool BodyComing(Collider& c) const;
  // Places the colliders still waiting for a body that did not come.
  void PlaceAwaiting();
  void Place(ColliderRecord& r);    // join a body's shape or stand alone
  void Unplace(ColliderRecord& r);  // leave either
  void RebuildBodyShape(BodyRecord& b);
  void AddObject(ColliderRecord& r);
  btTransform ColliderPlace(const ColliderRecord& r) const;
  void BuildShape(ColliderRecord& r, bool convex);
  void PushCollider(ColliderRecord& r);
  void PushBody(BodyRecord& b);
  void WriteBack();
  // Bullet holds every place and layer as of now (see SyncTransforms).
  void NoteSynced();
  uint64_t syncedTransforms_ = UINT64_MAX, syncedLayers_ = UINT64_MAX;

  // Pair bookkeeping (contact_events.cpp).
  friend class PairDispatcher;
  enum class Phase { Enter, Stay, Exit };
  struct Contact {
    btVector3 onA, onB, normalOnB;  // Bullet's point on each side; normal from B to A
    float distance;
  };
  struct Pair {
    Ref<Collider> a, b;       // a has the lower id
    bool trigger = false;     // a trigger pair rather than a collision
    bool announced = false;   // enter was delivered
    uint64_t seenStep = 0;    // last step it touched in
    int event = -1;           // its event in this step's list
  };
  struct Event {
    uint64_t key;
    Phase phase;
    Ref<Collider> a, b;
    bool trigger;
    int firstContact = 0, contactCount = 0;  // in contacts_
  };
  // What the narrow phase found for one broadphase pair, in the broadphase's pair order:
  // either two colliders that overlap (a trigger pair, tested without contact points) or
  // the Bullet pair whose contact manifolds are read after the step.
  struct Touch {
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    const btBroadphasePair* manifolds = nullptr;
  };
  static uint64_t PairKey(uint32_t a, uint32_t b);
  // The narrow phase for one broadphase pair, called by Bullet while it steps.
  void NearPair(btBroadphasePair& pair, const btDispatcherInfo& info);
  // A trigger pair of convex shapes: overlaps are tested without contact points. False
  // when one side is not convex, so the pair goes through Bullet's contact manifolds.
  bool OverlapTest(const btCollisionObject& a, const btCollisionObject& b);
  void CollectPairs();
  void CollectManifold(const btPersistentManifold& m, int firstTouching);
  Event* TouchEvent(ColliderRecord* a, ColliderRecord* b, bool& swapped);
  void CollectExits();
  void DeliverEvents();
  std::vector<Event> TakePairsOf(const Collider& c);
  void Notify(Collider& self, Collider& other, Phase phase, bool trigger, const Contact* contacts, int count,
              bool selfIsA);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<PairDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  Vec3 gravity_{0, -9.81f, 0};

  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  // Colliders in no Bullet object yet: their body joins them when it is added (placing them
  // alone first and moving them into the body cost two Bullet changes per object made).
  std::vector<ColliderRecord*> awaiting_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  uint32_t nextId_ = 1;
  uint64_t step_ = 0;
  bool stepping_ = false;  // inside Step: bodies are being written back

  // Pairs by PairKey. Map nodes of parted pairs are kept for new ones, so that pairs coming
  // and going in a steady scene allocate nothing.
  using PairMap = std::unordered_map<uint64_t, Pair>;
  PairMap pairs_;
  std::vector<PairMap::node_type> spareNodes_;
  PairMap::iterator ErasePair(PairMap::iterator it);
  // Collision records reused from one notification to the next (their contact lists keep
  // their room), one per depth: a listener may take a collider out of the world, whose
  // partners then hear their exits while the first record is still being read.
  std::vector<std::unique_ptr<Collision>> collisions_;
  size_t notifyDepth_ = 0;
  std::vector<Touch> touches_;             // this step's, in pair order
  btManifoldArray manifolds_;              // scratch for one pair's manifolds
  std::vector<Event> events_;
  std::vector<Contact> contacts_;
};

btVector3 ToBt(Vec3 v);
Vec3 FromBt(const btVector3& v);
btQuaternion ToBt(Quat q);
Quat FromBt(const btQuaternion& q);
// An object's world place (position and rotation; scale goes into shapes).
btTransform WorldPlace(const Transform& t);

}  // namespace engine
