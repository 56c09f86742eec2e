/*
 * Runs one world a frame at a time and takes it down again. The constructor joins the log to the
 * trace and applies the time settings. tick() then passes control between systems, world and
 * sequences, and takes up a requested scene at a single point, before the world runs its
 * behaviours. After shutdown() it returns at once.
 */
#include "platform/core/engine.hpp"

#include <atomic>

namespace steelshift {

// The counter is shared by every engine in the process, so a type has one index everywhere and
// byType_ may hold null gaps: a first service with index 2 resizes it to 3.
std::size_t Engine::nextServiceIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Engine::Engine(EngineConfig config)
    : settings_(std::move(config.settings)),
      paths_(std::move(config.paths)),
      sequences_(log_, time_),
      scenes_(log_, trace_),
      world_(std::make_unique<World>(*this)) {
    trace_.setClock(&time_);
    scenes_.setBuildList(std::move(config.scenes));
    // Every log line is also a trace event, so a run's story reads in one place. The sink asks for lines
    // only while the trace listens, so with it off (and the console above Debug) debug lines cost nothing.
    const int traceSink = log_.addSink(
        [this](LogLevel level, std::string_view text) {
            if (trace_.enabled()) trace_.emit("log", {{"level", toString(level)}, {"text", text}});
        },
        trace_.enabled() ? LogLevel::Debug : LogLevel::Off);
    trace_.setEnabledHook([this, traceSink](bool on) {
        log_.setSinkLevel(traceSink, on ? LogLevel::Debug : LogLevel::Off);
    });
    if (settings_.has("time.fixed_step")) time_.setFixedStep(settings_.getFloat("time.fixed_step", 0.02f));
    if (settings_.has("time.frame_cap"))
        time_.setFrameTimeCap(settings_.getFloat("time.frame_cap", 1.0f / 3.0f));
}

// Systems are popped from the back, so a later service goes before the earlier ones it may use.
Engine::~Engine() {
    shutdown();
    // Objects go before the services they may still call from onDestroy.
    world_.reset();
    while (!systems_.empty()) systems_.pop_back();
}

// The flag is set before the work, so a call made from inside destroyAll() or a system's
// shutdown() returns at once.
void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    world_->destroyAll();
    for (auto& s : systems_) s->shutdown();
    trace_.flush();
}

void Engine::loadScene(int index) {
    for (auto& s : systems_) s->beforeSceneLoad();
    const SceneEntry& scene = scenes_.entry(index);
    world_->destroyAll();
    // Set before the build, so code run by the builder already finds the new scene active.
    scenes_.setActive(index);
    trace_.emit("scene", {{"name", scene.name}, {"index", index}});
    world_->beginBuild();
    if (scene.build) scene.build(*world_);
    world_->endBuild();
    for (auto& s : systems_) s->afterSceneLoad();
}

void Engine::tick(double realSeconds) {
    if (shutDown_) return;
    time_.beginFrame(realSeconds);
    input_.beginFrame(time_.realFrameTime());
    for (auto& s : systems_) s->beginFrame();

    if (const int pending = scenes_.takePending(); pending >= 0) loadScene(pending);

    world_->runStarts();

    while (time_.beginFixedStep()) {
        world_->runFixedUpdate();
        for (auto& s : systems_) s->fixedStep(time_.fixedStep());
        // Resumed after the systems' fixedStep(), so a waiting sequence sees the result of this
        // step.
        sequences_.resumePhysicsPhase();
        time_.endFixedStep();
    }

    for (auto& s : systems_) s->beforeUpdate();
    world_->runUpdate();
    sequences_.resumeFramePhase();
    world_->runLateUpdate();

    for (auto& s : systems_) s->beforeGui();
    world_->runGui();
    for (auto& s : systems_) s->afterGui();

    world_->sweep(time_.now());
    for (auto& s : systems_) s->endFrame();
    trace_.flush();
}

}  // namespace steelshift
