#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// A simple particle effect: Play() emits `count` particles at once (spread over `emitDuration`
// when it is above 0) from the node's origin with random directions and speeds; each lives
// `lifetime` seconds under gravity, shrinking and fading at the end. With an attractor, the
// particles are pulled onto the attractor's position in the second half of their life (coins and
// gems flying to a counter). Particles live in the node's local space; the renderer draws them.
// Duration() is the time from Play() until the last particle is gone. A burst played with the
// world's reduced motion shows no particle; it throws them all the same, so that it draws as much
// from the world's random source (which seeds the next games) whatever the motion.
class ParticleBurst : public Component {
 public:
  struct Particle {
    Vec2 position;  // local
    Vec2 velocity;
    Vec2 start;
    float age = 0;
    float lifetime = 1;
    float size = 20;
    float rotation = 0;
    Color color;
    float alpha = 1;  // fades out at the end of its life
    bool homing = false;
    float homingFrom = 0;  // age at which it turned toward the attractor
  };
  struct Settings {
    int count = 20;
    float emitDuration = 0;
    float lifetime = 1;
    float speedMin = 200;
    float speedMax = 600;
    float sizeMin = 12;
    float sizeMax = 28;
    float gravity = -900;  // units per second squared along y
    Color color = Color::White();
    Color colorVariant = Color::White();  // each particle picks between the two colours
    bool loop = false;
    bool playOnEnable = false;
    const char* sprite = "";  // empty: a round dot
  };

  ParticleBurst() = default;
  explicit ParticleBurst(Settings settings) : m_settings(settings) {}

  Settings& GetSettings() { return m_settings; }
  const Settings& GetSettings() const { return m_settings; }
  void SetColor(Color color) { m_settings.color = m_settings.colorVariant = color; }
  void SetAttractor(Node* target) { m_attractor = target; }
  Node* GetAttractor() const { return m_attractor.Get(); }

  void Play();
  void Stop(bool clear = true);  // stops emitting; clear removes the live particles too
  void Clear() { m_particles.clear(); }
  bool IsPlaying() const { return m_playing || !m_particles.empty(); }
  float Duration() const { return m_settings.emitDuration + m_settings.lifetime; }
  // The particles to draw: none while hidden by reduced motion.
  const std::vector<Particle>& Particles() const { return m_hidden ? m_none : m_particles; }

  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

 private:
  void Emit(int n);

  Settings m_settings;
  Ref<Node> m_attractor;
  std::vector<Particle> m_particles;
  bool m_playing = false;
  bool m_hidden = false;
  std::vector<Particle> m_none;
  float m_elapsed = 0;
  int m_emitted = 0;
};

}  // namespace engine
