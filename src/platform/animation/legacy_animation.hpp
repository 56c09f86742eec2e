#pragma once
// Legacy clip animation: an object's named clips, played, cross-faded and
// stopped directly by behaviours, each with its own speed. Older props of
// our levels (cars on a cut-scene track, a gangster's death) use it instead
// of an animator.
//
//   auto& anim = car.addComponent<Animation>();
//   anim.addClip(AnimationClip("Car1", 4.0f).position("", 0, {0, 0, 0}).position("", 4, {0, 0, 30}));
//   anim.state("Car1")->speed = 0.2f;
//   anim.play("Car1");

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.hpp"
#include "platform/core/component.hpp"

namespace steelshift {

class AnimationSystem;

/// Playback of one clip on one Animation: time, speed, blend weight. Lives as long as its Animation.
struct AnimationState {
    AnimationClipRef clip;
    float time = 0.0f;                   ///< seconds since the clip started
    float speed = 1.0f;                  ///< playback speed multiplier (0.2 plays at a fifth)
    float weight = 0.0f;                 ///< blend weight, 0..1
    bool enabled = false;                ///< playing
    WrapMode wrapMode = WrapMode::Once;  ///< from the clip; may be changed per object

    const std::string& name() const { return clip->name(); }
    /// time / clip length.
    float normalisedTime() const { return time / clip->length(); }

private:
    friend class Animation;
    float targetWeight_ = 0.0f;
    float fadeRate_ = 0.0f;  // weight per second while fading; 0: no fade
    TrackBinding binding_;
};

/// The legacy animation component. Owned by its object; main thread only.
class Animation : public Component {
public:
    Animation() = default;
    ~Animation() override;

    /// Plays the default clip from the first frame after the object becomes active, when nothing plays then.
    bool playAutomatically = true;

    /// Adds (or replaces) a clip, named by the clip's name. The first clip added becomes the default.
    void addClip(AnimationClipRef clip);
    void addClip(AnimationClip clip);
    /// The playback state of a clip, or null when it has none of that name.
    AnimationState* state(std::string_view name);
    /// Shorthand for state(name)->speed = speed; unknown names get a debug line.
    void setSpeed(std::string_view name, float speed);
    /// Number of clips.
    std::size_t clipCount() const { return states_.size(); }
    /// The default clip's name ("" without clips).
    const std::string& defaultClip() const { return defaultClip_; }
    void setDefaultClip(std::string_view name) { defaultClip_ = std::string(name); }

    /// The component's enabled flag; a disabled animation neither advances nor poses.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    /// Plays the default clip; false when there is none.
    bool play();
    /// Plays a clip at full weight and stops the others; a clip already playing keeps its time. Unknown:
    /// false and a debug line.
    bool play(std::string_view name);
    /// Fades a clip in over `seconds` and the others out (they stop at weight 0). Starts it when it was
    /// stopped.
    void crossFade(std::string_view name, float seconds = 0.3f);
    /// Stops every clip (rewound to the start); the pose stays where it is.
    void stop();
    /// Stops one clip.
    void stop(std::string_view name);
    /// True while any clip plays.
    bool isPlaying() const;
    /// True while this clip plays.
    bool isPlaying(std::string_view name) const;

    /// Advances by `seconds` of game time and poses. Called once per frame by the AnimationSystem.
    void advance(float seconds);

protected:
    void onActivated() override;
    void onDeactivated() override;
    void onDetached() override;

private:
    friend class AnimationSystem;

    AnimationState* find(std::string_view name);
    const AnimationState* find(std::string_view name) const;
    AnimationState* require(std::string_view name, std::string_view call);
    static void rewind(AnimationState& s);

    std::vector<AnimationState> states_;
    std::string defaultClip_;
    PoseMixer mixer_;
    bool enabled_ = true;
    AnimationSystem* system_ = nullptr;
    std::uint32_t registryIndex_ = UINT32_MAX;
    bool warnedNoSystem_ = false;
    bool autoPlayDue_ = false;  // clips are usually added after the component, so wait for the frame
};

}  // namespace steelshift
