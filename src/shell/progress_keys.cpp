/*
 * Looks up keys and applies the progress rules that several screens share, working directly on the
 * store passed in. Winning a mission and opening a level screen meet in the same table:
 * categoryLevelKey takes its key from the clamps, so both use one key per category.
 */
#include "shell/progress_keys.hpp"

namespace steelshift::progress {

std::optional<KeyInfo> findKey(std::string_view name) {
    for (const KeyInfo& info : kAllKeys) {
        if (info.name == name) return info;
    }
    return std::nullopt;
}

std::int32_t clampOnEntry(ProgressStore& store, const UnlockClamp& clamp) {
    // Each step re-reads the store, as the screens do, so what they show is always what is stored.
    if (store.GetInt(clamp.key) <= clamp.raiseAtOrBelow) store.SetInt(clamp.key, 1);
    // With capFrom 5 and capTo 4, a stored 7 becomes 4 while a stored 4 stays.
    if (store.GetInt(clamp.key) >= clamp.capFrom) store.SetInt(clamp.key, clamp.capTo);
    return store.GetInt(clamp.key);
}

std::optional<IntKey> categoryLevelKey(std::int32_t categoryIndex) {
    if (categoryIndex < 0 || categoryIndex >= static_cast<std::int32_t>(kCategoryLevelClamps.size())) {
        return std::nullopt;
    }
    return kCategoryLevelClamps[static_cast<std::size_t>(categoryIndex)].key;
}

bool storeLevelProgress(ProgressStore& store, std::int32_t categoryIndex, std::int32_t wonBuildIndex,
                        std::int32_t sceneCount, std::int32_t& missionOpen) {
    const std::optional<IntKey> key = categoryLevelKey(categoryIndex);
    if (!key) return false;
    store.SetInt(*key, wonBuildIndex - 2);
    // Equivalent to having won the last build index: with 7 scenes, winning index 6 stores 4,
    // which meets 7 - 3; index 5 stores 3 and opens nothing.
    if (store.GetInt(*key) < sceneCount - 3) return false;
    ++missionOpen;
    store.SetInt(kMissionOpen, missionOpen);
    return true;
}

bool initialiseIfDefault(ProgressStore& store, std::string_view key, std::int32_t defaultValue,
                         std::int32_t value) {
    if (store.GetInt(key, defaultValue) != defaultValue) return false;
    store.SetInt(key, value);
    return true;
}

void resetRemoveAllAds(ProgressStore& store) {
    store.SetInt(kMremoveAllAds, 0);
}

}  // namespace steelshift::progress
