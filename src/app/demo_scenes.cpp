#include "app/demo_scenes.hpp"

#include <algorithm>
#include <cmath>

#include "app/sound_bank.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/particle_burst.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift::app {

namespace {

constexpr Vec2 kReference{1280.0f, 720.0f};

// --- behaviours of the demo -------------------------------------------------------------------------------

// The start-up hand-over: the dial fills, then the menu loads, as the real start-up scene does once its
// ad configuration is in.
class DemoLoading : public Behaviour {
public:
    float duration = 1.5f;
    Ref<GameObject> dial;
    Ref<GameObject> bar;

    void update() override {
        const float fill = std::min(1.0f, static_cast<float>(time().now() - startedAt_) / duration);
        for (GameObject* o : {dial.get(), bar.get()})
            if (o)
                if (Image* image = o->getComponent<Image>()) image->setFillAmount(fill);
    }
    void start() override {
        startedAt_ = time().now();
        startSequence("HandOver", HandOver());
    }
    Sequence HandOver() {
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
        if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(SoundBank::click());
    }
};

// The yard: Back (or Escape, the phone's back key) returns to the menu; the health bar drains and refills.
class DemoYard : public Behaviour {
public:
    Ref<GameObject> health;

    void update() override {
        if (input().keyDown(Key::Escape)) Back();
        if (GameObject* o = health.get())
            if (Image* image = o->getComponent<Image>()) {
                const float t = static_cast<float>(time().now());
                image->setFillAmount(0.55f + 0.45f * std::cos(t * 0.8f));
            }
    }
    void Back() {
        if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(SoundBank::whoosh());
        scenes().load(kDemoMenu);
    }
};

class Spinner : public Behaviour {
public:
    float degreesPerSecond = 45.0f;
    void update() override { transform().rotate({0.0f, degreesPerSecond * time().frameTime(), 0.0f}); }
};

// --- scene pieces ------------------------------------------------------------------------------------------

void camera(World& w, const Vec3& at, const Vec3& target, const Vec4& background) {
    GameObject& cam = w.object("Main Camera").tag("MainCamera").at(at);
    cam.transform().lookAt(target);
    cam.addComponent<Camera>().setBackgroundColour(background);
}

void sun(World& w) {
    GameObject& light = w.object("Directional Light").rotated({50.0f, -30.0f, 0.0f});
    light.addComponent<Light>(LightType::Directional).setIntensity(1.0f);
}

GameObject& shape(World& w, std::string_view name, PrimitiveMesh mesh, const Vec3& at, const Vec3& scale,
                  const Vec4& colour) {
    GameObject& o = w.object(name).at(at).scaled(scale);
    o.addComponent<MeshRenderer>(mesh).material().colour = colour;
    return o;
}

GameObject& canvas(World& w) {
    GameObject& c = w.create("Canvas");
    c.addComponent<Canvas>(kReference);
    return c;
}

GameObject& panel(World& w, GameObject& parent, std::string_view name, const RectLayout& layout,
                  Colour colour) {
    GameObject& o = w.create(name, &parent.transform());
    o.addComponent<UiRect>(layout);
    o.addComponent<Image>(colour);
    return o;
}

GameObject& label(World& w, GameObject& parent, std::string_view name, const RectLayout& layout,
                  std::string text, int size, Colour colour, TextAnchor anchor = TextAnchor::MiddleCenter) {
    GameObject& o = w.create(name, &parent.transform());
    o.addComponent<UiRect>(layout);
    Text& t = o.addComponent<Text>(std::move(text), size);
    t.colour = colour;
    t.alignment = anchor;
    t.raycastTarget = false;
    return o;
}

GameObject& button(World& w, GameObject& parent, std::string_view name, Vec2 position, Vec2 size,
                   Colour colour, std::string caption) {
    GameObject& b = panel(w, parent, name, RectLayout::anchored({0.5f, 0.5f}, position, size), colour);
    b.addComponent<Button>();
    label(w, b, "Text", RectLayout::stretched(), std::move(caption), 40, {1.0f, 1.0f, 1.0f, 1.0f});
    return b;
}

// --- the scenes -------------------------------------------------------------------------------------------

void buildStartup(World& w) {
    camera(w, {0.0f, 2.0f, -6.0f}, {0.0f, 0.0f, 0.0f}, {0.05f, 0.06f, 0.09f, 1.0f});
    GameObject& c = canvas(w);
    label(w, c, "Title", RectLayout::anchored({0.5f, 0.5f}, {0.0f, 120.0f}, {900.0f, 120.0f}), "STEELSHIFT",
          96, {0.95f, 0.55f, 0.12f, 1.0f});
    GameObject& dial =
        panel(w, c, "LoadingDial", RectLayout::anchored({0.5f, 0.5f}, {0.0f, -60.0f}, {120, 120}),
              {0.95f, 0.55f, 0.12f, 1.0f});
    Image& d = *dial.getComponent<Image>();
    d.type = ImageType::Filled;
    d.fillMethod = FillMethod::Radial360;
    d.setFillAmount(0.0f);
    panel(w, c, "BarBack", RectLayout::anchored({0.5f, 0.0f}, {0.0f, 80.0f}, {600.0f, 16.0f}),
          {0.2f, 0.22f, 0.26f, 1.0f});
    GameObject& bar =
        panel(w, c, "LoadingBar", RectLayout::anchored({0.5f, 0.0f}, {0.0f, 80.0f}, {600.0f, 16.0f}),
              {0.35f, 0.75f, 0.95f, 1.0f});
    Image& b = *bar.getComponent<Image>();
    b.type = ImageType::Filled;
    b.fillMethod = FillMethod::Horizontal;
    b.setFillAmount(0.0f);
    label(w, c, "Loading", RectLayout::anchored({0.5f, 0.0f}, {0.0f, 120.0f}, {600.0f, 40.0f}), "Loading...",
          28, {0.8f, 0.82f, 0.86f, 1.0f});
    w.object("Loader").with<DemoLoading>([&](DemoLoading& l) {
        l.dial = Ref<GameObject>(dial);
        l.bar = Ref<GameObject>(bar);
    });
}

void buildMenu(World& w) {
    camera(w, {0.0f, 4.0f, -10.0f}, {0.0f, 0.5f, 0.0f}, {0.45f, 0.62f, 0.82f, 1.0f});
    sun(w);
    shape(w, "Ground", PrimitiveMesh::Plane, {0, 0, 0}, {3, 1, 3}, {0.36f, 0.42f, 0.33f, 1.0f});
    shape(w, "RedBox", PrimitiveMesh::Box, {-3.0f, 0.75f, 0.0f}, {1.5f, 1.5f, 1.5f},
          {0.85f, 0.12f, 0.1f, 1.0f})
        .addComponent<Spinner>();
    shape(w, "BlueBox", PrimitiveMesh::Box, {3.0f, 0.75f, 0.0f}, {1.5f, 1.5f, 1.5f},
          {0.12f, 0.3f, 0.9f, 1.0f})
        .addComponent<Spinner>()
        .degreesPerSecond = -45.0f;
    shape(w, "Sphere", PrimitiveMesh::Sphere, {0.0f, 0.8f, 2.5f}, {1.6f, 1.6f, 1.6f},
          {0.95f, 0.8f, 0.15f, 1.0f});
    shape(w, "Pillar", PrimitiveMesh::Cylinder, {-1.2f, 1.0f, 4.0f}, {0.6f, 1.0f, 0.6f},
          {0.3f, 0.75f, 0.4f, 1.0f});
    shape(w, "Capsule", PrimitiveMesh::Capsule, {1.4f, 1.0f, 4.0f}, {0.6f, 0.5f, 0.6f},
          {0.7f, 0.7f, 0.75f, 1.0f});

    GameObject& c = canvas(w);
    label(w, c, "Title", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -110.0f}, {1000.0f, 140.0f}), "STEELSHIFT",
          110, {1.0f, 1.0f, 1.0f, 1.0f});
    label(w, c, "Subtitle", RectLayout::anchored({0.5f, 1.0f}, {0.0f, -190.0f}, {1000.0f, 50.0f}),
          "robots - cars - missions", 32, {0.1f, 0.12f, 0.2f, 1.0f});
    GameObject& menu = w.create("Menu");
    DemoMenu& handlers = menu.addComponent<DemoMenu>();
    menu.addComponent<AudioSource>();
    button(w, c, "Play", {0.0f, -170.0f}, {300.0f, 90.0f}, {0.95f, 0.5f, 0.1f, 1.0f}, "Play")
        .getComponent<Button>()
        ->onClick.add(handlers, &DemoMenu::Play);
    GameObject& options =
        button(w, c, "Options", {0.0f, -280.0f}, {300.0f, 70.0f}, {0.3f, 0.35f, 0.45f, 1.0f}, "Options");
    options.getComponent<Button>()->setInteractable(false);  // shows the disabled look until it has a screen
}

void buildYard(World& w) {
    camera(w, {0.0f, 6.0f, -12.0f}, {0.0f, 0.0f, 2.0f}, {0.55f, 0.7f, 0.85f, 1.0f});
    sun(w);
    shape(w, "Ground", PrimitiveMesh::Plane, {0, 0, 0}, {4, 1, 4}, {0.5f, 0.5f, 0.48f, 1.0f});
    for (int i = 0; i < 5; ++i) {
        const float x = -6.0f + 3.0f * static_cast<float>(i);
        const float hue = 0.2f * static_cast<float>(i);
        shape(w, "Crate", PrimitiveMesh::Box, {x, 0.5f, 3.0f}, Vec3(1.0f),
              {0.6f + 0.4f * hue, 0.45f, 0.9f - 0.6f * hue, 1.0f})
            .addComponent<Spinner>()
            .degreesPerSecond = 30.0f + 20.0f * static_cast<float>(i);
    }
    GameObject& car = shape(w, "Car", PrimitiveMesh::Box, {0.0f, 0.5f, -2.0f}, {1.6f, 0.8f, 3.2f},
                            {0.9f, 0.2f, 0.2f, 1.0f});
    car.addComponent<AudioSource>(SoundBank::engine(), true).playOnAwake = true;

    GameObject& sparks = w.object("Sparks").at({0.0f, 1.5f, 6.0f});
    ParticleBurst& burst = sparks.addComponent<ParticleBurst>();
    burst.setLooping(true);
    burst.setCount(40);
    burst.setSpeed(3.0f);
    burst.setSize(0.15f);

    GameObject& path = w.create("Path");
    LineRenderer& line = path.addComponent<LineRenderer>();
    const Vec3 points[] = {{-8, 0.05f, -4}, {-4, 0.05f, 0}, {0, 0.05f, -1}, {4, 0.05f, 1}, {8, 0.05f, -3}};
    line.setPositions(points);
    line.setWidth(0.3f, 0.3f);
    line.setColours({1.0f, 0.9f, 0.2f, 1.0f}, {1.0f, 0.3f, 0.1f, 1.0f});

    GameObject& sign = w.object("Sign").at({-5.0f, 2.5f, 6.0f});
    sign.addComponent<Text3D>("YARD").colour = {1.0f, 1.0f, 1.0f, 1.0f};
    sign.getComponent<Text3D>()->characterSize = 1.5f;

    GameObject& c = canvas(w);
    GameObject& yard = w.create("Yard");
    DemoYard& handlers = yard.addComponent<DemoYard>();
    yard.addComponent<AudioSource>();
    panel(w, c, "HealthBack",
          RectLayout::anchored({0.0f, 1.0f}, {230.0f, -50.0f}, {400.0f, 30.0f}, {0.5f, 0.5f}),
          {0.15f, 0.15f, 0.15f, 0.8f});
    GameObject& health = panel(
        w, c, "Health", RectLayout::anchored({0.0f, 1.0f}, {230.0f, -50.0f}, {400.0f, 30.0f}, {0.5f, 0.5f}),
        {0.2f, 0.85f, 0.3f, 1.0f});
    Image& h = *health.getComponent<Image>();
    h.type = ImageType::Filled;
    h.fillMethod = FillMethod::Horizontal;
    handlers.health = Ref<GameObject>(health);
    GameObject& back =
        panel(w, c, "Back", RectLayout::anchored({1.0f, 1.0f}, {-120.0f, -60.0f}, {180.0f, 70.0f}),
              {0.2f, 0.25f, 0.35f, 0.9f});
    back.addComponent<Button>().onClick.add(handlers, &DemoYard::Back);
    label(w, back, "Text", RectLayout::stretched(), "Back", 34, {1.0f, 1.0f, 1.0f, 1.0f});
}

}  // namespace

std::vector<SceneEntry> demoScenes() {
    return {{"DemoStartup", buildStartup}, {"DemoMenu", buildMenu}, {"DemoYard", buildYard}};
}

}  // namespace steelshift::app
