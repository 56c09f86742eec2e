/*
 * Turns the command line into an Options value and supplies the table of known settings with their
 * kinds and ranges. parseOptions walks the arguments once, with small helpers that fetch and
 * convert the value of an option, and then checks the combinations that only make sense together.
 * Mistakes are gathered in one list instead of ending the parse, so a caller gets either complete
 * Options or a failure naming the problems found.
 */
#include "app/options.hpp"

#include <charconv>
#include <cmath>

#include "platform/core/text.hpp"

namespace steelshift::app {

// Printed by main, on stdout for --help and on stderr after a parse failure. It is kept in step
// with parseOptions by hand, except for --demo, which main removes before parsing.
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
    "  --record FILE       write the run's input to FILE, frame by frame: a script that replays it\n"
    "                      (--headless --script FILE)\n"
    "  --quiet             no progress line while a long headless run plays on a terminal\n"
    "  --demo              play the engine's demo scenes (a yard of boxes) instead of the game\n"
    "  --verbose           the whole log on the terminal (it always goes to steelshift.log in the data\n"
    "                      folder)\n"
    "  --help              this text\n"
    "Exit status: 0 done, 1 the run failed (an --until event did not come, a script step failed), 2 bad\n"
    "arguments or script.\n";

namespace {

using Kind = SettingRule::Kind;

// These helpers keep the table below readable: each fills in the kind and leaves the fields that
// kind has no use for at zero or empty.
constexpr SettingRule text(std::string_view key) {
    return {key, Kind::Text, 0.0, 0.0, {}};
}
constexpr SettingRule onOff(std::string_view key) {
    return {key, Kind::Switch, 0.0, 0.0, {}};
}
// The allowed words stand in one string, separated by a bar without spaces, as in
// "android|desktop".
constexpr SettingRule choice(std::string_view key, std::string_view words) {
    return {key, Kind::Choice, 0.0, 0.0, words};
}
constexpr SettingRule number(std::string_view key, double min, double max) {
    return {key, Kind::Number, min, max, {}};
}
// The bounds are doubles here as well, because Whole and Number share the same two fields of
// SettingRule.
constexpr SettingRule whole(std::string_view key, double min, double max) {
    return {key, Kind::Whole, min, max, {}};
}

// Every key of the built-in settings file is known too; text keys are listed here only when that file does
// not carry them. Ranges are what the game can live with, not what is sensible to play: a fixed step of 1 s is coarse but
// finite; a window of 10 px or a volume of 7 is a typo.
constexpr SettingRule kKnownSettings[] = {
    choice("game.platform", "android|desktop"),
    number("time.fixed_step", 0.001, 1.0),
    number("time.frame_cap", 0.001, 10.0),
    choice("log.console", "player|debug|info|warning|error"),
    text("paths.assets"),
    text("paths.data"),
    number("ads.init_delay", 0.0, 3600.0),
    number("ads.fill_delay", 0.0, 3600.0),
    number("ads.interstitial_close_after", 0.0, 3600.0),
    number("ads.reward_countdown", 0.0, 3600.0),
    number("ads.fill_rate", 0.0, 1.0),
    whole("ads.seed", 0.0, 2147483647.0),
    onOff("net.offline"),
    number("net.connect_timeout", 0.001, 3600.0),
    number("net.total_timeout", 0.001, 3600.0),
    number("net.low_speed_time", 0.0, 3600.0),
    whole("net.low_speed_limit", 0.0, 1e9),
    whole("net.max_bytes", 1.0, 2147483647.0),
    whole("net.max_redirects", 0.0, 50.0),
    text("net.proxy"),
    text("net.user_agent"),
    whole("window.width", 320.0, 7680.0),
    whole("window.height", 180.0, 4320.0),
    onOff("window.fullscreen"),
    onOff("window.vsync"),
    number("audio.volume", 0.0, 1.0),
    onOff("audio.enabled"),
    whole("audio.latency_ms", 1.0, 1000.0),
    // The key map checks its own entries (key names); only the one number is checked here.
    number("keys.tilt.amount", 0.0, 1.0),
    text("keys.*"),
};

// The text must be a number to its last character: "1.5" is accepted, "1.5s" is not, since the
// parse stops before the s. The isfinite test is needed because from_chars also reads "inf" and
// "nan".
std::optional<double> nonNegative(const std::string& s) {
    double v = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v) || v < 0.0) return std::nullopt;
    return v;
}

}  // namespace

// The span points into a constant with static lifetime, so callers may keep it.
std::span<const SettingRule> knownSettings() {
    return kKnownSettings;
}

// An option given twice takes the later value. The checks after the loop see the final values, so
// the order of the options does not matter to them.
Result<Options> parseOptions(const std::vector<std::string>& args) {
    Options o;
    o.args = args;
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A reference to the option itself, not to position i, so messages still name the option
        // after value() has moved i on.
        const std::string& a = args[i];
        // An empty value is a mistake, never "use the default": `--data-dir ""` must not mean the
        // player's real folder.
        auto value = [&]() -> std::string {
            // An argument starting with two dashes is not taken as a value: "--script --headless"
            // reports a missing value and still turns headless on. A single dash is let through,
            // so "--seconds -1" reaches the number check and gets its message.
            if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                // Reported but still consumed, or the empty argument would come round again as an
                // unknown option.
                if (args[i + 1].empty()) errors.push_back(a + " needs a value, got an empty one");
                return args[++i];
            }
            errors.push_back(a + " needs a value");
            return {};
        };
        auto secondsValue = [&](std::optional<double>& out) {
            const std::string v = value();
            // An empty value has already been reported by value(), so a second message is avoided
            // here and in the other branches that test for it.
            if (v.empty()) return;
            // On a bad number this leaves out empty, but the error pushed next makes the whole
            // parse fail anyway.
            out = nonNegative(v);
            if (!out) errors.push_back(cat(a, " expects a number of seconds (0 or more), got '", v, "'"));
        };
        if (a == "--help" || a == "-h") {
            // Only a flag: parsing goes on, so a wrong option next to --help still ends in a
            // failure and not in the help text.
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
            if (v.empty()) continue;
            long n = -1;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // The whole text must be used up, so "12.5" is refused because the parse stops at the
            // point. Zero frames is accepted.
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
            // The empty case is skipped because value() has already complained about it.
            if (!o.platform.empty() && o.platform != "android" && o.platform != "desktop") {
                errors.push_back("--platform expects android or desktop, got '" + o.platform + "'");
            }
        } else if (a == "--settings") {
            o.settingsFile = value();
        } else if (a == "--scene") {
            o.scene = value();
        } else if (a == "--record") {
            o.record = value();
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--set" || a.starts_with("--set=")) {
            // Applied by Settings::applyArguments; only its shape is checked here.
            if (a == "--set" && i + 1 == args.size()) {
                errors.push_back("--set needs key=value");
                continue;
            }
            // Six is the length of "--set=": "--set=window.width=1920" leaves "window.width=1920",
            // with the equals sign at position 12.
            const std::string pair = a == "--set" ? args[++i] : a.substr(6);
            const auto eq = pair.find('=');
            // The second test refuses a blank key: in "  =5" the first character that is not a
            // space is the equals sign itself, so 2 >= 2. An empty value after the sign passes,
            // and further equals signs belong to the value.
            if (eq == std::string::npos || pair.find_first_not_of(" \t") >= eq)
                errors.push_back("--set expects key=value, got '" + pair + "'");
        } else {
            errors.push_back("unknown option '" + a + "' (try --help)");
        }
    }
    if (o.screenshotAt && o.screenshot.empty()) errors.push_back("--at needs --screenshot FILE");
    // A picture asked for after the run's end would silently show the end instead.
    if (o.screenshotAt && o.frames && *o.screenshotAt > static_cast<double>(*o.frames) / kRunFramesPerSecond)
        errors.push_back(cat("--at ", *o.screenshotAt, " is after the run's end: --frames ", *o.frames, " is ",
                             static_cast<double>(*o.frames) / kRunFramesPerSecond, " s"));
    // The end itself is allowed: with --seconds 10, --at 10 passes and --at 10.5 is refused.
    if (o.screenshotAt && o.seconds && *o.screenshotAt > *o.seconds)
        errors.push_back(cat("--at ", *o.screenshotAt, " is after the run's end (--seconds ", *o.seconds, ")"));
    // The empty test comes first because two empty names are equal as well, and that only means
    // neither option was given.
    if (!o.record.empty() && o.record == o.script)
        errors.push_back("--record would overwrite the --script it plays: give it another file");
    // One problem per line. The half-filled Options are dropped, so a caller never sees values
    // from a command line that had errors.
    if (!errors.empty()) return Failure{join(errors, "\n")};
    return o;
}

}  // namespace steelshift::app
