#pragma once
// The scene manager and the build list: an ordered list of scene names, each
// with a builder that makes its objects. A load takes effect at the start of
// the next frame: every object goes (onDisable, onDestroy), the new scene is
// built and its objects wake. Static game state is not touched.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace steelshift {

class Log;
class Trace;
class World;

/// Makes the objects of one scene.
using SceneBuilder = std::function<void(World&)>;

/// One entry of the build list.
struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

/// Loads scenes of the build list. Owned by the Engine; main thread only.
class SceneManager {
public:
    SceneManager(Log& log, Trace& trace) : log_(log), trace_(trace) {}

    /// Replaces the build list (start-up, tests).
    void setBuildList(std::vector<SceneEntry> scenes) { scenes_ = std::move(scenes); }
    /// Appends one scene to the build list.
    void add(std::string name, SceneBuilder build) { scenes_.push_back({std::move(name), std::move(build)}); }

    /// Asks for a scene by build index, applied at the start of the next frame. An index outside the list is
    /// refused with a log line (false) and the current scene stays.
    bool load(int index);
    /// Asks for a scene by name (exact), as load(index); unknown names are refused the same way.
    bool load(std::string_view name);
    /// Build index of the loaded scene (-1 before the first load).
    int activeIndex() const { return active_; }
    /// Name of the loaded scene (empty before the first load).
    std::string activeName() const {
        return active_ >= 0 ? scenes_[static_cast<std::size_t>(active_)].name : "";
    }
    /// Scenes in the build list.
    int count() const { return static_cast<int>(scenes_.size()); }
    /// Index of a scene by name, or nullopt.
    std::optional<int> indexOf(std::string_view name) const;
    /// Name of the scene at an index ("" outside the list).
    std::string nameAt(int index) const;
    /// True while a load waits for the next frame.
    bool loadPending() const { return pending_ >= 0; }

    /// Ends the application after this frame (front ends stop their loop; the store is committed).
    void quit();
    bool quitRequested() const { return quit_; }

private:
    friend class Engine;
    /// The index to load now, clearing the request; -1 when none.
    int takePending();
    void setActive(int index) { active_ = index; }
    const SceneEntry& entry(int index) const { return scenes_[static_cast<std::size_t>(index)]; }
    std::string knownNames() const;

    Log& log_;
    Trace& trace_;
    std::vector<SceneEntry> scenes_;
    int active_ = -1;
    int pending_ = -1;
    bool quit_ = false;
};

}  // namespace steelshift
