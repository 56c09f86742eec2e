#include "app/headless.hpp"

#include <thread>

#include "platform/net/net.hpp"

namespace steelshift::app {

namespace {

constexpr double kSlack = 1e-6;

}  // namespace

RunPlan planOf(const Options& options) {
    return {options.until, options.seconds, options.frames, options.screenshot, options.screenshotAt};
}

void collectFrame(Engine& engine, FrameRecord& frame) {
    frame.events = engine.trace().events();
    engine.trace().clear();
    frame.logLines.clear();
    for (const TraceEvent& e : frame.events)
        if (e.event == "log")
            if (auto text = e.text("text")) frame.logLines.push_back(*text);
}

RunOutcome runHeadless(Engine& engine, const RunPlan& plan, ScriptPlayer* script,
                       const Screenshooter& shoot) {
    RunOutcome out;
    // Conditions read the frame's events from memory, beside whatever file the trace writes.
    engine.trace().setRecording(true);
    engine.trace().clear();
    // Without --seconds a run is still bounded, so a game that never quits cannot hang a CI job.
    const double limit = plan.seconds ? *plan.seconds : kDefaultRunLimit;
    // A script with nothing else to stop the run ends it when its last line is done.
    const bool scriptEnds = script && !plan.until && !plan.seconds && !plan.frames;
    const bool untilEvent = plan.until && plan.until->kind != Condition::Kind::Quit;
    bool shotTaken = false;
    FrameRecord frame;
    long frames = 0;

    auto finish = [&](int code, std::string summary) {
        out.exitCode = code;
        out.summary = std::move(summary);
        out.frames = frames;
        out.seconds = static_cast<double>(frames) * kHeadlessFrame;
        return out;
    };
    auto take = [&](const std::string& file) -> Status {
        if (!shoot) return Failure{cat("cannot take the screenshot '", file, "': no offscreen renderer")};
        if (Status s = shoot(engine, file); !s)
            return Failure{cat("screenshot '", file, "' failed: ", s.error())};
        engine.log().info("steelshift: screenshot written to ", file);
        return {};
    };
    auto missed = [&](const std::string& within) {
        return finish(1, cat("'", plan.until->text(), "' did not happen within ", within));
    };

    for (;;) {
        const double clock = static_cast<double>(frames) * kHeadlessFrame;
        if (script) {
            script->beforeFrame(engine, clock);
            for (const std::string& file : script->takeScreenshots())
                if (Status s = take(file); !s) return finish(1, s.error());
            if (script->failed()) return finish(1, script->error());
            if (script->quitRequested()) break;
            if (scriptEnds && script->finished()) {
                finish(0, "the script ended");
                break;
            }
        }
        if (!plan.screenshot.empty() && plan.screenshotAt && !shotTaken &&
            clock + kSlack >= *plan.screenshotAt) {
            if (Status s = take(plan.screenshot); !s) return finish(1, s.error());
            shotTaken = true;
        }
        if (engine.quitRequested()) {
            if (untilEvent) return finish(1, cat("the game quit before '", plan.until->text(), "'"));
            finish(0, "the game quit");
            break;
        }
        if (plan.frames && frames >= *plan.frames) {
            if (plan.until) return missed(cat(*plan.frames, " frames"));
            finish(0, cat("ran ", frames, " frames"));
            break;
        }
        if (limit >= 0.0 && clock + kSlack >= limit) {
            if (plan.until) return missed(cat(limit, " s"));
            finish(0, cat("ran ", limit, " s"));
            break;
        }

        engine.tick(kHeadlessFrame);
        // Answers come on the wall clock: while one is awaited a frame takes its 60th of a second, so a
        // request is answered in as many frames as on a device instead of being outrun by the time-outs.
        if (const Net* net = engine.findService<Net>(); net && net->runningCount() > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(kHeadlessFrame));
        ++frames;
        if (frames == 1) out.firstFrameAt = std::chrono::steady_clock::now();
        collectFrame(engine, frame);
        if (script) script->afterFrame(engine, frame);
        if (plan.until && plan.until->holds(engine, frame)) {
            finish(0, cat("'", plan.until->text(), "' happened"));
            break;
        }
    }
    if (script && script->quitRequested()) finish(0, "the script quit");
    // A picture without --at shows how the run ended.
    if (!plan.screenshot.empty() && !shotTaken) {
        if (Status s = take(plan.screenshot); !s) return finish(1, s.error());
    }
    return out;
}

}  // namespace steelshift::app
