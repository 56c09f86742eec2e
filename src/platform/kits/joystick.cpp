/*
 * Turns touches and the pointer into joystick axes once per frame. Activation puts a stick in the
 * service's list and deactivation takes it out; the stick's back-pointer and list index are kept
 * in step with that list. Each pass either looks for a new holder or follows the current one, then
 * drives the configured transforms and emits the move. Letting go goes through release(), which
 * clears the hold before listeners hear of it.
 */
#include "platform/kits/joystick.hpp"

#include <algorithm>

namespace steelshift {

// --- component ------------------------------------------------------------------------------------------

Joystick::~Joystick() {
    if (system_) system_->remove(*this);
}

std::string_view Joystick::name() const {
    return joystickName.empty() ? std::string_view(gameObject().name()) : std::string_view(joystickName);
}

void Joystick::setEnabled(bool enabled) {
    // Setting the same value again does nothing, so move-end is not repeated. A disabled stick
    // stays in the list and find() still returns it; beforeUpdate() just passes over it.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled && system_) system_->release(*this);
}

void Joystick::onActivated() {
    if (Joysticks* system = engine().findService<Joysticks>()) {
        system->add(*this);
    } else if (!warnedNoSystem_) {
        // The flag limits the warning to one per joystick, however often its object is
        // reactivated.
        warnedNoSystem_ = true;
        engine().log().warning("joystick '", name(),
                               "' reads no input: no Joysticks service is installed; add one ",
                               "at start-up with engine.addService<Joysticks>(engine)");
    }
}

void Joystick::onDeactivated() {
    if (!system_) return;
    // A stick going away with its object (a scene unload) tells nobody: listeners may be half torn down.
    system_->release(*this, !gameObject().destroying());
    // Must follow release(): remove() clears system_, the only route to the service's events.
    system_->remove(*this);
}

void Joystick::onDetached() {
    if (system_) system_->remove(*this);
}

// --- service --------------------------------------------------------------------------------------------

Joysticks::~Joysticks() {
    // Sticks can outlive the service; with a null system_ their later hooks and destructor leave
    // it alone.
    for (Joystick* j : joysticks_) j->system_ = nullptr;
}

JoystickSubscription Joysticks::subscribe(Behaviour& owner, std::function<void(const JoystickMove&)> move,
                                          std::function<void(const JoystickMove&)> moveEnd) {
    JoystickSubscription s;
    if (move) s.move = onMove.subscribe(owner, std::move(move));
    if (moveEnd) s.moveEnd = onMoveEnd.subscribe(owner, std::move(moveEnd));
    return s;
}

// Where names repeat, the first in list order wins, and remove() can change that order.
Joystick* Joysticks::find(std::string_view name) const {
    for (Joystick* j : joysticks_)
        if (j->name() == name) return j;
    return nullptr;
}

void Joysticks::add(Joystick& j) {
    if (j.system_) return;
    j.system_ = this;
    j.registryIndex_ = static_cast<std::uint32_t>(joysticks_.size());
    joysticks_.push_back(&j);
}

// Constant-time removal: the last stick fills the gap and takes over its index. Removing index 1
// of 4 moves the stick at 3 to 1. If `j` is itself last, it is assigned to itself, so its own
// index may be reset only at the end.
void Joysticks::remove(Joystick& j) {
    if (!j.system_) return;
    const std::uint32_t i = j.registryIndex_;
    joysticks_[i] = joysticks_.back();
    joysticks_[i]->registryIndex_ = i;
    joysticks_.pop_back();
    j.system_ = nullptr;
    j.registryIndex_ = UINT32_MAX;
}

void Joysticks::release(Joystick& j, bool report) {
    if (!j.held()) return;
    // Read moved_ before it is cleared below. The emit comes last, so a move-end handler already
    // sees a free stick with zero axes.
    report = report && j.moved_;
    j.holder_ = Joystick::kFree;
    j.axes_ = Vec2(0.0f);
    j.moved_ = false;
    if (report) onMoveEnd.emit(JoystickMove{&j, j.name(), Vec2(0.0f)});
}

// Keeps one finger, or the pointer, from holding two sticks whose areas overlap.
bool Joysticks::claimed(int holder, const Joystick& except) const {
    return std::any_of(joysticks_.begin(), joysticks_.end(),
                       [&](const Joystick* j) { return j != &except && j->holder_ == holder; });
}

void Joysticks::drive(const JoystickAxisControl& control, float value, float dt) {
    if (control.action == JoystickAction::None || value == 0.0f) return;
    Transform* target = control.target.get();
    if (!target) return;
    // Scaling by frame time makes speed a per-second rate: value 0.5 at speed 90 over 0.02 s gives
    // 0.9.
    const float amount = value * control.speed * dt;
    if (control.action == JoystickAction::Translate)
        target->translate(control.axis * amount, Space::Self);
    else
        target->rotate(control.axis, amount, Space::Self);
}

void Joysticks::process(Joystick& j, const Input& input, float dt) {
    Vec2 at{0.0f};
    if (j.held()) {
        bool down = false;
        if (j.holder_ == Joystick::kPointer) {
            down = input.pointerButton(0);
            at = input.pointerPosition();
        } else {
            // A holding finger that is no longer in the touch list leaves `down` false, so the
            // stick is released just as if the finger had lifted.
            for (const Touch& t : input.touches()) {
                if (t.fingerId != j.holder_) continue;
                down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
                at = t.position;
                break;
            }
        }
        if (!down) {
            release(j);
            return;
        }
    } else {
        for (const Touch& t : input.touches()) {
            // Only a touch that begins inside the area takes the stick; a finger sliding in from
            // outside does not.
            if (t.phase == TouchPhase::Began && j.area.contains(t.position) && !claimed(t.fingerId, j)) {
                j.holder_ = t.fingerId;
                at = t.position;
                break;
            }
        }
        if (!j.held() && j.usePointer && input.pointerButtonDown(0) &&
            j.area.contains(input.pointerPosition()) && !claimed(Joystick::kPointer, j)) {
            j.holder_ = Joystick::kPointer;
            at = input.pointerPosition();
        }
        if (!j.held()) return;
        // The centre is fixed here for the whole hold. A dynamic stick therefore starts at zero
        // axes, while a fixed one can report a deflection on the first frame.
        j.centre_ = j.dynamic ? at : j.area.centre();
    }
    // With radius 80, a 120 px drag gives length 1.5 and is scaled back to 1, keeping its
    // direction. A dead zone of 0.1 then swallows drags under 8 px. The floor of 1 avoids dividing
    // by a zero radius.
    Vec2 axes = (at - j.centre_) / std::max(j.radius, 1.0f);
    const float length = glm::length(axes);
    if (length > 1.0f) axes /= length;
    if (length < j.deadZone) axes = Vec2(0.0f);
    j.axes_ = axes;
    // Back at the centre nothing is reported, but moved_ stays set, so letting go later still
    // sends move-end.
    if (axes == Vec2(0.0f)) return;
    drive(j.xControl, axes.x, dt);
    drive(j.yControl, axes.y, dt);
    // Set before the emit, so a handler that disables the stick during this move still triggers
    // move-end.
    j.moved_ = true;
    onMove.emit(JoystickMove{&j, j.name(), axes});
}

void Joysticks::beforeUpdate() {
    const Input& input = engine_->input();
    const float dt = engine_->time().frameTime();
    // Handlers may switch joysticks off (leaving the list); walk a copy so each active one is read once.
    scratch_.assign(joysticks_.begin(), joysticks_.end());
    for (Joystick* j : scratch_) {
        // Rechecked at each stick's turn because an earlier handler may have deactivated or
        // disabled it. Sticks added during the pass wait for the next frame.
        if (j->system_ == this && j->enabled_) process(*j, input, dt);
    }
}

}  // namespace steelshift
