// The CPU side of drawing a frame, without a GPU: walking the render world, sorting meshes by material
// kind, texture and mesh into instanced runs, particles, and the canvas's quads and glyph runs.
//
// BM_RenderSubmit/N: N primitives (boxes, spheres, cylinders and capsules in eight colours, one in ten
// unlit) under a lit camera, and a full canvas: a title, a health bar and a radial dial, twelve buttons with
// labels, a score line. Budget: 1 ms at N = 2000.

#include <benchmark/benchmark.h>

#include "app/draw_list.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/render_world.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift::app {
namespace {

// The local static reads the font file on the first call only. That call comes before the timed
// loop, and both benchmark sizes share the result.
const Font& font() {
    static const Font f = Font::load(std::string(STEELSHIFT_ASSETS) + "/fonts/DejaVuSans.ttf").value();
    return f;
}

// Returns the new object so the caller can set up its image's fill or hang a label under its
// transform.
GameObject& element(World& w, Transform& parent, const char* name, RectLayout layout, Colour colour) {
    GameObject& o = w.create(name, &parent);
    o.addComponent<UiRect>(layout);
    o.addComponent<Image>(colour);
    return o;
}

// Stretches the text over the parent's whole rectangle, so centring it there centres it on the
// button or panel. The text is no raycast target, which leaves pointer hits to the element
// beneath.
void label(World& w, Transform& parent, std::string text, int size) {
    GameObject& o = w.create("Text", &parent);
    o.addComponent<UiRect>(RectLayout::stretched());
    Text& t = o.addComponent<Text>(std::move(text), size);
    t.alignment = TextAnchor::MiddleCenter;
    t.raycastTarget = false;
}

void buildScene(World& w, int count) {
    w.beginBuild();
    w.object("Main Camera").tag("MainCamera").at({0, 20, -60}).get().addComponent<Camera>();
    w.object("Sun").rotated({50, -30, 0}).add<Light>();
    const PrimitiveMesh shapes[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder,
                                    PrimitiveMesh::Capsule};
    // One material object shared by all the unlit props, while lit props set their colour through
    // their own renderer.
    auto unlit = std::make_shared<Material>();
    unlit->shader = "Unlit/Color";
    for (int i = 0; i < count; ++i) {
        // Fills rows of 50 along x, from -25 to 24, and starts a new row one unit further in z:
        // prop 123 stands at x = -2, z = 2.
        GameObject& o =
            w.object("Prop").at({static_cast<float>(i % 50) - 25.0f, 0.5f, static_cast<float>(i / 50)});
        // Shape repeats every 4 props and colour every 8, so a lit colour always comes with the
        // same shape: prop 13 is a sphere with red 0.5. The unlit props have odd indices, hence
        // are only spheres and capsules. Changing either cycle changes how many runs the meshes
        // sort into.
        MeshRenderer& r = o.addComponent<MeshRenderer>(shapes[i % 4]);
        if (i % 10 == 9) {
            r.setSharedMaterial(unlit);
        } else {
            r.material().colour = {0.1f * static_cast<float>(i % 8), 0.5f, 0.9f, 1.0f};
        }
    }
    GameObject& canvas = w.create("Canvas");
    canvas.addComponent<Canvas>(Vec2{1280, 720});
    Transform& root = canvas.transform();
    GameObject& title =
        element(w, root, "Title", RectLayout::anchored({0.5f, 1}, {0, -60}, {800, 100}), kClear);
    label(w, title.transform(), "STEELSHIFT", 80);
    GameObject& health =
        element(w, root, "Health", RectLayout::anchored({0, 1}, {220, -40}, {400, 30}), kWhite);
    health.getComponent<Image>()->type = ImageType::Filled;
    health.getComponent<Image>()->fillMethod = FillMethod::Horizontal;
    health.getComponent<Image>()->setFillAmount(0.7f);
    GameObject& dial = element(w, root, "Dial", RectLayout::anchored({1, 1}, {-80, -80}, {100, 100}), kWhite);
    // Unlike the health bar, the dial sets no fill method and relies on the default of Image for
    // its radial shape.
    dial.getComponent<Image>()->type = ImageType::Filled;
    dial.getComponent<Image>()->setFillAmount(0.63f);
    // Two rows of six, 200 apart in x and 100 in y, so buttons of 180 by 80 keep gaps of 20.
    // Button i = 7 lands at (-300, -150) and reads "Level 8".
    for (int i = 0; i < 12; ++i) {
        const float x = -500.0f + 200.0f * static_cast<float>(i % 6);
        const float y = -250.0f + 100.0f * static_cast<float>(i / 6);
        GameObject& b = element(w, root, "Button", RectLayout::anchored({0.5f, 0.5f}, {x, y}, {180, 80}),
                                {0.9f, 0.5f, 0.1f, 1.0f});
        b.addComponent<Button>();
        label(w, b.transform(), "Level " + std::to_string(i + 1), 30);
    }
    GameObject& score =
        element(w, root, "Score", RectLayout::anchored({0.5f, 0}, {0, 40}, {600, 50}), kClear);
    label(w, score.transform(), "Score 0012345   Coins 678   Keys 9", 32);
    w.endBuild();
}

void BM_RenderSubmit(benchmark::State& state) {
    Engine engine;
    engine.addService<RenderWorld>();
    engine.addService<Ui>(engine);
    buildScene(engine.world(), static_cast<int>(state.range(0)));
    // One tick before timing; the loop then draws the same unchanged scene again and again, so no
    // game update is measured.
    engine.tick(1.0 / 60.0);
    DrawListBuilder builder(font());
    // Declared outside the loop so that every build writes into the same list.
    DrawList list;
    for (auto _ : state) {
        builder.build(engine, {1280, 720}, list);
        benchmark::DoNotOptimize(list.instances.data());
        benchmark::DoNotOptimize(list.canvasVertices.data());
    }
    // Sizes of the list as the last build left it, not sums over the iterations. With no build run
    // they would be zero.
    state.counters["instances"] = static_cast<double>(list.instances.size());
    state.counters["mesh_runs"] = static_cast<double>(list.meshBatches.size());
    state.counters["canvas_vertices"] = static_cast<double>(list.canvasVertices.size());
    state.counters["canvas_batches"] = static_cast<double>(list.canvasBatches.size());
}
// Times are shown in microseconds, so the budget for 2000 primitives reads as 1000.
BENCHMARK(BM_RenderSubmit)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace steelshift::app
BENCHMARK_MAIN();
