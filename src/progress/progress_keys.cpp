/*
 * Finds a key's row by exact name, scanning the table from its start.
 */
#include "progress/progress_keys.hpp"

namespace steelshift::progress {

std::optional<KeyInfo> findKey(std::string_view name) {
    for (const KeyInfo& info : kAllKeys) {
        if (info.name == name) return info;
    }
    return std::nullopt;
}

}  // namespace steelshift::progress
