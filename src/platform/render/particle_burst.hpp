#pragma once
// A particle-effect marker: the front end draws it as a simple burst of
// `count` dots flying out from the object for `duration` seconds of game time.
// Like the effects the levels switch on and off, it plays by itself when its
// object becomes active and stops when the object goes off.

#include "platform/core/math.hpp"
#include "platform/render/render_component.hpp"

namespace steelshift {

/// A burst effect on a world object. Owned by its GameObject; timed in game time.
class ParticleBurst : public RenderComponent {
public:
    /// A one-second burst of 30 orange particles that plays when its object becomes active.
    ParticleBurst() : RenderComponent(RenderKind::Particles) {}

    /// Starts (or restarts) the burst now.
    void play();
    /// Stops it at once.
    void stop() { playing_ = false; }
    /// True from play() until `duration` seconds of game time have passed (for ever while looping), and
    /// only while the object is active.
    bool isPlaying() const;
    /// Game seconds since play() (0 when stopped).
    float elapsed() const;
    /// How far the burst has got, 0..1 (wrapping each duration while looping; 0 when stopped).
    float progress() const;

    /// Length of one burst in game seconds (values below 0.01 become 0.01).
    float duration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds < 0.01f ? 0.01f : seconds; }
    /// True: bursts again every duration until stopped.
    bool looping() const { return looping_; }
    void setLooping(bool looping) { looping_ = looping; }
    /// True (the default): plays whenever its object becomes active.
    bool playOnActivate() const { return playOnActivate_; }
    void setPlayOnActivate(bool play) { playOnActivate_ = play; }
    /// Particle colour, RGBA in 0..1.
    Vec4 colour() const { return colour_; }
    void setColour(const Vec4& colour) { colour_ = colour; }
    /// Number of particles in one burst (values below 0 become 0).
    int count() const { return count_; }
    void setCount(int count) { count_ = count < 0 ? 0 : count; }
    /// Particle size and outward speed, world units and units per second.
    float size() const { return size_; }
    void setSize(float size) { size_ = size; }
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

protected:
    void onActivated() override;
    void onDeactivated() override;

private:
    double now() const;

    double startedAt_ = 0.0;
    float duration_ = 1.0f;
    Vec4 colour_{1.0f, 0.8f, 0.3f, 1.0f};
    int count_ = 30;
    float size_ = 0.1f;
    float speed_ = 5.0f;
    bool looping_ = false;
    bool playOnActivate_ = true;
    bool playing_ = false;
};

}  // namespace steelshift
