/*
 * Draws each frame with OpenGL: first the cameras in depth order, each to the screen or its render
 * target, then the overlay quads in pixel coordinates. DrawCamera sorts the meshes in view into
 * opaque, blended and overlay lists for DrawBatches, which draws them instanced; particles, trails
 * and quads go through DrawImmediate as plain triangles. GPU copies of meshes, textures and
 * targets are made on first use and stamped with the renderer's generation, so a new renderer
 * makes its own. The passes share GL state such as depth writes and blending, so their order
 * matters.
 */
#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay.h"
#include "engine/render/particles.h"
#include "engine/render/render_target.h"
#include "engine/render/trail.h"

namespace engine {
namespace {

// Counts up and is never reused in a process. A resource stamped with another number belongs to an
// earlier renderer, and its GL names mean nothing to this one.
uint64_t g_nextGeneration = 1;

// Adds the time of one driver call to a total.
template <class F>
void TimeDriver(double& totalMs, F&& call) {
  // This is wall time on the calling thread, so work the driver puts off until later is not in it.
  auto start = std::chrono::steady_clock::now();
  call();
  totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
// The renderer that last finished its setup; ReadTarget reads through it, and it is null once that
// renderer is gone.
GlRenderer* g_live = nullptr;
std::vector<unsigned> g_deadTextures;  // names of freed textures, deleted at the next frame

// Meshes are drawn instanced: each instance brings its model matrix, normal matrix and colour.
// The inputs of both mesh programs, at the locations Upload binds.
const char* kMeshInputs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMat;
layout(location = 10) in vec4 aColor;
)";

// Has no version line of its own: kMeshInputs is compiled in front of it and brings that line and
// the inputs.
const char* kMeshVs = R"(
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * (aModel * vec4(aPos, 1.0));
  vNormal = aNormalMat * aNormal;
  vUv = aUv;
  vColor = aColor;
})";

// Light runs from 0.45 on faces turned away to 1.0 on faces square to it; a face tilted by 60
// degrees gets 0.45 + 0.55 × 0.5 = 0.725. Alpha is left alone. The v coordinate is flipped because
// texture rows are stored from the top.
const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform int uUseTex;
uniform int uLit;
uniform sampler2D uTex;
uniform vec3 uLightDir;
out vec4 frag;
void main() {
  vec4 c = vColor;
  if (uUseTex != 0) c *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
  if (uLit != 0) {
    float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
    c.rgb *= 0.45 + 0.55 * d;
  }
  frag = c;
})";

// A sphere (diameter 1 around its origin) is traced, not tessellated: its box's faces are
// drawn, and each pixel finds where its ray meets the sphere, in the object's own space (so a
// scaled sphere is an ellipsoid). The picture is the exact surface at any size for a dozen
// triangles, where vertex work is most of a frame for a software rasteriser. uEye: the
// camera's position (w = 1), or the direction towards it for a parallel projection (w = 0).
const char* kSphereVs = R"(
uniform mat4 uViewProj;
uniform vec4 uEye;
out vec3 vPos;
flat out vec4 vEye;
flat out mat4 vMvp;
flat out mat3 vNormalMat;
flat out vec4 vColor;
void main() {
  vMvp = uViewProj * aModel;
  gl_Position = vMvp * vec4(aPos, 1.0);
  vPos = aPos;
  // The model's inverse, from the normal matrix (its 3x3 part inverted and transposed).
  vEye = vec4(transpose(aNormalMat) * (uEye.xyz - aModel[3].xyz * uEye.w), uEye.w);
  vNormalMat = aNormalMat;
  vColor = aColor;
})";

// uFar: the far side of the surface (seen through a blended near side) instead of the near.
// Texture coordinates wrap as the tessellated sphere's do: u around y, v from the bottom.
const char* kSphereFs = R"(#version 330 core
in vec3 vPos;
flat in vec4 vEye;
flat in mat4 vMvp;
flat in mat3 vNormalMat;
flat in vec4 vColor;
uniform int uUseTex;
uniform int uLit;
uniform int uFar;
uniform sampler2D uTex;
uniform vec3 uLightDir;
out vec4 frag;
void main() {
  vec3 dir = vEye.w != 0.0 ? vPos - vEye.xyz / vEye.w : -vEye.xyz;
  float a = dot(dir, dir), b = dot(vPos, dir), c = dot(vPos, vPos) - 0.25;
  float disc = b * b - a * c;
  if (disc < 0.0) discard;
  float t = (-b + (uFar != 0 ? 1.0 : -1.0) * sqrt(disc)) / a;
  vec3 p = vPos + t * dir;
  vec4 clip = vMvp * vec4(p, 1.0);
  gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
  vec3 n = p * 2.0;
  vec4 c4 = vColor;
  if (uUseTex != 0) {
    vec2 uv = vec2(fract(atan(n.z, n.x) / 6.28318531 + 1.0), acos(clamp(-n.y, -1.0, 1.0)) / 3.14159265);
    c4 *= texture(uTex, vec2(uv.x, 1.0 - uv.y));
  }
  if (uLit != 0) {
    float d = max(dot(normalize(vNormalMat * n), -uLightDir), 0.0);
    c4.rgb *= 0.45 + 0.55 * d;
  }
  frag = c4;
})";

// One matrix serves both uses: particles and trails arrive in world units with the camera's
// matrix, overlay quads in pixels with DrawOverlay's.
const char* kImmVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uMvp * vec4(aPos, 1.0);
  vUv = aUv;
  vColor = aColor;
})";

// Modes: 0 flat colour, 1 textured, 2 a soft round dot (particles without a texture).
const char* kImmFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
uniform sampler2D uTex;
out vec4 frag;
void main() {
  vec4 c = vColor;
  if (uMode == 1) c *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
  if (uMode == 2) c.a *= clamp(1.0 - length(vUv * 2.0 - 1.0), 0.0, 1.0) * 2.0;
  frag = c;
})";

// A shader from its source in parts, read one after the other.
unsigned Compile(GLenum type, std::initializer_list<const char*> parts) {
  unsigned s = glCreateShader(type);
  // With null for the lengths, each part must end in a zero byte.
  glShaderSource(s, static_cast<GLsizei>(parts.size()), parts.begin(), nullptr);
  glCompileShader(s);
  int ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  // A failed shader is logged and still returned; linking with it then fails, and that is how the
  // constructor learns of it.
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("Renderer: shader did not compile: ") + log);
  }
  return s;
}

unsigned Link(std::initializer_list<const char*> vs, const char* fs) {
  unsigned p = glCreateProgram(), v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, {fs});
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are merely marked here; GL frees them together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  int ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string("Renderer: shader did not link: ") + log);
    // Zero stands for no program, which the constructor tests before it goes on.
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// The name is only noted here, so freeing a texture makes no GL call; ReleasePending deletes it
// later with the context current.
void QueueTextureRelease(unsigned id) { g_deadTextures.push_back(id); }

// Deletes at once, so the context must be current. Clearing the names makes a second call
// harmless, as GL ignores the name 0.
void ReleaseTarget(RenderTexture::Gpu& gpu) {
  glDeleteFramebuffers(1, &gpu.framebuffer);
  glDeleteTextures(1, &gpu.color);
  glDeleteRenderbuffers(1, &gpu.depth);
  gpu = {};
}

bool ReadTarget(RenderTexture* target, int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
  if (!g_live) return false;
  if (!target) return g_live->ReadScreen(x, y, w, h, rgba);
  auto& gpu = target->GpuState();
  // A target that was not drawn yet, or was drawn by an earlier renderer, has no pixels here; rgba
  // is then left as it was.
  if (!gpu.framebuffer || gpu.generation != g_live->Generation()) return false;
  rgba.resize(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL gives the bottom row first, and x and y count from the bottom left.
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return true;
}

// Makes (or re-makes for a new renderer) the framebuffer of a render target.
bool PrepareTarget(RenderTexture& rt, uint64_t generation) {
  auto& gpu = rt.GpuState();
  if (gpu.framebuffer && gpu.generation == generation) return true;
  // Names from an earlier generation are dropped without deleting them: in this context the same
  // numbers may belong to other objects.
  gpu = {};
  glGenFramebuffers(1, &gpu.framebuffer);
  glGenTextures(1, &gpu.color);
  glGenRenderbuffers(1, &gpu.depth);
  glBindTexture(GL_TEXTURE_2D, gpu.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.Width(), rt.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default filter expects mipmaps, and without them the texture would count as incomplete and
  // could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.Width(), rt.Height());
  glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gpu.generation = generation;
  if (!complete) {
    Log::Error("Renderer: render target " + std::to_string(rt.Width()) + " x " + std::to_string(rt.Height()) + " cannot be made");
    // This clears the state, so the next frame that needs the target tries again.
    ReleaseTarget(gpu);
    return false;
  }
  return true;
}

// Whether any of the mesh's bounding box can be in the view: false only when all eight
// corners lie beyond one clip plane.
bool InView(const Mesh& mesh, const Mat4& mvp) {
  // Counts, for each of the six clip planes, the corners that lie beyond it.
  int beyond[6] = {};
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: 5 is binary 101, so it takes the largest x, the smallest y
    // and the largest z.
    Vec3 c(i & 1 ? mesh.boundsMax.x : mesh.boundsMin.x, i & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
           i & 4 ? mesh.boundsMax.z : mesh.boundsMin.z);
    float clip[4];
    // Matrices are stored by column, so m[c][r] is column c, row r. Comparing with w instead of
    // dividing by it keeps the test right for corners behind the camera, where w is negative.
    for (int r = 0; r < 4; ++r) clip[r] = mvp.m[0][r] * c.x + mvp.m[1][r] * c.y + mvp.m[2][r] * c.z + mvp.m[3][r];
    float w = clip[3];
    beyond[0] += clip[0] < -w;
    beyond[1] += clip[0] > w;
    beyond[2] += clip[1] < -w;
    beyond[3] += clip[1] > w;
    beyond[4] += clip[2] < -w;
    beyond[5] += clip[2] > w;
  }
  // A box whose corners are beyond different planes is kept even if it misses the view; that costs
  // a draw but loses nothing visible.
  for (int n : beyond)
    if (n == 8) return false;
  return true;
}

// The last quad that hides everything drawn before it: it covers the whole drawable, is not
// clipped and is fully opaque (a loading screen, say). quads.size() when there is none.
size_t CoveringQuad(const std::vector<OverlayQuad>& quads, int width, int height) {
  // Searching from the end finds the topmost covering quad first, which lets the most be skipped.
  // The decrement sits in the test because an unsigned index cannot go below zero.
  for (size_t i = quads.size(); i-- > 0;) {
    const OverlayQuad& q = quads[i];
    bool covers = q.min.x <= 0 && q.min.y <= 0 && q.max.x >= static_cast<float>(width) && q.max.y >= static_cast<float>(height);
    if (covers && !q.clip && q.color.a >= 1 && (!q.texture || q.texture->IsOpaque())) return i;
  }
  return quads.size();
}

// The sign tells whether the matrix mirrors: scale (-1, 1, 1) gives -1, while (-1, -1, 1) is just
// a turn and gives 1.
float Det3(const Mat4& m) {
  return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
         m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
         m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

std::array<float, 9> NormalMatrix(const Mat4& model) {
  // The inverse transpose keeps normals at right angles to a surface scaled unevenly: scale (2, 1,
  // 1) turns the x factor into 0.5. The result must stay unnormalised, because kSphereVs
  // transposes it back to get the model's inverse.
  Mat4 n = model.Inverse().Transposed();
  return {n.m[0][0], n.m[0][1], n.m[0][2], n.m[1][0], n.m[1][1], n.m[1][2], n.m[2][0], n.m[2][1], n.m[2][2]};
}

}  // namespace

GlRenderer::GlRenderer() {
  meshProgram_ = Link({kMeshInputs, kMeshVs}, kMeshFs);
  sphereProgram_ = Link({kMeshInputs, kSphereVs}, kSphereFs);
  immProgram_ = Link({kImmVs}, kImmFs);
  sphereBox_ = Meshes::Get("Cube");
  // After a failure here ok_ is not set and no hooks are installed, so an earlier renderer stays
  // the live one.
  if (!meshProgram_ || !sphereProgram_ || !immProgram_ || !sphereBox_) return;
  auto uniforms = [](unsigned program) {
    // A name the program lacks gives -1, and GL ignores values set there. The mesh program has no
    // uEye or uFar, yet both programs can be filled by the same code.
    return MeshUniforms{glGetUniformLocation(program, "uViewProj"), glGetUniformLocation(program, "uUseTex"),
                        glGetUniformLocation(program, "uLit"),      glGetUniformLocation(program, "uTex"),
                        glGetUniformLocation(program, "uLightDir"), glGetUniformLocation(program, "uEye"),
                        glGetUniformLocation(program, "uFar")};
  };
  mu_ = uniforms(meshProgram_);
  su_ = uniforms(sphereProgram_);
  // Has to exist before the first Upload, which ties each mesh's vertex array to this buffer.
  glGenBuffers(1, &instanceVbo_);
  iu_ = {glGetUniformLocation(immProgram_, "uMvp"), glGetUniformLocation(immProgram_, "uMode"),
         glGetUniformLocation(immProgram_, "uTex")};
  glGenVertexArrays(1, &immVao_);
  glGenBuffers(1, &immVbo_);
  glBindVertexArray(immVao_);
  glBindBuffer(GL_ARRAY_BUFFER, immVbo_);
  glEnableVertexAttribArray(0);
  // A Vertex is nine floats: position at byte 0, texture coordinates at 12, colour at 20. The
  // layout must match the struct and the locations in kImmVs.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  generation_ = g_nextGeneration++;
  g_live = this;
  // From here on, freed textures are queued for this generation, and targets are read and released
  // through the functions above.
  detail::Releaser() = {generation_, &QueueTextureRelease};
  detail::Pixels() = {&ReadTarget, &ReleaseTarget, generation_};
  ok_ = true;
}

GlRenderer::~GlRenderer() {
  // If a newer renderer has taken over, the hooks are its own and must stay.
  if (g_live == this) {
    g_live = nullptr;
    detail::Releaser() = {};
    detail::Pixels() = {};
  }
  // Comes after the hooks are gone, so names queued up to now are still deleted while the context
  // exists.
  ReleasePending();
  glDeleteProgram(meshProgram_);
  glDeleteProgram(sphereProgram_);
  glDeleteProgram(immProgram_);
  glDeleteBuffers(1, &immVbo_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteVertexArrays(1, &immVao_);
}

void GlRenderer::ReleasePending() {
  if (!g_deadTextures.empty()) glDeleteTextures(static_cast<int>(g_deadTextures.size()), g_deadTextures.data());
  g_deadTextures.clear();
}

void GlRenderer::BindTexture(Texture* t) {
  auto& gpu = t->GpuState();
  // An id from an earlier renderer is forgotten, which leads to a new name and a full upload
  // below.
  if (gpu.generation != generation_) gpu = {};
  if (!gpu.id) {
    glGenTextures(1, &gpu.id);
    gpu.generation = generation_;
  }
  // Unit 0 is the one the uTex uniforms are set to.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  if (gpu.version == t->Version()) return;
  // Must be asked before the stored version is overwritten, since the answer is the rows changed
  // since that version.
  auto [top, bottom] = t->RowsChangedSince(gpu.version);
  gpu.version = t->Version();
  t->Uploaded();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // With 256 rows of which 10 to 19 changed, top is 10 and bottom 20: ten rows are sent, starting
  // 10 × width × 4 bytes into the pixels. A full range takes the other branch, which also
  // allocates the storage.
  if (top > 0 || bottom < t->Height()) {
    // Only some rows changed since this copy was made (a new copy or size counts as all).
    if (bottom > top)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, t->Width(), bottom - top, GL_RGBA, GL_UNSIGNED_BYTE,
                      t->Pixels().data() + static_cast<size_t>(top) * t->Width() * 4);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
  }
  // These settings reach GL together with an upload; while the version stays the same, the early
  // return above skips them.
  GLint filter = t->smooth ? GL_LINEAR : GL_NEAREST, wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GlRenderer::Upload(const Mesh& mesh) {
  auto& gpu = mesh.gpu;
  // A mesh is uploaded once per renderer, so later edits of its arrays do not reach the GPU
  // through this function.
  if (gpu.vao && gpu.generation == generation_) return;
  std::vector<float> data;
  data.reserve(mesh.positions.size() * 8);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    // Normals and texture coordinates are read by the position's index, so the three arrays need
    // the same length.
    Vec3 p = mesh.positions[i], n = mesh.normals[i];
    Vec2 uv = mesh.uvs[i];
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glGenBuffers(1, &gpu.ibo);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // The vertex array remembers this index buffer, so it must be bound while the vertex array is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(), GL_STATIC_DRAW);
  for (int a = 0; a < 3; ++a) glEnableVertexAttribArray(static_cast<GLuint>(a));
  // A vertex is eight floats, 32 bytes: position at 0, normal at 12, texture coordinates at 24.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
  // The per-instance attributes read the shared instance buffer, filled before each draw.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  auto instanceAttribute = [](GLuint location, int floats, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offset));
    // A divisor of 1 moves on once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  };
  // A matrix input takes one location per column: the model uses 3 to 6 and the normal matrix 7 to
  // 9. Column 2 of the model starts 32 bytes into it.
  for (GLuint c = 0; c < 4; ++c) instanceAttribute(3 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
  for (GLuint c = 0; c < 3; ++c) instanceAttribute(7 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
  instanceAttribute(10, 4, offsetof(Instance, color));
  glBindVertexArray(0);
  gpu.generation = generation_;
}

void GlRenderer::DrawFrame(int width, int height) {
  driverMs_ = 0;
  drawCalls_ = 0;
  ReleasePending();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // The scissor limits glClear too, so a leftover one would leave part of the screen uncleared.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Under an opaque quad over the whole screen, the screen's cameras and the quads before it
  // would only be painted over: they are not drawn. Render targets still are.
  size_t cover = CoveringQuad(Overlay::Items(), width, height);
  // CoveringQuad returns the number of quads when it finds none, so a smaller index means the
  // screen is hidden.
  bool screenHidden = cover < Overlay::Items().size();
  for (Camera* cam : Camera::AllCameras())
    if (!screenHidden || cam->targetTexture) DrawCamera(*cam, width, height);
  // The last camera may have left its render target bound, and the overlay belongs on the screen.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  DrawOverlay(width, height, screenHidden ? cover : 0);
}

void GlRenderer::DrawCamera(Camera& cam, int screenW, int screenH) {
  RenderTexture* target = cam.targetTexture.get();
  if (target) {
    // A target that cannot be made skips this camera; the others still draw.
    if (!PrepareTarget(*target, generation_)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target->GpuState().framebuffer);
    target->GpuState().drawn = true;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  (void)screenW;
  (void)screenH;
  ViewportRect px = cam.PixelRect();
  int x = static_cast<int>(std::lround(px.x)), y = static_cast<int>(std::lround(px.y));
  int w = static_cast<int>(std::lround(px.width)), h = static_cast<int>(std::lround(px.height));
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor, which keeps this camera from wiping the
  // rest of the target.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  auto flags = static_cast<CameraClearFlags>(cam.clearFlags);
  // Clearing depth has no effect while depth writes are off.
  glDepthMask(GL_TRUE);
  // Both flags fill with the background colour. Depth alone keeps the picture of earlier cameras
  // underneath, and Nothing keeps their depth as well.
  if (flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor) {
    Color c = cam.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (flags == CameraClearFlags::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);

  Mat4 view = cam.WorldToCameraMatrix();
  Mat4 viewProj = cam.ProjectionMatrix() * view;
  Scene& scene = Engine::Current()->GetScene();
  bool cameraMirrored = Det3(cam.GetTransform().LocalToWorld()) < 0;

  opaque_.clear();
  transparent_.clear();
  overlay_.clear();
  for (MeshRenderer* r : scene.FindComponents<MeshRenderer>()) {
    if (!r->IsEnabled() || !r->GetMesh()) continue;
    const Material& mat = *r->CurrentMaterial();
    if (mat.transparent && mat.color.a <= 0) continue;  // nothing to see
    Mat4 model = r->GetTransform().LocalToWorld();
    const Mesh* mesh = r->GetMesh().get();
    if (!InView(*mesh, viewProj * model)) continue;  // off the screen
    Vec3 centre(model.m[3][0], model.m[3][1], model.m[3][2]);
    // The overlay flag wins over transparency when a material has both.
    auto& list = mat.overlay ? overlay_ : mat.transparent ? transparent_ : opaque_;
    // Depth is taken at the object's origin, not at the middle of its bounds. The list's size
    // before the push serves as the order number, and two mirrors, of model and camera, cancel
    // out.
    list.push_back({mesh, &mat, model, view.MultiplyPoint3x4(centre).z, list.size(), (Det3(model) < 0) != cameraMirrored});
  }
  // Opaque meshes go in batches of one mesh, texture and lighting; blended ones back to
  // front, in batches of neighbours that share those.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    // std::sort does not keep equal items in place; the order number does, so overlapping surfaces
    // do not swap between frames.
    if (SameBatch(a, b)) return a.order < b.order;
    return BatchKey(a) < BatchKey(b);
  });
  // The camera looks along +z, so a larger z is farther away and goes first.
  auto backToFront = [](const Item& a, const Item& b) { return a.viewZ != b.viewZ ? a.viewZ > b.viewZ : a.order < b.order; };
  std::sort(transparent_.begin(), transparent_.end(), backToFront);
  std::sort(overlay_.begin(), overlay_.end(), backToFront);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  Vec3 light = Vec3(0.35f, -0.6f, 0.7f).Normalized();  // from the upper left, into the screen
  // An orthographic view has no single eye point, so the sphere shader gets the direction back
  // towards the camera instead.
  Vec3 eye = cam.GetTransform().GetPosition(), towardsEye = cam.GetTransform().GetRotation() * -Vec3::Forward();
  // Uniform values stay with their program, so setting them once per camera is enough however
  // often DrawBatches switches between the two.
  for (auto [program, u] : {std::pair{sphereProgram_, su_}, std::pair{meshProgram_, mu_}}) {
    glUseProgram(program);
    glUniform3f(u.lightDir, light.x, light.y, light.z);
    glUniform1i(u.tex, 0);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.Data());
    if (cam.orthographic) glUniform4f(u.eye, towardsEye.x, towardsEye.y, towardsEye.z, 0);
    else glUniform4f(u.eye, eye.x, eye.y, eye.z, 1);
  }
  DrawBatches(opaque_, true);
  glFrontFace(GL_CCW);
  // Blended meshes show their far side through the near one.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still hidden by opaque ones in front, but without depth writes they do
  // not hide each other.
  glDepthMask(GL_FALSE);
  DrawBatches(transparent_, false);
  // Overlay materials (the preview dots) draw over everything of their camera.
  glDisable(GL_DEPTH_TEST);
  DrawBatches(overlay_, false);
  glEnable(GL_DEPTH_TEST);

  // Billboards face the camera: their corners run along the camera's right and up axes.
  Quat camRot = cam.GetTransform().GetRotation();
  Vec3 right = camRot * Vec3::Right(), up = camRot * Vec3::Up();
  for (ParticleEffect* fx : scene.FindComponents<ParticleEffect>()) {
    if (!fx->IsEnabled() || fx->Particles().empty()) continue;
    scratch_.clear();
    for (const Particle& p : fx->Particles()) {
      float s = fx->SizeOf(p) * 0.5f;
      Color c = fx->ColorOf(p);
      // Corners a and b are the bottom left and right, d and e the top left and right; the six
      // vertices below make two triangles of them.
      Vec3 a = p.position - right * s - up * s, b = p.position + right * s - up * s;
      Vec3 d = p.position - right * s + up * s, e = p.position + right * s + up * s;
      Vertex va{a.x, a.y, a.z, 0, 0, c.r, c.g, c.b, c.a}, vb{b.x, b.y, b.z, 1, 0, c.r, c.g, c.b, c.a};
      Vertex vd{d.x, d.y, d.z, 0, 1, c.r, c.g, c.b, c.a}, ve{e.x, e.y, e.z, 1, 1, c.r, c.g, c.b, c.a};
      scratch_.insert(scratch_.end(), {va, vb, ve, va, ve, vd});
    }
    Texture* tex = fx->GetTexture().get();
    // All particles of one effect go in a single draw, in the effect's own order.
    DrawImmediate(scratch_, viewProj, tex, tex ? 1 : 2);
  }
  Vec3 camPos = cam.GetTransform().GetPosition();
  for (TrailRenderer* trail : scene.FindComponents<TrailRenderer>()) {
    const auto& pts = trail->Points();
    // One point gives no direction to run along, and n - 1 divides below.
    if (!trail->IsEnabled() || pts.size() < 2) continue;
    scratch_.clear();
    size_t n = pts.size();
    auto edge = [&](size_t i, Vec3& l, Vec3& r, Color& c) {
      // The last point is the head: with five points, index 4 gives 0, index 2 gives 0.5 and index
      // 0 gives 1.
      float t = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);  // 0 at the head
      // The direction runs from the previous point to the next one, which smooths bends; at the
      // ends the point itself stands in for the missing neighbour.
      Vec3 along = pts[std::min(i + 1, n - 1)].position - pts[i > 0 ? i - 1 : 0].position;
      // Lies across both the trail and the line to the camera, so the ribbon turns its flat side
      // to the viewer.
      Vec3 side = Cross(along, camPos - pts[i].position).Normalized();
      float half = (trail->startWidth + (trail->endWidth - trail->startWidth) * t) * 0.5f;
      l = pts[i].position - side * half;
      r = pts[i].position + side * half;
      c = Lerp(trail->startColor, trail->endColor, t);
    };
    for (size_t i = 0; i + 1 < n; ++i) {
      Vec3 l0, r0, l1, r1;
      Color c0, c1;
      // Neighbouring pieces compute their shared edge from the same index, so no gap opens between
      // them.
      edge(i, l0, r0, c0);
      edge(i + 1, l1, r1, c1);
      Vertex a{l0.x, l0.y, l0.z, 0, 0, c0.r, c0.g, c0.b, c0.a}, b{r0.x, r0.y, r0.z, 1, 0, c0.r, c0.g, c0.b, c0.a};
      Vertex c{l1.x, l1.y, l1.z, 0, 1, c1.r, c1.g, c1.b, c1.a}, d{r1.x, r1.y, r1.z, 1, 1, c1.r, c1.g, c1.b, c1.a};
      scratch_.insert(scratch_.end(), {a, b, d, a, d, c});
    }
    DrawImmediate(scratch_, viewProj, nullptr, 0);
  }
  // Restores what the next camera and the overlay start from.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

std::tuple<const Mesh*, const void*, bool, bool> GlRenderer::BatchKey(const Item& i) {
  // Colour is not in the key because each instance carries its own: a red and a blue object with
  // the same mesh, texture and lighting share one draw.
  return {i.mesh, i.material->texture.get(), i.material->lit, i.mirrored};
}

void GlRenderer::DrawBatches(const std::vector<Item>& items, bool cullBackFaces) {
  // Takes runs of neighbours and never reorders them: blended items of kinds A, A, B, A make three
  // batches, since joining the last A would break the back to front order.
  for (size_t begin = 0; begin < items.size();) {
    size_t end = begin + 1;
    while (end < items.size() && SameBatch(items[begin], items[end])) ++end;
    instances_.clear();
    for (size_t i = begin; i < end; ++i) {
      const Item& it = items[i];
      Instance in;
      std::copy(it.model.Data(), it.model.Data() + 16, in.model);
      auto normal = NormalMatrix(it.model);
      std::copy(normal.begin(), normal.end(), in.normal);
      Color c = it.material->color;
      in.color[0] = c.r, in.color[1] = c.g, in.color[2] = c.b, in.color[3] = c.a;
      instances_.push_back(in);
    }
    const Mesh& mesh = *items[begin].mesh;
    // The first item's material speaks for the batch, so what is read from it must be part of the
    // batch key; colour was copied per instance above.
    const Material& mat = *items[begin].material;
    bool traced = mesh.tracedSphere;
    const Mesh& geometry = traced ? *sphereBox_ : mesh;
    const MeshUniforms& u = traced ? su_ : mu_;
    // Goes before the vertex array is bound, because a first upload ends by unbinding it.
    Upload(geometry);
    glUseProgram(traced ? sphereProgram_ : meshProgram_);
    glUniform1i(u.lit, mat.lit ? 1 : 0);
    glUniform1i(u.useTex, mat.texture ? 1 : 0);
    if (mat.texture) BindTexture(mat.texture.get());
    glBindVertexArray(geometry.gpu.vao);
    // A cube's front faces turn counter-clockwise on the screen; a mirror turns them.
    glFrontFace(items[begin].mirrored != geometry.reversedWinding ? GL_CW : GL_CCW);
    auto draw = [&] {
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(geometry.indices.size()), GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(instances_.size()));
    };
    TimeDriver(driverMs_, [&] {
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
      // Each batch replaces the buffer's whole contents; GL lets draws already issued keep the
      // earlier data.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                   GL_STREAM_DRAW);
      if (traced) {
        // The box's near faces find the near side. A blended sphere shows its far side
        // through it, found from the box's far faces first.
        glEnable(GL_CULL_FACE);
        if (!cullBackFaces) {
          glUniform1i(u.far, 1);
          // Dropping the front faces leaves the box's far ones, which still cover the sphere when
          // the camera is inside the box.
          glCullFace(GL_FRONT);
          draw();
          glCullFace(GL_BACK);
        }
        // Set each time, since the value stays in the program and a blended sphere may have left
        // it at 1.
        glUniform1i(u.far, 0);
        draw();
      } else {
        // An open mesh, or a blended one, shows its back faces too, so culling is for closed
        // opaque meshes.
        if (cullBackFaces && mesh.closed) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        draw();
      }
    });
    ++drawCalls_;
    glBindVertexArray(0);
    begin = end;
  }
  glDisable(GL_CULL_FACE);  // particles and trails face either way
}

void GlRenderer::DrawImmediate(const std::vector<Vertex>& verts, const Mat4& mvp, Texture* texture, int mode) {
  // Depth test, blending and scissor are taken as the caller left them; this sets just the
  // program, its inputs and the buffers.
  if (verts.empty()) return;
  glUseProgram(immProgram_);
  glUniformMatrix4fv(iu_.mvp, 1, GL_FALSE, mvp.Data());
  glUniform1i(iu_.mode, mode);
  glUniform1i(iu_.tex, 0);
  if (texture) BindTexture(texture);
  glBindVertexArray(immVao_);
  glBindBuffer(GL_ARRAY_BUFFER, immVbo_);
  TimeDriver(driverMs_, [&] {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++drawCalls_;
  });
  glBindVertexArray(0);
}

void GlRenderer::DrawOverlay(int width, int height, size_t first) {
  const auto& quads = Overlay::Items();
  // Also covers an empty overlay, which leaves the GL state untouched.
  if (first >= quads.size()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Moves the origin from the centre to the bottom left, so one unit is one pixel: at 800 x 600,
  // the point (800, 600) shifts to (400, 300), the top right corner of the view.
  Mat4 pixels = Mat4::Orthographic(static_cast<float>(height) * 0.5f, static_cast<float>(width) / static_cast<float>(height), -1, 1) *
                Mat4::Translate({-static_cast<float>(width) * 0.5f, -static_cast<float>(height) * 0.5f, 0});
  // Consecutive quads with the same texture and clip go in one draw.
  size_t i = first;
  while (i < quads.size()) {
    const OverlayQuad& first = quads[i];
    scratch_.clear();
    size_t j = i;
    for (; j < quads.size(); ++j) {
      const OverlayQuad& q = quads[j];
      bool sameClip = q.clip.has_value() == first.clip.has_value() &&
                      (!q.clip || (q.clip->min == first.clip->min && q.clip->max == first.clip->max));
      // Stopping at the first difference keeps the painting order; a later quad with the same
      // texture may have to lie over the ones between.
      if (q.texture != first.texture || !sameClip) break;
      Color c = q.color;
      Vertex a{q.min.x, q.min.y, 0, q.uvMin.x, q.uvMin.y, c.r, c.g, c.b, c.a};
      Vertex b{q.max.x, q.min.y, 0, q.uvMax.x, q.uvMin.y, c.r, c.g, c.b, c.a};
      Vertex d{q.max.x, q.max.y, 0, q.uvMax.x, q.uvMax.y, c.r, c.g, c.b, c.a};
      Vertex e{q.min.x, q.max.y, 0, q.uvMin.x, q.uvMax.y, c.r, c.g, c.b, c.a};
      scratch_.insert(scratch_.end(), {a, b, d, a, d, e});
    }
    if (first.clip) {
      glEnable(GL_SCISSOR_TEST);
      // Rounds outwards so that partly covered pixels stay: 10.4 to 20.2 becomes 10 to 21, a width
      // of 11. A clip turned inside out gets size 0, as GL rejects negative sizes.
      int x0 = static_cast<int>(std::floor(first.clip->min.x)), y0 = static_cast<int>(std::floor(first.clip->min.y));
      int x1 = static_cast<int>(std::ceil(first.clip->max.x)), y1 = static_cast<int>(std::ceil(first.clip->max.y));
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }
    DrawImmediate(scratch_, pixels, first.texture.get(), first.texture ? 1 : 0);
    // Turned off after each group, so a group without a clip is not cut by the one before it.
    glDisable(GL_SCISSOR_TEST);
    i = j;
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

bool GlRenderer::ReadScreen(int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
  rgba.resize(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Reads the frame being drawn, so it has to come after DrawFrame and before the frame is
  // presented; after that the back buffer's contents are undefined.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return true;
}

}  // namespace engine
