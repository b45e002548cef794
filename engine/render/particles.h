#pragma once
// Particle effects: bursts and streams of camera-facing billboards with a lifetime, speed,
// size over life and colour over life. An effect plays when its object becomes active (so a
// freshly instantiated effect template plays at once, and so does a pooled one shown again).
// Particles live in world space and are simulated on the frame loop, headless too.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Particle {
  Vec3 position;   // world
  Vec3 velocity;   // world units a second
  float age = 0;   // seconds since birth
  float life = 1;  // seconds it lives
};

class ParticleEffect : public Component {
 public:
  ParticleEffect() = default;
  ParticleEffect(const ParticleEffect& o);

  float duration = 1;                // seconds the effect emits
  bool loop = false;                 // emit again after each duration
  bool playOnAwake = true;           // play when the object becomes active
  int burst = 20;                    // particles at the start of each duration
  float rate = 0;                    // particles a second while emitting
  float lifetimeMin = 0.5f, lifetimeMax = 1;  // seconds, drawn per particle
  float speedMin = 1, speedMax = 3;  // world units a second, drawn per particle
  float sizeStart = 0.2f, sizeEnd = 0;        // world units across, over life
  Color colorStart = Color::White();          // at birth
  Color colorEnd{1, 1, 1, 0};                 // at death
  float gravity = 0;                 // multiplies (0, -9.81, 0)
  float spread = 180;                // degrees off the object's up axis; 180: every way
  float radius = 0;                  // particles start within this distance of the object
  int maxParticles = 500;            // emission stops at this many alive
  std::string texturePath;           // PNG under content/Resources; empty: soft dots

  void Play();
  void Stop();      // stops emitting; live particles finish their lives
  void Clear();     // removes every particle
  bool IsPlaying() const { return playing_; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  void Simulate(float dt);
  // Size and colour of a particle at its age.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;
  const std::shared_ptr<Texture>& GetTexture();

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  void Emit(int count);
  std::vector<Particle> particles_;
  std::minstd_rand rng_{1};
  bool playing_ = false;
  float time_ = 0;        // seconds into the current duration
  float owed_ = 0;        // fraction of a particle the rate has built up
  std::shared_ptr<Texture> texture_;
  bool textureResolved_ = false;
};

}  // namespace engine
