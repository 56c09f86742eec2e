#pragma once
// The desktop front end: a resizable SDL2 window with an OpenGL 3.3 core context, the renderer, the sound
// device, the key map and the inspector, around an engine made by makeEngine.
//
// Input: the mouse is touch 0 and the pointer (so canvas buttons take clicks), real touches are fingers 1
// and up, keys go through as keys (Escape is the phone's Back) and through the key map. When the window
// loses focus (or is minimised) the game's frames stop and the sound is muted; the first frame after it
// comes back is clamped to one 60th of a second, so nothing leaps.

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "app/draw_list.hpp"
#include "app/frame_pacer.hpp"
#include "app/headless.hpp"
#include "app/key_map.hpp"
#include "app/offscreen.hpp"
#include "platform/core/engine.hpp"

struct SDL_Window;
union SDL_Event;

namespace steelshift::app {

class GlRenderer;
class Inspector;
class SdlAudioBackend;

/// A window's frame times go into a recording rounded to a tenth of a millisecond (the rest carried on).
inline constexpr double kWindowStepQuantum = 1e-4;

/// The game's window. One per process; main thread only. Frames are paced by vsync or a frame cap
/// (window.max_fps); while the window is paused it sleeps on the event queue.
class Window {
public:
    /// Opens the window (size, fullscreen and vsync from the [window] settings), the GL context, the sound
    /// device ([audio]) and the key map ([keys]); bakes `fontFile`. Fails with the reason when there is no
    /// display or no GL 3.3.
    static Result<std::unique_ptr<Window>> open(Engine& engine, const std::filesystem::path& fontFile);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Plays until the game quits, the window closes or the plan stops it; returns what it came to.
    RunOutcome run(const RunPlan& plan, ScriptPlayer* script);
    /// Handles pending window events, then (unless paused) runs one frame of `realSeconds` and draws it.
    /// False once the window was closed.
    bool step(double realSeconds);

    /// True while the game is paused because the window is not focused.
    bool paused() const { return paused_; }
    /// Drawable size in pixels.
    Vec2 drawableSize() const;
    /// Draws the game as it stands and reads the picture back before it is shown, top row first.
    Picture capture();
    /// Queues a primary mouse button event at a window point (pixels, origin top left), as the OS would.
    void pushMouseButton(Vec2 point, bool down);
    /// Queues the window gaining or losing the keyboard focus, as the OS would.
    void pushFocus(bool focused);
    /// Records the input of every frame from now on into `recorder` (null stops), and ticks with the frame
    /// times it gives back, so the file holds the very steps the game took.
    void record(ScriptRecorder* recorder) { recorder_ = recorder; }
    /// Switches between windowed and desktop fullscreen.
    void toggleFullscreen();
    /// The builder (to set the ad source).
    DrawListBuilder& builder() { return *builder_; }
    /// "renderer | version" of the GL context.
    const std::string& description() const { return description_; }

private:
    explicit Window(Engine& engine);
    void handle(const SDL_Event& event);
    void setPaused(bool paused);
    void draw();
    Vec2 toScreen(float x, float y) const;
    void collectTrace();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Font> font_;
    std::unique_ptr<DrawListBuilder> builder_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<Inspector> inspector_;
    SdlAudioBackend* audio_ = nullptr;  // owned by the Audio service
    ScriptRecorder* recorder_ = nullptr;
    KeyMap keys_;
    FramePacer pacer_;
    DrawList list_;
    FrameRecord frame_;
    std::deque<std::string> traceTail_;
    std::string description_;
    std::vector<std::pair<std::int64_t, int>> fingers_;  // SDL finger id -> our finger id
    bool paused_ = false;
    bool clampNext_ = false;
    bool closed_ = false;
    bool mouseDown_ = false;
};

}  // namespace steelshift::app
