/*
 * Ties the names used in scene and template files to members of four component types, all in the
 * one global registry. The quoted strings are the file format: changing one breaks files that use
 * it, while renaming a C++ member only needs its pointer changed here. State that a component
 * builds up while running is not listed.
 */
#include "engine/render/render_components.h"

#include "engine/core/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/trail.h"

namespace engine {

void RegisterRenderComponents() {
  auto& reg = ComponentRegistry::Global();
  // rect and targetSize go through setter functions, while the other entries point straight at
  // members.
  reg.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("depth", &Camera::depth)
      .Setter("rect", &Camera::SetRect)
      .Setter("targetSize", &Camera::SetTargetSize);
  // The file names differ from the members here: "mesh" fills meshName and "material" fills
  // materialPath. Both are only names; the renderer looks them up on first use, so they must be
  // filled in before that.
  reg.Register<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::meshName)
      .Field("material", &MeshRenderer::materialPath)
      .Field("color", &MeshRenderer::color);
  // "texture" fills texturePath, which is loaded when GetTexture is first called.
  reg.Register<ParticleEffect>("ParticleEffect")
      .Field("duration", &ParticleEffect::duration)
      .Field("loop", &ParticleEffect::loop)
      .Field("playOnAwake", &ParticleEffect::playOnAwake)
      .Field("burst", &ParticleEffect::burst)
      .Field("rate", &ParticleEffect::rate)
      .Field("lifetimeMin", &ParticleEffect::lifetimeMin)
      .Field("lifetimeMax", &ParticleEffect::lifetimeMax)
      .Field("speedMin", &ParticleEffect::speedMin)
      .Field("speedMax", &ParticleEffect::speedMax)
      .Field("sizeStart", &ParticleEffect::sizeStart)
      .Field("sizeEnd", &ParticleEffect::sizeEnd)
      .Field("colorStart", &ParticleEffect::colorStart)
      .Field("colorEnd", &ParticleEffect::colorEnd)
      .Field("gravity", &ParticleEffect::gravity)
      .Field("spread", &ParticleEffect::spread)
      .Field("radius", &ParticleEffect::radius)
      .Field("maxParticles", &ParticleEffect::maxParticles)
      .Field("texture", &ParticleEffect::texturePath);
  // Each name here is the same as its member's.
  reg.Register<TrailRenderer>("TrailRenderer")
      .Field("time", &TrailRenderer::time)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("emitting", &TrailRenderer::emitting);
}

}  // namespace engine
