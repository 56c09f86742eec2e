#pragma once
// The F1 inspector (Dear ImGui): the object tree, the selected object's transform and components with the
// fields the engine's components expose, the time scale, and the last trace lines. It edits the live game.

#include <deque>
#include <string>

#include "platform/core/engine.hpp"

struct SDL_Window;
union SDL_Event;

namespace steelshift::app {

/// The inspector overlay of one window. Main thread only; the window's GL context must be current.
class Inspector {
public:
    Inspector(SDL_Window* window, void* glContext);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    /// Shows or hides it.
    void toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }
    /// Passes an event to ImGui; true when the inspector takes it (the game should not see it).
    bool handle(const SDL_Event& event);
    /// Draws it over the frame (when visible).
    void draw(Engine& engine, const std::deque<std::string>& traceTail);

private:
    void tree(GameObject& object);
    void details(Engine& engine, GameObject& object);

    Ref<GameObject> selected_;
    bool visible_ = false;
};

}  // namespace steelshift::app
