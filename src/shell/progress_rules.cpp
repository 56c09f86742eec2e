/*
 * Applies the shared progress rules directly to a ProgressStore, keeping no state of its own.
 * Level keys are chosen by category index, and that lookup guards the write made after a win.
 */
#include "shell/progress_rules.hpp"

namespace steelshift::progress {

// The raise runs before the cap. With kCarprefClamp a stored 0 becomes 1, 7 becomes 4, and 4 stays
// because the cap starts at 5.
std::int32_t clampOnEntry(ProgressStore& store, const UnlockClamp& clamp) {
    // Each step re-reads the store, as the screens do, so what they show is always what is stored.
    if (store.get(clamp.key) <= clamp.raiseAtOrBelow) store.set(clamp.key, 1);
    if (store.get(clamp.key) >= clamp.capFrom) store.set(clamp.key, clamp.capTo);
    return store.get(clamp.key);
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
    // With `wonBuildIndex` 6 the key receives 4; a `sceneCount` of 7 puts the threshold at 4, so
    // `missionOpen` goes up.
    store.set(*key, wonBuildIndex - 2);
    if (store.get(*key) < sceneCount - 3) return false;
    ++missionOpen;
    store.set(kMissionOpen, missionOpen);
    return true;
}

bool initialiseIfDefault(ProgressStore& store, std::string_view key, std::int32_t defaultValue,
                         std::int32_t value) {
    if (store.GetInt(key, defaultValue) != defaultValue) return false;
    store.SetInt(key, value);
    return true;
}

void resetRemoveAllAds(ProgressStore& store) {
    store.set(kMremoveAllAds, 0);
}

}  // namespace steelshift::progress
