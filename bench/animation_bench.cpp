// Hot paths of the animation, audio and kit code: parameter writes (every
// player controller damps "Speed" every frame), the animation frame with
// many animated props, and mixing voices for the device.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/mixer.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

EngineConfig quietConfig() {
    EngineConfig c;
    c.paths.data = c.paths.assets = c.paths.temp = std::filesystem::temp_directory_path();
    return c;
}

// The parameters of the robot player's root animator.
AnimatorControllerRef playerController() {
    auto c = std::make_shared<AnimatorController>("Player");
    c->addBool("Jump")
        .addBool("Aim")
        .addBool("Fly")
        .addBool("Grounded")
        .addFloat("H")
        .addFloat("V")
        .addFloat("Speed");
    c->addState("idle", 1.0f);
    c->addState("run", 1.0f);
    c->addTransition("idle", "run").whenGreater("Speed", 0.1f);
    return c;
}

void BM_AnimatorSetFloat(benchmark::State& state) {
    Engine engine(quietConfig());
    Animator& animator = engine.world().create("char_shadow").addComponent<Animator>(playerController());
    const std::uint32_t speed = Animator::stringToHash("Speed");  // the last declared: the longest scan
    float target = 0.0f;
    for (auto _ : state) {
        target = target > 5.0f ? 0.0f : target + 0.01f;
        animator.setFloat(speed, target, 0.1f, kFrame);
        benchmark::DoNotOptimize(animator);
    }
}
BENCHMARK(BM_AnimatorSetFloat);

void BM_AnimatorSetFloatByName(benchmark::State& state) {
    Engine engine(quietConfig());
    Animator& animator = engine.world().create("char_shadow").addComponent<Animator>(playerController());
    float v = 0.0f;
    for (auto _ : state) {
        v += 0.01f;
        animator.setFloat("Speed", v);
        benchmark::DoNotOptimize(animator);
    }
}
BENCHMARK(BM_AnimatorSetFloatByName);

// A frame's animation pass over N props, each with a two-key position track and a looping state.
void BM_AnimationFrame(benchmark::State& state) {
    Engine engine(quietConfig());
    engine.addService<AnimationSystem>(engine);
    auto c = std::make_shared<AnimatorController>("Door");
    c->addBool("open");
    c->addState("swing", AnimationClip("swing", 2.0f, WrapMode::Loop)
                             .position("", 0.0f, {0, 0, 0})
                             .position("", 2.0f, {0, 3, 0}));
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.world().create("Door").addComponent<Animator>(c);
    auto& system = engine.service<AnimationSystem>();
    for (auto _ : state) system.beforeGui();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimationFrame)->Arg(1000);

// One 60 Hz frame of output (800 frames at 48 kHz) with N voices playing.
void BM_MixerRender(benchmark::State& state) {
    Mixer mixer(48000);
    SoundRecipe recipe;
    recipe.duration = 2.0f;
    AudioClipRef clip = AudioClip::synthesise("engine", recipe);
    const auto voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) mixer.play(clip, 0.5f, true);
    std::vector<float> out(2 * 800);
    for (auto _ : state) {
        mixer.render(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixerRender)->Arg(8);

}  // namespace
}  // namespace steelshift

BENCHMARK_MAIN();
