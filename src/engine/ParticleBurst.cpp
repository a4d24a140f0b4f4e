/*
 * Play() resets the clock and the emitted count, then Update() emits what has fallen due, moves
 * the particles and drops those whose age has reached their lifetime. Update() steps live
 * particles whether or not the burst is playing, so Stop(false) lets them finish.
 */
#include "engine/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/World.h"

namespace engine {

void ParticleBurst::Play() {
  m_particles.clear();
  m_playing = true;
  m_elapsed = 0;
  m_emitted = 0;
  // Read once per Play(), so a change of the setting during a burst waits for the next Play().
  m_hidden = GetWorld().ReducedMotion();
  if (m_settings.emitDuration <= 0) Emit(m_settings.count);
}

void ParticleBurst::Stop(bool clear) {
  m_playing = false;
  if (clear) m_particles.clear();
}

void ParticleBurst::OnEnable() {
  if (m_settings.playOnEnable) Play();
}

void ParticleBurst::OnDisable() {
  Stop(true);
}

void ParticleBurst::Emit(int n) {
  core::Random& random = GetWorld().GetRandom();
  for (int i = 0; i < n; ++i) {
    Particle p;
    const double angle = random.NextDouble() * 2 * std::numbers::pi;
    const float speed = random.Range(m_settings.speedMin, m_settings.speedMax);
    p.velocity = {static_cast<float>(std::cos(angle)) * speed,
                  static_cast<float>(std::sin(angle)) * speed};
    // The floor keeps the division by lifetime in Update() away from zero.
    p.lifetime = std::max(0.01f, m_settings.lifetime * random.Range(0.8f, 1.0f));
    p.size = random.Range(m_settings.sizeMin, m_settings.sizeMax);
    p.rotation = random.Range(0.0f, 360.0f);
    p.color = random.Range(0, 2) == 0 ? m_settings.color : m_settings.colorVariant;
    m_particles.push_back(p);
  }
  m_emitted += n;
}

void ParticleBurst::Update(float dt) {
  if (m_playing) {
    m_elapsed += dt;
    if (m_settings.emitDuration > 0) {
      const float share = std::min(1.0f, m_elapsed / m_settings.emitDuration);
      // A running total, so uneven frames do not change the count: with 20 particles over 2 s, 0.5
      // s gives 5, and if 3 are out, 2 follow.
      const int due = static_cast<int>(std::round(share * static_cast<float>(m_settings.count)));
      if (due > m_emitted) Emit(due - m_emitted);
    }
    if (m_elapsed >= Duration()) {
      if (m_settings.loop)
        Play();
      else
        m_playing = false;
    }
  }
  Node* attractor = m_attractor.Get();
  // Converted every frame into the particles' local space, so a moving attractor is followed.
  const Vec2 goal =
      attractor ? GetNode()->InverseTransformPoint(attractor->GetPosition().XY()) : Vec2{};
  for (Particle& p : m_particles) {
    p.age += dt;
    const float life = p.age / p.lifetime;
    if (attractor && life > 0.5f) {
      // Ease from wherever the burst threw it onto the target, arriving at the end of its life.
      if (!p.homing) {
        p.homing = true;
        // The age before this step: with lifetime 1 and dt 0.1, turning at 0.6 stores 0.5, and t
        // starts at 0.2.
        p.homingFrom = p.age - dt;
        p.start = p.position;
      }
      const float span = std::max(1e-4f, p.lifetime - p.homingFrom);
      const float t = std::clamp((p.age - p.homingFrom) / span, 0.0f, 1.0f);
      p.position = Lerp(p.start, goal, t * t * (3 - 2 * t));
      p.alpha = 1;
    } else {
      p.velocity.y += m_settings.gravity * dt;
      p.position += p.velocity * dt;
      // At 85% of its life a particle has alpha 0.5.
      p.alpha = life > 0.7f ? std::max(0.0f, 1 - (life - 0.7f) / 0.3f) : 1;
    }
    p.rotation += 90 * dt;
  }
  std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace engine
