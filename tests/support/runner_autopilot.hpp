#pragma once
// A test player for the runner's courses. It looks ahead along the lanes the way a player reads the road
// (what stands where, how fast the runner goes) and answers only with the keys a player presses: Left and
// Right round the blocks and walls (never into a standing train's side), Up over the barriers and the water,
// Down under the bars; a train in its lane it runs over, up the ramp; at a corner it presses the turn's side key
// as the runner crosses the corner's middle, so it comes out in the centre lane of the turned road. It never moves,
// enables or sets anything in the world.

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "content/runner_prefab.hpp"
#include "platform/physics/collider.hpp"
#include "runner/obstacles.hpp"
#include "runner/runner_controller.hpp"

namespace steelshift::testing {

/// What the test player would press now on the course in `world` (nothing when it need not act). Each call
/// is one look at the road; the caller presses the key for a frame and releases it the next.
class RunnerPilot {
public:
    std::optional<Key> decide(const World& world) {
        if (const std::optional<Key> k = turn(world)) return ++presses_, k;
        const Key* k = look(world);
        if (!k) return std::nullopt;
        ++presses_;
        return *k;
    }
    int presses() const { return presses_; }

    /// The side key that turns the corner now, once per corner, a little before the runner's middle
    /// reaches the corner's.
    std::optional<Key> turn(const World& world) {
        const GameObject* body = world.findWithTag(kPlayerTag);
        const GameObject* corner = world.find("Corner");
        const GameObject* lanes = world.find("TurnedLanes");
        if (!body || !corner || !lanes || Playerhit::IsDeath || turned_.count(corner)) return std::nullopt;
        const PlayerMover* mover = body->getComponent<PlayerMover>();
        if (!mover || !mover->enabled()) return std::nullopt;
        const Vec3 f = body->transform().forward();
        const float toGo = glm::dot(corner->transform().position() - body->transform().position(), f);
        if (toGo > std::max(mover->speed, 1.0f) * 0.025f || toGo < -2.0f) return std::nullopt;
        turned_.insert(corner);
        const float side = glm::dot(lanes->transform().forward(), body->transform().right());
        return side > 0.0f ? Key::Right : Key::Left;
    }

private:

    enum class Answer { Jump, Slide, Dodge, Ride };
    struct Hazard {
        const GameObject* object;
        Answer answer;
        int lane;  ///< -1: every lane
        float from, to;
    };

    static bool answerOf(std::string_view name, Answer& out) {
        if (name == "Barrier" || name == "WaterCollider") return out = Answer::Jump, true;
        if (name == "Bar") return out = Answer::Slide, true;
        if (name.starts_with("Stumble_") || name == "Failed collider" || name == "Failed collider_Run" ||
            name == "Failed collider (10)")
            return out = Answer::Dodge, true;
        if (name == "Ramp" || name == "Wagon") return out = Answer::Ride, true;
        return false;
    }

    static int laneOf(float x) {
        return static_cast<int>(std::lround(x / kRightLaneX)) + 1;
    }

    const Key* look(const World& world) {
        GameObject* body = world.findWithTag(kPlayerTag);
        if (!body || !body->activeInHierarchy() || Playerhit::IsDeath || SwatControllertest::IsFlyjet)
            return nullptr;
        const PlayerMover* mover = body->getComponent<PlayerMover>();
        if (!mover || !mover->enabled()) return nullptr;
        // Along and across the road the runner is on: past a corner it runs from the corner's point, turned.
        const Vec3 f = body->transform().forward();
        const Vec3 r = body->transform().right();
        Vec3 origin{0.0f};
        if (const GameObject* corner = world.find("Corner"); corner && turned_.count(corner)) {
            origin = corner->transform().position();
            origin.y = 0.0f;
        }
        const Vec3 bodyAt = body->transform().position();
        const float x = glm::dot(bodyAt - origin, r);
        const int lane = laneOf(x);
        const bool settled = std::abs(x - (static_cast<float>(lane - 1) * kRightLaneX)) < 0.05f;
        const float front = glm::dot(bodyAt, f) + 0.3f * content::kRunnerScale;
        const float speed = std::max(mover->speed, 1.0f);

        hazards_.clear();
        for (const GameObject* o : world.roots()) {
            Answer a;
            if (!o->activeInHierarchy() || !answerOf(o->name(), a)) continue;
            const BoxCollider* box = o->getComponent<BoxCollider>();
            const float half = (box ? box->size().z : 1.0f) * o->transform().lossyScale().z / 2.0f;
            // What stands along the road past a corner faces along that road: not this road's, whatever its
            // distance along this one.
            if (glm::dot(o->transform().forward(), f) < 0.7f) continue;
            const Vec3 at = o->transform().position();
            // Water deep under a bridge is no hazard to a runner on the bridge.
            if (box && at.y + box->size().y * o->transform().lossyScale().y / 2.0f < -0.5f) continue;
            const float along = glm::dot(at, f);
            if (along + half < front - 1.0f || along - half > front + 80.0f) continue;
            hazards_.push_back({o, a, o->name() == "WaterCollider" ? -1 : laneOf(glm::dot(at - origin, r)),
                                along - half, along + half});
        }
        // A train is run over from its ramp, but its side is a wall to a runner changing lanes beside it.
        auto blocked = [&](int l, float from, float to, bool trains = false) {
            for (const Hazard& h : hazards_)
                if ((h.answer == Answer::Dodge || (trains && h.answer == Answer::Ride)) && h.lane == l &&
                    h.to > from && h.from < to)
                    return true;
            return false;
        };
        auto anything = [&](int l, float from, float to) {
            for (const Hazard& h : hazards_)
                if ((h.lane == l || h.lane == -1) && h.to > from && h.from < to) return true;
            return false;
        };

        // Over and under what stands in this lane, a moment before the runner's front reaches it: first, as a
        // lane change now would come too late for it.
        for (const Hazard& h : hazards_) {
            if ((h.lane != lane && h.lane != -1) || h.answer == Answer::Dodge || h.answer == Answer::Ride ||
                answered_.count(h.object))
                continue;
            const float lead = h.from - front;
            const float when = h.answer == Answer::Jump ? speed * 0.2f : speed * 0.17f;
            if (lead > when || h.to < front) continue;
            answered_.insert(h.object);
            return press(h.answer == Answer::Jump ? Key::Up : Key::Down);
        }
        // Round what cannot be jumped or slid: to a free neighbouring lane, the centre when both are free.
        const float ahead = front + speed * 1.3f + 4.0f;
        if (settled && blocked(lane, front - 0.5f, ahead)) {
            int best = -1;
            for (int l : {1, lane - 1, lane + 1})
                if (l >= 0 && l <= 2 && std::abs(l - lane) == 1 && !blocked(l, front - 2.0f, ahead, true)) {
                    best = l;
                    break;
                }
            if (best < 0)  // both neighbours shut here: head for the far lane through the middle
                for (int l = 0; l <= 2; ++l)
                    if (!blocked(l, front - 2.0f, ahead, true)) best = lane + (l > lane ? 1 : -1);
            if (best >= 0 && best != lane) return press(best < lane ? Key::Left : Key::Right);
        }
        // Back to the centre, where the pickups are, when the way there is clear for a while.
        if (settled && lane != 1) {
            const int toward = lane < 1 ? lane + 1 : lane - 1;
            if (!anything(lane, front - 1.0f, front + speed * 0.8f) &&
                !blocked(toward, front - 16.0f, front + speed * 1.5f + 4.0f, true) &&
                !anything(toward, front - 1.0f, front + speed * 0.8f))
                return press(toward < lane ? Key::Left : Key::Right);
        }
        return nullptr;
    }

    const Key* press(Key k) {
        key_ = k;
        return &key_;
    }

    std::vector<Hazard> hazards_;
    std::set<const GameObject*> answered_;
    std::set<const GameObject*> turned_;
    Key key_ = Key::Up;
    int presses_ = 0;
};

/// The test player on a game (a TestGame): presses through the game's input only.
template <class Game>
class BasicRunnerAutopilot {
public:
    explicit BasicRunnerAutopilot(Game& game) : game_(game) {}

    /// Plays frames until `done()` holds or `maxSeconds` of game frames pass; returns whether it held.
    bool playUntil(const std::function<bool()>& done, double maxSeconds) {
        const int frames = static_cast<int>(maxSeconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    /// Looks at the road, presses what it needs (if anything) and runs one frame.
    void step() {
        if (const std::optional<Key> key = pilot_.decide(game_.world())) {
            game_.tapKey(*key);  // one frame pressed, the next released
            return;
        }
        game_.runFrames(1);
    }

    int presses() const { return pilot_.presses(); }

private:
    Game& game_;
    RunnerPilot pilot_;
};

}  // namespace steelshift::testing
