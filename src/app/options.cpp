#include "app/options.hpp"

#include <charconv>
#include <cmath>

#include "platform/core/text.hpp"

namespace steelshift::app {

const char* const kUsage =
    "usage: steelshift [options]\n"
    "Plays Steelshift in a window, or headless with --headless.\n"
    "  --headless          no window: 60 frames per second of the run's clock, as fast as the CPU allows\n"
    "  --script FILE       feed timed input from FILE (see docs/scripts.md)\n"
    "  --until EVENT       stop when EVENT has happened: scene=INDEX, scene=NAME, click=OBJECT, "
    "trace=EVENT,\n"
    "                      log=TEXT, object=NAME or quit (fails when --seconds run out first)\n"
    "  --seconds S         stop after S seconds of the run's clock (headless default: 600, or when the\n"
    "                      script's last line is done)\n"
    "  --frames N          stop after N frames\n"
    "  --trace FILE        write the run's events as JSON lines to FILE (docs/trace.md)\n"
    "  --screenshot FILE   write a PNG of the game at the end of the run, or at --at S (offscreen "
    "rendering,\n"
    "                      no display needed)\n"
    "  --at S              when to take the screenshot, in seconds of the run's clock\n"
    "  --data-dir DIR      keep progress and caches in DIR instead of the per-user folder\n"
    "  --offline           run as if the device had no network\n"
    "  --platform P        android (the shipped game, default) or desktop: which branch platform-dependent\n"
    "                      behaviours take\n"
    "  --settings FILE     read settings from FILE after the built-in and the player's own\n"
    "  --set key=value     override one setting (may repeat)\n"
    "  --scene NAME|INDEX  start from this scene of the build list instead of scene 0\n"
    "  --demo              play the engine's demo scenes (a yard of boxes) instead of the game\n"
    "  --verbose           the whole log on the terminal (it always goes to steelshift.log in the data\n"
    "                      folder)\n"
    "  --help              this text\n"
    "Exit status: 0 done, 1 the run failed (an --until event did not come, a script step failed), 2 bad\n"
    "arguments or script.\n";

namespace {

std::optional<double> nonNegative(const std::string& s) {
    double v = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v) || v < 0.0) return std::nullopt;
    return v;
}

}  // namespace

Result<Options> parseOptions(const std::vector<std::string>& args) {
    Options o;
    o.args = args;
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 < args.size() && !args[i + 1].starts_with("--")) return args[++i];
            errors.push_back(a + " needs a value");
            return {};
        };
        auto secondsValue = [&](std::optional<double>& out) {
            const std::string v = value();
            if (v.empty()) return;
            out = nonNegative(v);
            if (!out) errors.push_back(cat(a, " expects a number of seconds (0 or more), got '", v, "'"));
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            o.script = value();
        } else if (a == "--until") {
            const std::string v = value();
            if (v.empty()) continue;
            auto c = parseCondition(v);
            if (c) {
                o.until = c.value();
            } else {
                errors.push_back("--until: " + c.error());
            }
        } else if (a == "--seconds") {
            secondsValue(o.seconds);
        } else if (a == "--at") {
            secondsValue(o.screenshotAt);
        } else if (a == "--frames") {
            const std::string v = value();
            long n = -1;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc{} || end != v.data() + v.size() || n < 0) {
                errors.push_back("--frames expects a whole number of frames, got '" + v + "'");
            } else {
                o.frames = n;
            }
        } else if (a == "--trace") {
            o.trace = value();
        } else if (a == "--screenshot") {
            o.screenshot = value();
        } else if (a == "--data-dir") {
            o.dataDir = value();
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--platform") {
            o.platform = value();
            if (!o.platform.empty() && o.platform != "android" && o.platform != "desktop") {
                errors.push_back("--platform expects android or desktop, got '" + o.platform + "'");
            }
        } else if (a == "--settings") {
            o.settingsFile = value();
        } else if (a == "--scene") {
            o.scene = value();
        } else if (a == "--set") {
            if (i + 1 < args.size()) {
                ++i;  // applied by Settings::applyArguments
            } else {
                errors.push_back("--set needs key=value");
            }
        } else if (a.starts_with("--set=")) {
            continue;
        } else {
            errors.push_back("unknown option '" + a + "' (try --help)");
        }
    }
    if (o.screenshotAt && o.screenshot.empty()) errors.push_back("--at needs --screenshot FILE");
    if (!errors.empty()) return Failure{join(errors, "\n")};
    return o;
}

}  // namespace steelshift::app
