/*
 * Collects key = value settings from text and from --set arguments in one map and answers typed
 * lookups from it. Both sources pass their pairs through take, which checks them against the rules
 * and stores or refuses them, so the last accepted value wins. Values are kept as text: the number
 * and switch getters parse them on each call and return the caller's fallback when the key is
 * missing or the text does not parse. Rules check only what is taken after setRules, while set
 * stores without a check.
 */
#include "platform/core/settings.hpp"

#include <charconv>
#include <cmath>

#include "platform/core/text.hpp"
#include "platform/core/text_file.hpp"

namespace steelshift {

namespace {

// Returns a view into the same text, so it lives no longer than its source. Dropping '\r' lets
// files with CRLF line ends read the same as others.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The whole text must be a number: "12px" stops before its end and is refused. "nan" and "inf" do
// parse, so isfinite has to reject them.
std::optional<double> finiteNumber(std::string_view s) {
    double v = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Matches exact lower-case words, so "True" is no switch value.
std::optional<bool> switchValue(std::string_view s) {
    if (s == "true" || s == "yes" || s == "on" || s == "1") return true;
    if (s == "false" || s == "no" || s == "off" || s == "0") return false;
    return std::nullopt;
}

// Walks a list split by '|': for "low|mid|high" it compares "low", then goes on with "mid|high".
// With no bar left, find gives npos and substr takes the whole rest.
bool isChoice(std::string_view choices, std::string_view value) {
    while (!choices.empty()) {
        const auto bar = choices.find('|');
        if (choices.substr(0, bar) == value) return true;
        choices = bar == std::string_view::npos ? std::string_view{} : choices.substr(bar + 1);
    }
    return false;
}

}  // namespace

// True means the file was read, even if some of its lines were refused; those show up in errors
// alone. A null errors drops the messages.
bool Settings::loadFile(const std::filesystem::path& file, std::vector<std::string>* errors) {
    auto text = readTextInput(file, "settings file", kMaxSettingsFileBytes);
    if (!text) {
        if (errors) errors->push_back(text.error());
        return false;
    }
    loadText(text.value(), file.string(), errors);
    return true;
}

// Values already stored are not checked again.
void Settings::setRules(std::span<const SettingRule> rules, bool warnUnknown) {
    rules_ = rules;
    warnUnknown_ = warnUnknown;
}

// An exact key wins wherever it stands in the list; otherwise the first matching family rule
// applies.
const SettingRule* Settings::ruleFor(std::string_view key) const {
    const SettingRule* family = nullptr;
    for (const SettingRule& r : rules_) {
        if (r.key == key) return &r;
        // Cuts just the '*' and keeps the dot: "audio.*" becomes "audio.", which matches
        // "audio.volume" but not "audiox".
        if (!family && r.key.ends_with(".*") && key.starts_with(r.key.substr(0, r.key.size() - 1)))
            family = &r;
    }
    return family;
}

// Gives the reason a value is refused, or an empty string when it is accepted. A key without a
// rule is accepted.
std::string Settings::refusal(std::string_view key, std::string_view value) const {
    const SettingRule* rule = ruleFor(key);
    if (!rule) return {};
    switch (rule->kind) {
        case SettingRule::Kind::Text:
            return {};
        case SettingRule::Kind::Number:
        case SettingRule::Kind::Whole: {
            const bool whole = rule->kind == SettingRule::Kind::Whole;
            const auto v = finiteNumber(value);
            // Both bounds are included. For a whole number, 2.5 fails because trunc gives 2.
            if (v && *v >= rule->min && *v <= rule->max && (!whole || std::trunc(*v) == *v)) return {};
            return cat("expects ", whole ? "a whole number" : "a finite number", " from ", rule->min, " to ",
                       rule->max);
        }
        case SettingRule::Kind::Switch:
            return switchValue(value) ? std::string() : std::string("expects true or false");
        case SettingRule::Kind::Choice:
            return isChoice(rule->choices, value) ? std::string() : cat("expects one of ", rule->choices);
    }
    return {};
}

void Settings::take(std::string_view key, std::string_view value, std::string_view where,
                    std::vector<std::string>* errors) {
    if (const std::string why = refusal(key, value); !why.empty()) {
        if (errors) {
            // A refused value leaves the earlier one in place, so a bad --set falls back to what
            // the file gave.
            const auto kept = get(key);
            errors->push_back(cat(where, key, " = '", value, "' refused: ", why, "; ",
                                  kept ? cat("keeping '", *kept, "'") : std::string("using the default")));
        }
        return;
    }
    // Must run before set: has(key) is false only the first time, so a key given twice is reported
    // once. The unknown value is stored all the same.
    if (warnUnknown_ && errors && !has(key) && !ruleFor(key))
        errors->push_back(cat(where, "unknown setting '", key, "': nothing in the game reads it (a typo?)"));
    set(key, value);
}

// Reads line by line; a section name prefixes the keys below it until the next valid header.
// "volume = 0.5" under "[audio]" is stored as "audio.volume", and keys before the first header get
// no prefix.
void Settings::loadText(std::string_view text, std::string_view origin, std::vector<std::string>* errors) {
    std::string section;
    int lineNo = 0;
    while (!text.empty()) {
        const auto eol = text.find('\n');
        std::string_view line = trim(text.substr(0, eol));
        // The last line may lack a newline; the rest then becomes empty, which ends the loop.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        ++lineNo;
        // Only a '#' or ';' at the start of a line makes it a comment; later in the line it stays
        // part of the value.
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            // A lone '[' fails here too, so the line has at least two characters below and size()
            // - 2 cannot wrap.
            if (line.back() != ']') {
                if (errors)
                    errors->push_back(cat(origin, ":", lineNo, ": a section header needs a closing ']'"));
                continue;
            }
            section = std::string(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        // The first '=' splits the line, so a value may contain more of them.
        const auto eq = line.find('=');
        if (eq == std::string_view::npos || trim(line.substr(0, eq)).empty()) {
            if (errors) errors->push_back(cat(origin, ":", lineNo, ": expected 'key = value'"));
            continue;
        }
        // The size test below keeps a single quote character from counting as both ends; "" in
        // quotes gives an empty value.
        std::string_view value = trim(line.substr(eq + 1));
        // Quotes keep leading or trailing spaces and '#' inside a value.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        const std::string_view key = trim(line.substr(0, eq));
        take(section.empty() ? std::string(key) : cat(section, ".", key), value, cat(origin, ":", lineNo, ": "),
             errors);
    }
}

void Settings::applyArguments(const std::vector<std::string>& args, std::vector<std::string>* errors) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view pair;
        if (args[i] == "--set" && i + 1 < args.size()) {
            // Consumes the next argument, so it is not examined as an option of its own.
            pair = args[++i];
        } else if (args[i].starts_with("--set=")) {
            // 6 is the length of "--set=", so "--set=a=b" leaves "a=b".
            pair = std::string_view(args[i]).substr(6);
        } else {
            continue;
        }
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            if (errors) errors->push_back(cat("--set expects key=value, got '", pair, "'"));
            continue;
        }
        // There are no sections here, so the key must be written in full, such as audio.volume.
        take(trim(pair.substr(0, eq)), trim(pair.substr(eq + 1)), "--set ", errors);
    }
}

void Settings::set(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::string(value));
    else
        it->second = value;
}

bool Settings::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<std::string> Settings::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// Nothing is parsed, so the fallback stands for a missing key only; a stored empty value comes
// back empty.
std::string Settings::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

int Settings::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    int v = 0;
    const auto& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Trailing characters or a number outside the range of int give the fallback, not a partial
    // value.
    return ec == std::errc{} && end == s.data() + s.size() ? v : fallback;
}

float Settings::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    float v = 0;
    const auto& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars takes "nan" and "inf"; no setting of the game means either, and a NaN step hangs a loop.
    return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(v) ? v : fallback;
}

bool Settings::getBool(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Uses the same word list as the Switch rule, so a value that rule accepted is never lost to
    // the fallback.
    return switchValue(it->second).value_or(fallback);
}

// The keys are copied, so the caller may change settings while walking the list.
std::vector<std::string> Settings::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back(k);
    return out;
}

}  // namespace steelshift
