/*
 * Checks scene requests against the build list and holds the accepted one until takePending()
 * collects it; load() itself switches nothing. A refused request is logged with the known scenes
 * and leaves an earlier pending one in place.
 */
#include "platform/core/scenes.hpp"

#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"

namespace steelshift {

std::string SceneManager::knownNames() const {
    std::string out;
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (i) out += ", ";
        out += cat(i, " '", scenes_[i].name, "'");
    }
    return out.empty() ? "none (the build list is empty)" : out;
}

bool SceneManager::load(int index) {
    if (index < 0 || index >= count()) {
        log_.error("scene index ", index, " is not in the build list; known: ", knownNames());
        return false;
    }
    pending_ = index;
    return true;
}

bool SceneManager::load(std::string_view name) {
    const auto index = indexOf(name);
    if (!index) {
        log_.error("scene '", name, "' is not in the build list; known: ", knownNames());
        return false;
    }
    // A later accepted request overwrites this one if it comes before takePending().
    pending_ = *index;
    return true;
}

std::optional<int> SceneManager::indexOf(std::string_view name) const {
    // With duplicate names the lowest index wins.
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

std::string SceneManager::nameAt(int index) const {
    return index >= 0 && index < count() ? scenes_[static_cast<std::size_t>(index)].name : "";
}

void SceneManager::quit() {
    // Repeated requests return here, so the trace and the log get one entry.
    if (quit_) return;
    quit_ = true;
    trace_.emit("quit");
    log_.info("quit requested");
}

int SceneManager::takePending() {
    const int p = pending_;
    // Clearing to -1 hands a request over once; the next call returns -1, meaning nothing is
    // pending.
    pending_ = -1;
    return p;
}

}  // namespace steelshift
