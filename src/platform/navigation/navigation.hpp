#pragma once
// The navigation service: builds the navigation mesh from the scene's
// walkable ground and obstacles, finds paths on it, and moves the agents.
//
//   engine.addService<Navigation>(engine);   // before the scene is built
//
// The mesh is built once per scene: right after the scene load, or in the
// first frame when objects were made without a load (tests); rebuild() picks
// up later changes. Agents move in beforeUpdate (see nav_agent.hpp) by the
// scaled frame time, so they stand still while the game is paused.
//
// This is our own navigation (a walkable height grid with A* and string
// pulling), not Recast/Detour, which Debian does not package; see
// docs/render-navigation.md for what that means for content.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/navigation/nav_grid.hpp"
#include "platform/navigation/nav_sources.hpp"
#include "platform/navigation/path_finder.hpp"

namespace steelshift {

/// Navigation mesh, path search and agent movement of one engine. Owned by the engine; main thread only.
class Navigation : public EngineSystem {
public:
    /// A service for `engine` (which owns it) building meshes with `settings`.
    explicit Navigation(Engine& engine, NavSettings settings = {});

    /// Engine hooks: forget the old mesh, build the new scene's, move the agents (see the top of the file).
    void beforeSceneLoad() override;
    void afterSceneLoad() override;
    void beforeUpdate() override;

    /// Builds the mesh again from the active NavWalkable and NavObstacle objects; every agent searches its
    /// path again. Returns true when the mesh has walkable cells. Any phase may call it.
    bool rebuild();
    /// True when a mesh with walkable cells exists.
    bool hasMesh() const { return !grid_.empty(); }
    /// The mesh (empty before the first build).
    const NavGrid& grid() const { return grid_; }
    /// Settings of the next build (the current mesh keeps the ones it was built with).
    const NavSettings& settings() const { return settings_; }
    void setSettings(const NavSettings& settings) { settings_ = settings; }
    /// What the last build made.
    const NavBuildReport& lastBuild() const { return report_; }

    /// Finds a path between two points into `corners` (see PathFinder::find); None without a mesh under
    /// `from`.
    PathStatus findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);
    /// The point on the mesh nearest to `point` within `maxDistance`, or nullopt.
    std::optional<Vec3> samplePosition(const Vec3& point, float maxDistance) const;

    /// Moves every active, enabled agent by `seconds` (beforeUpdate calls it with the frame time).
    void step(float seconds);

    /// Active agents.
    std::size_t agentCount() const { return agents_.size(); }
    /// Full path searches run so far (a destination patched onto the old path is not one).
    std::int64_t searchCount() const { return finder_.searches(); }

private:
    friend class NavAgent;
    friend class NavSource;

    void add(NavAgent& agent);
    void remove(NavAgent& agent);
    void add(NavSource& source);
    void remove(NavSource& source);
    void ensureBuilt();
    bool onMesh(const Vec3& feet) const;
    void searchPath(NavAgent& agent, const Vec3& feet);
    void move(NavAgent& agent, float seconds);

    Engine& engine_;
    NavSettings settings_;
    NavGrid grid_;
    PathFinder finder_;
    NavBuildReport report_;
    std::vector<NavAgent*> agents_;
    std::vector<NavSource*> sources_;
    std::vector<NavBox> walkableScratch_;
    std::vector<NavBox> obstacleScratch_;
    std::size_t searchCursor_ =
        0;  // round robin, so agents beyond the per-frame budget are served next frame
    bool built_ = false;
};

}  // namespace steelshift
