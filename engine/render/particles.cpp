/*
 * Simulates short-lived particles on the CPU. Play reseeds the generator, resets the clocks and
 * emits the first burst; each frame Simulate moves and ages the particles, removes the expired
 * ones and, while playing, emits new ones. Size and colour are not stored but worked out from a
 * particle's age when asked for.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

// Copies the settings only: the copy starts with no particles, not playing, and looks up its
// texture itself.
ParticleEffect::ParticleEffect(const ParticleEffect& o)
    : Component(o), duration(o.duration), loop(o.loop), playOnAwake(o.playOnAwake), burst(o.burst), rate(o.rate),
      lifetimeMin(o.lifetimeMin), lifetimeMax(o.lifetimeMax), speedMin(o.speedMin), speedMax(o.speedMax),
      sizeStart(o.sizeStart), sizeEnd(o.sizeEnd), colorStart(o.colorStart), colorEnd(o.colorEnd), gravity(o.gravity),
      spread(o.spread), radius(o.radius), maxParticles(o.maxParticles), texturePath(o.texturePath) {}

void ParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleEffect::OnFrame() { Simulate(Time::DeltaTime()); }

void ParticleEffect::Play() {
  // Seeded from the engine's random numbers, so a seeded run draws the same particles.
  rng_.seed(static_cast<unsigned>(Random::Global().Range(1, 0x7fffffff)));
  particles_.clear();
  playing_ = true;
  time_ = 0;
  owed_ = 0;
  Emit(burst);
}

void ParticleEffect::Stop() { playing_ = false; }
void ParticleEffect::Clear() { particles_.clear(); }

void ParticleEffect::Emit(int count) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  Vec3 origin = GetTransform().GetPosition();
  Quat rot = GetTransform().GetRotation();
  // At 180 degrees the cosine below runs from 1 to -1, covering the whole sphere; at 90 it runs
  // from 1 to 0, the upper half.
  float maxAngle = std::clamp(spread, 0.0f, 180.0f) * kDeg2Rad;
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A direction in the cone around up: cos of the angle drawn evenly gives even coverage.
    float cosA = 1 - unit(rng_) * (1 - std::cos(maxAngle));
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    float turn = unit(rng_) * 2 * kPi;
    Vec3 dir = rot * Vec3(sinA * std::cos(turn), cosA, sinA * std::sin(turn));
    Particle p;
    p.position = origin + dir * (radius * unit(rng_));
    p.velocity = dir * (speedMin + (speedMax - speedMin) * unit(rng_));
    // The floor of 0.01 keeps age / life from dividing by zero.
    p.life = std::max(0.01f, lifetimeMin + (lifetimeMax - lifetimeMin) * unit(rng_));
    particles_.push_back(p);
  }
}

void ParticleEffect::Simulate(float dt) {
  if (dt <= 0) return;
  Vec3 g(0, -9.81f * gravity, 0);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  // Runs before the emission below, so new particles start at age 0 and are first moved on the
  // next call.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  // Comes after the movement, so particles already alive finish their lives once the effect has
  // stopped.
  if (!playing_) return;
  time_ += dt;
  if (time_ >= duration) {
    if (!loop) {
      playing_ = false;
      return;
    }
    // Keeps the overshoot, so loops do not drift: with a duration of 1, a time of 1.02 becomes
    // 0.02.
    time_ -= duration;
    Emit(burst);
  }
  // Carries fractions between frames. At rate 30 and dt 0.016 each frame adds 0.48: two frames
  // emit nothing, the third reaches 1.44, emits one and keeps 0.44.
  owed_ += rate * dt;
  int n = static_cast<int>(owed_);
  owed_ -= static_cast<float>(n);
  Emit(n);
}

float ParticleEffect::SizeOf(const Particle& p) const { return sizeStart + (sizeEnd - sizeStart) * std::clamp(p.age / p.life, 0.0f, 1.0f); }
Color ParticleEffect::ColorOf(const Particle& p) const { return Lerp(colorStart, colorEnd, p.age / p.life); }

const std::shared_ptr<Texture>& ParticleEffect::GetTexture() {
  if (!textureResolved_) {
    // Set before loading, so a missing texture is tried and logged once.
    textureResolved_ = true;
    if (!texturePath.empty()) {
      texture_ = Texture::LoadResource(texturePath);
      if (!texture_) Log::Error("ParticleEffect on " + GetObject().Path() + ": no texture '" + texturePath + "', drawn as dots");
    }
  }
  return texture_;
}

}  // namespace engine
