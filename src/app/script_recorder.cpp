#include "app/script_recorder.hpp"

#include <charconv>
#include <cmath>

#include "platform/ads_network/ad_network.hpp"
#include "platform/net/net.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift::app {

namespace {

// Settings the header states on lines of their own, or that belong to the machine rather than the run.
bool statedApart(std::string_view key) {
    return key.starts_with("paths.") || key == "net.offline" || key == "game.platform" ||
           key == "window.width" || key == "window.height" || key == "ads.seed";
}

// A recording is a file people attach to bug reports: a secret of the build never goes into it.
bool secret(std::string_view key) {
    for (std::string_view word : {"pass_phrase", "password", "secret", "token"})
        if (key.find(word) != std::string_view::npos) return true;
    return false;
}

// The shortest text that reads back as the same number, so a replay feeds exactly what was recorded.
template <class T>
std::string exact(T value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : std::string("0");
}

// A word of a script line: quoted when it holds a space or a comment mark.
std::string word(std::string_view w) {
    if (!w.empty() && w.find_first_of(" \t#\"") == std::string_view::npos) return std::string(w);
    return cat("\"", w, "\"");
}

std::string point(const Vec3& v) {
    return cat(exact(v.x), " ", exact(v.y));
}

std::string lineOf(const InputFeed& f) {
    using K = InputFeed::Kind;
    switch (f.kind) {
        case K::KeyDown:
            return cat("key down ", keyName(f.key));
        case K::KeyUp:
            return cat("key up ", keyName(f.key));
        case K::PointerDown:
            return cat("pointer down ", f.index);
        case K::PointerUp:
            return cat("pointer up ", f.index);
        case K::PointerMove:
            return cat("pointer ", point(f.value));
        case K::TouchDown:
            return cat("touch down ", f.index, " ", point(f.value));
        case K::TouchMove:
            return cat("touch move ", f.index, " ", point(f.value));
        case K::TouchUp:
            return cat("touch up ", f.index, " ", point(f.value));
        case K::TouchCancel:
            return cat("touch cancel ", f.index, " ", point(f.value));
        case K::Tilt:
            return cat("tilt ", exact(f.value.x), " ", exact(f.value.y), " ", exact(f.value.z));
        case K::Axis:
            return cat("axis ", word(f.name), " ", exact(f.value.x));
        case K::AxisOff:
            return cat("axis ", word(f.name), " off");
        case K::ButtonDown:
            return cat("button down ", word(f.name));
        case K::ButtonUp:
            return cat("button up ", word(f.name));
    }
    return {};
}

Vec2 screenOf(Engine& engine) {
    const Ui* ui = engine.findService<Ui>();
    return ui ? ui->screenSize() : Vec2{1280.0f, 720.0f};
}

}  // namespace

Result<std::unique_ptr<ScriptRecorder>> ScriptRecorder::open(const std::string& file, Engine& engine,
                                                             const RecordedRun& run) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return Failure{cat("--record: cannot write '", file, "': check the folder exists and is writable")};
    const Settings& settings = engine.settings();
    Settings build;
    build.loadFile(engine.paths().assets / "settings.ini");

    out << "# Steelshift recording: the input of a play-through, frame by frame (docs/scripts.md).\n"
        << "# Replay: steelshift --headless --script " << file << "\n";
    out << "run scene " << word(run.scene) << "\n";
    out << "run platform " << settings.getString("game.platform", "android") << "\n";
    out << "run offline " << (settings.getBool("net.offline", false) ? "yes" : "no") << "\n";
    const Vec2 screen = screenOf(engine);
    out << "run window " << static_cast<int>(screen.x) << " " << static_cast<int>(screen.y) << "\n";
    out << "run mouse " << (run.mouseIsTouch ? "touch" : "pointer") << "\n";
    // Web replies come on the wall clock; the replay holds each one for the frame it came in here.
    Net* net = settings.getBool("net.offline", false) ? nullptr : engine.findService<Net>();
    if (net) out << "run replies held\n";
    // Every random draw of the game comes from these seeds.
    if (const AdNetwork* ads = engine.findService<AdNetwork>())
        out << "run seed ads.seed " << ads->settings().seed << "\n";
    for (const std::string& key : settings.keys()) {
        const auto value = settings.get(key);
        if (statedApart(key) || !value || build.get(key) == value) continue;
        if (secret(key)) {
            out << "# " << key << " differs from the build's; a secret, so not recorded\n";
        } else if (value->find('"') != std::string::npos) {
            out << "# " << key << " differs from the build's; its value holds a '\"' and is not recorded\n";
        } else {
            out << "run set " << word(cat(key, "=", *value)) << "\n";
        }
    }
    if (!out) return Failure{cat("--record: cannot write '", file, "'")};

    std::unique_ptr<ScriptRecorder> recorder(new ScriptRecorder(engine, std::move(out), file, run.quantum));
    recorder->screen_ = screen;
    engine.input().setFeedListener([r = recorder.get()](const InputFeed& feed) { r->heard(feed); });
    if (net) {
        // Handed over inside the frame it arrives in, so it is written under that frame, not the next.
        net->setReplyListener([r = recorder.get()](std::uint64_t serial) { r->heardReply(serial); });
    }
    return recorder;
}

ScriptRecorder::ScriptRecorder(Engine& engine, std::ofstream out, std::string file, double quantum)
    : engine_(engine), out_(std::move(out)), file_(std::move(file)), quantum_(quantum) {}

ScriptRecorder::~ScriptRecorder() {
    if (!finished_) unhook();
}

void ScriptRecorder::unhook() {
    engine_.input().setFeedListener({});
    if (Net* net = engine_.findService<Net>()) net->setReplyListener({});
}

void ScriptRecorder::heardReply(std::uint64_t serial) {
    writeIn(engine_.time().frame(), cat("reply ", serial));
}

void ScriptRecorder::write(const std::string& line) {
    writeIn(engine_.time().frame() + 1, line);
}

void ScriptRecorder::writeIn(std::int64_t frame, const std::string& line) {
    if (frame != frame_) {
        out_ << "frame " << frame << "\n";
        frame_ = frame;
    }
    out_ << line << "\n";
}

void ScriptRecorder::heard(const InputFeed& feed) {
    write(lineOf(feed));
}

double ScriptRecorder::beforeFrame(double seconds) {
    if (finished_) return seconds;
    double step = seconds;
    if (quantum_ > 0.0) {
        // Rounded against the total asked for, so the game's clock keeps up with the real one.
        realSeconds_ += std::max(0.0, seconds);
        const auto owed = static_cast<std::int64_t>(std::llround(realSeconds_ / quantum_)) - quanta_;
        const std::int64_t quanta = std::max<std::int64_t>(1, owed);
        quanta_ += quanta;
        // Divided rather than multiplied, so the step is the double nearest its short decimal text.
        step = static_cast<double>(quanta) / std::round(1.0 / quantum_);
    }
    if (!step_ || *step_ != step) {
        write(cat("step ", exact(step)));
        step_ = step;
    }
    const Vec2 screen = screenOf(engine_);
    if (screen != screen_) {
        write(cat("window ", static_cast<int>(screen.x), " ", static_cast<int>(screen.y)));
        screen_ = screen;
    }
    return step;
}

Status ScriptRecorder::finish() {
    if (finished_) return {};
    finished_ = true;
    unhook();
    // The replay runs every frame the recording ran, and stops where it stopped.
    write("quit");
    out_.flush();
    if (!out_) return Failure{cat("--record: writing '", file_, "' failed (is the disk full?)")};
    engine_.log().info("steelshift: recorded the run in ", file_);
    return {};
}

}  // namespace steelshift::app
