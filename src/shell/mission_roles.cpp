/*
 * Finds behaviours through the MissionRoleLink components beside them and switches them, so that
 * callers need no knowledge of their classes.
 */
#include "shell/mission_roles.hpp"

#include <vector>

#include "platform/core/transform.hpp"

namespace steelshift {

Behaviour* findRole(const GameObject& object, MissionRole role) {
    std::vector<MissionRoleLink*> links;
    object.getComponents<MissionRoleLink>(links);
    // The first link with the role and a live behaviour wins; an empty link is passed over, so a
    // later one can still match.
    for (MissionRoleLink* link : links)
        if (link->role == role && link->behaviour) return link->behaviour.get();
    return nullptr;
}

Behaviour* findRoleInParents(const GameObject& object, MissionRole role) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Behaviour* found = findRole(t->gameObject(), role)) return found;
    return nullptr;
}

// Accepts the null a failed search returns, so calls can be nested.
bool setRoleEnabled(Behaviour& caller, Behaviour* found, bool enabled, std::string_view what) {
    if (!found) {
        caller.log().debug("'", caller.gameObject().name(), "': no ", what, " to ",
                           enabled ? "enable" : "disable");
        return false;
    }
    found->setEnabled(enabled);
    return true;
}

}  // namespace steelshift
