/*
 * Writes and checks frames whose values all derive from one counter, so a partly saved frame shows
 * up as a mismatch. writeCrashFrame only sets values and leaves the commit to its caller.
 * checkCrashFrame recomputes the values from the stored counter and describes the first that
 * differs.
 */
#include <array>
#include <string>

#include "crash_harness.hpp"

namespace steelshift::testing {

namespace {

constexpr std::string_view kFrameKey = "frame";
constexpr std::array<std::string_view, 8> kSlotKeys{"slot0", "slot1", "slot2", "slot3",
                                                    "slot4", "slot5", "slot6", "slot7"};

std::string frameText(std::int32_t counter) {
    return "frame " + std::to_string(counter);
}

}  // namespace

void writeCrashFrame(ProgressStore& store, std::int32_t counter) {
    store.SetInt(kCrashCounterKey, counter);
    store.SetString(kFrameKey, frameText(counter));
    for (std::size_t i = 0; i < kSlotKeys.size(); ++i) {
        // Counter 5 gives slot0 = 5 up to slot7 = 12.
        store.SetInt(kSlotKeys[i], counter + static_cast<std::int32_t>(i));
    }
}

std::string checkCrashFrame(const ProgressStore& store) {
    const std::int32_t counter = store.GetInt(kCrashCounterKey);
    // A missing counter also reads as 0, so written frames need a nonzero one; 0 is accepted only
    // for an empty store.
    if (counter == 0) {
        return store.keys().empty() ? std::string()
                                    : "values without a counter: a frame was committed in part";
    }
    if (store.GetString(kFrameKey) != frameText(counter)) {
        return "counter " + std::to_string(counter) + " but \"" + store.GetString(kFrameKey) + "\"";
    }
    for (std::size_t i = 0; i < kSlotKeys.size(); ++i) {
        if (store.GetInt(kSlotKeys[i]) != counter + static_cast<std::int32_t>(i)) {
            return "counter " + std::to_string(counter) + " but " + std::string(kSlotKeys[i]) + " = " +
                   std::to_string(store.GetInt(kSlotKeys[i]));
        }
    }
    return {};
}

}  // namespace steelshift::testing
