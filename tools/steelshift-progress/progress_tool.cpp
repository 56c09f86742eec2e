/*
 * Parses a command line, then lists, reads, changes or resets the keys of a player's progress
 * file. Options are taken first; the command word and its operand count then choose one of four
 * functions. These open the store through one shared helper and turn trouble into an exit code,
 * and no state is kept between calls. The type a key is stored with is compared with the type in
 * the game's key table; a mismatch is warned about but does not stop the command.
 */
#include "progress_tool.hpp"

#include "platform/core/paths.hpp"

#include <charconv>
#include <cstdint>
#include <ctime>
#include <string_view>
#include <system_error>

#include "platform/store/progress_store.hpp"
#include "progress/progress_keys.hpp"

namespace steelshift {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: steelshift-progress [--data-dir DIR] COMMAND\n"
    "  list                          every stored key with its type and value\n"
    "  get KEY                       the value of KEY (exit code 1 when it is not stored)\n"
    "  set KEY int VALUE             store a whole number under KEY\n"
    "  set KEY string VALUE          store a text under KEY\n"
    "  reset                         back up the progress file, then remove every key\n"
    "DIR defaults to $XDG_DATA_HOME/steelshift, else ~/.local/share/steelshift.\n"
    "Close the game first: it keeps progress in memory and writes over changes made while it runs.\n";

// Returns the exit code as well as printing, so a caller can leave with one return statement.
int usageError(std::ostream& err, std::string_view problem) {
    err << "steelshift-progress: " << problem << "\n" << kUsage;
    return kToolUsage;
}

std::string_view typeName(const StoreValue& value) {
    return std::holds_alternative<std::int32_t>(value) ? "int" : "string";
}

// Must use the same two words as the overload for stored values: typeWarning compares the two
// results as text.
std::string_view typeName(progress::KeyType type) {
    return type == progress::KeyType::integer ? "int" : "string";
}

// Keys and strings are shown in double quotes with C escapes, so an empty key, spaces and line breaks are
// all visible.
std::string escaped(std::string_view text) {
    // Tabs and line breaks inside a key or value come out as escapes, so list's output keeps one
    // line per key and its tabs stay column separators.
    std::string result = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                result += "\\\"";
                break;
            case '\\':
                result += "\\\\";
                break;
            case '\n':
                result += "\\n";
                break;
            case '\t':
                result += "\\t";
                break;
            case '\r':
                result += "\\r";
                break;
            default:
                // The cast matters where char is signed: bytes from 0x80 up would be negative
                // there and be taken for control characters. They pass through unchanged instead,
                // so UTF-8 text stays readable.
                if (static_cast<unsigned char>(c) < 0x20) {
                    constexpr std::string_view kHex = "0123456789abcdef";
                    result += "\\x";
                    // High half first, then low half: byte 0x1b becomes \x1b.
                    result += kHex[static_cast<unsigned char>(c) >> 4];
                    result += kHex[static_cast<unsigned char>(c) & 0xf];
                } else {
                    result += c;
                }
        }
    }
    return result + "\"";
}

// The game reads a key with one type only; a value of the other type reads as the default there.
std::string typeWarning(std::string_view key, std::string_view storedType) {
    // An empty result means there is nothing to warn about: the key is not in the game's table, or
    // its type there matches.
    const auto info = progress::findKey(key);
    if (!info || typeName(info->type) == storedType) return {};
    return "the game reads " + escaped(key) + " as " + std::string(typeName(info->type)) + "; a " +
           std::string(storedType) + " there reads as the default";
}

// The whole text must be a number in range. "-5" gives -5; "12x" fails because parsing stops
// before the x, "2147483648" because it overflows, and "+5", " 5" and an empty text because
// from_chars accepts none of them.
std::optional<std::int32_t> parseInt(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Picks a name beside the progress file that is not taken yet: the time-stamped name first, then
// the same with "-2", "-3" and so on, so that a second reset within the same time stamp does not
// reuse the first one's backup.
fs::path backupName(const fs::path& file) {
    fs::path base = file;
    base += ".backup-" + fileTimestamp();
    fs::path candidate = base;
    std::error_code ignored;
    // A failed existence check counts as "not there", which ends the loop; a real problem with the
    // folder then shows when the backup is written.
    for (int n = 2; fs::exists(candidate, ignored); ++n) {
        candidate = base;
        candidate += "-";
        candidate += std::to_string(n);
    }
    return candidate;
}

// Opens the store and tells whether it is on disk; the store's own lines go to `err` (info lines are noise
// here: the tool prints what it did).
std::optional<ProgressStore> openStore(const fs::path& folder, std::ostream& err) {
    StoreHooks hooks;
    // The hook holds `err` by reference and goes into the store, so the stream must outlive the
    // store returned from here.
    hooks.log = [&err](StoreLogLevel level, std::string_view line) {
        if (level != StoreLogLevel::info) err << "steelshift-progress: " << line << "\n";
    };
    ProgressStore store = ProgressStore::open(folder, std::move(hooks));
    // A store that is not on disk would accept changes and lose them at exit, so the commands get
    // nullopt and end with kToolStoreTrouble.
    if (!store.isPersistent()) {
        err << "steelshift-progress: nothing was read or changed\n";
        return std::nullopt;
    }
    return store;
}

std::string shown(const StoreValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
    return escaped(std::get<std::string>(value));
}

int list(const fs::path& folder, std::ostream& out, std::ostream& err) {
    // A missing file means no progress yet, not trouble: the note goes to `err`, `out` stays empty
    // and the exit code is 0.
    if (!fs::exists(folder / ProgressStore::kFileName)) {
        err << "steelshift-progress: no progress file in '" << folder.string() << "' (nothing stored yet)\n";
        return kToolOk;
    }
    auto store = openStore(folder, err);
    if (!store) return kToolStoreTrouble;
    for (const std::string& key : store->keys()) {
        // The key comes from keys() of the same store, so the lookup finds it.
        const StoreValue value = *store->find(key);
        out << escaped(key) << '\t' << typeName(value) << '\t' << shown(value);
        if (const std::string warning = typeWarning(key, typeName(value)); !warning.empty()) {
            out << "\t(" << warning << ")";
        }
        out << '\n';
    }
    return kToolOk;
}

int get(const fs::path& folder, std::string_view key, std::ostream& out, std::ostream& err) {
    std::optional<StoreValue> value;
    // Without a file `value` stays empty, so a missing file and a missing key end in the same "not
    // stored" answer below.
    if (fs::exists(folder / ProgressStore::kFileName)) {
        auto store = openStore(folder, err);
        if (!store) return kToolStoreTrouble;
        value = store->find(key);
    }
    if (!value) {
        err << "steelshift-progress: " << escaped(key) << " is not stored";
        if (const auto info = progress::findKey(key)) {
            err << "; the game reads it as "
                << (info->type == progress::KeyType::integer ? std::to_string(info->defaultValue) : "\"\"");
        }
        err << "\n";
        return kToolKeyNotStored;
    }
    // The warning goes to `err`, so `out` carries the value alone and a script can capture it.
    if (const std::string warning = typeWarning(key, typeName(*value)); !warning.empty()) {
        err << "steelshift-progress: warning: " << warning << "\n";
    }
    if (const auto* number = std::get_if<std::int32_t>(&*value)) {
        out << *number << '\n';
    } else {
        // Printed as stored, without the quotes and escapes that list and set use. A stored empty
        // string gives an empty line and exit code 0, which tells it apart from a key that is not
        // stored.
        out << std::get<std::string>(*value) << '\n';
    }
    return kToolOk;
}

int set(const fs::path& folder, std::string_view key, std::string_view type, std::string_view text,
        std::ostream& out, std::ostream& err) {
    // Type and value are checked before the store is opened, so a wrong command line never touches
    // the progress file.
    if (type != "int" && type != "string") return usageError(err, "the type must be 'int' or 'string'");
    const std::optional<std::int32_t> number = type == "int" ? parseInt(text) : std::nullopt;
    if (type == "int" && !number) {
        std::string problem = "'";
        problem.append(text).append(
            "' is not a whole number from -2147483648 to 2147483647; for a text use 'string'");
        return usageError(err, problem);
    }
    auto store = openStore(folder, err);
    if (!store) return kToolStoreTrouble;
    if (const std::string warning = typeWarning(key, type); !warning.empty()) {
        err << "steelshift-progress: warning: " << warning << "\n";
    }
    // `number` is set only for type int, so it also chooses the type: "set K int 12" stores the
    // number 12, "set K string 12" the text "12".
    if (number) {
        store->SetInt(key, *number);
    } else {
        store->SetString(key, text);
    }
    // Success is printed only after the commit, and the line shows the value read back from the
    // store.
    if (!store->commit()) return kToolStoreTrouble;
    out << escaped(key) << '\t' << type << '\t' << shown(*store->find(key)) << '\n';
    return kToolOk;
}

int reset(const fs::path& folder, std::ostream& out, std::ostream& err) {
    const fs::path file = folder / ProgressStore::kFileName;
    if (!fs::exists(file)) {
        out << "nothing to reset: no progress file in '" << folder.string() << "'\n";
        return kToolOk;
    }
    auto store = openStore(folder, err);
    if (!store) return kToolStoreTrouble;
    // The backup comes first: without it nothing is removed.
    const fs::path backup = backupName(file);
    // Each step runs only if the one before it succeeded. When removing fails, the backup made
    // here stays in the folder.
    if (!store->backupTo(backup)) return kToolStoreTrouble;
    if (!store->removeAll()) return kToolStoreTrouble;
    out << "progress reset; the previous progress is kept in '" << backup.string() << "'\n"
        << "(to bring it back, close the game and copy that file over '" << file.string() << "')\n";
    return kToolOk;
}

}  // namespace

int runProgressTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::optional<fs::path>& defaultDataFolder) {
    std::optional<fs::path> folder = defaultDataFolder;
    // Options come before the command, so that a value such as "-5" or "--help" after it is a value.
    std::size_t next = 0;
    // Stops at the first word without a leading dash, the command. In "--data-dir D set K int -5"
    // it takes the first two words and leaves "-5" to set. If the option is repeated, the last
    // folder counts.
    for (; next < args.size() && args[next].starts_with("-"); ++next) {
        const std::string_view arg = args[next];
        if (arg == "-h" || arg == "--help") {
            out << kUsage;
            return kToolOk;
        }
        if (arg == "--data-dir") {
            if (next + 1 == args.size()) return usageError(err, "--data-dir needs a folder");
            folder = args[++next];
        } else if (arg.starts_with("--data-dir=")) {
            folder = arg.substr(std::string_view("--data-dir=").size());
        } else {
            return usageError(err, "unknown option '" + std::string(arg) + "'");
        }
    }
    // These are views into `args`, which outlives them because the commands run within this call.
    const std::vector<std::string_view> words(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
    if (words.empty()) return usageError(err, "no command given");
    // An empty folder, as from "--data-dir=", is refused: joined with the file name it would mean
    // the current directory.
    if (!folder || folder->empty()) {
        return usageError(err, "cannot tell the data folder: set XDG_DATA_HOME or HOME, or pass --data-dir");
    }
    const std::string_view command = words[0];
    const std::size_t operands = words.size() - 1;
    if (command == "list" && operands == 0) return list(*folder, out, err);
    if (command == "get" && operands == 1) return get(*folder, words[1], out, err);
    if (command == "set" && operands == 3) return set(*folder, words[1], words[2], words[3], out, err);
    if (command == "reset" && operands == 0) return reset(*folder, out, err);
    // Reached by a known command only when its operand count did not match above, so "get" without
    // a key is told about operands and not called unknown.
    if (command == "list" || command == "get" || command == "set" || command == "reset") {
        return usageError(err, "wrong number of operands for '" + std::string(command) + "'");
    }
    return usageError(err, "unknown command '" + std::string(command) + "'");
}

}  // namespace steelshift
