#include "app/headless.hpp"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "platform/net/net.hpp"

namespace steelshift::app {

namespace {

constexpr double kSlack = 1e-6;
// Trace events of one frame held in full for the conditions; a busy game frame makes a few dozen.
constexpr std::size_t kHeldEventsPerFrame = 1024;

// One line on the terminal that tells how far a long run has come; redrawn a few times a second, wiped at the
// end. Runs shorter than kQuietFor of wall time never show it.
class ProgressLine {
public:
    ProgressLine(Engine& engine, double length) : engine_(engine), length_(length) {
        // A log line lands over the bar; the bar comes back below it at the next redraw.
        sink_ = engine_.log().addSink([this](LogLevel, std::string_view) { shown_ = false; });
    }
    ~ProgressLine() {
        engine_.log().removeSink(sink_);
        if (drawn_) std::fputs("\r\033[K", stdout);
        std::fflush(stdout);
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void update(double clock, long frames) {
        const auto now = std::chrono::steady_clock::now();
        const double wall = std::chrono::duration<double>(now - started_).count();
        if (wall < kQuietFor || (shown_ && now - drawnAt_ < kRedrawEvery)) return;
        drawnAt_ = now;
        const double done = length_ > 0.0 ? std::clamp(clock / length_, 0.0, 1.0) : 0.0;
        char bar[kBarWidth + 1];
        const int filled = static_cast<int>(done * kBarWidth);
        for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '-';
        bar[kBarWidth] = '\0';
        std::fprintf(stdout, "\r\033[K%7.1f s of %.1f s [%s] %3d%%  %6.0f fps  %5.1fx real time\r", clock,
                     length_, bar, static_cast<int>(done * 100.0), static_cast<double>(frames) / wall,
                     clock / wall);
        std::fflush(stdout);
        shown_ = drawn_ = true;
    }

private:
    static constexpr double kQuietFor = 1.0;
    static constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
    static constexpr int kBarWidth = 24;

    Engine& engine_;
    double length_;
    int sink_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point drawnAt_;
    bool shown_ = false;
    bool drawn_ = false;
};

}  // namespace

RunPlan planOf(const Options& options) {
    return {options.until, options.seconds, options.frames, options.screenshot, options.screenshotAt};
}

void collectFrame(Engine& engine, FrameRecord& frame) {
    frame.events = engine.trace().takeEvents();
    frame.logLines.clear();
    for (const TraceEvent& e : frame.events)
        if (e.event == "log")
            if (auto text = e.text("text")) frame.logLines.push_back(*text);
}

RunOutcome runHeadless(Engine& engine, const RunPlan& plan, ScriptPlayer* script, const Screenshooter& shoot,
                       ScriptRecorder* recorder) {
    RunOutcome out;
    // Conditions read the frame's events from memory, beside whatever file the trace writes.
    engine.trace().setRecording(true);
    // A frame may carry a script's hundreds of thousands of instant lines, each traced; conditions need only
    // each name once, and clicks and log lines in full (Condition::holds), so that is all a frame holds.
    engine.trace().setRecordingLimit(kHeldEventsPerFrame,
                                     [](std::string_view event) { return event == "ui" || event == "log"; });
    engine.trace().clear();
    // Without --seconds a run is still bounded, so a game that never quits cannot hang a CI job.
    const double limit = plan.seconds ? *plan.seconds : kDefaultRunLimit;
    // A script with nothing else to stop the run ends it when its last line is done.
    const bool scriptEnds = script && !plan.until && !plan.seconds && !plan.frames;
    const bool untilEvent = plan.until && plan.until->kind != Condition::Kind::Quit;
    bool shotTaken = false;
    FrameRecord frame;
    long frames = 0;
    double clock = 0.0;  // the run's clock: the sum of the frames' lengths
    std::optional<ProgressLine> progress;
    if (plan.progress) {
        const double length = plan.seconds  ? *plan.seconds
                              : plan.frames ? static_cast<double>(*plan.frames) * kHeadlessFrame
                              : scriptEnds  ? script->plannedLength()
                                            : limit;
        progress.emplace(engine, length);
    }

    auto finish = [&](int code, std::string summary) {
        out.exitCode = code;
        out.summary = std::move(summary);
        out.frames = frames;
        out.seconds = clock;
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
            // Like an --until that never came: the script was to end the run, and did not get to.
            if (scriptEnds && !script->finished())
                return finish(1, cat("the script had not ended when the run's ", limit,
                                     " s limit came; give --seconds for a longer run"));
            finish(0, cat("ran ", limit, " s"));
            break;
        }

        double step = script && script->frameStep() ? *script->frameStep() : kHeadlessFrame;
        if (recorder) step = recorder->beforeFrame(step);
        engine.tick(step);
        // Answers come on the wall clock: while one is awaited a frame takes its 60th of a second, so a
        // request is answered in as many frames as on a device instead of being outrun by the time-outs.
        if (const Net* net = engine.findService<Net>(); net && net->runningCount() > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(step));
        ++frames;
        clock += step;
        if (progress) progress->update(clock, frames);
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
