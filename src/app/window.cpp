/*
 * Runs the game in an SDL window with an OpenGL 3.3 core context. Window::open builds the parts in
 * dependency order, and run loops over step until the player, the game, the script or the plan
 * ends it. A step drains SDL events through handle into the engine's input, ticks the engine,
 * collects the frame's trace and draws. Losing focus sets paused_, which stops ticking and
 * drawing, and clampNext_ shortens the first frame afterwards. frame_ carries the latest trace
 * from step to the script and the --until test in run.
 */
#include "app/window.hpp"

#include <SDL.h>
// Must be defined before the header below, which declares the GL functions called here only when
// it is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <array>

#include "app/gl_renderer.hpp"
#include "app/dev_panel.hpp"
#include "app/sdl_audio.hpp"
#include "platform/audio/audio.hpp"
#include "platform/render/render_world.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift::app {

namespace {

// Upper bound in seconds for the first step after a pause, so the game does not jump ahead.
constexpr double kLongestFrameAfterPause = 1.0 / 60.0;
// The number of trace lines kept for the inspector; older ones are dropped.
constexpr std::size_t kTraceTail = 200;
constexpr int kMouseFinger = 0;

// Maps by physical key position, not by the printed letter. The ranges rely on Key listing A..Z,
// Num1..Num9 and F1..F12 without gaps: scancode C is A + 2, so it gives Key::A + 2. SDL places 0
// after 9, so it has its own case. Unlisted keys give Key::None, which handle drops.
Key keyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        default:
            return Key::None;
    }
}

}  // namespace

Result<std::unique_ptr<Window>> Window::open(Engine& engine, const std::filesystem::path& fontFile) {
    auto font = Font::load(fontFile);
    if (!font) return Failure{font.error()};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Failure{cat("no display: ", SDL_GetError())};

    const Settings& settings = engine.settings();
    const int width = std::max(320, settings.getInt("window.width", 1280));
    const int height = std::max(180, settings.getInt("window.height", 720));
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.getBool("window.fullscreen", false)) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const std::string title = settings.getString("game.title", "Steelshift");

    // From here an early return destroys `w`, and the destructor releases whatever has been made
    // so far; that is why it tests its handles for null.
    std::unique_ptr<Window> w(new Window(engine));
    w->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) return Failure{cat("cannot open a window: ", SDL_GetError())};
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return Failure{cat("no OpenGL 3.3 core context: ", SDL_GetError())};
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Vsync where the driver offers it; the pacer holds the rest to window.max_fps (and, with vsync, to the
    // display's rate, for drivers that accept vsync and do not wait).
    const bool vsync = settings.getBool("window.vsync", true);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    // A result of 0 means the driver accepted it.
    const bool vsyncAccepted = vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsyncAccepted) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode{};
    // Stays 0 when the display's mode cannot be read.
    const int refresh =
        SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(w->window_), &mode) == 0 ? mode.refresh_rate : 0;
    w->pacer_.setRate(frameCapFor(vsyncAccepted, refresh, settings.getFloat("window.max_fps", 60.0f)));
    w->description_ = cat(reinterpret_cast<const char*>(glGetString(GL_RENDERER)), " | ",
                          reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    // The font gets its lasting place first, because the builder and the renderer are both made
    // from it.
    w->font_ = std::make_unique<Font>(std::move(font).value());
    w->builder_ = std::make_unique<DrawListBuilder>(*w->font_);
    auto renderer = GlRenderer::create(*w->font_, false);
    if (!renderer) return Failure{renderer.error()};
    w->renderer_ = std::move(renderer).value();
    w->inspector_ = std::make_unique<Inspector>(w->window_, w->context_);

    std::vector<std::string> keyErrors;
    w->keys_ = KeyMap::fromSettings(settings, &keyErrors);
    for (const auto& e : keyErrors) engine.log().warning("settings: ", e);
    w->keys_.install(engine.input());
    if (Ui* ui = engine.findService<Ui>()) ui->setPointerMirrorsTouch(true);
    // The first frame already lays out for the window, not only those after the first picture.
    setScreenSize(engine, w->drawableSize());

    if (Audio* audio = engine.findService<Audio>(); audio && settings.getBool("audio.enabled", true)) {
        std::string why;
        std::string chatter;
        const float latency = static_cast<float>(settings.getInt("audio.latency_ms", 60)) / 1000.0f;
        auto device = SdlAudioBackend::open(audio->mixer().sampleRate(), latency, &why, &chatter);
        // Logs one line per entry and skips blank ones; a last line without a newline ends at
        // size(). For "a\n\nb" the passes cover 0..1, the empty 2..2 and 3..4, so "a" and "b" are
        // logged.
        for (std::size_t from = 0, to = 0; from < chatter.size(); from = to + 1) {
            to = std::min(chatter.find('\n', from), chatter.size());
            if (to > from) engine.log().debug("audio: ", std::string_view(chatter).substr(from, to - from));
        }
        if (device) {
            // Keeps a plain pointer for muting, taken before ownership moves to the Audio service.
            // The destructor clears it when it removes the backend.
            w->audio_ = device.get();
            audio->setBackend(std::move(device));
        } else {
            engine.log().warning("steelshift: no sound device (", why, "); the game plays without sound");
        }
        audio->mixer().setMasterVolume(std::clamp(settings.getFloat("audio.volume", 0.8f), 0.0f, 1.0f));
    }
    engine.trace().setRecording(true);
    engine.log().info("window: ", width, " x ", height, " on ", w->description_, ", vsync ",
                      vsyncAccepted ? "on" : "off", ", at most ", w->pacer_.rate(), " frames per second");
    return w;
}

Window::Window(Engine& engine) : engine_(engine) {}

Window::~Window() {
    if (audio_) {
        // The device belongs to the Audio service; silence it before the window's SDL goes away.
        if (Audio* audio = engine_.findService<Audio>()) audio->setBackend(nullptr);
        audio_ = nullptr;
    }
    // The inspector and the renderer are torn down while their context is still current; the
    // context goes next, and the window it was made for last.
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    inspector_.reset();
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO);
}

// The size in pixels, which exceeds the window size on high-density displays. It is at least 1 x
// 1, so layout and scaling never get a zero.
Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h))};
}

// Converts window units measured from the top left to drawable pixels measured from the bottom
// left. With a 640 x 360 window over 1280 x 720 pixels, (100, 50) becomes (200, 720 - 100) = (200,
// 620).
Vec2 Window::toScreen(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Vec2 d = drawableSize();
    const float sx = ww > 0 ? d.x / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? d.y / static_cast<float>(wh) : 1.0f;
    return {x * sx, d.y - y * sy};
}

// Minimising can report both a minimise and a focus loss; the early return makes the second one
// harmless, so muting and logging happen once per change.
void Window::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (audio_) audio_->setMuted(paused);
    if (!paused) clampNext_ = true;
    engine_.log().info(paused ? "window: focus lost, game paused" : "window: focus back, game resumed");
}

void Window::toggleFullscreen() {
    // The desktop flag includes SDL's plain fullscreen bit, so this test is true for either kind
    // of fullscreen.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Queues a left click that handle later treats like a real one. `point` is in window units from
// the top left, because handle passes it through toScreen, and fractions are cut off.
void Window::pushMouseButton(Vec2 point, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(point.x);
    e.button.y = static_cast<int>(point.y);
    SDL_PushEvent(&e);
}

void Window::handle(const SDL_Event& e) {
    // The inspector sees events first, and what it takes does not reach the game.
    if (inspector_->handle(e)) return;
    Input& input = engine_.input();
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            engine_.scenes().quit();
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    setPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    setPaused(false);
                    break;
                default:
                    break;
            }
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const Key key = keyOf(e.key.keysym.scancode);
            // Shortcuts act on the first press, not on auto-repeat, so holding the key does not
            // flip the mode back and forth. The press is not passed on to the game.
            if (down && e.key.repeat == 0) {
                const bool altEnter = key == Key::Return && (e.key.keysym.mod & KMOD_ALT) != 0;
                if (key == keys_.fullscreen || altEnter) {
                    toggleFullscreen();
                    return;
                }
                if (key == keys_.inspector) {
                    inspector_->toggle();
                    return;
                }
            }
            if (key == Key::None || e.key.repeat != 0) return;
            // Keys mapped as "back" reach the game as Escape, for the press and the release alike,
            // so the two stay paired.
            const Key fed = keys_.isBack(key) ? Key::Escape : key;
            if (down) {
                input.pressKey(fed);
            } else {
                input.releaseKey(fed);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events under this id; using them would count each
            // touch twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            input.movePointer(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            if (mouseDown_)
                input.moveTouch(kMouseFinger,
                                toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // a touch, which comes as a finger too
            const Vec2 at = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // Left is 0, right is 1, and the middle and side buttons share 2.
            const int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                          : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                : 2;
            input.movePointer(at);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                input.pressPointer(b);
                // mouseDown_ keeps the finger's begin and end paired: a second press or a stray
                // release does not start or end a touch.
                if (b == 0 && !mouseDown_) {
                    input.beginTouch(kMouseFinger, at);
                    mouseDown_ = true;
                }
            } else {
                input.releasePointer(b);
                if (b == 0 && mouseDown_) {
                    // Moves the finger to the release point first, so the touch ends where the
                    // button was let go even without a motion event in between.
                    input.moveTouch(kMouseFinger, at);
                    input.endTouch(kMouseFinger);
                    mouseDown_ = false;
                }
            }
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 d = drawableSize();
            // SDL gives finger positions as fractions of the window from the top left. On 1280 x
            // 720 pixels, (0.25, 0.25) becomes (320, 540).
            const Vec2 at{e.tfinger.x * d.x, (1.0f - e.tfinger.y) * d.y};
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const auto& f) { return f.first == e.tfinger.fingerId; });
            if (e.type == SDL_FINGERDOWN) {
                // Finger 0 is the mouse; real fingers take the lowest free number above it.
                int id = 1;
                // With numbers 1 and 3 in use, the next finger gets 2.
                while (std::any_of(fingers_.begin(), fingers_.end(),
                                   [&](const auto& f) { return f.second == id; }))
                    ++id;
                fingers_.emplace_back(e.tfinger.fingerId, id);
                input.beginTouch(id, at);
            } else if (it != fingers_.end()) {
                // A motion or release whose press was not recorded, for example because the
                // inspector took it, finds no entry and is ignored.
                input.moveTouch(it->second, at);
                if (e.type == SDL_FINGERUP) {
                    input.endTouch(it->second);
                    // Frees the number for the next finger; until then it stays tied to this one.
                    fingers_.erase(it);
                }
            }
            return;
        }
        default:
            return;
    }
}

void Window::collectTrace() {
    // Fills frame_, which run reads after step for the script and the --until test.
    collectFrame(engine_, frame_);
    for (const TraceEvent& event : frame_.events) {
        traceTail_.push_back(event.json());
        if (traceTail_.size() > kTraceTail) traceTail_.pop_front();
    }
}

void Window::draw() {
    SDL_GL_MakeCurrent(window_, context_);
    builder_->build(engine_, drawableSize(), list_);
    renderer_->draw(list_);
    inspector_->draw(engine_, traceTail_);
    SDL_GL_SwapWindow(window_);
}

// Goes through SDL's queue like a real focus change, so the pause starts when the event is
// handled, not in this call.
void Window::pushFocus(bool focused) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_);
    e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

Picture Window::capture() {
    // The back buffer is undefined once swapped, so the picture is drawn afresh and read before any swap.
    SDL_GL_MakeCurrent(window_, context_);
    builder_->build(engine_, drawableSize(), list_);
    renderer_->draw(list_);
    inspector_->draw(engine_, traceTail_);
    const Vec2 d = drawableSize();
    Picture p;
    p.width = static_cast<int>(d.x);
    p.height = static_cast<int>(d.y);
    std::vector<std::uint8_t> bottomFirst(static_cast<std::size_t>(p.width) *
                                          static_cast<std::size_t>(p.height) * 4);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, matching the buffer of width x height x 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    p.rgba.resize(bottomFirst.size());
    const std::size_t row = static_cast<std::size_t>(p.width) * 4;
    // GL returns the bottom row first while the picture wants the top row first. For a height of
    // 3, row 0 is copied from row 2, row 1 from 1 and row 2 from 0.
    for (int y = 0; y < p.height; ++y)
        std::copy_n(bottomFirst.data() + static_cast<std::size_t>(p.height - 1 - y) * row, row,
                    p.rgba.data() + static_cast<std::size_t>(y) * row);
    return p;
}

// Returns false once the window is closed. A paused step returns true without ticking or drawing,
// so the caller has to check paused_ before counting a frame.
bool Window::step(double realSeconds) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (closed_) return false;
    if (paused_) return true;
    // Caps and clears the flag here; run applies the same cap beforehand but leaves the flag set,
    // so that its clock adds the shortened time too.
    if (clampNext_) {
        realSeconds = std::min(realSeconds, kLongestFrameAfterPause);
        clampNext_ = false;
    }
    // Mapped keys are fed after the events and before the recorder and the tick, so both work with
    // this frame's input. The recorder may also replace the step length.
    keys_.feed(engine_.input(), [&](Key k) { return engine_.input().key(k); });
    if (recorder_) realSeconds = recorder_->beforeFrame(realSeconds);
    engine_.tick(realSeconds);
    // A script's F1 reaches the game's input, not SDL; it opens the inspector all the same.
    if (engine_.input().keyDown(keys_.inspector)) inspector_->toggle();
    collectTrace();
    draw();
    return true;
}

// `script` may be null. The exit code is 1 when the script fails or a limit passes before the
// --until condition holds; the other endings that call finish give 0.
RunOutcome Window::run(const RunPlan& plan, ScriptPlayer* script) {
    RunOutcome out;
    auto finish = [&](int code, std::string why) {
        out.exitCode = code;
        out.summary = std::move(why);
    };
    bool shotTaken = false;
    auto shoot = [&] {
        if (Status s = writePng(capture(), plan.screenshot); !s) {
            engine_.log().error("screenshot: ", s.error());
        } else {
            engine_.log().info("steelshift: screenshot written to ", plan.screenshot);
        }
    };
    // Sums the steps of completed frames, not wall time, so a pause does not use up plan.seconds.
    double clock = 0.0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        if (paused_) {
            SDL_Event e;
            // Waits up to 100 ms for an event instead of spinning. Resetting `last` afterwards
            // keeps the paused time out of the next frame's length.
            if (SDL_WaitEventTimeout(&e, 100)) handle(e);
            last = SDL_GetPerformanceCounter();
            if (closed_) break;
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / frequency;
        last = now;
        if (clampNext_) dt = std::min(dt, kLongestFrameAfterPause);
        if (script) {
            script->beforeFrame(engine_, clock);
            // Pictures the script asks for are taken before this frame's tick.
            for (const std::string& file : script->takeScreenshots())
                if (Status s = writePng(capture(), file); !s) engine_.log().error("screenshot: ", s.error());
            if (script->failed()) {
                finish(1, script->error());
                break;
            }
            if (script->quitRequested()) {
                finish(0, "the script quit");
                break;
            }
            // A recording replayed in the window steps the frames it was recorded with.
            if (script->frameStep()) dt = *script->frameStep();
        }
        if (engine_.quitRequested()) {
            finish(0, "the game quit");
            break;
        }
        // Tested before a step, so plan.frames = 3 runs three frames and stops on the fourth pass.
        // The --until test follows each frame, so a condition met in the last allowed frame still
        // succeeds.
        if ((plan.seconds && clock >= *plan.seconds) || (plan.frames && out.frames >= *plan.frames)) {
            finish(plan.until ? 1 : 0,
                   plan.until ? cat("'", plan.until->text(), "' did not happen") : "time is up");
            break;
        }
        if (!step(dt)) {
            finish(0, "the window was closed");
            break;
        }
        // The focus may have been lost while step handled events. Nothing was ticked then, so the
        // frame is not counted and frame_ still holds the previous one.
        if (paused_) continue;
        pacer_.wait();
        clock += dt;
        ++out.frames;
        if (script) script->afterFrame(engine_, frame_);
        if (plan.until && plan.until->holds(engine_, frame_)) {
            finish(0, cat("'", plan.until->text(), "' happened"));
            break;
        }
        // Taken after the first frame that reaches the time: with steps of 1/60 s and a time of
        // 0.04, that is the third, at 0.05.
        if (!plan.screenshot.empty() && plan.screenshotAt && !shotTaken && clock >= *plan.screenshotAt) {
            shoot();
            shotTaken = true;
        }
    }
    out.seconds = clock;
    // Covers a run without a set time and one that ended before reaching it; the picture then
    // shows the final state.
    if (!plan.screenshot.empty() && !shotTaken) shoot();
    return out;
}

}  // namespace steelshift::app
