#pragma once
// Makes the render components known to scene and template files: "Camera", "MeshRenderer",
// "ParticleEffect", "TrailRenderer" (their file fields are the members of the same names,
// see each header). Call once at start-up, before the first scene loads.
namespace engine {
void RegisterRenderComponents();
}
