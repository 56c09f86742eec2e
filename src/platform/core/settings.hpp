#pragma once
// Build and player settings: one file of `key = value` lines ("[section]"
// headers prefix the keys below them with "section."), overridable by a
// second file and by `--set key=value` on the command line.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace steelshift {

/// Key/value settings. Values are text; typed getters parse them.
class Settings {
public:
    /// Reads a settings file, adding to and overriding what is there. Returns false with a message on error;
    /// a malformed line is reported with its number and skipped, the rest still counts.
    bool loadFile(const std::filesystem::path& file, std::vector<std::string>* errors = nullptr);
    /// Reads settings text (same format as a file); `origin` names it in error messages.
    void loadText(std::string_view text, std::string_view origin, std::vector<std::string>* errors = nullptr);
    /// Applies `--set key=value` pairs from a command line; other arguments are left alone.
    void applyArguments(const std::vector<std::string>& args, std::vector<std::string>* errors = nullptr);

    /// Sets one value.
    void set(std::string_view key, std::string_view value);
    /// True when the key has a value.
    bool has(std::string_view key) const;
    /// The value, or nullopt.
    std::optional<std::string> get(std::string_view key) const;

    /// Typed reads: the fallback when the key is missing or does not parse.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    bool getBool(std::string_view key, bool fallback = false) const;

    /// All keys, sorted.
    std::vector<std::string> keys() const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace steelshift
