#pragma once
// Build and player settings: one file of `key = value` lines ("[section]"
// headers prefix the keys below them with "section."), overridable by a
// second file and by `--set key=value` on the command line.
//
// A program that knows its settings gives them rules (setRules): from then on a value read from a file or
// the command line that breaks its rule (a number that is not finite or outside its range, a word that is
// not one of the choices) is refused with a message and the value already there stays. Getters never
// hand out a number that is not finite.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace steelshift {

/// Largest settings file read, in bytes: settings are a page of lines, never megabytes.
inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{1} << 20;

/// What one setting's value must be. Tables of rules are static data; Settings keeps a view of them.
struct SettingRule {
    enum class Kind {
        Text,    ///< anything
        Number,  ///< a finite number from `min` to `max`
        Whole,   ///< a whole number from `min` to `max`
        Switch,  ///< true/false, yes/no, on/off, 1/0
        Choice,  ///< one of the words of `choices`, separated by '|'
    };
    std::string_view key;  ///< the full key, or "prefix.*" for every key below the prefix
    Kind kind = Kind::Text;
    double min = 0.0;
    double max = 0.0;
    std::string_view choices;
};

/// Key/value settings. Values are text; typed getters parse them.
class Settings {
public:
    /// Reads a settings file, adding to and overriding what is there. Returns false with a message when the
    /// file cannot be read (missing, a folder, over kMaxSettingsFileBytes); a malformed or refused line is
    /// reported with its number and skipped, the rest still counts.
    bool loadFile(const std::filesystem::path& file, std::vector<std::string>* errors = nullptr);
    /// Reads settings text (same format as a file); `origin` names it in error messages.
    void loadText(std::string_view text, std::string_view origin, std::vector<std::string>* errors = nullptr);
    /// Applies `--set key=value` pairs from a command line; other arguments are left alone.
    void applyArguments(const std::vector<std::string>& args, std::vector<std::string>* errors = nullptr);

    /// Checks what loadFile, loadText and applyArguments take from now on against `rules` (which must outlive
    /// this object). With `warnUnknown`, a key that has no rule and no value yet is reported (it is kept).
    void setRules(std::span<const SettingRule> rules, bool warnUnknown);
    /// Why `value` is refused for `key` under the rules, or empty when it is fine (or there is no rule).
    std::string refusal(std::string_view key, std::string_view value) const;

    /// Sets one value, unchecked.
    void set(std::string_view key, std::string_view value);
    /// True when the key has a value.
    bool has(std::string_view key) const;
    /// The value, or nullopt.
    std::optional<std::string> get(std::string_view key) const;

    /// Typed reads: the fallback when the key is missing or does not parse (getFloat: or is not finite).
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    bool getBool(std::string_view key, bool fallback = false) const;

    /// All keys, sorted.
    std::vector<std::string> keys() const;

private:
    const SettingRule* ruleFor(std::string_view key) const;
    // Sets `key` from outside input unless the rules refuse it; `where` prefixes the message.
    void take(std::string_view key, std::string_view value, std::string_view where,
              std::vector<std::string>* errors);

    std::map<std::string, std::string, std::less<>> values_;
    std::span<const SettingRule> rules_;
    bool warnUnknown_ = false;
};

}  // namespace steelshift
