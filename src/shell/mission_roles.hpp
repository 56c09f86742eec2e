#pragma once
// The shell switches a few behaviours of the families above it on and off (the runner's forward and sideways
// movers and its swipe reader) without knowing their classes. The family's prefab puts a MissionRoleLink
// beside each such behaviour, naming its role; the shell finds the link and enables or disables the
// behaviour it points at.
//     body.addComponent<MissionRoleLink>(MissionRole::forwardMover, mover);

#include <cstdint>

#include "platform/core/engine.hpp"

namespace steelshift {

/// What a linked behaviour is to the shell.
enum class MissionRole : std::uint8_t { forwardMover, sidewaysMover, swipeReader };

/// Names the role of one behaviour on the same object.
class MissionRoleLink : public Component {
public:
    MissionRoleLink() = default;
    MissionRoleLink(MissionRole r, Behaviour& b) : role(r), behaviour(b) {}

    MissionRole role = MissionRole::forwardMover;
    Ref<Behaviour> behaviour;
};

/// The behaviour linked under `role` on `object`, or null.
Behaviour* findRole(const GameObject& object, MissionRole role);
/// The same on `object` or the nearest of its parents that has one.
Behaviour* findRoleInParents(const GameObject& object, MissionRole role);
/// Enables or disables the behaviour found; false (with a debug line naming `what`) when there is none.
bool setRoleEnabled(Behaviour& caller, Behaviour* found, bool enabled, std::string_view what);

}  // namespace steelshift
