#pragma once
// Kills a process that writes the progress store, again and again, and checks after every kill that the
// store opens cleanly and lost nothing that was committed. Shared by the normal and the long crash test.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/progress_store.hpp"

namespace steelshift::testing {

/// The counter the writer raises every frame.
inline constexpr std::string_view kCrashCounterKey = "counter";

/// One frame of the writer: the counter and values that must always agree with it, so a half-written frame
/// would show.
void writeCrashFrame(ProgressStore& store, std::int32_t counter);

/// Checks that the store holds one whole frame; returns a description of what is wrong, or empty.
std::string checkCrashFrame(const ProgressStore& store);

/// Path of the store_crash_writer program (set by the build).
std::filesystem::path crashWriterPath();

/// What a series of kills saw.
struct KillReport {
    int kills = 0;
    int killsWithNewFrames = 0;  // kills that came after at least one new frame was printed
    std::int32_t lastPrinted = 0;
};

/// Starts the writer on `folder` and kills it with SIGKILL at a random moment (mostly mid-run, sometimes
/// while it opens the store), `kills` times. After every kill: the file passes PRAGMA integrity_check, opens
/// without a warning, holds one whole frame, and its counter is at least the last one printed. Reports
/// failures through GoogleTest and stops at the first.
KillReport killWriterRepeatedly(const std::filesystem::path& folder, int kills, unsigned seed);

}  // namespace steelshift::testing
