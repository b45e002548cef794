/*
 * One call ties component and field names to member pointers of the rigidbody and the three
 * collider kinds in the global registry, so it has to run before anything looks them up there.
 */
#include "engine/core/component_registry.h"
#include "engine/physics/physics.h"

namespace engine {

void RegisterPhysicsComponents() {
  ComponentRegistry& registry = ComponentRegistry::Global();
  registry.Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("constraints", &Rigidbody::constraints_)
      .Field("velocity", &Rigidbody::velocity_);

  // The shared collider fields, declared on each kind (a base must be registered by name).
  auto collider = [](auto builder) {
    // The builder's type depends on the lambda's argument, so the template keyword is needed for
    // Field<bool> to parse as a template call.
    builder.template Field<bool>("isTrigger", &Collider::isTrigger_)
        .template Field<Vec3>("center", &Collider::center_)
        .template Field<float>("friction", &Collider::friction_)
        .template Field<float>("bounciness", &Collider::bounciness_);
    // Handing the builder back lets each kind chain its own fields after the four shared ones.
    return builder;
  };
  collider(registry.Register<BoxCollider>("BoxCollider")).Field("size", &BoxCollider::size_);
  collider(registry.Register<SphereCollider>("SphereCollider")).Field("radius", &SphereCollider::radius_);
  collider(registry.Register<MeshCollider>("MeshCollider"))
      .Field("vertices", &MeshCollider::vertices_)
      .Field("triangles", &MeshCollider::triangles_)
      .Field("convex", &MeshCollider::convex_);
}

}  // namespace engine
