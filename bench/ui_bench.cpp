// The event system's share of a frame with N canvas elements on screen.
//
// BM_UiDispatch/N: the average frame of a tap cycle, a finger going down on the bottom-most button (so the
// hit test passes every element before it finds one) and coming up again, a click each cycle.
// BM_UiDispatchIdle/N: a frame in which no finger is down and the pointer only wanders.
// BM_UiDispatchDrag/N: a frame in which a held finger drags an event trigger.
// BM_UiTreeRebuild/N: a tap right after the tree changed (a panel switched on), so the cache is rebuilt.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/ui/ui.hpp"

namespace steelshift {
namespace {

// A screen of `count` elements: rows of buttons with labels (two elements each) under one canvas, and a
// hidden panel to switch on and off.
struct Screen {
    explicit Screen(int count) {
        ui = &engine.addService<Ui>(engine);
        World& w = engine.world();
        w.beginBuild();
        GameObject& canvas = w.create("Canvas");
        canvas.addComponent<Canvas>(Vec2{1280, 720});
        for (int i = 0; i + 1 < count; i += 2) {
            const float x = 20.0f + 60.0f * static_cast<float>((i / 2) % 20);
            const float y = 20.0f + 60.0f * static_cast<float>((i / 2) / 20);
            GameObject& b = w.create("Button", &canvas.transform());
            b.addComponent<UiRect>(RectLayout::anchored({0, 0}, {x, y}, {50, 50}));
            b.addComponent<Image>();
            b.addComponent<Button>().onClick.add([this] { ++clicks; });
            GameObject& label = w.create("Label", &b.transform());
            label.addComponent<UiRect>(RectLayout::stretched());
            label.addComponent<Text>("Go").raycastTarget = false;
        }
        GameObject& wheel = w.create("Wheel", &canvas.transform());
        wheel.addComponent<UiRect>(RectLayout::anchored({1, 0}, {-150, 150}, {200, 200}));
        wheel.addComponent<Image>();
        wheel.addComponent<EventTrigger>()
            .addEntry(EventTriggerType::Drag)
            .add([this](const PointerEventData& d) { dragged += d.delta.x; });
        hidden = &w.create("Hidden panel", &canvas.transform());
        hidden->addComponent<UiRect>(RectLayout::anchored({0, 1}, {100, -100}, {100, 100}));
        hidden->addComponent<Image>();
        hidden->setActive(false);
        w.endBuild();
    }

    void frame() {
        engine.input().beginFrame(1.0f / 60.0f);
        ui->beforeUpdate();
    }

    Engine engine;
    Ui* ui = nullptr;
    GameObject* hidden = nullptr;
    long clicks = 0;
    float dragged = 0.0f;
};

void BM_UiDispatch(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    const Vec2 first{20.0f, 20.0f};  // the first button made, drawn under all the others
    for (auto _ : state) {
        s.engine.input().beginTouch(0, first);
        s.frame();
        s.engine.input().endTouch(0);
        s.frame();
    }
    if (s.clicks != static_cast<long>(state.iterations())) state.SkipWithError("a tap did not click");
    state.SetItemsProcessed(state.iterations() * 2);  // frames
    state.counters["frame_ns"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UiDispatch)->Arg(200)->Arg(1000);

void BM_UiDispatchIdle(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 1000.0f ? 0.0f : x + 1.0f;
        s.engine.input().movePointer({x, 300.0f});
        s.frame();
    }
}
BENCHMARK(BM_UiDispatchIdle)->Arg(200);

void BM_UiDispatchDrag(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    const Vec2 wheel{1130.0f, 150.0f};
    s.engine.input().beginTouch(0, wheel);
    s.frame();
    float dx = 0.0f;
    for (auto _ : state) {
        dx = dx > 40.0f ? -40.0f : dx + 1.0f;
        s.engine.input().moveTouch(0, wheel + Vec2(dx, 0.0f));
        s.frame();
    }
    benchmark::DoNotOptimize(s.dragged);
}
BENCHMARK(BM_UiDispatchDrag)->Arg(200);

void BM_UiTreeRebuild(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    const Vec2 first{20.0f, 20.0f};
    bool on = false;
    for (auto _ : state) {
        on = !on;
        s.hidden->setActive(on);
        s.engine.input().beginTouch(0, first);
        s.frame();
        s.engine.input().endTouch(0);
        s.frame();
    }
}
BENCHMARK(BM_UiTreeRebuild)->Arg(200);

}  // namespace
}  // namespace steelshift

BENCHMARK_MAIN();
