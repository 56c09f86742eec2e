/*
 * Builds three small scenes and the behaviours that move between them: the start-up scene loads
 * the menu after a delay, Play leads from there to the yard, and Back or Escape returns to the
 * menu. Each builder creates its scene's objects, then connects the widgets to the behaviour
 * through its Ref fields or a button handler. The behaviours share no state; the scene constants
 * passed to scenes().load are their only link, so those must agree with the entries of demoScenes.
 */
#include "app/demo_scenes.hpp"

#include <algorithm>
#include <cmath>

#include "app/sound_bank.hpp"
#include "content/kit.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/particle_burst.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift::app {

namespace {

// --- behaviours of the demo -------------------------------------------------------------------------------

// The start-up hand-over: the dial fills, then the menu loads, as the real start-up scene does once its
// ad configuration is in.
class DemoLoading : public Behaviour {
public:
    // Divisor of the fill in update and the waiting time in HandOver, so it must stay above zero.
    // Using one value for both makes the dial reach full as the menu loads.
    float duration = 1.5f;
    Ref<Image> dial;
    Ref<Image> bar;

    void update() override {
        // With 1.5 s, a frame 0.75 s after the start gives 0.5. The cap holds the fill at 1 if a
        // frame comes after the full time.
        const float fill = std::min(1.0f, static_cast<float>(time().now() - startedAt_) / duration);
        for (Image* image : {dial.get(), bar.get()})
            if (image) image->setFillAmount(fill);
    }
    void start() override {
        // Taken just before the sequence starts, so the fill and the wait count from the same
        // moment; otherwise the fill would count from the clock's zero.
        startedAt_ = time().now();
        startSequence("HandOver", HandOver());
    }
    Sequence HandOver() {
        // Gives control back to the engine for the whole delay, so update goes on drawing the fill
        // meanwhile.
        co_await seconds(duration);
        scenes().load(kDemoMenu);
    }

private:
    double startedAt_ = 0.0;
};

// The menu's buttons.
class DemoMenu : public Behaviour {
public:
    void Play() {
        click();
        log().info("demo: Play pressed");
        scenes().load(kDemoYard);
    }
    void Quit() {
        click();
        scenes().quit();
    }

private:
    void click() {
        // Looks on the behaviour's own object, so the AudioSource must sit beside DemoMenu;
        // without one the click is silent and the button still works.
        if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(SoundBank::click());
    }
};

// The yard: Back (or Escape, the phone's back key) returns to the menu; the health bar drains and refills.
class DemoYard : public Behaviour {
public:
    // Set by buildYard; while it is null, update leaves the bar out and the Escape key still
    // works.
    Ref<Image> health;

    void update() override {
        // Takes the same path as the on-screen button, so the sound and the scene change are the
        // same for both.
        if (input().keyDown(Key::Escape)) Back();
        // The cosine runs from 1 to -1, so the fill swings between 0.55 + 0.45 = 1.0 and 0.55 -
        // 0.45 = 0.1. One full swing takes 2 pi / 0.8, about 7.9 s.
        if (health) health->setFillAmount(0.55f + 0.45f * std::cos(static_cast<float>(time().now()) * 0.8f));
    }
    void Back() {
        if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(SoundBank::whoosh());
        scenes().load(kDemoMenu);
    }
};

// Turns its object about the vertical axis. Scaling by the frame time keeps the speed independent
// of the frame rate: at 45 degrees per second a frame of 0.02 s turns it 0.9 degrees. A negative
// speed turns it the other way.
class Spinner : public Behaviour {
public:
    float degreesPerSecond = 45.0f;
    void update() override { transform().rotate({0.0f, degreesPerSecond * time().frameTime(), 0.0f}); }
};

// --- the scenes: written on the content kit, as a short example of it --------------------------------------

using content::kit::on;
namespace kit = content::kit;

void buildStartup(World& w) {
    kit::camera(w, {0.05f, 0.06f, 0.09f, 1.0f}, {0.0f, 2.0f, -6.0f}, {0.0f, 0.0f, 0.0f});
    Canvas& c = kit::canvas(w);
    kit::label(c, "Title", RectLayout::anchored({0.5f, 0.5f}, {0.0f, 120.0f}, {900.0f, 120.0f}), "STEELSHIFT",
               96, kit::kAccent);
    Image& dial = kit::dialImage(c, "LoadingDial", {0.0f, -60.0f}, 120.0f, kit::kAccent);
    // Has the same layout as LoadingBar below; move or resize both together, or the fill no longer
    // lies on its track.
    kit::panel(c, "BarBack", RectLayout::anchored({0.5f, 0.0f}, {0.0f, 80.0f}, {600.0f, 16.0f}),
               {0.2f, 0.22f, 0.26f, 1.0f}, false);
    Image& bar =
        kit::fillBar(c, "LoadingBar", RectLayout::anchored({0.5f, 0.0f}, {0.0f, 80.0f}, {600.0f, 16.0f}),
                     {0.35f, 0.75f, 0.95f, 1.0f}, 0.0f);
    kit::label(c, "Loading", RectLayout::anchored({0.5f, 0.0f}, {0.0f, 120.0f}, {600.0f, 40.0f}),
               "Loading...", 28, {0.8f, 0.82f, 0.86f, 1.0f});
    DemoLoading& loader = w.create("Loader").addComponent<DemoLoading>();
    // These links are what DemoLoading::update fills; a widget left unlinked is skipped there and
    // stays at its initial fill.
    loader.dial = dial;
    loader.bar = bar;
}

void buildMenu(World& w) {
    kit::camera(w, {0.45f, 0.62f, 0.82f, 1.0f}, {0.0f, 4.0f, -10.0f}, {0.0f, 0.5f, 0.0f});
    kit::sun(w);
    kit::shape(w, "Ground", PrimitiveMesh::Plane, {0, 0, 0}, {3, 1, 3}, {0.36f, 0.42f, 0.33f, 1.0f});
    // kit::shape returns a component, so the chain goes back to its object to add the Spinner.
    // This box keeps the default 45 degrees per second and the blue one gets -45, so they turn in
    // opposite directions.
    kit::shape(w, "RedBox", PrimitiveMesh::Box, {-3.0f, 0.75f, 0.0f}, Vec3(1.5f), {0.85f, 0.12f, 0.1f, 1.0f})
        .gameObject()
        .addComponent<Spinner>();
    kit::shape(w, "BlueBox", PrimitiveMesh::Box, {3.0f, 0.75f, 0.0f}, Vec3(1.5f), {0.12f, 0.3f, 0.9f, 1.0f})
        .gameObject()
        .addComponent<Spinner>()
        .degreesPerSecond = -45.0f;
    kit::shape(w, "Sphere", PrimitiveMesh::Sphere, {0.0f, 0.8f, 2.5f}, Vec3(1.6f),
               {0.95f, 0.8f, 0.15f, 1.0f});
    kit::shape(w, "Pillar", PrimitiveMesh::Cylinder, {-1.2f, 1.0f, 4.0f}, {0.6f, 1.0f, 0.6f},
               {0.3f, 0.75f, 0.4f, 1.0f});
    kit::shape(w, "Capsule", PrimitiveMesh::Capsule, {1.4f, 1.0f, 4.0f}, {0.6f, 0.5f, 0.6f},
               {0.7f, 0.7f, 0.75f, 1.0f});

    Canvas& c = kit::canvas(w);
    kit::label(c, "Title", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -110.0f}, {1000.0f, 140.0f}),
               "STEELSHIFT", 110);
    kit::label(c, "Subtitle", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -190.0f}, {1000.0f, 50.0f}),
               "robots - cars - missions", 32, {0.1f, 0.12f, 0.2f, 1.0f});
    GameObject& menu = w.create("Menu");
    DemoMenu& handlers = menu.addComponent<DemoMenu>();
    // Must be on the same object as DemoMenu, where click() looks for it.
    menu.addComponent<AudioSource>();
    kit::button(c, "Play", {0.0f, -170.0f}, {300.0f, 90.0f}, "Play", on(handlers, &DemoMenu::Play),
                {kit::kAccent, 40});
    // Shows the disabled look until it has a screen.
    kit::button(c, "Options", {0.0f, -280.0f}, {300.0f, 70.0f}, "Options", {}, {kit::kSteel, 40})
        .setInteractable(false);
}

void buildYard(World& w) {
    kit::camera(w, {0.55f, 0.7f, 0.85f, 1.0f}, {0.0f, 6.0f, -12.0f}, {0.0f, 0.0f, 2.0f});
    kit::sun(w);
    kit::shape(w, "Ground", PrimitiveMesh::Plane, {0, 0, 0}, {4, 1, 4}, {0.5f, 0.5f, 0.48f, 1.0f});
    for (int i = 0; i < 5; ++i) {
        // The five crates stand at x = -6, -3, 0, 3 and 6. From first to last, red rises from 0.6
        // to 0.92, blue falls from 0.9 to 0.42 and the spin grows from 30 to 110 degrees per
        // second.
        const float x = -6.0f + 3.0f * static_cast<float>(i);
        const float hue = 0.2f * static_cast<float>(i);
        kit::shape(w, "Crate", PrimitiveMesh::Box, {x, 0.5f, 3.0f}, Vec3(1.0f),
                   {0.6f + 0.4f * hue, 0.45f, 0.9f - 0.6f * hue, 1.0f})
            .gameObject()
            .addComponent<Spinner>()
            .degreesPerSecond = 30.0f + 20.0f * static_cast<float>(i);
    }
    kit::shape(w, "Car", PrimitiveMesh::Box, {0.0f, 0.5f, -2.0f}, {1.6f, 0.8f, 3.2f},
               {0.9f, 0.2f, 0.2f, 1.0f})
        .gameObject()
        .addComponent<AudioSource>(SoundBank::engine(), true)
        .playOnAwake = true;

    GameObject& sparks = w.object("Sparks").at({0.0f, 1.5f, 6.0f});
    ParticleBurst& burst = sparks.addComponent<ParticleBurst>();
    burst.setLooping(true);
    burst.setCount(40);
    burst.setSpeed(3.0f);
    burst.setSize(0.15f);

    LineRenderer& line = w.create("Path").addComponent<LineRenderer>();
    // The points lie 0.05 above the ground plane at height 0; at the same height the line and the
    // ground would compete for the same pixels.
    const Vec3 points[] = {{-8, 0.05f, -4}, {-4, 0.05f, 0}, {0, 0.05f, -1}, {4, 0.05f, 1}, {8, 0.05f, -3}};
    line.setPositions(points);
    line.setWidth(0.3f, 0.3f);
    line.setColours({1.0f, 0.9f, 0.2f, 1.0f}, {1.0f, 0.3f, 0.1f, 1.0f});

    Text3D& sign = w.object("Sign").at({-5.0f, 2.5f, 6.0f}).get().addComponent<Text3D>("YARD");
    sign.colour = {1.0f, 1.0f, 1.0f, 1.0f};
    sign.characterSize = 1.5f;

    Canvas& c = kit::canvas(w);
    GameObject& yard = w.create("Yard");
    DemoYard& handlers = yard.addComponent<DemoYard>();
    yard.addComponent<AudioSource>();
    // One layout for both the backing panel and the fill, so they stay aligned when it is changed.
    const RectLayout healthAt = RectLayout::anchored({0.0f, 1.0f}, {230.0f, -50.0f}, {400.0f, 30.0f});
    kit::panel(c, "HealthBack", healthAt, {0.15f, 0.15f, 0.15f, 0.8f}, false);
    handlers.health = kit::fillBar(c, "Health", healthAt, {0.2f, 0.85f, 0.3f, 1.0f});
    kit::button(c, "Back", {520.0f, 300.0f}, {180.0f, 70.0f}, "Back", on(handlers, &DemoYard::Back),
                {{0.2f, 0.25f, 0.35f, 0.9f}, 34});
}

}  // namespace

std::vector<SceneEntry> demoScenes() {
    return {{"DemoStartup", buildStartup}, {"DemoMenu", buildMenu}, {"DemoYard", buildYard}};
}

}  // namespace steelshift::app
