#pragma once
// Base of the components the front end draws or draws with (cameras,
// renderers, lights, particle bursts). Each one has its own enabled flag and,
// while its object is active, sits in the RenderWorld's list of its kind, so
// the front end walks only what is switched on instead of the whole world.

#include <cstdint>

#include "platform/core/component.hpp"

namespace steelshift {

class RenderWorld;

/// Which RenderWorld list a component belongs to.
enum class RenderKind : std::uint8_t { Camera, Mesh, Sprite, Line, Light, Particles, Count };

/// A drawable (or drawing) engine component with an enabled flag. Owned by its GameObject.
class RenderComponent : public Component {
public:
    /// The component's own switch; the front end skips it while false.
    bool enabled() const { return enabled_; }
    /// Switches the component on or off; any phase may call it.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    /// True when enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && active_; }
    /// Which list of the RenderWorld it is kept in.
    RenderKind renderKind() const { return kind_; }

protected:
    explicit RenderComponent(RenderKind kind) : kind_(kind) {}
    void onActivated() override;
    void onDeactivated() override;

private:
    friend class RenderWorld;

    RenderWorld* registry_ = nullptr;  // the RenderWorld holding us while active, if one is installed
    std::uint32_t slot_ = 0;           // our position in its list
    RenderKind kind_;
    bool enabled_ = true;
    bool active_ = false;
};

}  // namespace steelshift
