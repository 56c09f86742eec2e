#include "platform/core/settings.hpp"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/core/text.hpp"

namespace steelshift {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

bool Settings::loadFile(const std::filesystem::path& file, std::vector<std::string>* errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (errors) errors->push_back(cat("cannot read the settings file '", file.string(), "'"));
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    loadText(buffer.str(), file.string(), errors);
    return true;
}

void Settings::loadText(std::string_view text, std::string_view origin, std::vector<std::string>* errors) {
    std::string section;
    int lineNo = 0;
    while (!text.empty()) {
        const auto eol = text.find('\n');
        std::string_view line = trim(text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        ++lineNo;
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            if (line.back() != ']') {
                if (errors)
                    errors->push_back(cat(origin, ":", lineNo, ": a section header needs a closing ']'"));
                continue;
            }
            section = std::string(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos || trim(line.substr(0, eq)).empty()) {
            if (errors) errors->push_back(cat(origin, ":", lineNo, ": expected 'key = value'"));
            continue;
        }
        std::string_view value = trim(line.substr(eq + 1));
        // Quotes keep leading or trailing spaces and '#' inside a value.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        const std::string_view key = trim(line.substr(0, eq));
        set(section.empty() ? std::string(key) : cat(section, ".", key), value);
    }
}

void Settings::applyArguments(const std::vector<std::string>& args, std::vector<std::string>* errors) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view pair;
        if (args[i] == "--set" && i + 1 < args.size()) {
            pair = args[++i];
        } else if (args[i].starts_with("--set=")) {
            pair = std::string_view(args[i]).substr(6);
        } else {
            continue;
        }
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            if (errors) errors->push_back(cat("--set expects key=value, got '", pair, "'"));
            continue;
        }
        set(trim(pair.substr(0, eq)), trim(pair.substr(eq + 1)));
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
    return ec == std::errc{} && end == s.data() + s.size() ? v : fallback;
}

float Settings::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    float v = 0;
    const auto& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && end == s.data() + s.size() ? v : fallback;
}

bool Settings::getBool(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto& s = it->second;
    if (s == "true" || s == "yes" || s == "on" || s == "1") return true;
    if (s == "false" || s == "no" || s == "off" || s == "0") return false;
    return fallback;
}

std::vector<std::string> Settings::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back(k);
    return out;
}

}  // namespace steelshift
