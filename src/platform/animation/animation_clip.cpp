/*
 * Samples keyframe tracks at a time, builds clips key by key and blends several clips into one
 * pose. A clip keeps its tracks' keys sorted as they are added, and sampling relies on that order.
 * TrackBinding resolves track paths to transforms once, by track index; PoseMixer pairs those
 * targets with the tracks, sums weighted samples per transform and property, and writes the result
 * in one go. The time passed to the mixer is used as given, so wrapping with wrapTime is up to the
 * caller.
 */
#include "platform/animation/animation_clip.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"

namespace steelshift {

namespace {

// The pair of keys around `time` and how far between them it lies.
struct Span {
    const TrackKey* a;
    const TrackKey* b;
    float t;
};

// Needs at least one key. Outside the keyed range both ends are the same key, which holds its
// value; past the two early returns the search result has a key on either side.
Span findSpan(const std::vector<TrackKey>& keys, float time) {
    if (time <= keys.front().time) return {&keys.front(), &keys.front(), 0.0f};
    if (time >= keys.back().time) return {&keys.back(), &keys.back(), 0.0f};
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const TrackKey& k) { return t < k.time; });
    const TrackKey& b = *next;
    const TrackKey& a = *(next - 1);
    const float gap = b.time - a.time;
    // Keys at 1 s and 3 s sampled at 1.5 s give 0.5 / 2 = 0.25.
    return {&a, &b, gap > 0.0f ? (time - a.time) / gap : 1.0f};
}

}  // namespace

Vec3 TransformTrack::sample(float time) const {
    const Span s = findSpan(keys, time);
    return glm::mix(s.a->value, s.b->value, s.t);
}

Quat TransformTrack::sampleRotation(float time) const {
    const Span s = findSpan(keys, time);
    const Quat a = eulerToQuat(s.a->value);
    if (s.a == s.b) return a;
    return glm::slerp(a, eulerToQuat(s.b->value), s.t);
}

// The minimum keeps the fmod divisor in wrapTime above zero; a NaN length fails the comparison and
// gets the minimum too.
AnimationClip::AnimationClip(std::string name, float lengthSeconds, WrapMode wrap)
    : name_(std::move(name)), length_(lengthSeconds > 0.001f ? lengthSeconds : 0.001f), wrap_(wrap) {}

AnimationClip& AnimationClip::position(std::string_view path, float time, const Vec3& value) {
    return key(path, TrackProperty::Position, time, value);
}

AnimationClip& AnimationClip::rotation(std::string_view path, float time, const Vec3& eulerDegrees) {
    return key(path, TrackProperty::Rotation, time, eulerDegrees);
}

AnimationClip& AnimationClip::scale(std::string_view path, float time, const Vec3& value) {
    return key(path, TrackProperty::Scale, time, value);
}

AnimationClip& AnimationClip::key(std::string_view path, TrackProperty property, float time,
                                  const Vec3& value) {
    auto track = std::find_if(tracks_.begin(), tracks_.end(), [&](const TransformTrack& t) {
        return t.property == property && t.path == path;
    });
    if (track == tracks_.end()) {
        tracks_.push_back(TransformTrack{std::string(path), property, {}});
        // push_back may have moved the storage, so the iterator is taken afresh.
        track = tracks_.end() - 1;
    }
    auto& keys = track->keys;
    // Searching past equal times keeps keys of the same time in the order they were added, so two
    // of them between other keys make a jump to the later one.
    auto at = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const TrackKey& k) { return t < k.time; });
    keys.insert(at, TrackKey{time, value});
    return *this;
}

// For a length of 2 s, Loop maps 5 to 1 and -0.5 to 1.5, while PingPong maps 3 to 4 - 3 = 1, on
// the way back.
float AnimationClip::wrapTime(float time) const {
    switch (wrap_) {
        case WrapMode::Loop: {
            const float t = std::fmod(time, length_);
            return t < 0.0f ? t + length_ : t;
        }
        case WrapMode::PingPong: {
            float t = std::fmod(time, 2.0f * length_);
            if (t < 0.0f) t += 2.0f * length_;
            return t <= length_ ? t : 2.0f * length_ - t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(time, 0.0f, length_);
}

void TrackBinding::bind(const AnimationClip& clip, Transform& root, Log& log) {
    targets_.clear();
    targets_.reserve(clip.tracks().size());
    for (const TransformTrack& track : clip.tracks()) {
        Transform* target = track.path.empty() ? &root : root.find(track.path);
        if (!target) {
            log.debug("clip '", clip.name(), "' on '", root.gameObject().name(), "' animates '", track.path,
                      "', which is not a child of it; that track is skipped");
        }
        // A missing child still takes an entry, a null one, so that indices keep matching the
        // clip's tracks.
        targets_.emplace_back(target);
    }
    bound_ = true;
}

void PoseMixer::add(const AnimationClip& clip, const TrackBinding& binding, float time, float weight) {
    // Also keeps each entry's weight positive, which the divisions in apply() depend on.
    if (weight <= 0.0f) return;
    const auto& tracks = clip.tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Transform* target = binding.target(i);
        const TransformTrack& track = tracks[i];
        if (!target || track.keys.empty()) continue;
        auto same = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.target == target && e.property == track.property;
        });
        if (track.property == TrackProperty::Rotation) {
            Quat q = track.sampleRotation(time);
            if (same == entries_.end()) {
                entries_.push_back({target, track.property, Vec3(0.0f), q * weight, weight});
            } else {
                // q and -q are the same rotation; add the one on the same side so the blend takes the short
                // way.
                if (glm::dot(same->rotation, q) < 0.0f) q = -q;
                same->rotation += q * weight;
                same->weight += weight;
            }
        } else {
            const Vec3 v = track.sample(time);
            if (same == entries_.end()) {
                entries_.push_back({target, track.property, v * weight, kIdentity, weight});
            } else {
                // Values 0 and 4 with weights 1 and 3 sum to 12 over a weight of 4, so apply()
                // writes 3.
                same->value += v * weight;
                same->weight += weight;
            }
        }
    }
}

// Dividing by the summed weight means weights need not add up to 1. Entries hold plain pointers,
// so the targets must live from add() until here.
void PoseMixer::apply() {
    for (const Entry& e : entries_) {
        switch (e.property) {
            case TrackProperty::Position:
                e.target->setLocalPosition(e.value / e.weight);
                break;
            case TrackProperty::Scale:
                e.target->setLocalScale(e.value / e.weight);
                break;
            case TrackProperty::Rotation:
                e.target->setLocalRotation(e.rotation);  // normalised by the setter
                break;
        }
    }
    entries_.clear();
}

}  // namespace steelshift
