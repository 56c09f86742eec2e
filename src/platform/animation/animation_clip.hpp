#pragma once
// Animation clips as content: a length, a wrap mode and optional transform
// tracks, so a level can swing a door, raise a lift or wave a robot's arm
// without any art. A clip without tracks still has a length: the state
// machine times its states by it.
//
// Tracks address transforms by a path of child names below the animated
// object ("" is the object itself, "Arm/Hand" walks two levels), as the
// engines these levels were made for do.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace steelshift {

class Log;

/// What a clip does when its time runs past its length.
enum class WrapMode : std::uint8_t {
    Once,          ///< stops at the end (legacy animation: the clip stops and rewinds)
    Loop,          ///< starts again from the beginning
    PingPong,      ///< plays backwards, then forwards again
    ClampForever,  ///< holds the last pose and keeps playing
};

/// Which transform property a track drives (local space).
enum class TrackProperty : std::uint8_t { Position, Rotation, Scale };

/// One key of a track: a time in seconds from the clip's start and a value (rotation keys are Euler degrees).
struct TrackKey {
    float time = 0.0f;
    Vec3 value{0.0f};
};

/// Keys of one property of one transform, sorted by time; values between keys are interpolated linearly
/// (rotations spherically).
struct TransformTrack {
    std::string path;  ///< child path below the animated object; "" is the object itself
    TrackProperty property = TrackProperty::Position;
    std::vector<TrackKey> keys;

    /// The value at `time` seconds (held before the first and after the last key). Needs at least one key.
    Vec3 sample(float time) const;
    /// The rotation at `time` seconds.
    Quat sampleRotation(float time) const;
};

/// A named clip: its length in seconds, wrap mode and tracks. Content builds it once and shares it
/// (std::shared_ptr<const AnimationClip>) between every object that plays it.
class AnimationClip {
public:
    AnimationClip() = default;
    /// A clip of `lengthSeconds` (raised to 1 ms when smaller, so normalised times stay finite).
    AnimationClip(std::string name, float lengthSeconds, WrapMode wrap = WrapMode::Once);

    const std::string& name() const { return name_; }
    /// Length in seconds.
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode wrap) { wrap_ = wrap; }
    const std::vector<TransformTrack>& tracks() const { return tracks_; }

    /// Adds a local-position key for the transform at `path` (keys may come in any order).
    AnimationClip& position(std::string_view path, float time, const Vec3& value);
    /// Adds a local-rotation key, in Euler degrees (z, x, y order, as everywhere in the engine).
    AnimationClip& rotation(std::string_view path, float time, const Vec3& eulerDegrees);
    /// Adds a local-scale key.
    AnimationClip& scale(std::string_view path, float time, const Vec3& value);

    /// Where in the clip `time` seconds of playing land, after wrapping (seconds, 0..length).
    float wrapTime(float time) const;

private:
    AnimationClip& key(std::string_view path, TrackProperty property, float time, const Vec3& value);

    std::string name_;
    float length_ = 1.0f;
    WrapMode wrap_ = WrapMode::Once;
    std::vector<TransformTrack> tracks_;
};

/// Shared, immutable clip as components hold it.
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

/// The transforms a clip's tracks drive on one object, found once by path. Engine-internal helper of
/// Animator and Animation; main thread only.
class TrackBinding {
public:
    /// Resolves every track of `clip` below `root`; a missing child gets a debug line in `log` and is
    /// skipped.
    void bind(const AnimationClip& clip, Transform& root, Log& log);
    bool bound() const { return bound_; }
    void reset() {
        targets_.clear();
        bound_ = false;
    }
    /// The transform of track `i`, or null when it is missing or gone.
    Transform* target(std::size_t i) const { return i < targets_.size() ? targets_[i].get() : nullptr; }

private:
    std::vector<Ref<Transform>> targets_;
    bool bound_ = false;
};

/// Blends sampled track values of several clips into one pose, then writes it. Values meeting on the same
/// transform and property are weighted; each frame starts with begin().
class PoseMixer {
public:
    void begin() { entries_.clear(); }
    /// Adds every track of `clip` at clip time `time` with `weight`, on the transforms of `binding`.
    void add(const AnimationClip& clip, const TrackBinding& binding, float time, float weight);
    /// Writes the blended pose to the transforms.
    void apply();

private:
    struct Entry {
        Transform* target;
        TrackProperty property;
        Vec3 value;
        Quat rotation;
        float weight;
    };
    std::vector<Entry> entries_;  // reused every frame; a handful of tracks at most
};

}  // namespace steelshift
