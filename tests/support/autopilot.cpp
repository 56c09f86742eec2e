#include "support/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/physics/collider.hpp"
#include "support/ui_driver.hpp"

namespace steelshift::testing {

namespace {

// Pixels of drag per degree of camera turn (the look area's 0.1 axis units per pixel at 400°/s per unit).
constexpr float kPixelsPerDegree = 1.5f;
constexpr float kReach = 2.6f;     // punch from here (centre to centre)
constexpr float kFar = 45.0f;      // a target this far is worth the car
constexpr float kNear = 16.0f;     // the car changes back from here
constexpr double kSwing = 2.1;     // an attack's hit volumes stay on 2 s
constexpr float kBoltRange = 24.0f;  // bolts at a gunman from here in

float yawOf(const Vec3& v) {
    return glm::degrees(std::atan2(v.x, v.z));
}

float wrap(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

}  // namespace

const std::vector<std::string>& Autopilot::targetNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 1; i <= 4; ++i) n.push_back("Gangster" + std::to_string(i) + "_Fighter");
        for (int i = 1; i <= 3; ++i) n.push_back("Gangster" + std::to_string(i) + "_fire");
        for (const char* axe : {"Gangster1_Axeman", "Gangster2_Axeman", "Gangster1_AxemanG4", "Gangster2_AxemanG4"})
            n.emplace_back(axe);
        return n;
    }();
    return names;
}

void Autopilot::frames(int n) {
    game_->runFrames(n);
    idleFrames_ += n;
}

// A command of the script, after the frames waited since the last one ("wait" counts 60 frames a second).
template <class... Parts>
void note(std::string* script, int& idle, const Parts&... parts) {
    if (!script) return;
    if (idle > 0) {
        char wait[32];
        std::snprintf(wait, sizeof wait, "wait %.6f\n", idle / 60.0);
        *script += wait;
    }
    idle = 0;
    ((*script += parts), ...);
    *script += "\n";
}

void Autopilot::tapButton(std::string_view name) {
    note(script_, idleFrames_, "tap ", std::string(name));
    tap(*game_, name);
}

void Autopilot::dragLook(float px) {
    char dx[32];
    std::snprintf(dx, sizeof dx, "%.3f", static_cast<double>(px));
    note(script_, idleFrames_, "drag LookArea ", dx, " 0 0.066667");
    drag(*game_, "LookArea", {px, 0.0f}, 4);
}

bool Autopilot::shown(std::string_view name) const {
    GameObject* o = game_->world().find(name);
    return o && o->activeInHierarchy();
}

GameObject* Autopilot::nearestTarget(float& distance) const {
    GameObject* player = game_->world().find("char_shadow");
    if (!player) return nullptr;
    const Vec3 at = player->transform().position();
    GameObject* best = nullptr;
    distance = 1e9f;
    for (const std::string& name : targetNames()) {
        GameObject* o = game_->world().find(name);
        // Standing: what a player sees as a gangster still up (a fallen one has lost its body's collider).
        const auto* body = o ? o->getComponent<CapsuleCollider>() : nullptr;
        if (!o || !o->activeInHierarchy() || !body || !body->enabled()) continue;
        Vec3 d = o->transform().position() - at;
        d.y = 0.0f;
        const float len = glm::length(d);
        if (len < distance) {
            distance = len;
            best = o;
        }
    }
    return best;
}

void Autopilot::step() {
    TestGame& g = *game_;
    if (shown("Rateusdia")) {
        tapButton("OKbtn");
        ++rateUsAnswers_;
        return;
    }
    float distance = 0.0f;
    GameObject* target = nearestTarget(distance);
    GameObject* player = g.world().find("char_shadow");
    GameObject* eye = g.world().find("RobotCam");
    if (!target || !player || !eye || !shown("LookArea")) {
        frames(6);
        return;
    }
    const double now = g.time().now();
    const bool car = shown("SecondChange");
    const Vec3 at = player->transform().position();
    // Stuck against a wall on the way: a player turns aside and runs along it for a moment.
    if (now - stuckSince_ > 1.5) {
        const bool stuck = glm::length(at - stuckAt_) < 0.6f && distance > kReach && now - lastAttack_ > kSwing;
        stuckAt_ = at;
        stuckSince_ = now;
        if (stuck) {
            dragLook(detour_ * 75.0f * kPixelsPerDegree);
            detour_ = -detour_;
            frames(50);
            return;
        }
    }
    // Turn the camera toward the target: the robot runs the way the camera looks. A gunman in bolt range is
    // aimed at along the gun's own line (it sits off the robot's right shoulder), and finely: a bolt a few
    // degrees off flies past him.
    const bool gunman = target->name().find("_fire") != std::string::npos;
    GameObject* gun = g.world().findWithTag("Fireplayer");
    const bool sighting = gunman && gun && (shown("shootgun") || shown("firebutton2")) && distance < kBoltRange &&
                          distance > 2.0f * kReach;
    Vec3 toward = target->transform().position() - (sighting ? gun->transform().position() : at);
    toward.y = 0.0f;
    const float error = wrap(yawOf(toward) - yawOf(eye->transform().forward()));
    if (std::abs(error) > (sighting ? 1.5f : 6.0f)) {
        const float px = std::clamp(error * kPixelsPerDegree, -270.0f, 270.0f);
        dragLook(px);
    }
    // A punch lands only where the robot itself faces.
    const bool facing = std::abs(wrap(yawOf(toward) - yawOf(player->transform().forward()))) < 30.0f;
    // A gunman is shot from outside his reach with the bolt gun, where the level has one.
    const bool aimed = std::abs(wrap(yawOf(toward) - yawOf(player->transform().forward()))) < (sighting ? 3.0f : 8.0f);
    if (!car && gunman && aimed && distance < kBoltRange && distance > kReach && shown("shootgun")) {
        tapButton("shootgun");
    } else if (shown("firebutton2") && (!gunman || !aimed || distance <= kReach)) {
        tapButton("shootgunRelease");
    }
    if (!car && distance > kFar && shown("FirstChange") && now - lastChange_ > 8.0) {
        tapButton("FirstChange");
        lastChange_ = now;
        ++changes_;
    } else if (car && distance < kNear && now - lastChange_ > 6.0) {
        tapButton("SecondChange");
        lastChange_ = now;
        ++changes_;
    } else if (!car && distance < kReach && facing && now - lastAttack_ > kSwing && shown("Attack")) {
        // Both fists, and a kick while they are still out: a gangster is down before its axe or its own
        // fists come out.
        tapButton("Attack");
        frames(12);
        if (shown("Kick")) tapButton("Kick");
        lastAttack_ = now;
        punches_ += 2;
    }
    frames(2);
}

bool Autopilot::playUntil(const std::function<bool()>& done, double maxSeconds) {
    const double until = game_->time().now() + maxSeconds;
    while (!done() && game_->time().now() < until) {
        if (shown("success") || shown("failed") || shown("timesup")) break;
        step();
    }
    return done();
}

}  // namespace steelshift::testing
