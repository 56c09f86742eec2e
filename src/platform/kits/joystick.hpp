#pragma once
// The on-screen joystick kit: thumb sticks drawn over the game (the
// helicopter's "LeftJoy" and "RightJoy"). A joystick takes the first finger
// that comes down inside its screen area (or the pointer pressed there),
// follows it until it lifts, and turns the drag into two axes. It may drive
// a transform directly, and it tells listeners: move (every frame it is
// pushed off centre) and move-end (when it is let go).
//
// Listeners subscribe to the Joysticks service, as a behaviour does in
// onEnable and drops in onDisable:
//
//   void onEnable() override {
//       sub_ = engine().service<Joysticks>().subscribe(*this, [this](const JoystickMove& m) { ... },
//                                                            [this](const JoystickMove& m) { ... });
//   }
//   void onDisable() override { sub_.reset(); }
//
// A subscription is bound to its behaviour either way: it is only called
// while the behaviour is active and enabled, and never after it is gone.
//
// Joysticks read their input in the service's beforeUpdate, so every
// behaviour's update sees this frame's axes. Screen positions are pixels,
// origin bottom-left (as Input reports them).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/kits/kit_event.hpp"

namespace steelshift {

class Joystick;

/// A rectangle of the screen in pixels, origin bottom-left.
struct JoystickArea {
    Vec2 min{0.0f};
    Vec2 size{0.0f};
    /// True when `p` lies inside (edges included).
    bool contains(const Vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    Vec2 centre() const { return min + size * 0.5f; }
};

/// What listeners hear; the views are valid during the call only.
struct JoystickMove {
    const Joystick* joystick = nullptr;
    std::string_view name;  ///< the joystick's name ("RightJoy")
    Vec2 axes{0.0f};        ///< each -1..1, together inside the unit circle; zero at move-end
};

/// How one axis of a joystick drives a transform directly.
enum class JoystickAction : std::uint8_t { None, Translate, Rotate };

/// Direct control of a transform by one axis: per second at full deflection, `speed` units along `axis`
/// (Translate) or `speed` degrees about it (Rotate), in the target's own axes.
struct JoystickAxisControl {
    Ref<Transform> target;
    JoystickAction action = JoystickAction::None;
    Vec3 axis{0.0f, 1.0f, 0.0f};
    float speed = 1.0f;
};

/// Both events of the kit for one listener; reset() (or dropping it) unsubscribes from both.
struct JoystickSubscription {
    EventSubscription move;
    EventSubscription moveEnd;
    void reset() {
        move.reset();
        moveEnd.reset();
    }
    explicit operator bool() const { return static_cast<bool>(move) || static_cast<bool>(moveEnd); }
};

/// The joystick component. Owned by its object; main thread only.
class Joystick : public Component {
public:
    /// A joystick named `name` ("" takes its object's name) over `area`.
    explicit Joystick(std::string name = {}, JoystickArea screenArea = {})
        : joystickName(std::move(name)), area(screenArea) {}
    ~Joystick() override;

    std::string joystickName;
    /// Where a finger must come down to take the stick.
    JoystickArea area;
    /// Drag in pixels that gives a full axis.
    float radius = 80.0f;
    /// Axis length below which the stick counts as centred (0..1).
    float deadZone = 0.1f;
    /// Centre the stick where the finger came down instead of at the area's centre.
    bool dynamic = false;
    /// Also take the pointer (primary button) when no finger holds it.
    bool usePointer = true;
    JoystickAxisControl xControl;
    JoystickAxisControl yControl;

    /// The name listeners see.
    std::string_view name() const;
    /// The component's enabled flag; disabling lets go of the stick (with move-end when it was held).
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// This frame's axes (zero when let go or inside the dead zone).
    Vec2 axes() const { return axes_; }
    /// True while a finger or the pointer holds it.
    bool held() const { return holder_ != kFree; }
    /// The finger holding it, or -1 for the pointer (meaningful while held()).
    int holder() const { return holder_; }

protected:
    void onActivated() override;
    void onDeactivated() override;
    void onDetached() override;

private:
    friend class Joysticks;
    static constexpr int kFree = INT32_MIN;
    static constexpr int kPointer = -1;

    class Joysticks* system_ = nullptr;
    std::uint32_t registryIndex_ = UINT32_MAX;
    int holder_ = kFree;
    Vec2 centre_{0.0f};
    Vec2 axes_{0.0f};
    bool enabled_ = true;
    bool moved_ = false;  // a move was reported during this hold
    bool warnedNoSystem_ = false;
};

/// The joystick service: reads every active joystick's input each frame and publishes the events.
/// Install at start-up: engine.addService<Joysticks>(engine).
class Joysticks : public EngineSystem {
public:
    explicit Joysticks(Engine& engine) : engine_(&engine) {}
    ~Joysticks() override;

    /// Every frame a held joystick is off centre.
    KitEvent<const JoystickMove&> onMove;
    /// When a held joystick that moved is let go (or disabled, or switched off, while held; not while its
    /// object is being destroyed).
    KitEvent<const JoystickMove&> onMoveEnd;

    /// Subscribes `owner` to both events (either handler may be empty); see the header comment.
    [[nodiscard]] JoystickSubscription subscribe(Behaviour& owner,
                                                 std::function<void(const JoystickMove&)> move,
                                                 std::function<void(const JoystickMove&)> moveEnd);
    /// The active joystick with this name, or null.
    Joystick* find(std::string_view name) const;
    /// Active joysticks.
    std::size_t count() const { return joysticks_.size(); }

    void beforeUpdate() override;

    // Called by Joystick's activation hooks.
    void add(Joystick& joystick);
    void remove(Joystick& joystick);
    /// Lets go of a joystick, with move-end when it had moved and `report` is set.
    void release(Joystick& joystick, bool report = true);

private:
    void process(Joystick& j, const Input& input, float dt);
    bool claimed(int holder, const Joystick& except) const;
    static void drive(const JoystickAxisControl& control, float value, float dt);

    Engine* engine_;
    std::vector<Joystick*> joysticks_;  // a joystick leaves in onDeactivated, before it can go away
    std::vector<Joystick*> scratch_;
};

}  // namespace steelshift
