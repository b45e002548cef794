#pragma once
// engine/physics: rigid-body physics for scene objects.
//
// FEATURES
//   PhysicsServer: one world per engine, gravity (0, -9.81, 0), stepped at each fixed step;
//   bodies and colliders follow their objects (created, moved, scaled, activated, deactivated
//   and destroyed with them)
//   Rigidbody: mass, gravity switch, drag, kinematic switch, axis locks, velocity read and
//   write, position write through the body, forces, impulses and torques; continuous
//   collision for fast bodies (a swept sphere, so small bodies do not pass through walls)
//   BoxCollider, SphereCollider, MeshCollider (triangles when static, convex hull for bodies
//   and triggers); trigger flag; friction and bounciness; layer and tag from the object
//   Notifications after each step through TriggerListener and CollisionListener: enter once,
//   stay once per step, exit once when the pair parts or either side leaves the world
//   Physics: ray casts with a layer mask, gravity, the layer collision matrix
//   RegisterPhysicsComponents: the component types for scene and template files
//
// Pairs: two solid colliders collide when at least one belongs to a dynamic body. A trigger
// reports an overlap when one of the two colliders belongs to a dynamic body, or one belongs
// to a kinematic body and the other to no body; two colliders with no body never meet, nor
// do two kinematic ones (preview dots among themselves). Only colliders in the world meet:
// a disabled collider or an inactive object has none. Notifications go to the enabled
// components of the collider's object and, when the collider belongs to a body on another
// object, of the body's object. When a collider leaves the world its partners get exit
// notifications at once; the side that left hears nothing. Colliders within 0.01 of each
// other count as touching. Trigger notifications carry no contact points, so a trigger pair
// of convex shapes is tested for overlap only. Within one step, enters and stays come in
// the broadphase's pair order, then exits.
//
// DEPENDENCIES
//   engine/core, engine/math, Bullet (libbullet-dev)
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_server.h"
#include "engine/physics/ray.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Registers "Rigidbody", "BoxCollider", "SphereCollider" and "MeshCollider" with their file
// fields in ComponentRegistry::Global(). Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace engine
